// Drives the Blink engine stand-in as the browser control does: loads
// bin/ZRBlink/zrclient.dll, takes its class object, makes page hosts with a
// recording sink and a script method, and closes them as the control's
// Close does. Every test starts with the stand-in reset and fails when an
// unexpected call was recorded that it did not announce.
#pragma once

#include "engines/blink/StandInControl.h"
#include "tests/support/UnexpectedCalls.h"

#include <engines/blink/BlinkEngine.h>
#include <engines/blink/WebPageHost.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace blinktest {

// A picture the sink copied out of a frame mapping.
struct FrameCopy {
    bool whole = true;
    int x = 0, y = 0, width = 0, height = 0;
    int viewWidth = 0, viewHeight = 0;
    WORD fileType = 0;                // of the 54-byte header
    LONG headerWidth = 0, headerHeight = 0;
    std::vector<DWORD> pixels; // empty when the mapping could not be mapped
    HANDLE mapping = nullptr;  // kept only when the sink does not close mappings
};

// The sink a control hands to IWebPageHost::Advise, recording every call as
// "Name(args)" and copying frames (then closing the mappings, as it must).
class RecordingSink final : public Blink::IUIWebBrowserEvents {
public:
    std::vector<std::wstring> calls;
    std::vector<FrameCopy> frames;
    int references = 0;
    bool closeMappings = true;
    // Runs after each recorded call, with its text.
    std::function<void(const std::wstring&)> onCall;

    // Calls whose text begins with `prefix`.
    std::vector<std::wstring> Calls(const std::wstring& prefix) const;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    BOOL STDMETHODCALLTYPE IsCreatorThread() override { return GetCurrentThreadId() == m_thread; }
    DWORD STDMETHODCALLTYPE GetCreatorThreadId() override { return m_thread; }
    HRESULT STDMETHODCALLTYPE Reserved5(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return Record(L"Reserved5"); }
    HRESULT STDMETHODCALLTYPE OnTitleChanged(const wchar_t* title) override;
    HRESULT STDMETHODCALLTYPE Reserved7(DWORD_PTR) override { return Record(L"Reserved7"); }
    HRESULT STDMETHODCALLTYPE Reserved8(DWORD_PTR) override { return Record(L"Reserved8"); }
    HRESULT STDMETHODCALLTYPE OnBeforeNavigate(const wchar_t* url) override;
    HRESULT STDMETHODCALLTYPE OnNavigateError(BOOL mainFrame, const wchar_t* frameName, const wchar_t* url,
                                              int errorCode) override;
    HRESULT STDMETHODCALLTYPE Reserved11(DWORD_PTR) override { return Record(L"Reserved11"); }
    HRESULT STDMETHODCALLTYPE OnCommandStateChange(BOOL canGoBack, BOOL canGoForward) override;
    HRESULT STDMETHODCALLTYPE OnDocumentComplete(const wchar_t* url) override;
    HRESULT STDMETHODCALLTYPE OnCrashed(unsigned statusCode) override;
    HRESULT STDMETHODCALLTYPE Reserved15(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) override
    {
        return Record(L"Reserved15");
    }
    HRESULT STDMETHODCALLTYPE OnOffscreenFrame(HANDLE mapping, HWND view) override;
    HRESULT STDMETHODCALLTYPE OnIFrameDocumentComplete(const wchar_t* frameName, const wchar_t* url) override;
    HRESULT STDMETHODCALLTYPE OnIFrameBeforeNavigate(const wchar_t* frameName, const wchar_t* url) override;
    int STDMETHODCALLTYPE OnOffscreenFrameRect(HANDLE mapping, HWND view, int x, int y, int width,
                                               int height) override;
    HRESULT STDMETHODCALLTYPE OnCacheFailed(const wchar_t* message) override;
    HRESULT STDMETHODCALLTYPE OnBeforeDownload(const wchar_t* url, const wchar_t* suggestedName) override;
    HRESULT STDMETHODCALLTYPE OnDownloadComplete(int status, const wchar_t* url, const wchar_t* localFileName) override;
    HRESULT STDMETHODCALLTYPE Reserved23(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return Record(L"Reserved23"); }
    HRESULT STDMETHODCALLTYPE Reserved24(DWORD_PTR) override { return Record(L"Reserved24"); }

private:
    HRESULT Record(const std::wstring& call);
    void CopyFrame(HANDLE mapping, HWND view, bool whole, int x, int y, int width, int height);

    DWORD m_thread = GetCurrentThreadId();
};

// One call of a registered script method.
struct JsCall {
    void* engineValue;
    std::wstring first;
    std::wstring second;
};

// A page host made and set up as the control's OnCreate does, closed as its
// Close does when the object goes.
struct TestPage {
    Blink::IWebPageHost* host = nullptr;
    IWebBrowser2* browser = nullptr;
    int id = 0;
    RecordingSink sink;

    TestPage() = default;
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;
    ~TestPage() { Close(); }
    void Close();
};

class EngineTest : public ::testing::Test {
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // The engine class object, taken once per test and released at its end.
    Blink::IBlinkEngine* Engine();
    // A page host with sink and "external.callcpp", initialized in the test
    // window (windowless: in a hidden parent, painted into frames).
    std::unique_ptr<TestPage> OpenPage(bool windowless, RECT rect = RECT{10, 20, 330, 220});
    // Navigate2 with the URL as a string and, when given, a target frame.
    HRESULT Navigate(TestPage& page, const wchar_t* url, const wchar_t* target = nullptr);
    // Waits until every page is idle; a failure fails the test.
    void Idle();
    // The test makes `count` more unexpected calls on purpose (declared to the
    // test support's unexpected-call check).
    void AllowUnexpected(int count) { kvltest::ExpectUnexpectedCalls(m_allowedUnexpected += count); }

    static std::wstring EngineFolder();
    static std::vector<JsCall> jsCalls;
    static void STDMETHODCALLTYPE JsCallback(void* engineValue, const wchar_t* first, const wchar_t* second);

    ZrStandIn zr;
    HWND window = nullptr;       // the host window that windowed pages sit in
    HWND hiddenParent = nullptr; // the never shown parent of windowless pages

private:
    Blink::IBlinkEngine* m_engine = nullptr;
    int m_allowedUnexpected = 0;
};

// Raw calls to an exported function with the stack pointer checked.
unsigned CallChecked(const void* function, std::initializer_list<unsigned> words, int expectedPop);

std::wstring Hex(const void* p);

} // namespace blinktest
