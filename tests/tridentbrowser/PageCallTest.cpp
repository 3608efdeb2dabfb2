// What pages ask of the control through "callcpp" (the page commands, or
// the host when no command takes the call), the scripts the host runs in the
// page, the clipboard, and what of page texts reaches the log.
#include "tests/tridentbrowser/BrowserFixture.h"

#include <kavio/HostControlTypes.h>
#include <kavio/LayerManager.h>
#include <kavio/UILib.h>

namespace tridentbrowser {
namespace {

using kvltest::CallSlot;
using kvltest::CallStdSlot;

// The window of the control's parent: it keeps what it was sent of the
// commands that move a window and does not act on them (no drag loop, no
// minimised window).
struct ParentWindow {
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCLBUTTONDOWN || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE)) {
            seen.push_back(std::to_wstring(message) + L"," + std::to_wstring(wParam) + L"," + std::to_wstring(lParam));
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static std::vector<std::wstring> seen;
};
std::vector<std::wstring> ParentWindow::seen;

// A browser inside a host container that has a window of its own (as a
// dialog would), the nearest window of the control.
class PageCallTest : public BrowserTest {
protected:
    void SetUp() override
    {
        BrowserTest::SetUp();
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &ParentWindow::Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"TridentTestParent";
        RegisterClassW(&windowClass);
        parentWindow = CreateWindowExW(0, L"TridentTestParent", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                       500, 400, host.RootWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, parentWindow);
        ParentWindow::seen.clear();
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(kComponentType, Kavio::CTYPE_CONTAINER);
        bag->SetInt(kWidth, 500);
        bag->SetInt(kHeight, 400);
        parent = lib->CreateChild(bag.get(), L"parent", 0);
        ASSERT_GT(parent, 0);
        host.SetControlWindow(parent, parentWindow);

        KavioHost::UniqueBag browserBag(KavioHost::NewBag());
        browserBag->SetDword(kComponentType, kTridentBrowser);
        browserBag->SetInt(kX, 0);
        browserBag->SetInt(kY, 0);
        browserBag->SetInt(kWidth, 400);
        browserBag->SetInt(kHeight, 300);
        browserBag->SetInt(kHasScriptEvents, 1);
        browserBag->SetString(kScriptFunctionBase + 48, L"on_48");
        handle = lib->CreateChild(browserBag.get(), L"browser", parent);
        ASSERT_GT(handle, 0);
        lib->AddUIEventListener(handle, &events);
        id = LastBrowser();
        sink = SinkOf(id);
        Load(handle, L"http://pages.test/page.html",
             L"<script>var sentinel = 'intact'; var received = [];"
             L"function on_hostapp_callback(name, json) { received.push([name, json]); }"
             L"var app = {on_reply: function (value) { received.push(['app.on_reply', value]); }};</script>");
    }
    void TearDown() override
    {
        lib->DestroyChild(handle);
        host.ClearControlWindow(parent);
        lib->DestroyChild(parent);
        DestroyWindow(parentWindow);
        BrowserTest::TearDown();
    }

