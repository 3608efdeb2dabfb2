// The test-facing exports of TridentStandIn.h.
#include "engines/trident/TridentStandIn.h"

#include "engines/common/TextExport.h"
#include "engines/trident/Browser.h"
#include "engines/trident/Engine.h"
#include "engines/trident/Fence.h"
#include "engines/trident/Page.h"
#include "engines/trident/html/HtmlObjects.h"
#include "host/log/CallLog.h"

#include <cwchar>

using StandIn::CopyText;
using ZRTrident::Browser;
using ZRTrident::Engine;
using ZRTrident::Fenced;
using ZRTrident::Frame;

namespace {

Browser* Find(int id)
{
    return Engine::Instance().FindBrowser(id);
}

ZRTrident::Document* DocumentAt(int browser, const wchar_t* path)
{
    Browser* found = Find(browser);
    Frame* frame = found && !found->Closed() ? found->FindFrame(path ? path : L"") : nullptr;
    return frame ? frame->document.get() : nullptr;
}

} // namespace

extern "C" {

void TridentReset()
{
    Engine::Instance().Reset();
}

int TridentRunUntilIdle(DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        bool idle = true;
        for (Browser* browser : Engine::Instance().Browsers())
            idle = idle && browser->Idle();
        if (idle)
            return 1;
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return 0;
        // Render ends arrive from the thread pool as posted messages.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - elapsed < 20 ? timeoutMs - elapsed : 20, QS_ALLINPUT);
    }
}

void TridentFailStep(const char* step, HRESULT hr, int count)
{
    Fenced(L"TridentFailStep", [&] {
        if (step)
            Engine::Instance().FailStep(step, hr, count);
    });
}

void TridentMapUrl(const wchar_t* url, const wchar_t* html)
{
    Fenced(L"TridentMapUrl", [&] {
        if (url)
            Engine::Instance().Urls().MapPage(url, html ? html : L"");
    });
}

void TridentMapFailure(const wchar_t* url, int status)
{
    Fenced(L"TridentMapFailure", [&] {
        if (url)
            Engine::Instance().Urls().MapFailure(url, status);
    });
}

void TridentUnmapUrl(const wchar_t* url)
{
    Fenced(L"TridentUnmapUrl", [&] {
        if (url)
            Engine::Instance().Urls().Unmap(url);
    });
}

void TridentHoldUrl(const wchar_t* url, const wchar_t* readyState)
{
    Fenced(L"TridentHoldUrl", [&] {
        if (url)
            Engine::Instance().Hold(url, readyState ? readyState : L"loading");
    });
}

void TridentReleaseUrl(const wchar_t* url)
{
    Fenced(L"TridentReleaseUrl", [&] {
        if (!url)
            return;
        Engine::Instance().Unhold(url);
        for (Browser* browser : Engine::Instance().Browsers())
            browser->ReleaseHeld(url);
    });
}

void TridentSetRenderInProcess(int on)
{
    Engine::Instance().SetRenderInProcess(on != 0);
}

int TridentLastBrowserId()
{
    return Engine::Instance().LastBrowserId();
}

int TridentLiveBrowsers()
{
    return static_cast<int>(Engine::Instance().Browsers().size());
}

int TridentEngineReferences()
{
    return static_cast<int>(Engine::Instance().References());
}

int TridentLiveHtmlObjects()
{
    return ZRTrident::LiveHtmlObjects();
}

HWND TridentPageWindow(int browser)
{
    Browser* found = Find(browser);
    return found ? found->GetHWND() : nullptr;
}

HWND TridentRenderWindow(int browser)
{
    Browser* found = Find(browser);
    return found ? found->GetRenderHWND() : nullptr;
}

DWORD TridentRenderProcessId(int browser)
{
    Browser* found = Find(browser);
    return found ? found->RenderProcessId() : 0;
}

int TridentRenderLaunchCount(int browser)
{
    Browser* found = Find(browser);
    return found ? static_cast<int>(found->RenderLaunches().size()) : 0;
}

int TridentRenderCommandLine(int browser, int launch, wchar_t* out, int size)
{
    Browser* found = Find(browser);
    if (!found || launch < 0 || launch >= static_cast<int>(found->RenderLaunches().size()))
        return -1;
    return CopyText(found->RenderLaunches()[static_cast<size_t>(launch)], out, size);
}

