// The engine class object, the browser's window and render process, and the
// slots nobody may call.
#include "tests/trident/TridentFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/Process.h"

#include <functional>

namespace trident_test {

// A sink built with OnCrash declared with two arguments instead of one.
struct IMisdeclaredEvents : INoThreadSafe {
    // Slot5 and Slot6 hold places in the vtable. IUnknown takes indexes 0 to 2 and the two
    // INoThreadSafe methods 3 and 4, so OnCrash lands on 7, the index the engine calls.
    virtual HRESULT STDMETHODCALLTYPE Slot5(DWORD, DWORD, DWORD, DWORD) = 0;
    virtual HRESULT STDMETHODCALLTYPE Slot6(DWORD, DWORD) = 0;
    // Under stdcall the callee pops its own arguments. With two DWORDs and the object pointer this
    // one pops 12 bytes on 32-bit x86, where the engine pushed 8.
    virtual HRESULT STDMETHODCALLTYPE OnCrash(DWORD, DWORD) = 0; // 7: the engine passes one
};

// Answers IMisdeclaredEvents and INoThreadSafe but not the engine's own event interface. Advise
// still accepts it, which lets the test get the wrong signature called.
class MisdeclaredSink final : public Com::Object<MisdeclaredSink, IMisdeclaredEvents> {
public:
    using Interfaces = Com::Interfaces<IMisdeclaredEvents, INoThreadSafe>;
    // TRUE keeps the creator-thread check quiet. With FALSE the engine would record a second
    // unexpected call and the test's count of 1 would no longer hold.
    BOOL STDMETHODCALLTYPE IsCreatorThread() override { return TRUE; }
    DWORD STDMETHODCALLTYPE GetCreatorThreadId() override { return GetCurrentThreadId(); }
    HRESULT STDMETHODCALLTYPE Slot5(DWORD, DWORD, DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Slot6(DWORD, DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnCrash(DWORD, DWORD) override { return S_OK; }
};

// A delegate built with GetRenderPath declared with two arguments instead of one.
struct IMisdeclaredDelegate : IServiceProvider {
    // IServiceProvider ends at index 3 with QueryService, so Operation4 is 4, GetExternal 5 and
    // GetRenderPath 6. Adding or moving a method here shifts the index the engine reaches.
    virtual int STDMETHODCALLTYPE Operation4() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** out) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderPath(BSTR* out, DWORD) = 0; // 6: the engine passes one
};

// Implements just enough of a delegate for Initialize to succeed, so that the first call to go
// wrong is GetRenderPath during Create.
class MisdeclaredDelegate final : public Com::Object<MisdeclaredDelegate, IMisdeclaredDelegate> {
public:
    using Interfaces = Com::Interfaces<IMisdeclaredDelegate, IServiceProvider>;
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID, REFIID, void** out) override
    {
        *out = nullptr;
        // No service is handed out, neither the main parts nor anything else, and the test still
        // expects Initialize to answer S_OK.
        return E_NOTIMPL;
    }
    int STDMETHODCALLTYPE Operation4() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** out) override
    {
        *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetRenderPath(BSTR* out, DWORD) override
    {
        *out = nullptr;
        // The result does not matter to the test: the extra DWORD in the signature is what
        // unbalances the stack, whatever the method returns.
        return E_NOTIMPL;
    }
};

// An object that answers only IUnknown.
class Plain final : public Com::Object<Plain, IUnknown> {
public:
    using Interfaces = Com::Interfaces<IUnknown>;
};

} // namespace trident_test

// The macro specialises a template that lives at global scope, so the namespace is closed before
// these lines and reopened after them. The two identifiers differ in their last byte, which keeps
// the interfaces apart in QueryInterface.
__CRT_UUID_DECL(trident_test::IMisdeclaredDelegate, 0x5b6f0e51, 0x2c1e, 0x4d7a, 0x9a, 0x31, 0x6e, 0x0b, 0x4f, 0x22, 0x81, 0x08)
__CRT_UUID_DECL(trident_test::IMisdeclaredEvents, 0x5b6f0e51, 0x2c1e, 0x4d7a, 0x9a, 0x31, 0x6e, 0x0b, 0x4f, 0x22, 0x81, 0x07)

