// What the Trident engine tests stand on: the loaded stand-in engine
// (ZRTrident3.dll) initialised with a delegate of the tests' own, a sink that
// records what it hears, an external object that reaches the engine's
// channel, a host window, and raw slot calls into the engine's objects
// (slot numbers written here, independently of include/engines/trident).
//
// Unexpected calls fail the test (tests/support/UnexpectedCalls.h); a test
// that makes some on purpose declares them with kvltest::ExpectUnexpectedCalls.
//
// The doubles do what the host's glue does, in its simplest form: the
// delegate's OnMessage runs a script in every frame whose document is ready
// (type 0) and navigates a frame (type 2); external's "callcpp" hands
// "<name>;<data>" to the channel of the calling page.
#pragma once

#include "engines/trident/TridentStandIn.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "tests/support/SlotCall.h"
#include "tests/support/UnexpectedCalls.h"

#include <engines/trident/TridentBrowser.h>
#include <engines/trident/TridentChannel.h>
#include <engines/trident/TridentEngine.h>
#include <engines/trident/UIWebBrowserEvents.h>
#include <engines/trident/ZRTrident3Delegate.h>
#include <engines/trident/ZRTrident3UIMainParts.h>

#include <gtest/gtest.h>

#include <windows.h>
#include <exdisp.h>
#include <mshtml.h>

#include <functional>
#include <string>
#include <vector>

namespace trident_test {

// The engine's operations by slot.
namespace Slots {
HRESULT Initialize(void* engine, void* delegate);         // ITridentEngine 3
HRESULT CreateBrowser(void* engine, void** browser);      // ITridentEngine 7
HRESULT GetChannel(void* engine, void** channel);         // ITridentEngine 8
HRESULT GetWebBrowser(void* browser, IUnknown** out);     // ITridentBrowser 5
HWND GetHWND(void* browser);                              // 6
HWND GetRenderHWND(void* browser);                        // 8
HRESULT SetRect(void* browser, const RECT* rect);         // 9
HRESULT Close(void* browser);                             // 10
HRESULT Navigate(void* browser, const wchar_t* url);      // 12
HRESULT Refresh(void* browser, int level);                // 13
HRESULT Stop(void* browser);                              // 14
HRESULT GoForward(void* browser);                         // 15
HRESULT GoBack(void* browser);                            // 16
HRESULT Advise(void* browser, void* sink);                // 17
HRESULT Unadvise(void* browser, void* sink);              // 18
HRESULT ExecScript(void* browser, int kind, const wchar_t* text);      // 22
HRESULT Create(void* browser, HWND parent, const wchar_t* reserved, int index); // 23
HRESULT Send(void* channel, DWORD kind, const wchar_t* text, DWORD byteCount);  // ITridentChannel 4
HWND ChannelWindow(void* channel);                        // 8
ULONG AddRef(void* object);
ULONG Release(void* object);
} // namespace Slots

class TestMainParts final : public Com::Object<TestMainParts, Trident::IZRTrident3UIMainParts> {
public:
    using Interfaces = Com::Interfaces<Trident::IZRTrident3UIMainParts>;
    int STDMETHODCALLTYPE Operation3() override { return 0; }
    // GetMessageW until WM_QUIT; answers 0.
    int STDMETHODCALLTYPE RunMessageLoop() override;
};

// The page's external object: "callcpp" is 10000, "refused" is unknown
// (DISP_E_UNKNOWNNAME), every other name 0. Each Invoke is recorded with its
// arguments as they arrived (the last one first).
class TestExternal final : public Com::Object<TestExternal, IDispatch> {
public:
    using Interfaces = Com::Interfaces<IDispatch>;
    explicit TestExternal(void* engine) : m_engine(engine) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argumentError) override;

    // "<id>(<arguments as they arrived, the last first>)" per Invoke.
    std::vector<std::wstring> calls;
    // Results of GetChannel and Send in the last "callcpp".
    HRESULT channelResult = S_OK;
    HRESULT sendResult = S_OK;
    // Answered by the next Invoke (then back to S_OK).
    HRESULT invokeResult = S_OK;
    // On: "callcpp" keeps the first channel it gets (with its reference) in
    // keptChannel instead of sending on it.
    bool keepChannel = false;
    void* keptChannel = nullptr;

private:
    void* m_engine;
};

