// The control's description and slots, its creation on the engine, navigation,
// the notifications it turns into events, its window, and its end.
#include "tests/tridentbrowser/BrowserFixture.h"

#include "host/ui/Canvas.h"

#include <engines/NoThreadSafe.h>
#include <engines/trident/UIWebBrowserEvents.h>
#include <kavio/LayerManager.h>
#include <kavio/SelfDescription.h>
#include <kavio/UILib.h>

#include <thread>

namespace tridentbrowser {
namespace {

using kvltest::CallSlot;
using kvltest::CallStdSlot;

// The window's own visibility (the test's root window is not shown).
bool IsShown(HWND window)
{
    // IsWindowVisible would also require visible ancestors, so the style bit is read directly.
    return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// ---- Description and slots

// The description as the host reads it through the module's export, against
// the control's table: names, ids, type names, value types, defaults, in order.
TEST_F(BrowserTest, DescribesItselfAsItsTableSays)
{
    using GetSelfDescriptionFn = void* (*)();
    // The step through void* avoids compiler warnings about casting between unrelated function
    // types.
    auto get = reinterpret_cast<GetSelfDescriptionFn>(
        reinterpret_cast<void*>(GetProcAddress(host.ControlModule(), "GetSelfDescription")));
    ASSERT_NE(get, nullptr);
    void* description = get();
    ASSERT_NE(description, nullptr);
    // Slot numbers of the description object, in the order of its virtual table.
    enum { GetComponentCount = 0, GetComponent = 1, SelectComponent = 2, ClearSelection = 3, GetItemCount = 4, GetItem = 5 };
    const BYTE* component = nullptr;
    // Looks through the module's components for the one whose id, at offset 4, is the Trident
    // browser's. Without a match component stays null and the assertion below ends the test before
    // any offset is read.
    for (int i = 0; i < CallSlot<int>(description, GetComponentCount); ++i) {
        const auto* record = CallSlot<const BYTE*>(description, GetComponent, static_cast<unsigned>(i));
        if (record && *reinterpret_cast<const unsigned*>(record + 4) == kTridentBrowser)
            component = record;
    }
    ASSERT_NE(component, nullptr);
    // Both texts lie inside the record: the first starts at offset 8 and has 128 bytes, or 64
    // UTF-16 characters, before the second at 136.
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(component + 8), L"ZRWebBrowser");
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(component + 136), L"ZR\u6D4F\u89C8\u5668\u7EC4\u4EF6");

    struct Item {
        unsigned id;
        unsigned valueType;
        const wchar_t* name;
        unsigned kind; // 0 property, 1 event
        const wchar_t* typeName;
        const wchar_t* defaultText;
    };
    // Rows are compared by index, so their order is part of the expectation: three properties,
    // then eight events. A new property or event needs a row here and a new count below.
    const Item expected[] = {
        {0x10020C, 1, L"init_url_", 0, L"string", L""},
        {0x1100100, 5, L"have_menu_", 0, L"bool", L"false"},
        {0x1100101, 5, L"have_scroll_", 0, L"bool", L"false"},
        {0x400000 + 42, 1, L"OnBeforeNavigate", 1, L"string", L""},
        {0x400000 + 43, 1, L"OnNavigateFailed", 1, L"string", L""},
        {0x400000 + 44, 1, L"OnNavigateComplete", 1, L"string", L""},
        {0x400000 + 46, 1, L"OnDocumentComplete", 1, L"string", L""},
        {0x400000 + 47, 1, L"OnTitleChanged", 1, L"string", L""},
        {0x400000 + 48, 1, L"OnJsCallback", 1, L"string", L""},
        {0x400000 + 49, 1, L"OnCrash", 1, L"string", L""},
        {0x400000 + 50, 1, L"OnCommandStateChange", 1, L"string", L""},
    };
    // GetItemCount and GetItem take no component id; they answer for the selected one, so the
    // selection has to come first.
    CallSlot<void>(description, SelectComponent, kTridentBrowser);
    // Fatal on purpose: with another count the loop would read items that do not exist or miss
    // some.
    ASSERT_EQ(CallSlot<int>(description, GetItemCount), 11);
    for (unsigned i = 0; i < 11; ++i) {
        const auto* item = CallSlot<const BYTE*>(description, GetItem, i);
        ASSERT_NE(item, nullptr);
        const Item& row = expected[i];
        // The offsets fit together: the name takes 128 bytes from 12 to 140, the type name 520
        // bytes from 144 to 664, and another 520 bytes for the default text end at 1184, the
        // number the record starts with.
        EXPECT_EQ(*reinterpret_cast<const unsigned*>(item), 1184u) << i;
        EXPECT_EQ(*reinterpret_cast<const unsigned*>(item + 4), row.id) << i;
        EXPECT_EQ(*reinterpret_cast<const unsigned*>(item + 8), row.valueType) << i;
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(item + 12), row.name) << i;
        EXPECT_EQ(*reinterpret_cast<const unsigned*>(item + 140), row.kind) << i;
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(item + 144), row.typeName) << i;
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(item + 664), row.defaultText) << i;
    }
    // The selection is state of the description object, so it is undone for whoever reads it next.
    CallSlot<void>(description, ClearSelection);
}