    // The page call as the engine hands it to the control.
    void PageCall(const std::wstring& text)
    {
        CallStdSlot<HRESULT>(sink, kOnJsCall, nullptr, 0u, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
        Idle();
    }
    std::wstring Received() { return Eval(id, L"received"); }
    std::vector<std::wstring> ScriptsRun()
    {
        std::vector<std::wstring> scripts;
        for (int i = 0; i < stand.ExecScriptCount(id); ++i)
            scripts.push_back(stand.ExecScript(id, i));
        return scripts;
    }

    HWND parentWindow = nullptr;
    int parent = 0;
    int handle = 0;
    int id = 0;
    void* sink = nullptr;
};

std::wstring WindowMessage(UINT message, WPARAM wParam)
{
    return std::to_wstring(message) + L"," + std::to_wstring(wParam) + L",0";
}

// ---- Commands

// The commands the control answers itself, and what each did. A call that no
// command takes goes to the host: UI event 0x1300109 and script event 48.
TEST_F(PageCallTest, AnswersItsCommandsAndPassesTheRestOn)
{
    const std::string h = std::to_string(handle);
    struct Row {
        const char* name;
        std::wstring call;
        std::vector<HeardEvent> events;
        std::vector<std::string> scripts;
        std::vector<std::wstring> windowMessages;
    };
    const Row rows[] = {
        {"not a command: to the host", L"maximize;{\"a\":1}", {{0x1300109, L"", L"maximize", L"{\"a\":1}"}},
         {"on_48(ossi,o,maximize,{\"a\":1}," + h + ")"}, {}},
        {"empty JSON", L"custom;", {{0x1300109, L"", L"custom", L""}}, {"on_48(ossi,o,custom,," + h + ")"}, {}},
        {"the first ';' ends the name", L"a;b;c", {{0x1300109, L"", L"a", L"b;c"}}, {"on_48(ossi,o,a,b;c," + h + ")"},
         {}},
        {"no ';': nothing at all", L"maximize", {}, {}, {}},
        {"start_drag: a caption drag of the control's window", L"start_drag;{}", {}, {},
         {WindowMessage(WM_NCLBUTTONDOWN, HTCAPTION)}},
        {"minimize: the control's window", L"minimize;{}", {}, {}, {WindowMessage(WM_SYSCOMMAND, SC_MINIMIZE)}},
        {"open_inner_link with a link", L"open_inner_link;{\"link\":\"http://pages.test/x\"}", {},
         {"web_utility.open_link(s,http://pages.test/x)"}, {}},
        {"open_inner_link without one: the whole text", L"open_inner_link;{\"url\":1}", {},
         {"web_utility.open_link(s,{\"url\":1})"}, {}},
        {"save_data", L"save_data;{\"a\":1}", {}, {}, {}},
        {"names match with their case", L"Save_Data;{}", {{0x1300109, L"", L"Save_Data", L"{}"}},
         {"on_48(ossi,o,Save_Data,{}," + h + ")"}, {}},
    };
    for (const Row& row : rows) {
        ClearRecords();
        ParentWindow::seen.clear();
        PageCall(row.call);
        EXPECT_EQ(row.events, events.heard) << row.name;
        EXPECT_EQ(row.scripts, ScriptCalls()) << row.name;
        EXPECT_EQ(row.windowMessages, ParentWindow::seen) << row.name;
    }
}

// "close_dlg" hides the nearest windowed control and goes on to the host.
TEST_F(PageCallTest, CloseDialogHidesTheWindowAndTellsTheHost)
{
    ASSERT_TRUE(lib->GetControl(parent)->IsVisible());
    PageCall(L"close_dlg;{}");
    EXPECT_FALSE(lib->GetControl(parent)->IsVisible());
    EXPECT_EQ((std::vector<HeardEvent>{{0x1300109, L"", L"close_dlg", L"{}"}}), events.heard);
    const std::vector<std::wstring> lines = LogLines();
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     L"1:[CZRWebBrowser]OnClose,broser_id=" + std::to_wstring(handle)));
}

TEST_F(PageCallTest, RefreshesAndLogsAsThePageAsks)
{
    KavioHost::ClearCallLog();
    PageCall(L"refresh;{}");
    const std::wstring browser = L"TridentBrowser#" + std::to_wstring(id);
    EXPECT_EQ((std::vector<std::wstring>{browser + L".Refresh(0)"}), kvltest::CallLogEntries({browser + L".Refresh"}));

    // The page's text is logged as it is, a format in it included, and cut
    // before a credential; a text that does not parse logs an empty line.
    ClearRecords();
    PageCall(L"log;{\"msg\":\"100%s done %d\"}");
    PageCall(L"log;{\"msg\":\"token clientkey=secret\"}");
    PageCall(L"log;not json");
    std::vector<std::wstring> logged;
    for (const std::wstring& line : LogLines())
        if (line.find(L"HandleJSCall") == std::wstring::npos)
            logged.push_back(line);
    EXPECT_EQ((std::vector<std::wstring>{L"1:100%s done %d", L"1:token ", L"1:"}), logged);
}

