// The engine glue as the Trident engine stand-in drives it: the engine is
// initialised with our delegate, browsers are made through the engine's own
// slots, pages run real scripts that call our external object, and every
// slot of ours is called by number with the stack pointer checked.
#include "tests/trident/TridentFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/FailingAllocator.h"
#include "tests/support/Process.h"
#include "tests/support/PublishedServices.h"
#include "web/trident/glue/DelegateWrapper.h"
#include "web/trident/glue/TridentEventSink.h"
#include "web/trident/glue/TridentProcess.h"

#include <stdexcept>


namespace {

using kvltest::CallStdSlot;
using trident_test::TestSink;
namespace Slots = trident_test::Slots;

// Slots of our objects, written here independently of the headers.
enum DelegateSlot {
    // The numbers are vtable positions: 0 to 2 are IUnknown's, 3 is IServiceProvider's one method,
    // and the delegate's own methods follow from 4.
    kQueryInterface = 0, kAddRef = 1, kRelease = 2, kQueryService = 3, kOperation4 = 4, kGetExternal = 5,
    kGetRenderPath = 6, kOnMessage = 7, kGetState = 8,
};
enum MainPartsSlot { kOperation3 = 3, kRunMessageLoop = 4 };
// IDispatch's own four methods come right behind IUnknown's three, in the order COM fixes for
// every dispatch interface.
enum DispatchSlot { kGetTypeInfoCount = 3, kGetTypeInfo = 4, kGetIDsOfNames = 5, kInvoke = 6 };

// The top-level window the browsers live in; it keeps what it is sent.
struct HostWindow {
    // Made once by TheGlueEngine and shared by all tests of the fixture, so SetUp empties what an
    // earlier test left in the two records.
    HWND window = nullptr;
    std::vector<UINT> received;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // The press is swallowed here. DefWindowProcW would enter the system's modal move loop on
        // a caption press and hold the test inside it.
        if (message == WM_NCLBUTTONDOWN) {
            Instance().received.push_back(message);
            // True when the last press named the caption and carried a zero position.
            Instance().caption = wParam == HTCAPTION && lParam == 0;
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // The window procedure is static and gets no object, so it reaches its records through this
    // single instance.
    static HostWindow& Instance()
    {
        static HostWindow host;
        return host;
    }
    bool caption = false;
};

// The engine, initialised once per process with our delegate.
struct GlueEngine {
    HMODULE module = nullptr;
    Trident::ITridentEngine* engine = nullptr;
    // Not counted: the reference that keeps the object alive is the one in the process record's
    // delegate.
    Kavio::MiniBrowserDelegateWrapper* delegate = nullptr;
};

// Builds the engine on the first call and hands out the same one afterwards. The engine pointer
// marks the work as done, so an attempt that found no export is tried again by the next caller,
// and SetUp fails the test while the pointer is null.
GlueEngine& TheGlueEngine()
{
    static GlueEngine glue;
    if (glue.engine)
        return glue;
    kvltest::PublishedServices();
    glue.module = LoadLibraryW(L"ZRTrident3.dll");
    auto getClassObject = reinterpret_cast<Trident::GetClassObjectProc>(
        reinterpret_cast<void*>(GetProcAddress(glue.module, "GetClassObject")));
    if (!getClassObject || FAILED(getClassObject(Trident::CLSID_TridentEngine, &glue.engine))) {
        ADD_FAILURE() << "no engine";
        return glue;
    }
    // The process record is filled with the delegate and the engine before Initialize gives the
    // delegate to the engine. CreateTridentDelegate answers twice: the counted interface pointer,
    // and the bare object that the tests use for its C++ methods.
    Kavio::TridentProcess& process = Kavio::TheTridentProcess();
    EXPECT_EQ(S_OK, Kavio::CreateTridentDelegate(Trident::IID_IZRTrident3Delegate, process.delegate.ReceiveVoid(),
                                                 &process.delegateObject));
    process.engine = glue.engine;
    glue.delegate = process.delegateObject;
    EXPECT_EQ(S_OK, Slots::Initialize(glue.engine, process.delegate.get()));

    // Reached once per process, because a failed attempt returns above and a successful one is
    // found at the top. The class name is therefore registered a single time.
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = HostWindow::Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"GlueTestHost";
    RegisterClassW(&windowClass);
    // No parent makes it a top-level window, and without WS_VISIBLE it stays hidden during the
    // run.
    HostWindow::Instance().window = CreateWindowExW(0, L"GlueTestHost", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                                    480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    return glue;
}

// The fixture for tests on the shared engine. A test makes browsers with NewBrowser, fills them
// with Load and waits with Idle. TearDown closes and releases whatever NewBrowser made, so a test
// must not release its browsers itself.
class GlueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test's body, but TearDown still runs.
        ASSERT_NE(nullptr, glue.engine);
        stand.Reset();
        KavioHost::ClearCallLog();
        HostWindow::Instance().received.clear();
        HostWindow::Instance().caption = false;
    }
    void TearDown() override
    {
        // Close comes before Release, since the pointer must not be used once its reference is
        // given back. The wait for idle comes after both, while the sinks are still alive: they
        // are members, and members go only after TearDown.
        for (void* browser : m_browsers) {
            Slots::Close(browser);
            Slots::Release(browser);
        }
        m_browsers.clear();
        EXPECT_EQ(1, stand.RunUntilIdle(10000));
        EXPECT_EQ(0, stand.OpenScriptExpectations()) << "expected script errors that did not happen";
    }

