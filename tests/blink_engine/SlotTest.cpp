// The engine's tables by raw slot number, as a host built by another compiler
// calls them (the stack pointer checked on every call), and the stack check
// of the engine's own calls into the sink and the script methods.
#include "tests/blink_engine/EngineFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/SlotCall.h"

using blinktest::EngineTest;
using kvltest::CallStdSlot;

namespace {

using Calls = std::vector<std::wstring>;

class SlotTest : public EngineTest {
protected:
    std::wstring LastEntry()
    {
        const Calls all = kvltest::CallLogEntries();
        return all.empty() ? std::wstring() : all.back();
    }
};

// A sink laid out by hand whose OnTitleChanged (slot 6) takes one argument
// too many; every other slot is declared right.
struct MisdeclaredSink {
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) { return E_NOINTERFACE; }
    virtual ULONG STDMETHODCALLTYPE AddRef() { return 1; }
    virtual ULONG STDMETHODCALLTYPE Release() { return 1; }
    virtual BOOL STDMETHODCALLTYPE IsCreatorThread() { return TRUE; }
    virtual DWORD STDMETHODCALLTYPE GetCreatorThreadId() { return GetCurrentThreadId(); }
    virtual HRESULT STDMETHODCALLTYPE Slot5(DWORD, DWORD, DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE OnTitleChanged(const wchar_t*, int) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot7(DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot8(DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot9(DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot10(DWORD, DWORD, DWORD, DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot11(DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot12(DWORD, DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot13(DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot14(DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot15(DWORD, DWORD, DWORD, DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot16(HANDLE mapping, DWORD)
    {
        CloseHandle(mapping);
        return S_OK;
    }
    virtual HRESULT STDMETHODCALLTYPE Slot17(DWORD, DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot18(DWORD, DWORD) { return S_OK; }
    virtual int STDMETHODCALLTYPE Slot19(HANDLE mapping, DWORD, DWORD, DWORD, DWORD, DWORD)
    {
        CloseHandle(mapping);
        return 0;
    }
    virtual HRESULT STDMETHODCALLTYPE Slot20(DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot21(DWORD, DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot22(DWORD, DWORD, DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot23(DWORD, DWORD, DWORD) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE Slot24(DWORD) { return S_OK; }
};

void __cdecl CdeclMethod(void*, const wchar_t*, const wchar_t*) {}

} // namespace

TEST_F(SlotTest, TheEngineClassObject)
{
    void* engine = Engine();
    void* host = nullptr;
    EXPECT_EQ((CallStdSlot<HRESULT, void**>(engine, 3, &host)), S_OK);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ((CallStdSlot<HRESULT>(engine, 4)), S_OK);
    EXPECT_EQ(LastEntry(), L"BlinkEngine.Operation4()");
    DWORD cookie = 0;
    EXPECT_EQ((CallStdSlot<HRESULT, DWORD*>(engine, 5, &cookie)), S_OK);
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ((CallStdSlot<HRESULT, DWORD>(engine, 6, cookie)), S_OK);
    EXPECT_EQ(LastEntry(), L"BlinkEngine.Operation6(" + std::to_wstring(cookie) + L")");
    EXPECT_EQ((CallStdSlot<HRESULT, DWORD>(engine, 6, 0)), S_OK) << "0 is accepted";
    EXPECT_EQ((CallStdSlot<ULONG>(host, 2)), 0u);
}

TEST_F(SlotTest, ThePageHostsOperations)
{
    auto page = OpenPage(false);
    void* host = page->host;
    const std::wstring n = L"PageHost#" + std::to_wstring(page->id) + L".";
    HWND hidden = hiddenParent;

    EXPECT_EQ((CallStdSlot<HRESULT, int, int, int, int>(host, 6, 1, 2, 3, 4)), S_OK);
    EXPECT_EQ(LastEntry(), n + L"SetRect(1,2,3,4)");
    EXPECT_EQ((CallStdSlot<HRESULT, const wchar_t*>(host, 7, L"x.exe")), S_OK);
    EXPECT_EQ(LastEntry(), n + L"SetBrowserExePath(x.exe)");
    IWebBrowser2* browser = nullptr;
    EXPECT_EQ((CallStdSlot<HRESULT, IWebBrowser2**>(host, 8, &browser)), S_OK);
    EXPECT_EQ(browser, page->browser) << "one browser object per page host";
    browser->Release();
    EXPECT_EQ((CallStdSlot<HRESULT, void*>(host, 10, &page->sink)), S_OK);
    EXPECT_EQ(LastEntry(), L"Sink#" + std::to_wstring(page->id) + L".Release()");
    EXPECT_EQ((CallStdSlot<HRESULT, void*>(host, 9, &page->sink)), S_OK);
    EXPECT_EQ((CallStdSlot<HRESULT, const wchar_t*, const wchar_t*, void*>(
                  host, 12, L"external", L"callcpp", reinterpret_cast<void*>(&JsCallback))),
              S_OK);
    EXPECT_EQ((CallStdSlot<HRESULT, DWORD>(host, 16, 0x248301)), S_OK);
    EXPECT_EQ(LastEntry(), n + L"SetHostFlags(0x00248301)");
    EXPECT_EQ((CallStdSlot<HRESULT, DWORD>(host, 17, 0x01FF0000)), S_OK);
    EXPECT_EQ(LastEntry(), n + L"SetBackgroundColor(0x01FF0000)");
    EXPECT_EQ((CallStdSlot<HRESULT, const wchar_t*>(host, 18, L"r.dll")), S_OK);
    EXPECT_EQ(LastEntry(), n + L"SetRedirectDllPath(r.dll)");
    EXPECT_EQ((CallStdSlot<HRESULT, const wchar_t*, const wchar_t*>(host, 19, L"18.0.0.209", L"p.dll")), S_OK);
    EXPECT_EQ(LastEntry(), n + L"SetFlashPlugin(18.0.0.209,p.dll)");
    EXPECT_EQ((CallStdSlot<HRESULT, const wchar_t*>(host, 20, L"--a --b")), S_OK);
    EXPECT_EQ(LastEntry(), n + L"AppendSwitch(--a --b)");
    EXPECT_EQ((CallStdSlot<HRESULT, const wchar_t*>(host, 21, L"sentinel = 1;")), S_OK);
    EXPECT_EQ(LastEntry(), n + L"ExecuteScript(sentinel = 1;)");
    EXPECT_EQ((CallStdSlot<HRESULT, UINT, WPARAM, LPARAM, HWND, int>(host, 24, WM_KEYDOWN, 0x41, 0, hidden, 1)), S_OK);
    EXPECT_EQ(LastEntry(), n + L"ForwardInputMessage(0x0100,0x00000041,0x00000000," + blinktest::Hex(hidden) + L",1)");
    EXPECT_EQ((CallStdSlot<HRESULT, const wchar_t*>(host, 25, L"config.ini")), S_OK);
    EXPECT_EQ(LastEntry(), n + L"SetConfigPath(config.ini)");
    // Initialize takes the rectangle by value: four words.
    EXPECT_EQ((CallStdSlot<HRESULT, HWND, RECT, const wchar_t*, int>(host, 5, window, RECT{0, 0, 9, 9}, L"", 3)),
              E_UNEXPECTED);
    EXPECT_EQ(kvltest::CallLogEntries({n + L"Initialize"}).back(),
              n + L"Initialize(" + blinktest::Hex(window) + L",(0,0,9,9),,3)");
    Idle();
}

TEST_F(SlotTest, ReservedPageHostSlotsAreUnexpected)
{
    auto page = OpenPage(false);
    const int reserved[] = {3, 4, 11, 13, 14, 15, 22, 23};
    for (int slot : reserved) {
        EXPECT_EQ((CallStdSlot<HRESULT>(page->host, slot)), E_NOTIMPL);
        EXPECT_EQ(LastEntry(), L"unexpected call: IWebPageHost, " + std::to_wstring(slot));
    }
    AllowUnexpected(8);
}

TEST_F(SlotTest, TheBrowserObjectsOperations)
{
    zr.MapUrl(L"http://site.test/a", L"<title>A</title>");
    auto page = OpenPage(false);
    void* browser = page->browser;
    const std::wstring n = L"Browser#" + std::to_wstring(page->id) + L".";
    VARIANT url, empty;
    VariantInit(&empty);
    V_VT(&url) = VT_BSTR;
    V_BSTR(&url) = SysAllocString(L"http://site.test/a");
    EXPECT_EQ((CallStdSlot<HRESULT, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*>(browser, 52, &url, &empty,
                                                                                       &empty, &empty, &empty)),
              S_OK);
    VariantClear(&url);
    EXPECT_EQ(LastEntry(), n + L"Navigate2(http://site.test/a,-,-,-,-)");
    const struct {
        int slot;
        const wchar_t* entry;
    } simple[] = {{7, L"GoBack()"}, {8, L"GoForward()"}, {12, L"Refresh()"}, {14, L"Stop()"}};
    for (const auto& s : simple) {
        EXPECT_EQ((CallStdSlot<HRESULT>(browser, s.slot)), S_OK);
        EXPECT_EQ(kvltest::CallLogEntries({n}).back(), n + s.entry);
    }
    SHANDLE_PTR window = 0;
    EXPECT_EQ((CallStdSlot<HRESULT, SHANDLE_PTR*>(browser, 37, &window)), S_OK);
    EXPECT_EQ(reinterpret_cast<HWND>(window), zr.PageWindow(page->id));
    Idle();
    EXPECT_EQ((CallStdSlot<HRESULT>(browser, 32)), S_OK);
    EXPECT_EQ(kvltest::CallLogEntries({n}).back(), n + L"Quit()");
    Idle();

    // What no control calls is unexpected.
    BSTR text = nullptr;
    EXPECT_EQ((CallStdSlot<HRESULT>(browser, 9)), E_NOTIMPL);
    EXPECT_EQ((CallStdSlot<HRESULT, BSTR*>(browser, 30, &text)), E_NOTIMPL);
    EXPECT_EQ((CallStdSlot<HRESULT, UINT*>(browser, 3, nullptr)), E_NOTIMPL);
    EXPECT_EQ(kvltest::CallLogEntries({L"unexpected call"}),
              (Calls{L"unexpected call: IWebBrowser2, 9", L"unexpected call: IWebBrowser2, 30",
                     L"unexpected call: IWebBrowser2, 3"}));
    AllowUnexpected(3);
}

TEST_F(SlotTest, TheEngineChecksTheStackAcrossSinkAndMethodCalls)
{
    zr.MapUrl(L"http://site.test/a", L"<title>A</title><script>window.external.wrong('x', 'y');</script>");
    MisdeclaredSink misdeclared;
    auto page = OpenPage(false);
    page->host->Unadvise(&page->sink);
    ASSERT_EQ(page->host->Advise(reinterpret_cast<Blink::IUIWebBrowserEvents*>(&misdeclared)), S_OK);
    page->host->RegisterJsMethod(L"external", L"wrong",
                                 reinterpret_cast<Blink::JsMethodCallback>(reinterpret_cast<void*>(&CdeclMethod)));
    Navigate(*page, L"http://site.test/a");
    Idle();
    EXPECT_EQ(kvltest::CallLogEntries({L"ZrClient.StackMismatch"}),
              (Calls{L"ZrClient.StackMismatch(IUIWebBrowserEvents,6): the callee popped 12 bytes, 8 were pushed",
                     L"ZrClient.StackMismatch(JsMethodCallback,0): the callee popped 0 bytes, 12 were pushed"}));
    EXPECT_EQ(kvltest::CallLogEntries({L"unexpected call"}),
              (Calls{L"unexpected call: IUIWebBrowserEvents, 6", L"unexpected call: JsMethodCallback, 0"}));
    AllowUnexpected(2);
    page->host->Unadvise(reinterpret_cast<Blink::IUIWebBrowserEvents*>(&misdeclared));
}