// The Trident controls share one store; the answer goes to the page's
// on_hostapp_callback with the page's callback name as data.
TEST_F(PageCallTest, KeepsDataForEveryTridentControl)
{
    PageCall(L"save_data;{\"a\":1,\"b\":\"x\"}");
    PageCall(L"get_data;{\"callback\":\"cb\",\"key_count\":1,\"keys\":[\"b\"]}");
    EXPECT_EQ(L"[[\"cb\",\"{\\\"b\\\":\\\"x\\\"} \"]]", Received());
    EXPECT_EQ(L"0:if(typeof on_hostapp_callback !== 'undefined')on_hostapp_callback('cb','{\\\"b\\\":\\\"x\\\"} ')",
              ScriptsRun().back());

    // Another Trident control reads what this one saved; without a callback
    // the whole store goes to "send_data".
    BrowserOptions options;
    options.x = 0;
    const int other = MakeBrowser(options);
    const int otherId = LastBrowser();
    Load(other, L"http://pages.test/other.html",
         L"<script>var got = []; function on_hostapp_callback(name, json) { got.push([name, json]); }</script>");
    const std::wstring call = L"get_data;{\"key_count\":0}";
    CallStdSlot<HRESULT>(SinkOf(otherId), kOnJsCall, nullptr, 0u, call.c_str(),
                         static_cast<DWORD>((call.size() + 1) * 2));
    Idle();
    const std::wstring got = Eval(otherId, L"got");
    EXPECT_EQ(0u, got.find(L"[[\"send_data\",\"{")) << got;
    EXPECT_NE(std::wstring::npos, got.find(L"\\\"b\\\":\\\"x\\\"")) << got;
}

// ---- Page texts as data

// A frame of the page (another site's) asks for data with a callback name
// that would close the quoted string and run code of its own in every frame
// the answer reaches. The name stays data: the top page receives it as it was
// sent and its sentinel stays untouched.
TEST_F(PageCallTest, AHostileFramesCallbackNameStaysData)
{
    const std::wstring hostile = L"x');sentinel='broken';received.push('ran');//";
    std::wstring quoted = hostile;
    for (size_t at = 0; (at = quoted.find(L'\'', at)) != std::wstring::npos; at += 2)
        quoted.insert(at, 1, L'\\');
    const std::wstring frame = L"<script>var sentinel = 'intact'; var received = [];"
                               L"external.callcpp('get_data', '{\"callback\":\"" + quoted +
                               L"\",\"key_count\":-1}');</script>";
    stand.MapUrl(L"http://hostile.test/frame.html", frame.c_str());
    Load(handle, L"http://pages.test/framed.html",
         L"<script>var sentinel = 'intact'; var received = [];"
         L"function on_hostapp_callback(name, json) { received.push(name); }</script>"
         L"<iframe name='ad' src='http://hostile.test/frame.html'></iframe>");
    Idle();
    EXPECT_EQ(L"intact", Eval(id, L"sentinel"));
    EXPECT_EQ(L"intact", Eval(id, L"sentinel", L"ad"));
    EXPECT_EQ(L"1", Eval(id, L"received.length"));
    EXPECT_EQ(hostile, Eval(id, L"received[0]"));
    EXPECT_EQ(L"[]", Eval(id, L"received", L"ad")) << "the frame has no on_hostapp_callback; nothing of it ran";
}

// ExcecuteJS: both texts reach the page as they were, whatever they hold,
// but the final line feed of the JSON, which becomes a blank.
TEST_F(PageCallTest, TheHostsScriptsCarryTextsAsData)
{
    struct Row {
        const char* name;
        std::wstring function;
        std::wstring json;
        std::wstring receivedJson;
    };
    const Row rows[] = {
        {"quotes and backslashes", L"f'\"\\", L"{\"a\":\"it's \\\"q\\\" \\\\\"}", L"{\"a\":\"it's \\\"q\\\" \\\\\"}"},
        {"a final line feed", L"f", L"{}\n", L"{} "},
        {"line breaks inside", L"f", L"{\"a\":\"1\r\n2\u2028\"}", L"{\"a\":\"1\r\n2\u2028\"}"},
        {"a name that would close the call", L"x');sentinel='broken';//", L"{}", L"{}"},
    };
    for (const Row& row : rows) {
        Eval(id, L"received = []");
        CallSlot<void>(Control(handle), kExcecuteJS, row.function.c_str(), row.json.c_str());
        Idle();
        EXPECT_EQ(L"1", Eval(id, L"received.length")) << row.name;
        EXPECT_EQ(row.function, Eval(id, L"received[0][0]")) << row.name;
        EXPECT_EQ(row.receivedJson, Eval(id, L"received[0][1]")) << row.name;
    }
    EXPECT_EQ(L"intact", Eval(id, L"sentinel"));
}