    // A browser under the host window with `sink` advised; closed at the end.
    void* NewBrowser(TestSink* sink)
    {
        // Stays null when the engine makes no browser, and the caller then gets null.
        void* browser = nullptr;
        EXPECT_EQ(S_OK, Slots::CreateBrowser(glue.engine, &browser));
        if (!browser)
            return nullptr;
        // Noted before Advise and Create, so TearDown also closes a browser for which one of those
        // steps failed.
        m_browsers.push_back(browser);
        // The sink is told which browser to expect before it is advised, and it is advised before
        // Create, so it is in place for events that creation itself raises.
        if (sink) {
            sink->expectedBrowser = browser;
            EXPECT_EQ(S_OK, Slots::Advise(browser, static_cast<Trident::IUIWebBrowserEvents*>(sink)));
        }
        // LastBrowserId names the browser just made. A test that needs the id later has to read it
        // before it calls NewBrowser again.
        EXPECT_EQ(S_OK, Slots::Create(browser, HostWindow::Instance().window, L"", stand.LastBrowserId()));
        return browser;
    }
    void Load(void* browser, const std::wstring& url, const std::wstring& html)
    {
        // The address has to be mapped before Navigate asks for it. The ASSERT below leaves this
        // helper only, so a failed navigation is recorded and the calling test goes on.
        stand.MapUrl(url.c_str(), html.c_str());
        ASSERT_EQ(S_OK, Slots::Navigate(browser, url.c_str()));
        Idle();
    }
    void Idle() { EXPECT_EQ(1, stand.RunUntilIdle(10000)) << "the engine did not become idle"; }
    // Each cast goes to the interface first and to void* second. A direct cast from the object
    // could give the address of another base, and the slot numbers would then count in the wrong
    // vtable.
    void* Delegate() { return static_cast<Trident::IZRTrident3Delegate*>(glue.delegate); }
    void* External() { return static_cast<IDispatch*>(glue.delegate->External()); }
    void* MainParts() { return static_cast<Trident::IZRTrident3UIMainParts*>(glue.delegate->MainParts()); }