namespace trident_test {
namespace {

using EngineTest = TridentTest;

// The engine is a single object per module: asking again yields the fixture's pointer with one
// more reference, and a different class identifier yields an error and null.
TEST_F(EngineTest, GetClassObjectHandsOutTheOneEngineForItsIdentifierOnly)
{
    // The step through void* avoids the compiler's warning about casting between unrelated
    // function pointer types, since GetProcAddress returns a generic FARPROC.
    auto getClassObject = reinterpret_cast<Trident::GetClassObjectProc>(
        reinterpret_cast<void*>(GetProcAddress(engine.module, "GetClassObject")));
    ASSERT_NE(nullptr, getClassObject);
    // The count is taken as a baseline because the fixture already holds references; the checks
    // below compare against it and not against a fixed number.
    const int references = stand.EngineReferences();
    Trident::ITridentEngine* again = nullptr;
    EXPECT_EQ(S_OK, getClassObject(Trident::CLSID_TridentEngine, &again));
    EXPECT_EQ(engine.engine, again);
    EXPECT_EQ(references + 1, stand.EngineReferences());
    // Gives back the reference just counted, so that the last check of the test can expect the
    // baseline again.
    Slots::Release(again);

    // Starts as a non-null dummy, so the null seen afterwards proves that the failing call wrote
    // to the out parameter. The dummy is never dereferenced.
    Trident::ITridentEngine* other = reinterpret_cast<Trident::ITridentEngine*>(1);
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClassObject(IID_IUnknown, &other));
    EXPECT_EQ(nullptr, other);
    EXPECT_EQ(E_POINTER, getClassObject(Trident::CLSID_TridentEngine, nullptr));
    EXPECT_EQ(references, stand.EngineReferences());
}

TEST_F(EngineTest, InitializeAskedForTheMainPartsAndHoldsTheDelegate)
{
    // Done once by the fixture: one QueryService, one Operation4, and the
    // delegate and main parts held since.
    EXPECT_EQ(1, engine.delegate->serviceQueries);
    EXPECT_EQ(1, engine.delegate->operation4Calls);
    // One reference belongs to the fixture and one to the engine.
    EXPECT_EQ(2u, engine.delegate->RefCountValue());
    // The fixture's, the delegate's and the engine's.
    EXPECT_EQ(3u, engine.mainParts->RefCountValue());
    // A second Initialize is refused and takes no further reference, which is why the count below
    // is still 2.
    EXPECT_EQ(E_UNEXPECTED, Slots::Initialize(engine.engine, static_cast<Trident::IZRTrident3Delegate*>(engine.delegate)));
    EXPECT_EQ(2u, engine.delegate->RefCountValue());
}

// GoogleTest skips names that begin with DISABLED_, so this body runs when the test below starts
// it in a child process. It needs a process in which no fixture has initialised the engine yet.
TEST(EngineStart, DISABLED_BrowsersNeedAnInitialisedEngine)
{
    HMODULE module = LoadLibraryW(L"ZRTrident3.dll");
    ASSERT_NE(nullptr, module);
    auto getClassObject = reinterpret_cast<Trident::GetClassObjectProc>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetClassObject")));
    void* engine = nullptr;
    ASSERT_EQ(S_OK, getClassObject(Trident::CLSID_TridentEngine, reinterpret_cast<Trident::ITridentEngine**>(&engine)));
    // A non-null dummy again, to show that the refused CreateBrowser clears its out parameter.
    void* browser = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_UNEXPECTED, Slots::CreateBrowser(engine, &browser));
    EXPECT_EQ(nullptr, browser);