class TestDelegate final : public Com::Object<TestDelegate, Trident::IZRTrident3Delegate> {
public:
    using Interfaces = Com::Interfaces<Trident::IZRTrident3Delegate, IServiceProvider>;
    TestDelegate(TestMainParts* mainParts, TestExternal* external) : m_mainParts(mainParts), m_external(external) {}

    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) override;
    int STDMETHODCALLTYPE Operation4() override;
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** out) override;
    HRESULT STDMETHODCALLTYPE GetRenderPath(BSTR* out) override;
    HRESULT STDMETHODCALLTYPE OnMessage(Trident::ITridentBrowser* page, int type, const wchar_t* text) override;
    HRESULT STDMETHODCALLTYPE GetState(int* out) override;

    // The frame walk of a page script: documents whose ready state is
    // "complete", "interactive" or "initialized" run it; every document is
    // recorded as "ran <url>" or "skipped <url> (<state>)", depth first.
    void RunScriptInFrames(IDispatch* document, const wchar_t* script);

    std::wstring renderPath; // empty: zel_render.exe beside the test program
    int state = 7;
    int serviceQueries = 0;
    int operation4Calls = 0;
    int externalQueries = 0;
    std::vector<std::wstring> messages; // "<type>:<text>"
    std::vector<std::wstring> walk;
    std::vector<HRESULT> scriptResults;

private:
    Com::Ptr<TestMainParts> m_mainParts;
    Com::Ptr<TestExternal> m_external;
};

// Records every notification as "Name(arguments)"; answers INoThreadSafe.
class TestSink final : public Com::Object<TestSink, Trident::IUIWebBrowserEvents> {
public:
    using Interfaces = Com::Interfaces<Trident::IUIWebBrowserEvents, INoThreadSafe>;
    TestSink() : m_creator(GetCurrentThreadId()) {}

    BOOL STDMETHODCALLTYPE IsCreatorThread() override { return creatorThreadAnswer; }
    DWORD STDMETHODCALLTYPE GetCreatorThreadId() override { return m_creator; }
    HRESULT STDMETHODCALLTYPE OnJsCall(Trident::ITridentBrowser* browser, DWORD kind, const wchar_t* text,
                                       DWORD byteCount) override;
    HRESULT STDMETHODCALLTYPE OnHangStateChanged(Trident::ITridentBrowser* browser, BOOL isHang) override;
    HRESULT STDMETHODCALLTYPE OnCrash(Trident::ITridentBrowser* browser) override;
    HRESULT STDMETHODCALLTYPE OnBeforeNavigate(Trident::ITridentBrowser* browser, const wchar_t* url) override;
    HRESULT STDMETHODCALLTYPE OnNavigateComplete(Trident::ITridentBrowser* browser, const wchar_t* url) override;
    HRESULT STDMETHODCALLTYPE OnDocumentComplete(Trident::ITridentBrowser* browser, const wchar_t* url) override;
    HRESULT STDMETHODCALLTYPE OnTitleChanged(Trident::ITridentBrowser* browser, const wchar_t* title) override;
    HRESULT STDMETHODCALLTYPE Reserved12(Trident::ITridentBrowser*, DWORD_PTR) override;
    HRESULT STDMETHODCALLTYPE OnCommandStateChange(Trident::ITridentBrowser* browser, int command,
                                                   BOOL enable) override;
    HRESULT STDMETHODCALLTYPE Reserved14(Trident::ITridentBrowser*, DWORD_PTR) override;
    HRESULT STDMETHODCALLTYPE OnNavigateError(Trident::ITridentBrowser* browser, const wchar_t* url,
                                              int status) override;
    HRESULT STDMETHODCALLTYPE OnIFrameNavigateError(Trident::ITridentBrowser* browser, const wchar_t* text,
                                                    int status) override;

    // Notifications from other browsers than this one are recorded as such.
    void* expectedBrowser = nullptr;
    // Called with each notification after it was recorded (the sink may do
    // what a control does: navigate, close, release).
    std::function<void(const std::wstring&)> onHeard;
    BOOL creatorThreadAnswer = TRUE;
    std::vector<std::wstring> heard;

private:
    void Hear(Trident::ITridentBrowser* browser, const std::wstring& what);
    DWORD m_creator;
};

// The engine module, its class object and the doubles, once per process.
struct Engine {
    HMODULE module = nullptr;
    void* engine = nullptr; // ITridentEngine
    TestMainParts* mainParts = nullptr;
    TestExternal* external = nullptr;
    TestDelegate* delegate = nullptr;
    HWND host = nullptr; // a top-level window for the browsers
};

// Loads and initialises the engine the first time (a failing step fails the
// calling test).
Engine& TheEngine();

class TridentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A browser made, advised to `sink` (when given) and created under the
    // host window; closed and released at the end of the test.
    void* NewBrowser(TestSink* sink, HRESULT* createResult = nullptr);
    // The engine's number of the last browser made.
    int LastId() const { return stand.LastBrowserId(); }
    void Idle();

    // "file:///<folder of the test program>\<name>".
    static std::wstring ExeFolderUrl(const std::wstring& name);

    Engine& engine = TheEngine(); // first: it loads the module that `stand` looks up
    TridentStandIn stand;

private:
    std::vector<void*> m_browsers;
};

} // namespace trident_test