    GlueEngine& glue = TheGlueEngine();
    TridentStandIn stand;
    // Advised sinks outlive the browsers, which the engine may still call
    // them from until they close.
    TestSink sink;
    TestSink otherSink;

private:
    // One counted reference each, given back in TearDown.
    std::vector<void*> m_browsers;
};

std::wstring BstrText(BSTR b)
{
    // The stored length is used, not a search for the terminator, so embedded nulls survive. A
    // null BSTR gets a text of its own because the tests must tell "nothing was returned" from an
    // empty string.
    return b ? std::wstring(b, SysStringLen(b)) : L"<null>";
}

// ---- The object base

TEST_F(GlueTest, ObjectsAnswerTheirInterfacesAndCountReferences)
{
    // A null `out` is expected whenever the answer is not S_OK.
    struct Row {
        const char* name;
        void* object;
        const GUID* iid;
        HRESULT answer;
    };
    const Row rows[] = {
        {"delegate: IUnknown", Delegate(), &IID_IUnknown, S_OK},
        {"delegate: its interface", Delegate(), &Trident::IID_IZRTrident3Delegate, S_OK},
        {"delegate: IServiceProvider", Delegate(), &IID_IServiceProvider, S_OK},
        {"delegate: not main parts", Delegate(), &Trident::IID_IZRTrident3UIMainParts, E_NOINTERFACE},
        {"delegate: not INoThreadSafe", Delegate(), &IID_INoThreadSafe, E_NOINTERFACE},
        {"main parts: IUnknown", MainParts(), &IID_IUnknown, S_OK},
        {"main parts: its interface", MainParts(), &Trident::IID_IZRTrident3UIMainParts, S_OK},
        {"main parts: not IDispatch", MainParts(), &IID_IDispatch, E_NOINTERFACE},
        {"external: IUnknown", External(), &IID_IUnknown, S_OK},
        {"external: IDispatch", External(), &IID_IDispatch, S_OK},
        {"external: not IServiceProvider", External(), &IID_IServiceProvider, E_NOINTERFACE},
    };
    for (const Row& row : rows) {
        // Starts as a non-null value, so a null afterwards proves that the slot itself cleared it
        // on refusal.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(row.answer, CallStdSlot<HRESULT>(row.object, kQueryInterface, row.iid, &out)) << row.name;
        if (row.answer == S_OK) {
            // The same address for every supported interface, IUnknown included.
            EXPECT_EQ(row.object, out) << row.name;
            // Gives back the reference the query added. Without this the counts checked below
            // would no longer start from 2.
            CallStdSlot<ULONG>(out, kRelease);
        } else {
            EXPECT_EQ(nullptr, out) << row.name;
        }
        // A missing out pointer is answered before the interface matters: the rows with
        // unsupported interfaces get E_POINTER as well, not E_NOINTERFACE.
        EXPECT_EQ(E_POINTER, CallStdSlot<HRESULT>(row.object, kQueryInterface, row.iid, nullptr)) << row.name;
    }

    // Ours and the engine's: 2 each; AddRef and Release answer the new count.
    EXPECT_EQ(3u, CallStdSlot<ULONG>(Delegate(), kAddRef));
    EXPECT_EQ(2u, CallStdSlot<ULONG>(Delegate(), kRelease));
    EXPECT_EQ(3u, CallStdSlot<ULONG>(MainParts(), kAddRef));
    EXPECT_EQ(2u, CallStdSlot<ULONG>(MainParts(), kRelease));
    // The external object is not counted.
    EXPECT_EQ(1u, CallStdSlot<ULONG>(External(), kAddRef));
    // Still 1 after a release, where a counting object would have reached 0 and ended.
    EXPECT_EQ(1u, CallStdSlot<ULONG>(External(), kRelease));
    EXPECT_TRUE(Kavio::EngineHoldsGlue());
}

// Creation runs through the object's own QueryInterface. The failing calls come first, so `object`
// has never been set when it is checked for null.
TEST_F(GlueTest, ADelegateIsMadeForItsInterfaceOnly)
{
    void* out = reinterpret_cast<void*>(1);
    Kavio::MiniBrowserDelegateWrapper* object = nullptr;
    EXPECT_EQ(E_INVALIDARG, Kavio::CreateTridentDelegate(Trident::IID_IZRTrident3Delegate, nullptr, &object));
    EXPECT_EQ(E_NOINTERFACE, Kavio::CreateTridentDelegate(IID_IDispatch, &out, &object));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(nullptr, object) << "the object went with its failed query";

    // From here `out` owns the new delegate and `object` is a plain view of it. Every use of
    // `object` has to come before the Release at the end, which destroys the delegate.
    ASSERT_EQ(S_OK, Kavio::CreateTridentDelegate(Trident::IID_IZRTrident3Delegate, &out, &object));
    EXPECT_EQ(static_cast<Trident::IZRTrident3Delegate*>(object), out);
    EXPECT_EQ(1u, object->RefCountValue()) << "out holds the only reference";
    int state = 0;
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(out, kGetState, &state));
    // The value a delegate answers before it has seen the engine's state message.
    EXPECT_EQ(7, state);
    EXPECT_EQ(1, CallStdSlot<int>(out, kOperation4));
    EXPECT_EQ(0, CallStdSlot<int>(object->MainParts(), kOperation3));
    // A count of 0 means that the object is gone, and neither pointer may be used after this.
    EXPECT_EQ(0u, CallStdSlot<ULONG>(out, kRelease));
}

// ---- Delegate slots

TEST_F(GlueTest, QueryServiceHandsOutTheMainPartsForTheirInterfaceOnly)
{
    // The count is taken as a starting point because the engine holds references of its own. The
    // checks look at the difference.
    const ULONG before = glue.delegate->MainParts()->RefCountValue();
    void* out = nullptr;
    // The service id plays no part in the answer: an unrelated GUID is passed, and the requested
    // interface alone decides.
    const GUID anyService = IID_IDispatch;
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(Delegate(), kQueryService, &anyService,
                                             &Trident::IID_IZRTrident3UIMainParts, &out));
        EXPECT_EQ(MainParts(), out);
        EXPECT_EQ(before + i, glue.delegate->MainParts()->RefCountValue()) << "one more each time";
    }
    out = reinterpret_cast<void*>(1);
    // IUnknown is refused here although the main parts answer it in QueryInterface. The slot
    // compares the id with one interface and does not forward the query.
    EXPECT_EQ(E_NOTIMPL, CallStdSlot<HRESULT>(Delegate(), kQueryService, &anyService, &IID_IUnknown, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_INVALIDARG, CallStdSlot<HRESULT>(Delegate(), kQueryService, &anyService,
                                                 &Trident::IID_IZRTrident3UIMainParts, nullptr));
    // The two references handed out by the loop go back, so the shared main parts leave this test
    // with the count they had.
    CallStdSlot<ULONG>(MainParts(), kRelease);
    CallStdSlot<ULONG>(MainParts(), kRelease);

    IDispatch* external = nullptr;
    // Nothing is released for this pointer, as the external object keeps no count.
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(Delegate(), kGetExternal, &external));
    EXPECT_EQ(External(), external);
    EXPECT_EQ(E_POINTER, CallStdSlot<HRESULT>(Delegate(), kGetExternal, nullptr));
    EXPECT_EQ(E_POINTER, CallStdSlot<HRESULT>(Delegate(), kGetState, nullptr));
}