    // A failing Initialize holds nothing; the next one succeeds.
    TridentStandIn stand;
    // The last argument is the number of calls that fail: the first Initialize answers E_FAIL and
    // the second goes through.
    stand.FailStep("ITridentEngine::Initialize", E_FAIL, 1);
    auto* mainParts = new TestMainParts;
    auto* delegate = new TestDelegate(mainParts, nullptr);
    // Gives up the creator's reference. The delegate keeps its own, so the main parts live on as
    // long as the delegate does.
    mainParts->Release();
    EXPECT_EQ(E_FAIL, Slots::Initialize(engine, static_cast<Trident::IZRTrident3Delegate*>(delegate)));
    // The failed Initialize kept no reference, so the one left is this test's. After the
    // successful call below it is 2.
    EXPECT_EQ(1u, delegate->RefCountValue());
    EXPECT_EQ(S_OK, Slots::Initialize(engine, static_cast<Trident::IZRTrident3Delegate*>(delegate)));
    EXPECT_EQ(2u, delegate->RefCountValue());
    EXPECT_EQ(S_OK, Slots::CreateBrowser(engine, &browser));
    // A return of 0 shows that the engine keeps no reference to an idle browser. It is released
    // here, before the engine is shut down.
    EXPECT_EQ(0u, Slots::Release(browser));

    // Shutdown lets go of the delegate and its main parts.
    EXPECT_EQ(2u, mainParts->RefCountValue());
    // Takes the delegate from 2 references to 1 and the main parts from 2 to 1. The remaining ones
    // are this test's on the delegate and the delegate's on the main parts.
    stand.Shutdown();
    EXPECT_EQ(1u, delegate->RefCountValue());
    EXPECT_EQ(1u, mainParts->RefCountValue());
    // The delegate goes with this reference, and with it the last hold on the main parts, so both
    // counts have to be read before this line.
    delegate->Release();
    EXPECT_EQ(0, KavioHost::UnexpectedCallCount());
}

// Runs the disabled test above in its own process; 0 is the result for a child that passed.
TEST(EngineStart, BrowsersNeedAnInitialisedEngine)
{
    EXPECT_EQ(0, kvltest::RunThisTestInChild("EngineStart.DISABLED_BrowsersNeedAnInitialisedEngine"));
}

// Runs in a child process as well, because the one engine of a process accepts one delegate and
// this test needs its own misdeclared one.
TEST(EngineStart, DISABLED_ADelegateSlotThatPopsTheWrongArgumentsIsRecorded)
{
    HMODULE module = LoadLibraryW(L"ZRTrident3.dll");
    ASSERT_NE(nullptr, module);
    auto getClassObject = reinterpret_cast<Trident::GetClassObjectProc>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetClassObject")));
    void* engine = nullptr;
    ASSERT_EQ(S_OK, getClassObject(Trident::CLSID_TridentEngine, reinterpret_cast<Trident::ITridentEngine**>(&engine)));
    // The delegate lives on the stack while the engine holds a reference to it, so Shutdown must
    // come before the end of this function.
    MisdeclaredDelegate delegate;
    ASSERT_EQ(S_OK, Slots::Initialize(engine, static_cast<IMisdeclaredDelegate*>(&delegate)));
    void* browser = nullptr;
    ASSERT_EQ(S_OK, Slots::CreateBrowser(engine, &browser));
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Drops what Initialize and CreateBrowser logged, leaving the entries that Create causes.
    KavioHost::ClearCallLog();
    // Create asks the delegate for the render path at slot 6. The mismatched call gives it no
    // path, and it answers E_FAIL.
    EXPECT_EQ(E_FAIL, Slots::Create(browser, host, L"", 1));
    // Each argument is 4 bytes: the callee pops the object pointer, out and the extra DWORD, 12 in
    // all, while the engine pushed the object pointer and out, 8. The mismatch entry is followed
    // by the unexpected call naming interface and slot.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"ZRTrident.StackMismatch(IZRTrident3Delegate,6): the callee popped 12 bytes, 8 were pushed",
                  L"unexpected call: IZRTrident3Delegate, 6"}),
              kvltest::CallLogEntries({L"ZRTrident.", L"unexpected"}));
    // Two entries are logged, but just the second is an unexpected call, hence 1.
    kvltest::ExpectUnexpectedCalls(1);
    Slots::Release(browser);
    // Order matters here: the browser goes first, then the engine lets go of the delegate, and the
    // host window that was passed to Create goes last.
    TridentStandIn().Shutdown();
    DestroyWindow(host);
}

