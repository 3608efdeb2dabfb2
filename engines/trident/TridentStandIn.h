// The test-facing side of the Trident engine stand-in, exported by
// ZRTrident3.dll beside GetClassObject. Tests find them by name in the loaded
// module (TridentStandIn below does), so nothing links the engine. Call them
// on the thread that made the browsers (the host's UI thread), never from
// inside a sink or delegate call.
//
// The module imports KavioHost.dll for the call log: load it where that
// module is loaded already or lies beside it.
//
// Browsers are numbered from 1 in the order of ITridentEngine::CreateBrowser
// for the life of the module. The call log (host/log/CallLog.h) names:
//   "TridentEngine"       GetClassObject and the engine's operations
//   "TridentBrowser#n"    the browser's operations (and "Option(...)" for
//                         ExecScript kind 1)
//   "Sink#n"              notifications to the browser's sinks
//   "Delegate"            calls of the delegate (GetExternal, GetRenderPath,
//                         OnMessage, QueryService, Operation4, GetState),
//                         "MainParts" those of its main parts
//   "Render#n"            starts and ends of the render process
//   "Frame#n/<path>"      loads of a frame ("Frame#n" the top level): Load,
//                         Held, Released, Complete
//   "WebBrowser#n/<path>", "Window#n/<path>", "Document#n/<path>"
//                         calls the host makes on the HTML objects
//   "External#n/<path>"   the document's calls of its external object
//   "Channel#n"           ITridentChannel::Send
//   "PageScript"          script errors
// A frame's path: frame names, or "#index" for an unnamed frame, joined by
// "/" from the top level ("" is the top level itself).
//
// Addresses (engines/trident/Resources.h): what TridentMapUrl and
// TridentMapFailure set, "about:blank", local files. The error pages
// Data\zel_ui\web_load_failed\loadFailed.html and loadFailed2.html lie beside
// the engine.
//
// Placeholder slots, a sink or delegate slot that pops the wrong number of
// argument bytes, a sink that denies being on its creator thread and every
// unexpected script error are recorded as unexpected calls
// (KavioHost::UnexpectedCallCount), which fail the test.
#pragma once

#include "engines/common/StandInModule.h"

#include <windows.h>

#include <string>