// Covers the slots that need no loaded page: fixed answers, the rectangle, and which keys the
// control takes out of a bag it is given.
TEST_F(BrowserTest, AnswersAsTheTridentBrowserAtItsSlots)
{
    const int handle = MakeBrowser();
    ASSERT_GT(handle, 0);
    void* control = Control(handle);
    EXPECT_EQ(CallSlot<unsigned>(control, kGetTypeID), kTridentBrowser);
    EXPECT_STREQ(CallSlot<const wchar_t*>(control, kGetInterfaceName), L"IZRTridentWebBrowser");
    EXPECT_TRUE(CallSlot<bool>(control, kReserved72, 1, 2));
    wchar_t registry[260] = L"";
    // The given folder comes back unchanged in the caller's buffer, whose size is passed in
    // characters, not bytes.
    CallSlot<void>(control, kGetDLLRegistry, L"C:\\settings", registry, 260);
    EXPECT_STREQ(registry, L"C:\\settings");
    // A new position and a new size (200 by 100 instead of 400 by 300), so a move that changed
    // just one of them would show.
    RECT moved = {30, 40, 230, 140};
    CallSlot<int>(control, kMoveEx, &moved, 0);
    RECT now = {};
    CallSlot<RECT*>(control, kGetRect, &now, 0);
    EXPECT_TRUE(EqualRect(&now, &moved));

    // No pointer; the message keys are taken out of the bag.
    void* core = Core(handle);
    // The core is a separate object with its own slot numbers, so CoreSlot values go with
    // Core(handle) and BrowserSlot values with Control(handle).
    EXPECT_EQ(CallSlot<BOOL>(core, kHitTest, 5, 5, 0), 0);
    // A window message travels as a bag: key 0 is the message, 1 its wParam and 2 its lParam. Key
    // 4 belongs to none of these and shows that the control removes just the message.
    KavioHost::UniqueBag message(KavioHost::NewBag());
    message->SetInt(0, WM_LBUTTONDOWN);
    message->SetDword(1, MK_LBUTTON);
    message->SetDword(2, MAKELPARAM(5, 5));
    message->SetInt(4, 0x300010);
    EXPECT_EQ(CallSlot<BOOL>(core, kHandleMessage, message.get()), 0);
    EXPECT_FALSE(message->HasInt(0));
    EXPECT_FALSE(message->HasDword(1));
    EXPECT_FALSE(message->HasDword(2));
    EXPECT_TRUE(message->HasInt(4)) << "the rest of the bag stays";

    // Its own keys leave the bag; init_url_ stays.
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    // One flag is 1 and the other 0, so both keys must be taken out because they are present, not
    // because they are set.
    bag->SetInt(kHaveMenu, 1);
    bag->SetInt(kHaveScroll, 0);
    bag->SetString(kInitUrl, L"about:blank");
    CallSlot<void>(control, kSetProperty, bag.get());
    EXPECT_FALSE(bag->HasInt(kHaveMenu));
    EXPECT_FALSE(bag->HasInt(kHaveScroll));
    EXPECT_TRUE(bag->HasString(kInitUrl));
}

// ---- Creation