// A queued message changes nothing until the engine runs it, so the state is read again only after
// Idle. The text sent with the message is arbitrary.
TEST_F(GlueTest, TheStateIsOneAfterTheEnginesStateMessage)
{
    void* browser = NewBrowser(&sink);
    ASSERT_NE(nullptr, browser);
    EXPECT_EQ(7, stand.DelegateState());
    stand.QueueMessage(stand.LastBrowserId(), Trident::TRIDENT_MESSAGE_STATE, L"whatever");
    Idle();
    EXPECT_EQ(1, stand.DelegateState());
}

// The render path as the engine starts its render process with it: relative
// paths behind the executable's folder, full paths unchanged, nothing cut.
TEST_F(GlueTest, TheRenderPathIsWholeOrRefused)
{
    const std::wstring exe = kvltest::ExeDirectory();
    // `set` is what the delegate is given and `path` what it hands to the engine, with "<null>"
    // for a refused one.
    struct Row {
        const char* name;
        std::wstring set;
        HRESULT answer;
        std::wstring path;
    };
    // The limit is 259 characters, which leaves the last place of a 260 character buffer for the
    // terminator. "C:\" and 256 more make 259 and pass; 257 more make 260 and are refused. In the
    // relative row the folder, one backslash and 259 minus the folder's length add up to 260: with
    // a folder of 20 characters, 20 + 1 + 239.
    const Row rows[] = {
        {"the default", L"zel_render.exe", S_OK, exe + L"\\zel_render.exe"},
        {"a relative folder", L"engine\\zel_render.exe", S_OK, exe + L"\\engine\\zel_render.exe"},
        {"a full path", exe + L"\\zel_render.exe", S_OK, exe + L"\\zel_render.exe"},
        {"a network path", L"\\\\server\\share\\zel_render.exe", S_OK, L"\\\\server\\share\\zel_render.exe"},
        {"259 characters fit", L"C:\\" + std::wstring(256, L'x'), S_OK, L"C:\\" + std::wstring(256, L'x')},
        {"260 do not", L"C:\\" + std::wstring(257, L'x'), HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE), L"<null>"},
        {"a relative path that would pass 260 behind the folder", std::wstring(259 - exe.size(), L'r'),
         HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE), L"<null>"},
    };
    for (const Row& row : rows) {
        // Setting a path never fails. Its length is judged when the engine asks for it, so the
        // refusal shows in the slot's answer.
        glue.delegate->SetRenderPath(row.set);
        BSTR path = reinterpret_cast<BSTR>(1);
        EXPECT_EQ(row.answer, CallStdSlot<HRESULT>(Delegate(), kGetRenderPath, &path)) << row.name;
        EXPECT_EQ(row.path, BstrText(path)) << row.name;
        // The returned string belongs to the caller. SysFreeString accepts the null of a refused
        // row.
        SysFreeString(path);
    }
    EXPECT_EQ(E_NOTIMPL, CallStdSlot<HRESULT>(Delegate(), kGetRenderPath, nullptr));

    // The engine starts the render process from the path, and cannot with
    // a refused one.
    glue.delegate->SetRenderPath(L"zel_render.exe");
    // The default path had to be set again first: the delegate is shared by the whole process, and
    // the last row above left it with a path it refuses.
    ASSERT_NE(nullptr, NewBrowser(&sink));
    // Position 0 means that the command line begins with the path, and the quotes keep a folder
    // with spaces in one piece.
    EXPECT_EQ(0u, stand.RenderCommandLine(stand.LastBrowserId(), 0).find(L"\"" + exe + L"\\zel_render.exe\""));
}

// ---- Page scripts in every frame