TEST(EngineStart, ADelegateSlotThatPopsTheWrongArgumentsIsRecorded)
{
    EXPECT_EQ(0, kvltest::RunThisTestInChild("EngineStart.DISABLED_ADelegateSlotThatPopsTheWrongArgumentsIsRecorded"));
}

// Follows one browser through its window tree: the host holds the page, and the page holds a
// render window that belongs to another process.
TEST_F(EngineTest, CreateMakesThePageWindowAndStartsTheRenderProcessFromTheRenderPath)
{
    void* browser = NewBrowser(nullptr);
    const int id = LastId();
    HWND page = Slots::GetHWND(browser);
    ASSERT_TRUE(IsWindow(page));
    EXPECT_EQ(engine.host, GetParent(page));
    EXPECT_EQ(page, stand.PageWindow(id));

    HWND render = Slots::GetRenderHWND(browser);
    ASSERT_TRUE(IsWindow(render));
    EXPECT_EQ(page, GetParent(render));
    DWORD renderProcess = 0;
    GetWindowThreadProcessId(render, &renderProcess);
    // The render window is a child of the page although its thread runs in a different process,
    // and that process is the one the stand reports for this browser.
    EXPECT_NE(GetCurrentProcessId(), renderProcess);
    EXPECT_EQ(renderProcess, stand.RenderProcessId(id));
    ASSERT_EQ(1, stand.RenderLaunchCount(id));
    const std::wstring commandLine = stand.RenderCommandLine(id, 0);
    // A find result of 0 means the command line starts with this text. The check stops after
    // "--parent=" because the value behind it differs from run to run.
    EXPECT_EQ(0u, commandLine.find(L"\"" + kvltest::ExeDirectory() + L"\\zel_render.exe\" --browser=" +
                                   std::to_wstring(id) + L" --parent="))
        << commandLine;

    // The page follows SetRect; the render window fills the page.
    const RECT rect = {10, 20, 310, 220};
    EXPECT_EQ(S_OK, Slots::SetRect(browser, &rect));
    RECT placed = {};
    GetWindowRect(page, &placed);
    // GetWindowRect answers in screen coordinates. Mapping the two corners from the screen into
    // the host's client area makes them comparable with the rectangle passed to SetRect.
    MapWindowPoints(nullptr, engine.host, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ(10, placed.left);
    EXPECT_EQ(20, placed.top);
    EXPECT_EQ(310, placed.right);
    EXPECT_EQ(220, placed.bottom);
    RECT renderRect = {};
    // The render window is resized by way of another process, so its new size arrives some time
    // after SetRect. The loop pumps messages and sleeps 10 ms up to 100 times, about a second, and
    // then lets the checks below decide.
    for (int i = 0; i < 100; ++i) {
        Idle();
        GetClientRect(render, &renderRect);
        if (renderRect.right == 300)
            break;
        Sleep(10);
    }
    // The page is 310 - 10 = 300 wide and 220 - 20 = 200 high, and the render window has to fill
    // it.
    EXPECT_EQ(300, renderRect.right);
    EXPECT_EQ(200, renderRect.bottom);

    // The browser answers its web browser as the page object's operation 5.
    Com::Ptr<IUnknown> unknown;
    // The slot hands out a plain IUnknown; the query below shows that the object behind it is a
    // web browser.
    EXPECT_EQ(S_OK, Slots::GetWebBrowser(browser, unknown.Receive()));
    EXPECT_TRUE(unknown.As<IWebBrowser2>());
}

// A render process that cannot be started makes Create fail, yet the browser object stays usable:
// its window slots answer null and Navigate answers E_FAIL.
TEST_F(EngineTest, ARenderPathThatDoesNotStartLeavesTheBrowserWithoutAPage)
{
    // The "." parts resolve to the same folder and "missing" does not exist in it. The log must
    // show the path as the delegate gave it, dots included.
    engine.delegate->renderPath = kvltest::ExeDirectory() + L"\\.\\.\\missing\\zel_render.exe";
    HRESULT created = S_OK;
    // The second argument receives the result of Create, for tests that expect it to fail.
    void* browser = NewBrowser(nullptr, &created);
    EXPECT_EQ(E_FAIL, created);
    EXPECT_EQ(nullptr, Slots::GetHWND(browser));
    EXPECT_EQ(nullptr, Slots::GetRenderHWND(browser));
    EXPECT_EQ(E_FAIL, Slots::Navigate(browser, L"about:blank"));
    const auto log = kvltest::CallLogEntries({L"Render#"});
    ASSERT_EQ(1u, log.size());
    // Only the start of the entry is compared, up to the end of the path; what the log adds after
    // it is left open.
    EXPECT_EQ(0u, log[0].find(L"Render#" + std::to_wstring(LastId()) + L".Failed(" + engine.delegate->renderPath))
        << log[0];
}

// With the switch set, the render window belongs to a thread of this process and nothing is
// launched, so no command line is recorded for launch 0.
TEST_F(EngineTest, ARenderWindowInTheHostsOwnProcessOnRequest)
{
    stand.SetRenderInProcess(1);
    void* browser = NewBrowser(nullptr);
    HWND render = Slots::GetRenderHWND(browser);
    ASSERT_TRUE(IsWindow(render));
    DWORD process = 0;
    GetWindowThreadProcessId(render, &process);
    EXPECT_EQ(GetCurrentProcessId(), process);
    EXPECT_EQ(L"", stand.RenderCommandLine(LastId(), 0));
}

// Whatever ends the render side without a Close counts as a crash, whether it is a separate
// process or a window in this one.
TEST_F(EngineTest, AnUnaskedEndOfTheRenderProcessIsACrash)
{
    struct Row {
        const char* name;
        bool inProcess;
        bool fromOutside; // TerminateProcess by the host instead of the stand-in's crash
    } rows[] = {{"crash", false, false}, {"terminated by the host", false, true}, {"in-process crash", true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set for each row before the browser is created, because Create is what decides where the
        // render window lives.
        stand.SetRenderInProcess(row.inProcess);
        TestSink sink;
        void* browser = NewBrowser(&sink);
        const int id = LastId();
        if (row.fromOutside) {
            DWORD process = 0;
            GetWindowThreadProcessId(Slots::GetRenderHWND(browser), &process);
            HANDLE handle = OpenProcess(PROCESS_TERMINATE, FALSE, process);
            ASSERT_NE(nullptr, handle);
            // Even exit code 0 is reported as a crash: what counts is that nobody asked for the
            // end.
            TerminateProcess(handle, 0);
            CloseHandle(handle);
        } else {
            stand.CrashRender(id, 0xC0000005);
        }
        // The sink is looked at after the messages have been handled. One OnCrash is expected and
        // no further notification.
        Idle();
        EXPECT_EQ(std::vector<std::wstring>{L"OnCrash()"}, sink.heard);
        EXPECT_EQ(nullptr, Slots::GetRenderHWND(browser));
        EXPECT_EQ(0u, stand.RenderProcessId(id));
        const auto ended = kvltest::CallLogEntries({L"Render#" + std::to_wstring(id) + L".Ended"});
        ASSERT_EQ(1u, ended.size());
        if (!row.fromOutside) {
            // 3221225477 is 0xC0000005 in decimal, the code given to CrashRender. The row ended
            // from outside has another code and is checked just for having one entry.
            EXPECT_EQ(L"Render#" + std::to_wstring(id) + L".Ended(3221225477)", ended[0]);
        }
        // The sink is local to this round of the loop, so the browser has to drop it before the
        // round ends.
        EXPECT_EQ(S_OK, Slots::Unadvise(browser, static_cast<Trident::IUIWebBrowserEvents*>(&sink)));
    }
}

// The counterpart of the crash test: an end that was asked for is not reported to the sink.
TEST_F(EngineTest, CloseEndsTheRenderProcessQuietlyAndLetsGoOfTheSinks)
{
    TestSink sink;
    void* browser = NewBrowser(&sink);
    HWND page = Slots::GetHWND(browser);
    DWORD process = stand.RenderProcessId(LastId());
    // The handle is opened while the process is still running. It keeps the process object
    // waitable after the exit and prevents its id from being reused meanwhile.
    HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, process);
    ASSERT_NE(nullptr, handle);
    // Advise took a reference on the sink and one on its INoThreadSafe.
    EXPECT_EQ(3u, sink.RefCountValue());

    EXPECT_EQ(S_OK, Slots::Close(browser));
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(handle, 5000));
    CloseHandle(handle);
    EXPECT_FALSE(IsWindow(page));
    // Close gave back both references that Advise took, from 3 to 1, without a call to Unadvise.
    EXPECT_EQ(1u, sink.RefCountValue());
    Idle();
    EXPECT_TRUE(sink.heard.empty());

    // After Close the object still exists and its slots may be called: a second Close answers
    // S_FALSE, GetHWND null, and the other slots tried here E_FAIL.
    EXPECT_EQ(S_FALSE, Slots::Close(browser));
    EXPECT_EQ(nullptr, Slots::GetHWND(browser));
    EXPECT_EQ(E_FAIL, Slots::Navigate(browser, L"about:blank"));
    EXPECT_EQ(E_FAIL, Slots::ExecScript(browser, 0, L"1"));
    EXPECT_EQ(E_FAIL, Slots::Advise(browser, static_cast<Trident::IUIWebBrowserEvents*>(&sink)));
    Com::Ptr<IUnknown> unknown;
    EXPECT_EQ(E_FAIL, Slots::GetWebBrowser(browser, unknown.Receive()));
}