// The control's creation: the engine from the executable's folder (the
// folder "." of the default setting), a browser advised to the control's
// sink and made under the host window, placed over the control, the launch
// report, the first page and the page window shown.
TEST_F(BrowserTest, MakesItsBrowserUnderTheHostWindowAndShowsTheFirstPage)
{
    // Mapped before the control exists, because creation itself navigates to init_url_.
    stand.MapUrl(L"http://pages.test/first.html", L"<title>first</title>");
    BrowserOptions options;
    options.initUrl = L"http://pages.test/first.html";
    const int handle = MakeBrowser(options);
    ASSERT_GT(handle, 0);
    const int id = LastBrowser();
    const std::wstring browser = L"TridentBrowser#" + std::to_wstring(id);
    // The dot closes the number, so the entries of TridentBrowser#1 are not mixed with those of
    // TridentBrowser#10.
    const std::vector<std::wstring> calls = kvltest::CallLogEntries({browser + L"."});
    // Fatal, since the lines below index the first five entries. Their order matters too: the sink
    // is advised before Create, and the browser is placed before it navigates.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(browser + L".Advise(" + kvltest::Hex(SinkOf(id)) + L")", calls[0]);
    EXPECT_EQ(browser + L".Advise: the sink's creator thread is this thread", calls[1]);
    // Compared up to the parent window; the rest of the Create arguments is left open.
    EXPECT_EQ(0u, calls[2].find(browser + L".Create(" + kvltest::Hex(host.RootWindow()) + L",,"));
    // Left, top, right and bottom, not a size: 20 + 400 = 420 and 30 + 300 = 330.
    EXPECT_EQ(browser + L".SetRect(20,30,420,330)", calls[3]) << "the root's rectangle is the window's";
    EXPECT_EQ(browser + L".Navigate(http://pages.test/first.html)", calls[4]);

    const std::wstring exe = kvltest::ExeDirectory();
    // A find result of 0 means the command line starts with the quoted path.
    EXPECT_EQ(0u, stand.RenderCommandLine(id, 0).find(L"\"" + exe + L"\\zel_render.exe\""))
        << "the engine folder \".\" is the executable's folder";
    const HWND page = stand.PageWindow(id);
    EXPECT_EQ(page, CallSlot<HWND>(Control(handle), kGetBrowserWindow));
    EXPECT_EQ(host.RootWindow(), GetParent(page));
    EXPECT_TRUE(IsShown(page));
    RECT placed = {};
    GetWindowRect(page, &placed);
    // GetWindowRect answers in screen coordinates. Mapping the rectangle as two points into the
    // root window's client area makes it comparable with the control's position, wherever the root
    // window stands.
    MapWindowPoints(nullptr, host.RootWindow(), reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_EQ((RECT{20, 30, 420, 330}).left, placed.left);
    EXPECT_EQ(330, placed.bottom);

    const std::vector<std::string> scripts = ScriptCalls();
    ASSERT_FALSE(scripts.empty());
    // The first number in int_val is the step: 1 here, 2 in the report of a completed document
    // that TurnsTheEnginesNotificationsIntoItsEvents expects.
    EXPECT_EQ(0u, scripts[0].find("base_utility.lua_qos_str(s,{\"int_count\":13,\"int_val\":[1,1,"))
        << scripts[0] << ": step 1 of a Trident control";
    // The title can be read only after the load has finished, so the engine is run until idle
    // first.
    Idle();
    EXPECT_EQ(L"first", Eval(id, L"document.title"));
}

// A browser the engine cannot make a page for: placed all the same, reported,
// but neither navigated nor shown.
TEST_F(BrowserTest, ABrowserWithoutAPageIsNotNavigated)
{
    // Has to be set before MakeBrowser, because the engine's Create runs while the control is
    // being created.
    stand.FailStep("ITridentBrowser::Create", E_FAIL, 1);
    BrowserOptions options;
    options.initUrl = L"http://pages.test/first.html";
    const int handle = MakeBrowser(options);
    // The engine's failure does not fail the control: the host still gets a valid handle.
    ASSERT_GT(handle, 0);
    const std::wstring browser = L"TridentBrowser#" + std::to_wstring(LastBrowser());
    // Both kinds of call are collected but one entry is expected, so a Navigate to the initial
    // address would break the comparison.
    EXPECT_EQ((std::vector<std::wstring>{browser + L".SetRect(20,30,420,330)"}),
              kvltest::CallLogEntries({browser + L".SetRect", browser + L".Navigate"}));
    // The single call is the launch report, so none of the bound "on_" scripts ran.
    ASSERT_EQ(1u, ScriptCalls().size());
    EXPECT_EQ(nullptr, CallSlot<HWND>(Control(handle), kGetBrowserWindow));
    EXPECT_FALSE(Navigate(handle, L"http://pages.test/first.html")) << "the engine refuses: no page";
}

// ---- Navigation

TEST_F(BrowserTest, AnAddressWithoutAKnownSchemeIsAFile)
{
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    struct Row {
        const wchar_t* given;
        const wchar_t* navigated;
    } rows[] = {
        {L"index.html", L"file://index.html"},
        {L"C:\\pages\\a.html", L"file://C:\\pages\\a.html"},
        {L"https://pages.test/a", L"https://pages.test/a"},
        {L"HTTPS://pages.test/a", L"HTTPS://pages.test/a"},
        {L"see http://pages.test", L"see http://pages.test"},
        {L"About:Blank", L"About:Blank"},
        {L"FILE:///C:/x.html", L"FILE:///C:/x.html"},
        {L"mailto:x", L"file://mailto:x"},
    };
    for (const Row& row : rows) {
        // Cleared for every row, so the list compared below holds that row's navigation alone.
        KavioHost::ClearCallLog();
        // The result is ignored; what counts is the address handed to the engine, not whether a
        // page exists there.
        Navigate(handle, row.given);
        EXPECT_EQ((std::vector<std::wstring>{L"TridentBrowser#" + std::to_wstring(id) + L".Navigate(" + row.navigated +
                                              L")"}),
                  kvltest::CallLogEntries({L"TridentBrowser#" + std::to_wstring(id) + L".Navigate("}))
            << static_cast<const void*>(row.given);
    }
    Idle();
}

// "refresh_last_url" goes to the address before the current one; each
// navigation makes the current one the previous one, so two in a row swap
// back. An empty address changes neither.
TEST_F(BrowserTest, TheLastAddressIsTheOneBeforeTheCurrent)
{
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    stand.MapUrl(L"http://pages.test/a.html", L"<title>a</title>");
    stand.MapUrl(L"http://pages.test/b.html", L"<title>b</title>");
    // After these two calls b is the current address and a the previous one. The empty and the
    // null address below report success but must leave that pair alone, or the first refresh would
    // not lead to a.
    Navigate(handle, L"http://pages.test/a.html");
    Navigate(handle, L"http://pages.test/b.html");
    EXPECT_TRUE(Navigate(handle, L""));
    EXPECT_TRUE(Navigate(handle, nullptr));
    Idle();
    void* sink = SinkOf(id);
    // The text a page sends: the function name, a semicolon, then the JSON arguments.
    const std::wstring call = L"refresh_last_url;{}";
    auto refreshLast = [&] {
        // Calls the sink directly, as the engine would. The length is in bytes with the
        // terminator: 19 characters give (19 + 1) * 2 = 40.
        CallStdSlot<HRESULT>(sink, kOnJsCall, nullptr, 0u, call.c_str(), static_cast<DWORD>((call.size() + 1) * 2));
        Idle();
        return stand.DocumentUrl(id);
    };
    // Starting from current b and previous a, the first call loads a and makes b the previous one,
    // the second loads b again, and the third returns to a.
    EXPECT_EQ(L"http://pages.test/a.html", refreshLast());
    EXPECT_EQ(L"http://pages.test/b.html", refreshLast());
    EXPECT_EQ(L"http://pages.test/a.html", refreshLast());
}

// ---- Notifications

// A page load as the engine reports it, turned into the control's events:
// each UI event with its bag and the script bound to its code.
TEST_F(BrowserTest, TurnsTheEnginesNotificationsIntoItsEvents)
{
    const int handle = MakeBrowser();
    stand.MapUrl(L"http://pages.test/a.html", L"<title>A page</title>");
    // Creation already produced a launch report, which would otherwise count among the reports
    // below.
    ClearRecords();
    Navigate(handle, L"http://pages.test/a.html");
    Idle();
    const std::wstring url = L"http://pages.test/a.html";
    // The order is checked as well as the content: the title arrives between the completed
    // navigation and the completed document. The last two events carry no text, just back and
    // forward, both 0.
    EXPECT_EQ((std::vector<HeardEvent>{
                  {0x1300100, url}, {0x1300104, url}, {0x1300108, L"A page"}, {0x1300107, url},
                  {0x1300113, L"", L"", L"", 0, 0}, {0x1300113, L"", L"", L"", 0, 0}}),
              events.heard);
    const std::string h = std::to_string(handle);
    const std::vector<std::string> scripts = ScriptCalls();
    std::vector<std::string> bound;
    // rfind with position 0 is a starts-with test; it separates the bound scripts from the
    // control's own reports.
    for (const std::string& call : scripts)
        if (call.rfind("on_", 0) == 0)
            bound.push_back(call);
    // The scripts follow the order of the UI events: 42 goes with 0x1300100, 44 with 0x1300104, 47
    // with 0x1300108, 46 with 0x1300107 and 50 with 0x1300113. In "osi" the arguments are the
    // script object, the text and the handle; "oiii" has back and forward before the handle.
    EXPECT_EQ((std::vector<std::string>{
                  "on_42(osi,o,http://pages.test/a.html," + h + ")", "on_44(osi,o,http://pages.test/a.html," + h + ")",
                  "on_47(osi,o,A page," + h + ")", "on_46(osi,o,http://pages.test/a.html," + h + ")",
                  "on_50(oiii,o,0,0," + h + ")", "on_50(oiii,o,0,0," + h + ")"}),
              bound);
    // The completed document after a navigation is reported once, as step 2.
    std::vector<std::string> reports;
    for (const std::string& call : scripts)
        if (call.rfind("base_utility.lua_qos_str", 0) == 0)
            reports.push_back(call);
    ASSERT_EQ(1u, reports.size());
    EXPECT_EQ(0u, reports[0].find("base_utility.lua_qos_str(s,{\"int_count\":13,\"int_val\":[2,1,"));
    EXPECT_NE(std::string::npos, reports[0].find("\"str_val1\":\"http://pages.test/a.html\""));

    // A refresh reports no second completion; "about:blank" is not the page's.
    ClearRecords();
    // No wait between the two calls, so the notifications of both are judged together below.
    CallSlot<void>(Control(handle), kRefresh);
    Navigate(handle, L"about:blank");
    Idle();
    for (const std::string& call : ScriptCalls())
        EXPECT_NE(0u, call.rfind("base_utility", 0)) << call;
    // A completed document may still be heard from the refresh, but then with the page's address
    // and not "about:blank".
    for (const HeardEvent& event : events.heard) {
        EXPECT_NE(0x1300104, event.type) << "about:blank";
        if (event.type == 0x1300107)
            EXPECT_EQ(url, event.text);
    }
}

// have_scroll_: the engine's scroll-bar option before every top-level load.
TEST_F(BrowserTest, ScrollBarsAreAskedForBeforeEachLoad)
{
    BrowserOptions options;
    options.haveScroll = 1;
    const int handle = MakeBrowser(options);
    const int id = LastBrowser();
    stand.MapUrl(L"http://pages.test/a.html", L"<title>a</title>");
    // Cleared after creation, so the sequence below comes from this one load.
    KavioHost::ClearCallLog();
    Navigate(handle, L"http://pages.test/a.html");
    Idle();
    const std::wstring browser = L"TridentBrowser#" + std::to_wstring(id);
    const std::wstring sink = L"Sink#" + std::to_wstring(id);
    // All three kinds of entry are fetched in one query, which keeps their order: the engine
    // announces the load first, and the option is asked for in answer to that.
    EXPECT_EQ((std::vector<std::wstring>{sink + L".OnBeforeNavigate(http://pages.test/a.html)",
                                         browser + L".ExecScript(1,7)", browser + L".Option(7)"}),
              std::vector<std::wstring>(
                  kvltest::CallLogEntries({sink + L".OnBeforeNavigate", browser + L".ExecScript", browser + L".Option"})));
}

// History moves only once the engine said they are possible.
TEST_F(BrowserTest, GoesBackAndForwardOnlyWhenTheEngineSaysSo)
{
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    // The control writes this value, not its handle or the engine's browser number, into its log
    // lines.
    const DWORD layerValue = CallSlot<DWORD>(Control(handle), kGetLayerValue);
    ClearRecords();
    const std::wstring browser = L"TridentBrowser#" + std::to_wstring(id);
    // No page has been loaded yet, so both moves must be refused.
    CallSlot<void>(Control(handle), kGoBack);
    CallSlot<void>(Control(handle), kGoForward);
    const std::wstring n = std::to_wstring(layerValue);
    // Each refused move logs two lines, the attempt and the failure. Both slots return nothing, so
    // the log is where the refusal shows.
    EXPECT_EQ((std::vector<std::wstring>{L"1:[CZRWebBrowser]GoBack, browser:" + n,
                                         L"1:[CZRWebBrowser]GoBack failed,browser:" + n,
                                         L"1:[CZRWebBrowser]GoForward, browser:" + n,
                                         L"1:[CZRWebBrowser]GoForward failed,browser:" + n}),
              LogLines());
    // The refusal happens in the control: the engine is not even asked.
    EXPECT_TRUE(kvltest::CallLogEntries({browser + L".GoBack", browser + L".GoForward"}).empty());

    stand.MapUrl(L"http://pages.test/a.html", L"<title>a</title>");
    stand.MapUrl(L"http://pages.test/b.html", L"<title>b</title>");
    // Two loads give a history of a, then b. Load waits until idle, so the engine's word that
    // going back is possible has arrived before the slot is called.
    Load(handle, L"http://pages.test/a.html", L"<title>a</title>");
    Load(handle, L"http://pages.test/b.html", L"<title>b</title>");
    CallSlot<void>(Control(handle), kGoBack);
    // The wait is needed twice over: DocumentUrl must see the finished move, and the control must
    // have heard that forward is possible now.
    Idle();
    EXPECT_EQ(L"http://pages.test/a.html", stand.DocumentUrl(id));
    CallSlot<void>(Control(handle), kGoForward);
    Idle();
    EXPECT_EQ(L"http://pages.test/b.html", stand.DocumentUrl(id));
}

// A hang notification must leave no UI event behind; its trace is a line in the host log with the
// state the engine reported.
TEST_F(BrowserTest, ReportsAHangInItsLogOnly)
{
    MakeBrowser();
    const int id = LastBrowser();
    stand.ReportHang(id, 1);
    Idle();
    EXPECT_TRUE(events.heard.empty());
    const std::vector<std::wstring> lines = LogLines();
    // Fatal, because back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    // The number after browser_id= is left out of the comparison.
    EXPECT_NE(std::wstring::npos, lines.back().find(L"[CZRWebBrowser]OnHangStateChanged,browser_id="));
    EXPECT_NE(std::wstring::npos, lines.back().find(L",bIsHang:1"));
}

// ---- The window

TEST_F(BrowserTest, ShowsEnablesAndFocusesThePageWindow)
{
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    void* control = Control(handle);
    const HWND page = stand.PageWindow(id);
    // Two ways to hide the page are tried: through the control's own visibility, and through the
    // slot that addresses the browser. Each is switched back before the next step.
    CallSlot<void>(control, kShow, FALSE);
    EXPECT_FALSE(IsShown(page)) << "the page follows the control's visibility";
    CallSlot<void>(control, kShow, TRUE);
    EXPECT_TRUE(IsShown(page));
    CallSlot<void>(control, kShowBrowser, false);
    EXPECT_FALSE(IsShown(page));
    CallSlot<void>(control, kShowBrowser, true);

    CallSlot<void>(control, kEnable, FALSE);
    EXPECT_FALSE(IsWindowEnabled(page));
    CallSlot<void>(control, kEnable, TRUE);
    EXPECT_TRUE(IsWindowEnabled(page));

    // The render window is in the render process: focus goes to it through
    // the host window's input.
    SetForegroundWindow(host.RootWindow());
    CallSlot<void>(control, kSetFocus);
    GUITHREADINFO info = {sizeof(info)};
    // GetFocus sees only the calling thread's input queue. The render window belongs to another
    // process, so the focus is asked of the thread that owns that window.
    GetGUIThreadInfo(GetWindowThreadProcessId(stand.RenderWindow(id), nullptr), &info);
    EXPECT_EQ(stand.RenderWindow(id), info.hwndFocus);
}

// Checks the mapping of coordinates when the control's parent is a container and not the root
// window.
TEST_F(BrowserTest, PlacesThePageInTheNearestWindow)
{
    // A container with a window of its own (a host dialog would be one);
    // here the root window carries the control inside a windowless container.
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(kComponentType, 345);
    bag->SetInt(kX, 100);
    bag->SetInt(kY, 50);
    bag->SetInt(kWidth, 500);
    bag->SetInt(kHeight, 400);
    const int container = lib->CreateChild(bag.get(), L"box", 0);
    ASSERT_GT(container, 0);
    KavioHost::UniqueBag browserBag(KavioHost::NewBag());
    browserBag->SetDword(kComponentType, kTridentBrowser);
    browserBag->SetInt(kX, 10);
    browserBag->SetInt(kY, 20);
    browserBag->SetInt(kWidth, 200);
    browserBag->SetInt(kHeight, 100);
    // The third argument is the parent. MakeBrowser passes 0 there, so this control is created by
    // hand; it is therefore not in the fixture's list and must be destroyed at the end of the
    // test.
    const int handle = lib->CreateChild(browserBag.get(), L"inner", container);
    ASSERT_GT(handle, 0);
    const int id = LastBrowser();
    const std::wstring browser = L"TridentBrowser#" + std::to_wstring(id);
    // The container's offset is added to the control's: 100 + 10 = 110 and 50 + 20 = 70, then 110
    // + 200 = 310 and 70 + 100 = 170.
    EXPECT_EQ((std::vector<std::wstring>{browser + L".SetRect(110,70,310,170)"}),
              kvltest::CallLogEntries({browser + L".SetRect"}))
        << "the control's rectangle in its parent, mapped into the root window";
    // Relative to the container like the control's own position, so adding (100,50) gives
    // 100,50,150,110. The null rectangle passed afterwards must not place the page elsewhere,
    // since the last entry is compared.
    RECT rect = {0, 0, 50, 60};
    CallSlot<void>(Control(handle), kSetBrowserRect, &rect);
    CallSlot<void>(Control(handle), kSetBrowserRect, nullptr);
    EXPECT_EQ(browser + L".SetRect(100,50,150,110)", kvltest::CallLogEntries({browser + L".SetRect"}).back());
    // The child goes before its container.
    lib->DestroyChild(handle);
    lib->DestroyChild(container);
}

// Drawing takes its place from the arguments: at 5,7 the frame ends at 5 + 400 = 405 and 7 + 300 =
// 307, and the control's own 20,30 plays no part.
TEST_F(BrowserTest, DrawsAFrameOverItsRectangle)
{
    const int handle = MakeBrowser();
    KavioHost::Canvas canvas(640, 480, 0xFFFFFFFF, L"Surface");
    KavioHost::ClearCallLog();
    // The casts matter: the slot expects the interface pointer, and CallSlot passes on the type it
    // is given, so a Canvas pointer or a bare nullptr would have the wrong one.
    CallSlot<void>(Control(handle), kDraw, static_cast<Kavio::IUICanvas*>(&canvas), 5, 7);
    // A null canvas draws nothing; the single entry expected below covers both calls.
    CallSlot<void>(Control(handle), kDraw, static_cast<Kavio::IUICanvas*>(nullptr), 5, 7);
    EXPECT_EQ((std::vector<std::wstring>{L"Surface.FrameRect(5,7,405,307,0x000000,255,5,7,405,307)"}),
              kvltest::CallLogEntries({L"Surface."}));
}

// ---- The end

// Close unadvises the sink and closes the browser; afterwards nothing reaches
// the engine. WM_DESTROY and the release close as well.
TEST_F(BrowserTest, ClosingEndsTheBrowser)
{
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    void* control = Control(handle);
    // Read before the log is cleared, because SinkOf finds the address in the Advise entry.
    void* sink = SinkOf(id);
    KavioHost::ClearCallLog();
    CallSlot<void>(control, kClose);
    const std::wstring browser = L"TridentBrowser#" + std::to_wstring(id);
    // The sink is taken off first, so closing the browser cannot notify it any more.
    EXPECT_EQ((std::vector<std::wstring>{browser + L".Unadvise(" + kvltest::Hex(sink) + L")", browser + L".Close()"}),
              kvltest::CallLogEntries({browser + L"."}));
    KavioHost::ClearCallLog();
    // The control outlives its browser, and its slots must still accept calls. Navigate reports
    // failure, the window is null, and a second Close does not reach the engine either.
    EXPECT_FALSE(Navigate(handle, L"http://pages.test/a.html"));
    CallSlot<void>(control, kRefresh);
    CallSlot<void>(control, kStop);
    CallSlot<void>(control, kExcecuteJS, L"f", L"{}");
    CallSlot<void>(control, kTerminateRender);
    CallSlot<void>(control, kClose);
    EXPECT_EQ(nullptr, CallSlot<HWND>(control, kGetBrowserWindow));
    EXPECT_TRUE(kvltest::CallLogEntries({browser + L"."}).empty());

    const int second = MakeBrowser();
    const std::wstring secondBrowser = L"TridentBrowser#" + std::to_wstring(LastBrowser());
    KavioHost::UniqueBag destroy(KavioHost::NewBag());
    // WM_DESTROY is handed to the core as a message bag with just key 0 set, without destroying a
    // real window.
    destroy->SetInt(0, WM_DESTROY);
    CallSlot<BOOL>(Core(second), kHandleMessage, destroy.get());
    // Exactly one entry: the message closes the browser once.
    EXPECT_EQ(1u, kvltest::CallLogEntries({secondBrowser + L".Close()"}).size());

    const int third = MakeBrowser();
    const std::wstring thirdBrowser = L"TridentBrowser#" + std::to_wstring(LastBrowser());
    lib->DestroyChild(third);
    EXPECT_EQ(1u, kvltest::CallLogEntries({thirdBrowser + L".Close()"}).size());
    // The first two controls still exist at this point; what must be gone is the browser of each
    // of the three.
    EXPECT_EQ(0, stand.LiveBrowsers()) << "every browser the controls made is gone";
}

// A second WM_CREATE makes no second browser.
TEST_F(BrowserTest, KeepsItsOneBrowser)
{
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    KavioHost::UniqueBag create(KavioHost::NewBag());
    // Creation has made the browser already, so this message arrives at a control that has one; an
    // unchanged last number shows that the engine made no other.
    create->SetInt(0, WM_CREATE);
    CallSlot<BOOL>(Core(handle), kHandleMessage, create.get());
    EXPECT_EQ(id, LastBrowser());
}

// The sink lives in the control: whatever the engine does with its count,
// the control stays until the host releases it.
TEST_F(BrowserTest, TheSinksCountNeverEndsTheControl)
{
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    void* sink = SinkOf(id);
    ASSERT_NE(nullptr, sink);
    // The control's own reference and the engine's (two: the sink and its
    // INoThreadSafe), all released, and one more.
    const ULONG held = CallStdSlot<ULONG>(sink, kSinkAddRef) - 1;
    EXPECT_EQ(3u, held);
    ULONG count = 0;
    // Four rounds, i from 0 to 3, release the three held references and the one just added, which
    // brings the count to 0.
    for (ULONG i = 0; i <= held; ++i)
        count = CallStdSlot<ULONG>(sink, kSinkRelease);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(stand.PageWindow(id), CallSlot<HWND>(Control(handle), kGetBrowserWindow)) << "the control is alive";
    // One release below zero wraps the unsigned count to 0xFFFFFFFF; the control must survive this
    // as well.
    EXPECT_EQ(ULONG{0xFFFFFFFF}, CallStdSlot<ULONG>(sink, kSinkRelease));
    EXPECT_EQ(stand.PageWindow(id), CallSlot<HWND>(Control(handle), kGetBrowserWindow)) << "still";
    // From 0xFFFFFFFF three AddRefs lead to 0, 1 and 2, and the checked one below to 3. The
    // references are restored so that the later releases by their holders start from the right
    // count.
    for (ULONG i = 0; i < held; ++i)
        CallStdSlot<ULONG>(sink, kSinkAddRef);
    EXPECT_EQ(held, CallStdSlot<ULONG>(sink, kSinkAddRef)) << "back to what it was";

    void* out = nullptr;
    // The three interfaces share one pointer. A successful query adds a reference, which is
    // released in the same round to keep the count at 3.
    for (const GUID* iid : {&IID_IUnknown, &Trident::IID_IUIWebBrowserEvents, &IID_INoThreadSafe}) {
        EXPECT_EQ(S_OK, CallStdSlot<HRESULT>(sink, kSinkQueryInterface, iid, &out));
        EXPECT_EQ(sink, out);
        CallStdSlot<ULONG>(sink, kSinkRelease);
    }
    // An interface the sink does not have is refused, and no reference needs to be released.
    EXPECT_EQ(E_NOINTERFACE, CallStdSlot<HRESULT>(sink, kSinkQueryInterface, &IID_IDispatch, &out));

    // The creator-thread test.
    EXPECT_TRUE(CallStdSlot<BOOL>(sink, kIsCreatorThread));
    EXPECT_EQ(GetCurrentThreadId(), CallStdSlot<DWORD>(sink, kGetCreatorThreadId));
    using IsCreatorThreadFn = BOOL(STDMETHODCALLTYPE*)(void*);
    // The slot is looked up here, so the other thread does nothing but the call itself.
    const auto isCreatorThread = reinterpret_cast<IsCreatorThreadFn>(kvltest::SlotAddress(sink, kIsCreatorThread));
    // Starts as TRUE, so the check passes only if the call really answered FALSE. The join comes
    // before the read, which makes the other thread's write visible here.
    BOOL elsewhere = TRUE;
    std::thread other([&] { elsewhere = isCreatorThread(sink); });
    other.join();
    EXPECT_FALSE(elsewhere);
}

} // namespace
} // namespace tridentbrowser