// A page whose top level is still loading and two frames, one of them with a
// frame of its own: the documents that are ready run the script, depth first.
TEST_F(GlueTest, APageScriptRunsInEveryReadyDocument)
{
    void* browser = NewBrowser(&sink);
    const int id = stand.LastBrowserId();
    stand.MapUrl(L"http://glue.test/a.html", L"<iframe name='inner' src='b.html'></iframe>");
    stand.MapUrl(L"http://glue.test/b.html", L"<title>b</title>");
    stand.MapUrl(L"http://glue.test/c.html", L"<title>c</title>");
    // Has to be set before Load. It keeps the top document at "loading" while the frames below it
    // finish, which is the mixed state this test needs.
    stand.HoldUrl(L"http://glue.test/top.html", L"loading");
    Load(browser, L"http://glue.test/top.html",
         L"<iframe name='a' src='a.html'></iframe><iframe name='c' src='c.html'></iframe>");
    // These two checks secure the starting point: without a loading top and a complete inner
    // frame, the results below would prove nothing.
    ASSERT_EQ(L"loading", stand.ReadyState(id));
    ASSERT_EQ(L"complete", stand.ReadyState(id, L"a/inner"));

    // The assignment creates a global in whichever window runs it and stores that window's own
    // name, so each document shows whether it ran the script and as which frame.
    ASSERT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_PAGE,
                                      L"ran = name;"));
    Idle();
    struct Row {
        const wchar_t* path;
        const wchar_t* ran;
    } rows[] = {{L"", L"undefined"}, {L"a", L"a"}, {L"a/inner", L"inner"}, {L"c", L"c"}};
    for (const Row& row : rows)
        EXPECT_EQ(row.ran, stand.Evaluate(id, row.path, L"typeof ran === 'undefined' ? 'undefined' : ran"))
            << static_cast<const void*>(row.path);
    // Depth first in index order: the call log names each document the walk ran in.
    const std::vector<std::wstring> ran = kvltest::CallLogEntries({L"Window#"});
    // Other calls on windows are logged under the same prefix. Only script runs are kept, cut
    // before the method: "Window#1/a.execScript(...)" becomes "Window#1/a".
    std::vector<std::wstring> windows;
    for (const std::wstring& entry : ran)
        if (entry.find(L".execScript(") != std::wstring::npos)
            windows.push_back(entry.substr(0, entry.find(L".execScript(")));
    EXPECT_EQ((std::vector<std::wstring>{L"Window#" + std::to_wstring(id) + L"/a",
                                         L"Window#" + std::to_wstring(id) + L"/a/inner",
                                         L"Window#" + std::to_wstring(id) + L"/c"}),
              windows);

    // Once the top level is ready it runs there as well.
    stand.ReleaseUrl(L"http://glue.test/top.html");
    Idle();
    // A different value from the first run, so that the check cannot be met by something left from
    // before.
    ASSERT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_PAGE, L"ran = 'again';"));
    Idle();
    EXPECT_EQ(L"again", stand.Evaluate(id, L"", L"ran"));
}

// Frame navigation texts: "URL\r\nframe\r\n"; a URL with one CR LF has an
// empty target, a text without one navigates the whole text.
TEST_F(GlueTest, AFrameNavigationTextNamesItsFrame)
{
    void* browser = NewBrowser(&sink);
    const int id = stand.LastBrowserId();
    stand.MapUrl(L"http://glue.test/f.html", L"<title>f</title>");
    stand.MapUrl(L"http://glue.test/g.html", L"<title>g</title>");
    stand.MapUrl(L"http://glue.test/h.html", L"<title>h</title>");
    Load(browser, L"http://glue.test/top.html", L"<iframe name='f' src='f.html'></iframe>");

    // The first line is the address and the second the frame's name: frame f moves to g.html while
    // the page around it stays where it was.
    ASSERT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_NAVIGATE, L"http://glue.test/g.html\r\nf\r\n"));
    Idle();
    EXPECT_EQ(L"http://glue.test/g.html", stand.DocumentUrl(id, L"f"));
    EXPECT_EQ(L"http://glue.test/top.html", stand.DocumentUrl(id));

    ASSERT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_NAVIGATE, L"http://glue.test/h.html\r\n"));
    Idle();
    EXPECT_EQ(L"http://glue.test/h.html", stand.DocumentUrl(id)) << "no target: the page itself";

    // Without a line break nothing is split off. The address is the one Load mapped, so the
    // browser returns to the first page.
    ASSERT_EQ(S_OK, Slots::ExecScript(browser, Trident::TRIDENT_SCRIPT_NAVIGATE, L"http://glue.test/top.html"));
    Idle();
    EXPECT_EQ(L"http://glue.test/top.html", stand.DocumentUrl(id)) << "the whole text";
}

// ---- The external object and "callcpp"