extern "C" {

// Switches, the URL map, holds, failing steps and expectations back to their
// defaults; records of script errors, launches and scripts cleared. Live
// browsers go on.
void TridentReset();

// Runs the calling thread's messages until every browser is idle: its queue
// of steps empty and every end of its render process reported. Answers 1, or
// 0 after timeoutMs.
int TridentRunUntilIdle(DWORD timeoutMs);

// Makes the step fail with result hr for its next `count` calls (-1: every
// call; 0 ends it): "GetClassObject", "ITridentEngine::Initialize",
// "ITridentEngine::CreateBrowser", "ITridentEngine::GetChannel",
// "ITridentBrowser::Create", "ITridentBrowser::Navigate",
// "ITridentBrowser::Advise", "ITridentBrowser::ExecScript". A failing step
// has no effect and leaves out-pointers null.
void TridentFailStep(const char* step, HRESULT hr, int count);

// The URL map, for every load from now on: url (exact, without fragment)
// serves html, or fails with status. TridentUnmapUrl restores the default.
void TridentMapUrl(const wchar_t* url, const wchar_t* html);
void TridentMapFailure(const wchar_t* url, int status);
void TridentUnmapUrl(const wchar_t* url);

// Documents of url loaded from now on stop before "interactive" (their
// scripts have run and their frames go on loading) and report readyState
// (null: "loading"), until TridentReleaseUrl lets them, and later ones, go on.
void TridentHoldUrl(const wchar_t* url, const wchar_t* readyState);
void TridentReleaseUrl(const wchar_t* url);

// On: render windows from now on are made in the calling thread of this
// process instead of a render process.
void TridentSetRenderInProcess(int on);

// The last browser made (0 before any); browsers alive; references on the
// engine class object; HTML objects alive (web browsers, windows, documents).
int TridentLastBrowserId();
int TridentLiveBrowsers();
int TridentEngineReferences();
int TridentLiveHtmlObjects();

// A browser's page window, render window and render process id (0 when none).
HWND TridentPageWindow(int browser);
HWND TridentRenderWindow(int browser);
DWORD TridentRenderProcessId(int browser);
// Starts of the render process and the command line of each (from 0; empty
// for an in-process window). Texts: the length is answered; the text (with
// its NUL) is copied when size is above it. -1 when there is no such text.
int TridentRenderLaunchCount(int browser);
int TridentRenderCommandLine(int browser, int launch, wchar_t* out, int size);

// Ends the render process at once with exitCode, as a crash does: the
// browser's sinks hear OnCrash.
void TridentCrashRender(int browser, DWORD exitCode);
// Queues IUIWebBrowserEvents::OnHangStateChanged(isHang) to the sinks.
void TridentReportHang(int browser, int isHang);
// Queues IZRTrident3Delegate::OnMessage(browser, type, text).
void TridentQueueMessage(int browser, int type, const wchar_t* text);

// IZRTrident3Delegate::GetState now; -1 without a delegate or when it fails.
int TridentDelegateState();
// IZRTrident3UIMainParts::RunMessageLoop on the main parts the engine got in
// Initialize; -1 without them.
int TridentRunMessageLoop();

// What ITridentBrowser::ExecScript received, in order (from 0): the kind
// and the text.
int TridentExecScriptCount(int browser);
int TridentExecScript(int browser, int index, int* kind, wchar_t* out, int size);

// Evaluates expression as eval code in the document of the browser's frame
// at path (null or "": the top level) and keeps its value as text (a string
// as it is, undefined as "undefined", other values as JSON) for
// TridentLastEvaluation. Answers the length of the text, -1 on an error
// (the text is then the error) or when there is no such document. Nothing
// is recorded as a script error.
int TridentEvaluate(int browser, const wchar_t* path, const wchar_t* expression);
int TridentLastEvaluation(wchar_t* out, int size);
// A frame's document: its ready state and address; -1 when there is none.
int TridentReadyState(int browser, const wchar_t* path, wchar_t* out, int size);
int TridentDocumentUrl(int browser, const wchar_t* path, wchar_t* out, int size);

// Script errors (compile and run time, in any document) are recorded, and
// each one also as an unexpected call ("PageScript", browser), unless an
// expectation matches it: the first open expectation whose fragment its
// text contains is used up instead.
void TridentExpectScriptError(const wchar_t* fragment);
int TridentScriptErrorCount();
// "<where>: <message>", where is "<address> script <n>" for a page's n-th
// script, "<address> execScript" for IHTMLWindow2::execScript.
int TridentScriptError(int index, wchar_t* out, int size);
int TridentOpenScriptExpectations();

// Closes every browser and releases what the engine holds of the host (the
// delegate and its main parts), as the engine does when it shuts down.
// Initialize may follow.
void TridentShutdown();
}