TEST_F(EngineTest, ReleasingTheLastReferenceClosesTheBrowser)
{
    void* browser = nullptr;
    // Created directly, so that this test holds the one reference and its Release brings the count
    // to 0.
    ASSERT_EQ(S_OK, Slots::CreateBrowser(engine.engine, &browser));
    ASSERT_EQ(S_OK, Slots::Create(browser, engine.host, L"", LastId()));
    HWND page = Slots::GetHWND(browser);
    // Taken before the release as a baseline, because other browsers may be alive.
    const int live = stand.LiveBrowsers();
    EXPECT_EQ(0u, Slots::Release(browser));
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(live - 1, stand.LiveBrowsers());
}

// Slots without an implementation answer E_NOTIMPL and leave an entry naming the interface and the
// vtable index.
TEST_F(EngineTest, PlaceholderSlotsRecordUnexpectedCalls)
{
    void* browser = NewBrowser(nullptr);
    struct Row {
        void* object;
        const wchar_t* interfaceName;
        int slot;
    } rows[] = {
        {engine.engine, L"ITridentEngine", 4},   {engine.engine, L"ITridentEngine", 5},
        {engine.engine, L"ITridentEngine", 6},   {browser, L"ITridentBrowser", 3},
        {browser, L"ITridentBrowser", 4},        {browser, L"ITridentBrowser", 7},
        {browser, L"ITridentBrowser", 11},       {browser, L"ITridentBrowser", 19},
        {browser, L"ITridentBrowser", 20},       {browser, L"ITridentBrowser", 21},
    };
    for (const Row& row : rows) {
        // The log is cleared for each row so that exactly one entry can be expected.
        KavioHost::ClearCallLog();
        EXPECT_EQ(E_NOTIMPL, kvltest::CallStdSlot<HRESULT>(row.object, row.slot));
        EXPECT_EQ(std::vector<std::wstring>{L"unexpected call: " + std::wstring(row.interfaceName) + L", " +
                                            std::to_wstring(row.slot)},
                  kvltest::CallLogEntries({L"unexpected"}));
    }
    // The number of unexpected calls runs on across the rows although the log text was cleared, so
    // it equals the number of rows, 10.
    kvltest::ExpectUnexpectedCalls(static_cast<int>(sizeof(rows) / sizeof(rows[0])));
}