// ExcecuteJSEx: the function becomes code, so it must be a name; its
// parameter is the argument's expression.
TEST_F(PageCallTest, AFunctionTheHostCallsMustBeAName)
{
    CallSlot<void>(Control(handle), kExcecuteJSEx, L"app.on_reply", L"{\"seq_num\":\"7\"}\n");
    Idle();
    EXPECT_EQ(L"[[\"app.on_reply\",{\"seq_num\":\"7\"}]]", Received());
    EXPECT_EQ(L"0:if(typeof app.on_reply !== 'undefined')app.on_reply({\"seq_num\":\"7\"} )", ScriptsRun().back());

    const int before = stand.ExecScriptCount(id);
    for (const wchar_t* name : {L"alert(1);x", L"x);sentinel='broken';(", L"", L"1a", L"a..b"})
        CallSlot<void>(Control(handle), kExcecuteJSEx, name, L"{}");
    CallSlot<void>(Control(handle), kExcecuteJSEx, nullptr, L"{}");
    Idle();
    EXPECT_EQ(before, stand.ExecScriptCount(id)) << "nothing ran";
    EXPECT_EQ(L"intact", Eval(id, L"sentinel"));
}

// A page's own call, through its script and the engine, reaches the host.
TEST_F(PageCallTest, APagesCallcppReachesTheHost)
{
    Eval(id, L"external.callcpp('maximize', '{\"from\":\"page\"}')");
    Idle();
    EXPECT_EQ((std::vector<HeardEvent>{{0x1300109, L"", L"maximize", L"{\"from\":\"page\"}"}}), events.heard);
}

// ---- The clipboard

std::wstring ClipboardText()
{
    std::wstring text = L"<none>";
    if (!OpenClipboard(nullptr))
        return L"<not opened>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void PutOwnText(HWND owner, const wchar_t* text)
{
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    const size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(GlobalLock(block), text, bytes);
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

// Unicode text, the clipboard opened with the control's window; an empty
// text (or one that is not a string) leaves the clipboard as it was.
TEST_F(PageCallTest, PutsThePagesTextOnTheClipboard)
{
    PageCall(L"set_clipboard;{\"data\":\"h\u00e9llo \u2713 \u4e2d\u6587\"}");
    EXPECT_EQ(L"h\u00e9llo \u2713 \u4e2d\u6587", ClipboardText());
    EXPECT_EQ(parentWindow, GetClipboardOwner());
    EXPECT_TRUE(events.heard.empty()) << "consumed";
    EXPECT_TRUE(ScriptsRun().empty()) << "no reply";

    PutOwnText(host.RootWindow(), L"keep");
    for (const wchar_t* call : {L"set_clipboard;{\"data\":\"\"}", L"set_clipboard;{}", L"set_clipboard;{\"data\":{\"msg\":\"x\"}}",
                                L"set_clipboard;[1]"}) {
        PageCall(call);
        EXPECT_EQ(L"keep", ClipboardText()) << static_cast<const void*>(call);
        EXPECT_EQ(host.RootWindow(), GetClipboardOwner());
    }
}

// ---- The log

// URLs and JSON texts are logged cut before a credential.
TEST_F(PageCallTest, KeepsCredentialsOutOfTheLog)
{
    stand.MapUrl(L"http://pages.test/a.html?clientkey=K1", L"<title>a</title>");
    Navigate(handle, L"http://pages.test/a.html?clientkey=K1");
    Idle();
    PageCall(L"custom;{\"web_st\":\"S1\"}");
    CallSlot<void>(Control(handle), kExcecuteJS, L"f", L"{\"clientkey\":\"K2\"}");
    CallSlot<void>(Control(handle), kExcecuteJSEx, L"f", L"{\"WEB_ST\":\"S2\"}");
    Idle();
    const std::vector<std::wstring> lines = LogLines();
    ASSERT_FALSE(lines.empty());
    for (const std::wstring& line : lines) {
        for (const wchar_t* secret : {L"K1", L"K2", L"S1", L"S2"})
            EXPECT_EQ(std::wstring::npos, line.find(secret)) << line;
    }
    const std::wstring h = std::to_wstring(handle);
    for (const std::wstring& expected :
         {L"1:[CZRWebBrowser]Navigate,browser_id=" + h + L",url=http://pages.test/a.html?",
          L"1:[CZRWebBrowser]OnNavigateComplete,browser_id=" + h + L",http://pages.test/a.html?",
          L"1:[CZRWebBrowser]HandleJSCall,browser_id=" + h + L",func_name=custom,json_param={\"",
          L"1:[CZRWebBrowser]ExcecuteJS,browser_id=" + h + L",func_name=f,json_param={\""})
        EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), expected)) << expected;
    // The page itself got the whole address.
    EXPECT_EQ(L"http://pages.test/a.html?clientkey=K1", stand.DocumentUrl(id));
}

} // namespace
} // namespace tridentbrowser
