// The server as a host built by another compiler reaches it: the library
// where the window control looks, its export by name, the server's table by
// raw slot number (the stack pointer checked on every call), and the stack
// check of the server's own calls into a delegate.
#include "tests/minibrowser/ServerFixture.h"

#include "platform/com/Bstr.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/SlotCall.h"

#include <thread>

using kvltest::CallSlot;
using mbtest::Calls;
using mbtest::ServerTest;

namespace {

class SlotTest : public ServerTest {};

// A delegate laid out by hand: AddRef (slot 1) declared as thiscall where
// IUnknown's slots are COM calls, and OnTabAdded (slot 7) with one argument
// too many. Neither body touches the object: the first one's ECX is no
// object.
struct MisdeclaredDelegate {
    // The order of declaration fixes the slot numbers, 0 here to 11 for OnShowMainWindow, so a
    // function added, removed or moved shifts the slots the test is about.
    virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) { return E_NOINTERFACE; }
    // A thiscall function takes its object in ECX and has no stack arguments here, so it pops
    // nothing, while the COM caller pushed the 4-byte object pointer.
    virtual ULONG AddRef() { return 1; }
    virtual ULONG STDMETHODCALLTYPE Release() { return 1; }
    virtual void Slot3() {}
    virtual void OnBrowserCreated(int) {}
    virtual bool OnBeforeBrowserClose(int) { return true; }
    virtual void OnBrowserDestroyed(int) {}
    // Three ints make the callee pop 12 bytes where the caller pushed 8 for browser and tab.
    virtual void OnTabAdded(int, int, int) {}
    virtual void OnTabClosed(int, int) {}
    virtual void OnRunCallBack(int, int, int) {}
    virtual void OnJSCall(int, int, const wchar_t*, const wchar_t*) {}
    virtual void OnShowMainWindow(int) {}
};

} // namespace