void TridentCrashRender(int browser, DWORD exitCode)
{
    if (Browser* found = Find(browser))
        found->CrashRender(exitCode);
}

void TridentReportHang(int browser, int isHang)
{
    Fenced(L"TridentReportHang", [&] {
        if (Browser* found = Find(browser))
            found->QueueHang(isHang != 0);
    });
}

void TridentQueueMessage(int browser, int type, const wchar_t* text)
{
    Fenced(L"TridentQueueMessage", [&] {
        if (Browser* found = Find(browser))
            found->QueueMessage(type, text ? text : L"");
    });
}

int TridentDelegateState()
{
    const ZRTrident::HostRef& delegate = Engine::Instance().Delegate();
    if (!delegate)
        return -1;
    int state = -1;
    const HRESULT hr = static_cast<HRESULT>(delegate.Call(8, {ZRTrident::Word(&state)}));
    KavioHost::LogCall(L"Delegate", L"GetState() = 0x%08X, %d", static_cast<unsigned>(hr), state);
    return SUCCEEDED(hr) ? state : -1;
}

int TridentRunMessageLoop()
{
    const ZRTrident::HostRef& mainParts = Engine::Instance().MainParts();
    if (!mainParts)
        return -1;
    KavioHost::LogCall(L"MainParts", L"RunMessageLoop()");
    const int result = static_cast<int>(mainParts.Call(4, {}));
    KavioHost::LogCall(L"MainParts", L"RunMessageLoop() = %d", result);
    return result;
}

int TridentExecScriptCount(int browser)
{
    Browser* found = Find(browser);
    return found ? static_cast<int>(found->ExecutedScripts().size()) : 0;
}

int TridentExecScript(int browser, int index, int* kind, wchar_t* out, int size)
{
    Browser* found = Find(browser);
    if (!found || index < 0 || index >= static_cast<int>(found->ExecutedScripts().size()))
        return -1;
    const auto& script = found->ExecutedScripts()[static_cast<size_t>(index)];
    if (kind)
        *kind = script.first;
    return CopyText(script.second, out, size);
}

int TridentEvaluate(int browser, const wchar_t* path, const wchar_t* expression)
{
    return Fenced(L"TridentEvaluate", -1, [&]() -> int {
        std::wstring& result = Engine::Instance().LastEvaluation();
        ZRTrident::Document* document = DocumentAt(browser, path);
        if (!document) {
            result = L"no such document";
            return -1;
        }
        Browser::Busy busy(document->frame.browser);
        const bool ok = document->script->Evaluate(expression ? expression : L"", result);
        return ok ? static_cast<int>(result.size()) : -1;
    });
}

int TridentLastEvaluation(wchar_t* out, int size)
{
    return CopyText(Engine::Instance().LastEvaluation(), out, size);
}

int TridentReadyState(int browser, const wchar_t* path, wchar_t* out, int size)
{
    return Fenced(L"TridentReadyState", -1, [&]() -> int {
        ZRTrident::Document* document = DocumentAt(browser, path);
        return document ? CopyText(document->readyState, out, size) : -1;
    });
}

int TridentDocumentUrl(int browser, const wchar_t* path, wchar_t* out, int size)
{
    return Fenced(L"TridentDocumentUrl", -1, [&]() -> int {
        ZRTrident::Document* document = DocumentAt(browser, path);
        return document ? CopyText(document->url, out, size) : -1;
    });
}

void TridentExpectScriptError(const wchar_t* fragment)
{
    Fenced(L"TridentExpectScriptError", [&] {
        if (fragment)
            Engine::Instance().ExpectScriptError(fragment);
    });
}

int TridentScriptErrorCount()
{
    return static_cast<int>(Engine::Instance().ScriptErrors().size());
}

int TridentScriptError(int index, wchar_t* out, int size)
{
    const auto& errors = Engine::Instance().ScriptErrors();
    if (index < 0 || index >= static_cast<int>(errors.size()))
        return -1;
    return CopyText(errors[static_cast<size_t>(index)], out, size);
}

int TridentOpenScriptExpectations()
{
    return Engine::Instance().OpenExpectations();
}

void TridentShutdown()
{
    Fenced(L"TridentShutdown", [&] {
        Engine::Instance().Shutdown();
    });
}

} // extern "C"