TEST_F(EngineTest, ASinkSlotThatPopsTheWrongArgumentsIsRecorded)
{
    MisdeclaredSink sink;
    void* browser = NewBrowser(nullptr);
    // Advise does not look at the signatures behind the vtable, so the misdeclared sink is
    // accepted and the mismatch shows at the first event.
    ASSERT_EQ(S_OK, Slots::Advise(browser, &sink));
    // A crash is the way to make the engine call slot 7.
    stand.CrashRender(LastId(), 1);
    Idle();
    // The sink's OnCrash pops the object pointer and two DWORDs, 12 bytes, against 8 pushed.
    EXPECT_EQ((std::vector<std::wstring>{
                  L"ZRTrident.StackMismatch(IUIWebBrowserEvents,7): the callee popped 12 bytes, 8 were pushed",
                  L"unexpected call: IUIWebBrowserEvents, 7"}),
              kvltest::CallLogEntries({L"ZRTrident.", L"unexpected"}));
    kvltest::ExpectUnexpectedCalls(1);
    EXPECT_EQ(S_OK, Slots::Unadvise(browser, &sink));
}

TEST_F(EngineTest, ASinkThatIsNotOnItsCreatorThreadIsRecorded)
{
    TestSink sink;
    // Makes the sink claim that the calling thread is not its own. The check is recorded, but the
    // notification is delivered all the same, as the two expectations below show.
    sink.creatorThreadAnswer = FALSE;
    void* browser = NewBrowser(&sink);
    stand.ReportHang(LastId(), 1);
    Idle();
    EXPECT_EQ(std::vector<std::wstring>{L"OnHangStateChanged(1)"}, sink.heard);
    EXPECT_EQ(std::vector<std::wstring>{L"unexpected call: INoThreadSafe::IsCreatorThread, 3"},
              kvltest::CallLogEntries({L"unexpected"}));
    kvltest::ExpectUnexpectedCalls(1);
    Slots::Unadvise(browser, static_cast<Trident::IUIWebBrowserEvents*>(&sink));
}

