// The test-facing side of the Blink engine stand-in, exported by zrclient.dll
// beside GetClassObject, GetCurrentState and Prefetch. Tests and the demo find
// them by name in the loaded module (ZrStandIn below does), so nothing links
// the engine. Call them on the thread that creates the page hosts (the host's
// UI thread), never from inside a sink call.
//
// Pages are numbered from 1 in the order of IBlinkEngine::CreateWebPageHost
// for the life of the module; the call log names them "PageHost#n",
// "Browser#n" (the page's IWebBrowser2), "Sink#n" (calls the engine makes on
// the advised sink) and "Page#n" (the page process: launches, script errors,
// notes). The engine's own objects log as "ZrClient" and "BlinkEngine".
//
// Addresses the page process serves (see engines/blink/page/Resources.h):
// what ZrMapUrl, ZrMapFailure and ZrMapDownload set, then the "pages" folder
// beside the engine (http://pages.kavio.test/web_load_failed/ holds the
// error pages loadFailed.html, loadFailed2.html and loadFailed3.html, and
// http://pages.kavio.test/demo/ a page for the demo).
#pragma once

#include <windows.h>

#include <string>

extern "C" {

// Kinds of ZrSendMalformedFrame: frames no well-behaved engine sends.
enum ZrMalformedFrame {
    ZR_FRAME_RECT_OUTSIDE = 1,       // changed rectangle (w-10, h-10, 30, 30): 20 px beyond the right and bottom edges
    ZR_FRAME_RECT_NEGATIVE = 2,      // changed rectangle (-10, -10, 30, 30)
    ZR_FRAME_SHORT_MAPPING = 3,      // whole frame whose mapping holds the header and only half the pixels
    ZR_FRAME_SHORT_RECT_MAPPING = 4, // changed rectangle (the title band) whose mapping holds half its pixels
    ZR_FRAME_VIEW_WIDER = 5,         // the view grows by 16 px, then a changed rectangle of the old width:
                                     // the view's row width no longer matches the last whole frame
    ZR_FRAME_NULL_MAPPING = 6,       // OnOffscreenFrame without a mapping
};

// Switches, records and the URL map back to their defaults (the engine state
// back to 1, no failing steps, no expected script errors, no records of
// script errors, scripts or launches kept from pages that are gone). Live
// pages go on.
void ZrReset();

// Runs the calling thread's messages until every page is idle: all queued
// commands done in the page process, every event it sent dispatched to the
// sink, every ended process reported. Answers 1, or 0 after timeoutMs.
int ZrRunUntilIdle(DWORD timeoutMs);

// Makes the step fail with result hr for its next `count` calls (-1: every
// call; 0 ends it). Steps: "GetClassObject", "<interface>::<operation>" for
// every operation of IBlinkEngine and IWebPageHost and for the IWebBrowser2
// operations GoBack, GoForward, Refresh, Stop, Quit, get_HWND and Navigate2
// ("IWebPageHost::Initialize"). A failing step has no effect and logs
// "<object>.Failed(<step>,<hr>)"; an out-pointer stays null, also when hr is
// a success code (so "IBlinkEngine::CreateWebPageHost" with S_OK succeeds
// without a page host). "GetClassObject.written" fails GetClassObject with hr
// after writing into the out-pointer an object whose every slot records an
// unexpected call.
void ZrFailStep(const char* step, HRESULT hr, int count);

// What GetCurrentState answers (1 until set).
void ZrSetEngineState(int state);

// The URL map, for every page from now on: url (exact, without fragment)
// serves html; fails with errorCode; or is a download of `content` (written
// as UTF-8) suggested as `name`, completing with `status` (0: the file is
// written to %TEMP%\zel_downloads\). ZrUnmapUrl restores the default.
void ZrMapUrl(const wchar_t* url, const wchar_t* html);
void ZrMapFailure(const wchar_t* url, int errorCode);
void ZrMapDownload(const wchar_t* url, const wchar_t* name, const wchar_t* content, int status);
void ZrUnmapUrl(const wchar_t* url);

// The last page made, 0 before any.
int ZrLastPageId();
// The running page process of a page: its id and its browser window; 0 when none.
DWORD ZrPageProcessId(int page);
HWND ZrPageWindow(int page);
// From now on the page's IWebBrowser2::get_HWND answers window instead of the
// page's browser window (a window of any process); null restores the page's.
void ZrSetBrowserWindow(int page, HWND window);
// Starts of the page process and the command line of each (from 0).
int ZrLaunchCount(int page);
// Texts: the length is answered; the text (with its NUL) is copied when
// size is above it. -1 when there is no such text.
int ZrLaunchCommandLine(int page, int launch, wchar_t* out, int size);
// Scripts handed to IWebPageHost::ExecuteScript, exactly as run (from 0).
int ZrExecutedScriptCount(int page);
int ZrExecutedScript(int page, int index, wchar_t* out, int size);

// Evaluates expression in the page's main document after every queued
// command, as eval code, and keeps its value as text (a string as it is,
// undefined as "undefined", other values as JSON) for ZrLastEvaluation.
// Events sent before the answer are dispatched on the way. Answers the
// length of the text, -1 on an error (the text is then the error) or after 10 s.
int ZrEvaluate(int page, const wchar_t* expression);
int ZrLastEvaluation(wchar_t* out, int size);

// Page-process events on request, queued behind the page's commands: the
// process ends with exitCode as if it crashed; one malformed frame; a cache
// failure report.
void ZrCrashPage(int page, DWORD exitCode);
void ZrSendMalformedFrame(int page, int kind);
void ZrReportCacheFailure(int page, const wchar_t* message);

// Page script errors (compile and run time, in any page) are recorded, and
// each one also as an unexpected call ("PageScript", page id), which fails
// the test, unless an expectation matches it: the first open expectation
// whose fragment its text contains is used up instead.
void ZrExpectScriptError(const wchar_t* fragment);
int ZrScriptErrorCount();
// "<where>: <message>".
int ZrScriptError(int index, wchar_t* out, int size);
// Expectations that no error used up.
int ZrOpenScriptExpectations();

// Frame mappings that were still open when the sink returned from
// OnOffscreenFrame or OnOffscreenFrameRect (the sink must close them).
int ZrFrameHandlesLeftOpen();
// References on the engine class object now (0 while nobody holds it).
int ZrEngineReferences();
// Page hosts and browser objects alive.
int ZrLivePageHosts();
int ZrLiveBrowsers();
}