TEST_F(SlotTest, TheServerIsFoundInTheEngineFolderAndIsOneObject)
{
    EXPECT_EQ(GetFileAttributesW((ExeFolder() + L"minibrowser_shell.dll").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the first place the control looks holds no server here";
    EXPECT_EQ(ServerPath(), ExeFolder() + L"ZRBlink\\minibrowser_shell.dll");
    const void* get = mb.Find<const void*>("GetMiniBrowserServer");
    ASSERT_NE(get, nullptr);
    // Starts at a value no call can pop, so a helper that left it untouched would not pass for a
    // clean 0.
    int popped = -1;
    const auto first = kvltest_call_checked(get, nullptr, nullptr, 0, &popped);
    EXPECT_EQ(popped, 0);
    const auto again = kvltest_call_checked(get, nullptr, nullptr, 0, &popped);
    EXPECT_EQ(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(again));
    EXPECT_EQ(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(server)));
}

TEST_F(SlotTest, TheServersSlotsByNumber)
{
    void* s = server;
    // The extra parentheses keep the commas between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((CallSlot<HRESULT, void*>(s, 0, &delegate)), S_OK);
    const Com::Bstr url(L"http://pages.kavio.test/demo/");
    const Com::Bstr title(L"Mini");
    RECT rect = {0, 0, 1024, 800};
    const int browser =
        CallSlot<int, BSTR, BSTR, RECT*, int, bool, bool>(s, 2, url.get(), title.get(), &rect, 0, false, false);
    EXPECT_EQ(browser, 0x1001);
    const HWND window = CallSlot<HWND, int>(s, 5, browser);
    EXPECT_TRUE(IsWindow(window));
    const Com::Bstr script(L"var ran = 1;");
    EXPECT_EQ((CallSlot<HRESULT, int, BSTR>(s, 3, 1, script.get())), S_OK);
    // Tab 1 came with the browser, tab 9 was never opened: the call is refused and the log below
    // gets a note of the dropped script.
    EXPECT_EQ((CallSlot<HRESULT, int, BSTR>(s, 3, 9, script.get())), E_INVALIDARG);
    EXPECT_EQ((CallSlot<HRESULT>(s, 1)), S_OK);
    EXPECT_FALSE(IsWindow(window)) << "the delegate's last registration took its browser along";
    // The log fixes the order of Uninit: the browser is destroyed first and the delegate's
    // reference is released last, which brings the count from 1 back to 0.
    EXPECT_EQ(kvltest::CallLogEntries({L"MiniBrowserServer.", L"Delegate#"}),
              (Calls{L"MiniBrowserServer.Init(Delegate#1)", L"Delegate#1.AddRef()",
                     L"MiniBrowserServer.CreateBrowser(http://pages.kavio.test/demo/,Mini,(0,0,1024,800),0,0,0)",
                     L"MiniBrowserServer.Created(0x1001)", L"MiniBrowserServer.GetWindow(0x1001)",
                     L"MiniBrowserServer.ExecuteJS(1,var ran = 1;)", L"MiniBrowserServer.ExecuteJS(9,var ran = 1;)",
                     L"MiniBrowserServer.Note(no tab 9: the script is dropped)", L"MiniBrowserServer.Uninit()",
                     L"MiniBrowserServer.Destroyed(0x1001)", L"Delegate#1.Release()"}));
    // The test never calls Idle(), so the server had no chance to deliver its notices, and Uninit
    // must not deliver them late.
    EXPECT_TRUE(delegate.calls.empty()) << "nothing was told before the registration ended";
    EXPECT_EQ(delegate.references, 0);
}

TEST_F(SlotTest, SlotsFourAndSixAreUnexpected)
{
    EXPECT_EQ((CallSlot<HRESULT, int, int, bool>(server, 4, 1, 2, true)), E_NOTIMPL);
    EXPECT_EQ((CallSlot<HRESULT, int, int>(server, 6, 1, 2)), E_NOTIMPL);
    EXPECT_EQ(kvltest::CallLogEntries({L"unexpected call"}),
              (Calls{L"unexpected call: IMiniBrowserServer, 4", L"unexpected call: IMiniBrowserServer, 6"}));
    AllowUnexpected(2);
}

TEST_F(SlotTest, DelegateCallsAreCheckedAtTheStackPointer)
{
    MisdeclaredDelegate misdeclared;
    // The struct is no relation of the interface; the cast works because the server uses nothing
    // but the function table at the start of the object.
    auto* d = reinterpret_cast<MiniBrowser::IMiniBrowserDelegate*>(&misdeclared);
    ASSERT_EQ(server->Init(d), S_OK);
    const int browser = CreateAsTheControlDoes(L"about:blank");
    // OnTabAdded is delivered only while the server runs its pending work, so the second mismatch
    // would be absent from the log without this wait.
    Idle();
    EXPECT_EQ(kvltest::CallLogEntries({L"MiniBrowserServer.StackMismatch"}),
              (Calls{L"MiniBrowserServer.StackMismatch(IMiniBrowserDelegate,1): the callee popped 0 bytes, 4 were pushed",
                     L"MiniBrowserServer.StackMismatch(IMiniBrowserDelegate,7): the callee popped 12 bytes, 8 were "
                     L"pushed"}));
    EXPECT_EQ(kvltest::CallLogEntries({L"unexpected call"}),
              (Calls{L"unexpected call: IMiniBrowserDelegate, 1", L"unexpected call: IMiniBrowserDelegate, 7"}));
    AllowUnexpected(2);
    EXPECT_EQ(kvltest::CallLogEntries({L"Delegate#1.OnBrowserCreated"}),
              (Calls{L"Delegate#1.OnBrowserCreated(" + mbtest::Hex(browser) + L")"}))
        << "a slot declared right passes";
    // The misdeclared object dies with the test body, before TearDown resets the server, so the
    // server has to let go of it here.
    EXPECT_EQ(server->Uninit(), S_OK);
}

TEST_F(SlotTest, CallsFromAnotherThreadAreRefused)
{
    // Both variables start at values other than the expected ones, so a call that never ran would
    // fail the checks. Joining at once keeps the captured locals alive and makes reading them free
    // of races.
    HRESULT init = S_OK;
    HWND window = reinterpret_cast<HWND>(1);
    std::thread([&] {
        init = server->Init(&delegate);
        window = server->GetWindow(0x1001);
    }).join();
    EXPECT_EQ(init, RPC_E_WRONG_THREAD);
    EXPECT_EQ(window, nullptr);
    // The refusal must come before any effect: a delegate handed over on the wrong thread is not
    // registered.
    EXPECT_EQ(mb.RegistrationCount(), 0);
    EXPECT_EQ(kvltest::CallLogEntries({L"unexpected call"}),
              (Calls{L"unexpected call: IMiniBrowserServer (off the server's thread), 0",
                     L"unexpected call: IMiniBrowserServer (off the server's thread), 5"}));
    AllowUnexpected(2);
}