// Advise needs the sink's INoThreadSafe. A refused sink keeps its count of 1, was never registered
// and so cannot be unadvised either.
TEST_F(EngineTest, AdviseNeedsASinkThatAnswersINoThreadSafe)
{
    Plain plain;
    void* browser = NewBrowser(nullptr);
    EXPECT_EQ(E_NOINTERFACE, Slots::Advise(browser, &plain));
    EXPECT_EQ(1u, plain.RefCountValue());
    EXPECT_EQ(E_INVALIDARG, Slots::Unadvise(browser, &plain));
    EXPECT_EQ(E_POINTER, Slots::Advise(browser, nullptr));
}

TEST_F(EngineTest, TheDelegatesStateAndItsMessageLoop)
{
    void* browser = NewBrowser(nullptr);
    // The stand reads the state through the delegate on request, so the new value shows at once.
    engine.delegate->state = 7;
    EXPECT_EQ(7, stand.DelegateState());
    stand.QueueMessage(LastId(), Trident::TRIDENT_MESSAGE_STATE, L"ignored");
    Idle();
    EXPECT_EQ(std::vector<std::wstring>{L"1:ignored"}, engine.delegate->messages);
    // Handling the state message moved the delegate's state from 7 to 1; the text sent along is
    // merely passed on.
    EXPECT_EQ(1, stand.DelegateState());

    // The main parts' loop runs this thread's messages until WM_QUIT.
    bool ran = false;
    struct Posted {
        // A timer callback is a plain function pointer, which is why this is a static member of a
        // local struct.
        static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }
    };
    // The timer has no window, so its callback runs when the message loop dispatches WM_TIMER. The
    // system picks the id, which has to be kept for KillTimer.
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, Posted::Tick);
    // 0 is the exit code given to PostQuitMessage. Without the timer nothing here would end the
    // loop.
    ran = stand.RunMessageLoop() == 0;
    // The timer repeats until it is killed; another tick would post a quit message into a later
    // loop.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(ran);
    (void)browser;
}