// Finds the exports in zrclient.dll, loaded before the object is made;
// every member is null when the module is not loaded.
struct ZrStandIn {
    HMODULE module = GetModuleHandleW(L"zrclient.dll");

    template <class Proc>
    Proc Find(const char* name) const
    {
        return module ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
    }

#define ZR_STAND_IN_EXPORT(name) decltype(&Zr##name) name = Find<decltype(&Zr##name)>("Zr" #name)
    ZR_STAND_IN_EXPORT(Reset);
    ZR_STAND_IN_EXPORT(RunUntilIdle);
    ZR_STAND_IN_EXPORT(FailStep);
    ZR_STAND_IN_EXPORT(SetEngineState);
    ZR_STAND_IN_EXPORT(MapUrl);
    ZR_STAND_IN_EXPORT(MapFailure);
    ZR_STAND_IN_EXPORT(MapDownload);
    ZR_STAND_IN_EXPORT(UnmapUrl);
    ZR_STAND_IN_EXPORT(LastPageId);
    ZR_STAND_IN_EXPORT(PageProcessId);
    ZR_STAND_IN_EXPORT(PageWindow);
    ZR_STAND_IN_EXPORT(SetBrowserWindow);
    ZR_STAND_IN_EXPORT(LaunchCount);
    ZR_STAND_IN_EXPORT(ExecutedScriptCount);
    ZR_STAND_IN_EXPORT(CrashPage);
    ZR_STAND_IN_EXPORT(SendMalformedFrame);
    ZR_STAND_IN_EXPORT(ReportCacheFailure);
    ZR_STAND_IN_EXPORT(ExpectScriptError);
    ZR_STAND_IN_EXPORT(ScriptErrorCount);
    ZR_STAND_IN_EXPORT(OpenScriptExpectations);
    ZR_STAND_IN_EXPORT(FrameHandlesLeftOpen);
    ZR_STAND_IN_EXPORT(EngineReferences);
    ZR_STAND_IN_EXPORT(LivePageHosts);
    ZR_STAND_IN_EXPORT(LiveBrowsers);
#undef ZR_STAND_IN_EXPORT

    // The text exports as strings (empty when there is none).
    std::wstring LaunchCommandLine(int page, int launch) const
    {
        return Text([&](wchar_t* out, int size) {
            auto proc = Find<decltype(&ZrLaunchCommandLine)>("ZrLaunchCommandLine");
            return proc ? proc(page, launch, out, size) : -1;
        });
    }
    std::wstring ExecutedScript(int page, int index) const
    {
        return Text([&](wchar_t* out, int size) {
            auto proc = Find<decltype(&ZrExecutedScript)>("ZrExecutedScript");
            return proc ? proc(page, index, out, size) : -1;
        });
    }
    std::wstring ScriptError(int index) const
    {
        return Text([&](wchar_t* out, int size) {
            auto proc = Find<decltype(&ZrScriptError)>("ZrScriptError");
            return proc ? proc(index, out, size) : -1;
        });
    }
    // The value, or "<error: text>" when the evaluation failed.
    std::wstring Evaluate(int page, const wchar_t* expression) const
    {
        auto evaluate = Find<decltype(&ZrEvaluate)>("ZrEvaluate");
        const int length = evaluate ? evaluate(page, expression) : -1;
        const std::wstring text = Text([&](wchar_t* out, int size) {
            auto proc = Find<decltype(&ZrLastEvaluation)>("ZrLastEvaluation");
            return proc ? proc(out, size) : -1;
        });
        return length < 0 ? L"<error: " + text + L">" : text;
    }

private:
    template <class Read>
    static std::wstring Text(Read read)
    {
        const int length = read(nullptr, 0);
        if (length < 0)
            return std::wstring();
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        read(&text[0], length + 1);
        text.resize(static_cast<size_t>(length));
        return text;
    }
};