TEST_F(GlueTest, OnlyCallcppHasADispatchId)
{
    // The match is exact, case and all. Any other name gets id 0 together with S_OK instead of an
    // error.
    struct Row {
        const wchar_t* name;
        DISPID id;
    } rows[] = {{L"callcpp", 10000}, {L"CallCpp", 0}, {L"other", 0}, {L"", 0}};
    for (const Row& row : rows) {
        // The second name is always the valid one. It would receive 10000 if the slot went through
        // the whole list.
        LPOLESTR names[] = {const_cast<LPOLESTR>(row.name), const_cast<LPOLESTR>(L"callcpp")};
        // -5 is a mark no lookup writes, so an untouched entry can be told from one set to 0.
        DISPID ids[2] = {-5, -5};
        EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(External(), kGetIDsOfNames, &IID_NULL, names, 2u, 0u, ids));
        EXPECT_EQ(row.id, ids[0]) << static_cast<const void*>(row.name);
        EXPECT_EQ(-5, ids[1]) << "only the first name is looked up";
    }
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"callcpp")};
    DISPID id = 0;
    EXPECT_EQ(E_POINTER, CallStdSlot<HRESULT>(External(), kGetIDsOfNames, &IID_NULL, nullptr, 1u, 0u, &id));
    EXPECT_EQ(E_POINTER, CallStdSlot<HRESULT>(External(), kGetIDsOfNames, &IID_NULL, names, 1u, 0u, nullptr));
    EXPECT_EQ(E_INVALIDARG, CallStdSlot<HRESULT>(External(), kGetIDsOfNames, &IID_NULL, names, 0u, 0u, &id));
    UINT count = 9;
    EXPECT_EQ(E_NOTIMPL, CallStdSlot<HRESULT>(External(), kGetTypeInfoCount, &count));
    EXPECT_EQ(E_NOTIMPL, CallStdSlot<HRESULT>(External(), kGetTypeInfo, 0u, 0u, nullptr));

    // Invoke without parameters, with an unknown id, with null parameters.
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(External(), kInvoke, 10000, &IID_NULL, 0u, WORD{DISPATCH_METHOD}, nullptr,
                                         nullptr, nullptr, nullptr));
    // Claims three arguments but has no array. The slot must look at the pointer and not rely on
    // the count.
    DISPPARAMS empty = {nullptr, nullptr, 3, 0};
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(External(), kInvoke, 10000, &IID_NULL, 0u, WORD{DISPATCH_METHOD}, &empty,
                                         nullptr, nullptr, nullptr));
    // Id 0 is what an unknown name was given above, so a page that calls an unknown method ends up
    // here and gets no script error.
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(External(), kInvoke, 0, &IID_NULL, 0u, WORD{DISPATCH_METHOD}, &empty,
                                         nullptr, nullptr, nullptr));
}

// Pages call external.callcpp in their own scripts; what reaches the page's
// browser (its sink's page call) is "<name>;<data>".
TEST_F(GlueTest, APagesCallReachesItsOwnBrowser)
{
    void* browser = NewBrowser(&sink);
    // Read before the second browser is made, because LastBrowserId would name that one
    // afterwards.
    const int id = stand.LastBrowserId();
    NewBrowser(&otherSink);
    Load(browser, L"http://glue.test/p.html", L"<title>p</title>");
    // Drops the events that loading the page produced.
    sink.heard.clear();

    struct Row {
        const char* name;
        const wchar_t* call;
        std::vector<std::wstring> heard;
    };
    // The sink records the text with its terminator and a size in bytes that counts it.
    // `save_data;{"a":1}` has 17 characters, so the size is (17 + 1) * 2 = 36. The null is added
    // as a one-character string, since a literal would end at it.
    auto call = [](const std::wstring& text) {
        return L"OnJsCall(0," + text + std::wstring(1, L'\0') + L"," + std::to_wstring((text.size() + 1) * 2) + L")";
    };
    // A call gets through when its first two arguments are both strings. Every other shape is
    // dropped without a script error. In the last row the page turns the escapes into 5 code
    // units, separator included, which gives a size of 12.
    const Row rows[] = {
        {"name and data", L"external.callcpp('save_data', '{\"a\":1}')", {call(L"save_data;{\"a\":1}")}},
        {"empty data: the name and ';'", L"external.callcpp('close_dlg', '')", {call(L"close_dlg;")}},
        {"a third argument is not the data", L"external.callcpp('log', '{\"msg\":\"m\"}', 'extra')",
         {call(L"log;{\"msg\":\"m\"}")}},
        {"one argument: nothing", L"external.callcpp('log')", {}},
        {"no argument: nothing", L"external.callcpp()", {}},
        {"a name that is not a string: nothing", L"external.callcpp(5, 'x')", {}},
        {"data that is not a string: nothing", L"external.callcpp('log', {a: 1})", {}},
        {"null data: nothing", L"external.callcpp('log', null)", {}},
        {"an unknown method: nothing, no error", L"external.other('log', 'x')", {}},
        {"text beyond the ASCII range, code unit for code unit", L"external.callcpp('n\\u00e9', '\\ud83d\\ude00')",
         {call(L"n\u00e9;\xD83D\xDE00")}},
    };
    for (const Row& row : rows) {
        sink.heard.clear();
        // `void` turns whatever the call returns into undefined, so this check fails if the script
        // raised an error.
        EXPECT_EQ(L"undefined", stand.Evaluate(id, L"", (std::wstring(L"void ") + row.call).c_str())) << row.name;
        Idle();
        EXPECT_EQ(row.heard, sink.heard) << row.name;
    }
    EXPECT_TRUE(otherSink.heard.empty()) << "the other browser heard nothing";
}