// Each step is made to fail once and is then called again with the same arguments, to show that a
// failure leaves no state that blocks the next call.
TEST_F(EngineTest, StepsMadeToFailLeaveNothingBehindAndRecover)
{
    void* browser = NewBrowser(nullptr);
    TestSink sink;
    auto getClassObject = reinterpret_cast<Trident::GetClassObjectProc>(
        reinterpret_cast<void*>(GetProcAddress(engine.module, "GetClassObject")));
    struct Row {
        const char* step;
        std::function<HRESULT(void**)> call; // out: what the step handed out
    } rows[] = {
        {"GetClassObject",
         [&](void** out) {
             return getClassObject(Trident::CLSID_TridentEngine, reinterpret_cast<Trident::ITridentEngine**>(out));
         }},
        {"ITridentEngine::CreateBrowser", [&](void** out) { return Slots::CreateBrowser(engine.engine, out); }},
        {"ITridentEngine::GetChannel", [&](void** out) { return Slots::GetChannel(engine.engine, out); }},
        {"ITridentBrowser::Navigate", [&](void**) { return Slots::Navigate(browser, L"about:blank"); }},
        {"ITridentBrowser::ExecScript", [&](void**) { return Slots::ExecScript(browser, 1, L"7"); }},
        {"ITridentBrowser::Advise",
         [&](void**) { return Slots::Advise(browser, static_cast<Trident::IUIWebBrowserEvents*>(&sink)); }},
    };
    for (const Row& row : rows) {
        stand.FailStep(row.step, E_ACCESSDENIED, 1);
        void* out = nullptr;
        EXPECT_EQ(E_ACCESSDENIED, row.call(&out)) << row.step;
        // A step that failed must not hand out an object; the steps without an out parameter pass
        // this check trivially.
        EXPECT_EQ(nullptr, out) << row.step;
        // Once only.
        const HRESULT next = row.call(&out);
        // The second call may still fail for a reason of its own, so the check is just that the
        // injected error is gone.
        EXPECT_NE(E_ACCESSDENIED, next) << row.step;
        if (out)
            Slots::Release(out);
    }
    // The second Advise in the table succeeded, so the local sink is still registered and has to
    // be taken off here.
    Slots::Unadvise(browser, static_cast<Trident::IUIWebBrowserEvents*>(&sink));

    // A count of -1 keeps the step failing until it is reset, which the two rounds below confirm.
    // The count of 0 further down lifts it.
    stand.FailStep("ITridentBrowser::Create", E_OUTOFMEMORY, -1);
    for (int i = 0; i < 2; ++i) {
        HRESULT created = S_OK;
        void* failing = NewBrowser(nullptr, &created);
        EXPECT_EQ(E_OUTOFMEMORY, created);
        EXPECT_EQ(nullptr, Slots::GetHWND(failing));
    }
    stand.FailStep("ITridentBrowser::Create", S_OK, 0);
    NewBrowser(nullptr);
}

// The render window lives in another process. Being a child of the page joins the input queues of
// the two threads, which is what lets SetFocus and GetFocus work across them.
TEST_F(EngineTest, TheRenderWindowTakesTheFocus)
{
    void* browser = NewBrowser(nullptr);
    HWND render = Slots::GetRenderHWND(browser);
    SetFocus(render);
    Idle();
    EXPECT_EQ(render, GetFocus());
    // Takes the focus away again, so that it does not stay on a window about to be destroyed.
    SetFocus(nullptr);
}

} // namespace
} // namespace trident_test