// Finds the exports in ZRTrident3.dll, loaded before the object is made;
// every member is null when the module is not loaded.
struct TridentStandIn : StandInModule {
    TridentStandIn() : StandInModule(L"ZRTrident3.dll") {}

#define TRIDENT_STAND_IN_EXPORT(name) decltype(&Trident##name) name = Find<decltype(&Trident##name)>("Trident" #name)
    TRIDENT_STAND_IN_EXPORT(Reset);
    TRIDENT_STAND_IN_EXPORT(RunUntilIdle);
    TRIDENT_STAND_IN_EXPORT(FailStep);
    TRIDENT_STAND_IN_EXPORT(MapUrl);
    TRIDENT_STAND_IN_EXPORT(MapFailure);
    TRIDENT_STAND_IN_EXPORT(UnmapUrl);
    TRIDENT_STAND_IN_EXPORT(HoldUrl);
    TRIDENT_STAND_IN_EXPORT(ReleaseUrl);
    TRIDENT_STAND_IN_EXPORT(SetRenderInProcess);
    TRIDENT_STAND_IN_EXPORT(LastBrowserId);
    TRIDENT_STAND_IN_EXPORT(LiveBrowsers);
    TRIDENT_STAND_IN_EXPORT(EngineReferences);
    TRIDENT_STAND_IN_EXPORT(LiveHtmlObjects);
    TRIDENT_STAND_IN_EXPORT(PageWindow);
    TRIDENT_STAND_IN_EXPORT(RenderWindow);
    TRIDENT_STAND_IN_EXPORT(RenderProcessId);
    TRIDENT_STAND_IN_EXPORT(RenderLaunchCount);
    TRIDENT_STAND_IN_EXPORT(CrashRender);
    TRIDENT_STAND_IN_EXPORT(ReportHang);
    TRIDENT_STAND_IN_EXPORT(QueueMessage);
    TRIDENT_STAND_IN_EXPORT(DelegateState);
    TRIDENT_STAND_IN_EXPORT(RunMessageLoop);
    TRIDENT_STAND_IN_EXPORT(ExecScriptCount);
    TRIDENT_STAND_IN_EXPORT(ExpectScriptError);
    TRIDENT_STAND_IN_EXPORT(ScriptErrorCount);
    TRIDENT_STAND_IN_EXPORT(OpenScriptExpectations);
    TRIDENT_STAND_IN_EXPORT(Shutdown);
#undef TRIDENT_STAND_IN_EXPORT

    // The text exports as strings (empty when there is none).
    std::wstring RenderCommandLine(int browser, int launch) const
    {
        auto proc = Find<decltype(&TridentRenderCommandLine)>("TridentRenderCommandLine");
        return Text([&](wchar_t* out, int size) { return proc ? proc(browser, launch, out, size) : -1; });
    }
    // "<kind>:<text>".
    std::wstring ExecScript(int browser, int index) const
    {
        auto proc = Find<decltype(&TridentExecScript)>("TridentExecScript");
        int kind = -1;
        const std::wstring text =
            Text([&](wchar_t* out, int size) { return proc ? proc(browser, index, &kind, out, size) : -1; });
        return std::to_wstring(kind) + L":" + text;
    }
    std::wstring ScriptError(int index) const
    {
        auto proc = Find<decltype(&TridentScriptError)>("TridentScriptError");
        return Text([&](wchar_t* out, int size) { return proc ? proc(index, out, size) : -1; });
    }
    std::wstring ReadyState(int browser, const wchar_t* path = L"") const
    {
        auto proc = Find<decltype(&TridentReadyState)>("TridentReadyState");
        return Text([&](wchar_t* out, int size) { return proc ? proc(browser, path, out, size) : -1; });
    }
    std::wstring DocumentUrl(int browser, const wchar_t* path = L"") const
    {
        auto proc = Find<decltype(&TridentDocumentUrl)>("TridentDocumentUrl");
        return Text([&](wchar_t* out, int size) { return proc ? proc(browser, path, out, size) : -1; });
    }
    // The value, or "<error: text>" when the evaluation failed.
    std::wstring Evaluate(int browser, const wchar_t* path, const wchar_t* expression) const
    {
        auto evaluate = Find<decltype(&TridentEvaluate)>("TridentEvaluate");
        const int length = evaluate ? evaluate(browser, path, expression) : -1;
        auto last = Find<decltype(&TridentLastEvaluation)>("TridentLastEvaluation");
        const std::wstring text = Text([&](wchar_t* out, int size) { return last ? last(out, size) : -1; });
        return length < 0 ? L"<error: " + text + L">" : text;
    }
};