// A name that contains "start_drag" starts a caption drag of the window the
// page lies in and goes no further.
TEST_F(GlueTest, StartDragMovesTheHostWindow)
{
    void* browser = NewBrowser(&sink);
    const int id = stand.LastBrowserId();
    Load(browser, L"http://glue.test/p.html", L"<title>p</title>");
    sink.heard.clear();
    // The name may hold the word at any place, and the data makes no difference.
    for (const wchar_t* call : {L"void external.callcpp('start_drag', '')", L"void external.callcpp('x_start_drag_y', '{}')"}) {
        HostWindow::Instance().received.clear();
        stand.Evaluate(id, L"", call);
        Idle();
        // Exactly one press for each call, counted after Idle so that a posted message has arrived
        // too.
        EXPECT_EQ(std::vector<UINT>{WM_NCLBUTTONDOWN}, HostWindow::Instance().received) << static_cast<const void*>(call);
        EXPECT_TRUE(HostWindow::Instance().caption);
    }
    EXPECT_TRUE(sink.heard.empty());
    HostWindow::Instance().received.clear();
    // With other capitals it is an ordinary page call: the window gets nothing and the sink hears
    // it once.
    stand.Evaluate(id, L"", L"void external.callcpp('Start_Drag', '')");
    Idle();
    EXPECT_TRUE(HostWindow::Instance().received.empty()) << "the name is compared with its case";
    EXPECT_EQ(1u, sink.heard.size());
}

// A call outside any page has no channel and is dropped.
TEST_F(GlueTest, ACallOutsideAPageIsDropped)
{
    Com::Bstr name(L"log");
    Com::Bstr data(L"{}");
    // IDispatch passes arguments last to first, so the data is at index 0 and the name at index 1.
    VARIANT arguments[2];
    V_VT(&arguments[0]) = VT_BSTR;
    // The variants borrow the strings, and `data` and `name` free them. Calling VariantClear on
    // the variants would free them twice.
    V_BSTR(&arguments[0]) = data.get();
    V_VT(&arguments[1]) = VT_BSTR;
    V_BSTR(&arguments[1]) = name.get();
    DISPPARAMS parameters = {arguments, nullptr, 2, 0};
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(External(), kInvoke, 10000, &IID_NULL, 0u, WORD{DISPATCH_METHOD},
                                         &parameters, nullptr, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"TridentEngine.GetChannel(): no page is calling"}),
              kvltest::CallLogEntries({L"TridentEngine"}));
}

// ---- The message loop

int g_ticks = 0;
// A timer callback gets no pointer of ours, which is why the counter lives outside the test.
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_ticks;
}
void CALLBACK QuitTick(HWND, UINT, UINT_PTR, DWORD)
{
    // The exit code 42 is what the test looks for in the message that is posted again.
    PostQuitMessage(42);
}

TEST_F(GlueTest, TheMessageLoopRunsUntilQuitAndPostsTheQuitAgain)
{
    MSG leftover;
    // Empties the thread's queue first. A WM_QUIT left by earlier work would end the loop before a
    // single timer message was dispatched.
    while (PeekMessageW(&leftover, nullptr, 0, 0, PM_REMOVE)) {
    }
    g_ticks = 0;
    // A timer without a window reaches its callback through DispatchMessage, so a tick is counted
    // only if the loop really dispatches.
    const UINT_PTR counting = SetTimer(nullptr, 0, 1, &CountTick);
    // Quit from inside the loop, after timer messages were dispatched there.
    const UINT_PTR quitting = SetTimer(nullptr, 0, 50, &QuitTick);
    // The loop answers 0 and not the exit code, which travels on in the posted WM_QUIT.
    EXPECT_EQ(0, stand.RunMessageLoop());
    KillTimer(nullptr, counting);
    KillTimer(nullptr, quitting);
    EXPECT_GT(g_ticks, 0) << "the loop dispatched";
    MSG msg = {};
    // The loop took the first WM_QUIT out of the queue. Posting it again lets a loop further out
    // end too. It is removed here so that it cannot stop a later one.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "WM_QUIT was posted again";
    EXPECT_EQ(42u, msg.wParam);

    PostQuitMessage(3);
    EXPECT_EQ(0, CallStdSlot<int>(MainParts(), kRunMessageLoop)) << "a loop that finds WM_QUIT ends at once";
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(3u, msg.wParam);
}

