// The exports of zrclient.dll: the engine's three (GetClassObject,
// GetCurrentState, Prefetch) and the test-facing ones of StandInControl.h.
// No exception leaves any of them.
#include "engines/blink/StandInControl.h"
#include "engines/blink/client/BlinkEngine.h"
#include "engines/blink/client/EngineState.h"
#include "engines/blink/client/Page.h"
#include "host/log/CallLog.h"

#include <cwchar>

using namespace ZrClient;
using KavioHost::LogCall;

namespace {

const wchar_t kName[] = L"ZrClient";

// Returns the length without the terminator whether or not it copied, so a caller can ask with a
// null buffer first. Nothing is written unless text and terminator both fit: for "abc", size 4
// copies and size 3 leaves the buffer as it was, and both return 3.
int CopyText(const std::wstring& text, wchar_t* out, int size)
{
    const int length = static_cast<int>(text.size());
    if (out && size > length) {
        wmemcpy(out, text.data(), text.size());
        out[length] = L'\0';
    }
    return length;
}

// Result is deduced from `failure` alone and the body's value is converted to it. That is why
// callers write DWORD(0) or HWND(nullptr), and why bodies with nothing to tell return 0.
template <class Body, class Result>
Result Fenced(Body body, Result failure)
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

std::wstring GuidText(REFCLSID id)
{
    // Two braces, 32 hex digits and four dashes make 38 characters, so the terminator fits.
    wchar_t text[40];
    _snwprintf(text, 40, L"{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.Data1, id.Data2, id.Data3,
               id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
    text[39] = L'\0';
    return text;
}

} // namespace

extern "C" {

HRESULT STDMETHODCALLTYPE GetClassObject(REFCLSID clsid, Blink::IBlinkEngine** out)
{
    return Fenced(
        [&] {
            LogCall(kName, L"GetClassObject(%ls)", GuidText(clsid).c_str());
            if (!out)
                return E_POINTER;
            *out = nullptr;
            HRESULT hr = S_OK;
            if (State().Refuses(kName, "GetClassObject", hr))
                return hr;
            // Answers a failure with a non-null pointer in `*out`, unlike the step above, which
            // leaves it null. Both come before the class check, so they apply whatever the clsid.
            if (State().Refuses(kName, "GetClassObject.written", hr)) {
                *out = RefusedEngine();
                return hr;
            }
            if (clsid != Blink::CLSID_BlinkEngine)
                return CLASS_E_CLASSNOTAVAILABLE;
            // The reference handed out belongs to the caller.
            TheEngine()->AddRef();
            *out = TheEngine();
            return S_OK;
        },
        E_OUTOFMEMORY);
}

int GetCurrentState()
{
    LogCall(kName, L"GetCurrentState()=%d", State().engineState);
    return State().engineState;
}

void STDMETHODCALLTYPE Prefetch(BYTE reserved)
{
    LogCall(kName, L"Prefetch(%d)", reserved);
}

void ZrReset()
{
    Fenced([] { State().Reset(); return 0; }, 0);
}

// Returns 1 once the living pages are all idle, and 0 on time-out, on WM_QUIT or on an exception.
// Pages are looked at before the clock, so a time-out of 0 still answers 1 when nothing is
// pending.
int ZrRunUntilIdle(DWORD timeoutMs)
{
    return Fenced(
        [&] {
            const DWORD start = GetTickCount();
            for (;;) {
                bool idle = true;
                // The list is fetched anew in each round, since pumping messages can create or
                // release pages.
                for (const auto& page : State().Pages()) {
                    if (!page->IsIdle()) {
                        idle = false;
                        // A running page proves itself idle by answering a ping, so one has to be
                        // sent before it can pass.
                        page->PingIfNeeded();
                    }
                }
                if (idle)
                    return 1;
                // Unsigned subtraction keeps the elapsed time right when the tick count wraps:
                // from 0xFFFFFFF0 to 0x10 is 32 ms.
                if (GetTickCount() - start >= timeoutMs || !PumpMessages(10))
                    return 0;
            }
        },
        0);
}

// A count of 0 clears the step, a positive one fails it that many times and a negative one fails
// it until cleared.
void ZrFailStep(const char* step, HRESULT hr, int count)
{
    if (step)
        Fenced([&] { State().SetFailure(step, hr, count); return 0; }, 0);
}

// Holds until ZrReset, which puts the state back to 1.
void ZrSetEngineState(int state)
{
    State().engineState = state;
}

// A null `html` maps an empty page. Pages launched later get the entry too, from the stored map.
void ZrMapUrl(const wchar_t* url, const wchar_t* html)
{
    if (!url)
        return;
    Fenced(
        [&] {
            UrlEntry entry;
            entry.kind = ZelChannel::URL_PAGE;
            entry.text = html ? html : L"";
            State().MapUrl(url, entry);
            return 0;
        },
        0);
}

void ZrMapFailure(const wchar_t* url, int errorCode)
{
    if (!url)
        return;
    Fenced(
        [&] {
            UrlEntry entry;
            entry.kind = ZelChannel::URL_FAILURE;
            entry.code = errorCode;
            State().MapUrl(url, entry);
            return 0;
        },
        0);
}

// For a download, `text` carries the content and `code` the status; ZrMapFailure uses `code` for
// its error instead.
void ZrMapDownload(const wchar_t* url, const wchar_t* name, const wchar_t* content, int status)
{
    if (!url)
        return;
    Fenced(
        [&] {
            UrlEntry entry;
            entry.kind = ZelChannel::URL_DOWNLOAD;
            entry.name = name ? name : L"";
            entry.text = content ? content : L"";
            entry.code = status;
            State().MapUrl(url, entry);
            return 0;
        },
        0);
}

void ZrUnmapUrl(const wchar_t* url)
{
    if (url)
        Fenced([&] { State().UnmapUrl(url); return 0; }, 0);
}

int ZrLastPageId()
{
    return State().LastPageId();
}

DWORD ZrPageProcessId(int page)
{
    // `p` keeps the page alive for the call; an unknown or released page answers 0.
    return Fenced([&] { auto p = State().FindPage(page); return p ? p->ProcessId() : DWORD(0); }, DWORD(0));
}

HWND ZrPageWindow(int page)
{
    return Fenced([&] { auto p = State().FindPage(page); return p ? p->Window() : HWND(nullptr); }, HWND(nullptr));
}

void ZrSetBrowserWindow(int page, HWND window)
{
    Fenced(
        [&] {
            if (window)
                State().browserWindows[page] = window;
            else
                State().browserWindows.erase(page);
            return 0;
        },
        0);
}

// Counts attempted launches, since the command line is recorded before the process is created.
// Records are found by id, so they can still be read after the page is gone, until ZrReset.
int ZrLaunchCount(int page)
{
    const PageRecord* record = State().FindRecord(page);
    return record ? static_cast<int>(record->launches.size()) : 0;
}

int ZrLaunchCommandLine(int page, int launch, wchar_t* out, int size)
{
    const PageRecord* record = State().FindRecord(page);
    if (!record || launch < 0 || launch >= static_cast<int>(record->launches.size()))
        return -1;
    return CopyText(record->launches[launch], out, size);
}

int ZrExecutedScriptCount(int page)
{
    const PageRecord* record = State().FindRecord(page);
    return record ? static_cast<int>(record->scripts.size()) : 0;
}

int ZrExecutedScript(int page, int index, wchar_t* out, int size)
{
    const PageRecord* record = State().FindRecord(page);
    if (!record || index < 0 || index >= static_cast<int>(record->scripts.size()))
        return -1;
    return CopyText(record->scripts[index], out, size);
}

// Waits up to 10 seconds while pumping messages, so sink calls can run inside it. Returns the
// length of the answer, or -1. After either, ZrLastEvaluation gives the text, which on failure is
// the reason or what the page answered.
int ZrEvaluate(int page, const wchar_t* expression)
{
    return Fenced(
        [&] {
            auto p = State().FindPage(page);
            std::wstring result = L"no such page";
            const bool ok = p && expression && p->Evaluate(expression, result, 10000);
            State().lastEvaluation = result;
            return ok ? static_cast<int>(result.size()) : -1;
        },
        -1);
}

int ZrLastEvaluation(wchar_t* out, int size)
{
    return CopyText(State().lastEvaluation, out, size);
}

// Only sends the request; the exit is reported later, when messages are pumped.
void ZrCrashPage(int page, DWORD exitCode)
{
    Fenced([&] { auto p = State().FindPage(page); return p && p->Crash(exitCode); }, false);
}

void ZrSendMalformedFrame(int page, int kind)
{
    Fenced([&] { auto p = State().FindPage(page); return p && p->MalformedFrame(kind); }, false);
}

void ZrReportCacheFailure(int page, const wchar_t* message)
{
    Fenced([&] { auto p = State().FindPage(page); return p && message && p->CacheFailure(message); }, false);
}

void ZrExpectScriptError(const wchar_t* fragment)
{
    if (fragment)
        Fenced([&] { State().ExpectScriptError(fragment); return 0; }, 0);
}

int ZrScriptErrorCount()
{
    return static_cast<int>(State().ScriptErrors().size());
}

// Errors are numbered from 0 in order of arrival, expected ones included.
int ZrScriptError(int index, wchar_t* out, int size)
{
    const auto& errors = State().ScriptErrors();
    if (index < 0 || index >= static_cast<int>(errors.size()))
        return -1;
    return CopyText(errors[index], out, size);
}

int ZrOpenScriptExpectations()
{
    return State().OpenExpectations();
}

int ZrFrameHandlesLeftOpen()
{
    return State().framesLeftOpen;
}

int ZrEngineReferences()
{
    return State().engineReferences;
}

int ZrLivePageHosts()
{
    return State().livePageHosts;
}

int ZrLiveBrowsers()
{
    return State().liveBrowsers;
}

} // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // Freed by FreeLibrary (not at process exit): the window class must go
    // with the code of its window procedure.
    if (reason == DLL_PROCESS_DETACH && !reserved)
        Page::UnregisterWindowClass();
    return TRUE;
}