// ---- Fences

// Out of memory inside a slot the engine calls: the slot answers its
// fallback and the failure is reported, nothing escapes.
TEST_F(GlueTest, EverySlotTheEngineCallsIsFenced)
{
    KavioHost::CHostServices& services = kvltest::PublishedServices();
    // Starts with an empty log, so the last line read below can only come from this test.
    services.Logger().Clear();
    // A valid path, so that the slot cannot fail for the path's own sake and the armed allocation
    // is the cause.
    glue.delegate->SetRenderPath(L"zel_render.exe");
    BSTR path = nullptr;
    kvltest::FailAllocation(1);
    const HRESULT hr = CallStdSlot<HRESULT>(Delegate(), kGetRenderPath, &path);
    // Switched off directly after the call and before any check, since the checks allocate memory
    // themselves.
    kvltest::FailAllocation(0);
    EXPECT_EQ(E_UNEXPECTED, hr);
    EXPECT_EQ(nullptr, path);
    ASSERT_FALSE(services.Logger().Lines().empty());
    EXPECT_NE(std::wstring::npos,
              services.Logger().Lines().back().text.find(L"Function(MiniBrowserDelegateWrapper::GetRenderPath) Exception"));
}

// An owner of the sink base whose handlers throw and record.
class ThrowingOwner final : public Kavio::TTridentEventSink<ThrowingOwner> {
public:
    Kavio::FenceSite ReportSite() const { return Kavio::FenceSite{nullptr, 0}; }
    void HandleBeforeNavigate(const wchar_t* url)
    {
        // Recorded before the throw, so the test sees that the handler was reached and not merely
        // that something was logged.
        heard.push_back(url);
        throw std::runtime_error("thrown by a handler");
    }
    // Not a std::exception and so without a message: the fence has to catch it in general and
    // reports it as "unknown".
    void HandleCrash() { throw 5; }
    // Returns normally. It shows that the sink still delivers events after other handlers have
    // thrown.
    void HandleTitleChanged(const wchar_t* title) { heard.push_back(title); }
    std::vector<std::wstring> heard;
};

// The sink base: every notification slot is fenced and answers S_OK; the
// slots without a handler do nothing; the count never ends the object it
// lives in.
TEST_F(GlueTest, TheSinkBaseFencesEveryNotification)
{
    KavioHost::CHostServices& services = kvltest::PublishedServices();
    services.Logger().Clear();
    ThrowingOwner owner;
    void* sink = owner.Sink();
    // Slot 8 reaches HandleBeforeNavigate, 7 HandleCrash and 11 HandleTitleChanged. The first two
    // throw, and the caller still gets S_OK.
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 8, nullptr, L"http://a.test/"));
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 7, nullptr));
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 11, nullptr, L"title"));
    EXPECT_EQ((std::vector<std::wstring>{L"http://a.test/", L"title"}), owner.heard);
    // Two lines for three calls: the title handler succeeded and is not reported. The ASSERT
    // guards the two indexed reads that follow.
    ASSERT_EQ(2u, services.Logger().Lines().size());
    EXPECT_NE(std::wstring::npos, services.Logger().Lines()[0].text.find(L"Function(OnBeforeNavigate) Exception: thrown by a handler"));
    EXPECT_NE(std::wstring::npos, services.Logger().Lines()[1].text.find(L"Function(OnCrash) Exception: unknown"));
    // The defaults, with the engine's argument counts.
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 5, nullptr, 0u, L"a;b", 8u));
    // In these calls the callee removes the arguments from the stack, so a slot declared with a
    // wrong number of them would leave the stack pointer shifted even where its body does nothing.
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 6, nullptr, TRUE));
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 9, nullptr, L"u"));
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 10, nullptr, L"u"));
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 12, nullptr, 0u));
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 13, nullptr, 2, TRUE));
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 14, nullptr, 0u));
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 15, nullptr, L"u", 5));
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 16, nullptr, L"u\r\nf\r\n", 5));
    // Still the two lines from the throwing handlers, so none of the default slots reported
    // anything.
    EXPECT_EQ(2u, services.Logger().Lines().size());
    // Its one reference released: the object on this stack is still whole.
    EXPECT_EQ(0u, CallStdSlot<ULONG>(sink, 2));
    // The count stands at 0, yet the sink still works: its life is that of `owner`, which ends
    // with this test's scope.
    EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, 11, nullptr, L"after"));
    EXPECT_EQ(L"after", owner.heard.back());
}

} // namespace
