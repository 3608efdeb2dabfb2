// Loads that fail: the local error pages in place of a page or a frame,
// their addresses, and the render process ended from the host.
#include "tests/tridentbrowser/BrowserFixture.h"

#include "web/trident/TridentPaths.h"

#include <kavio/UILib.h>
#include <kavio/UILibEvent.h>


namespace tridentbrowser {
namespace {

using kvltest::CallSlot;
using kvltest::CallStdSlot;

constexpr int kNotFound = static_cast<int>(0x800C0005);

std::wstring ErrorPage(const wchar_t* name)
{
    return L"file:///" + kvltest::ExeDirectory() + L"\\Data\\zel_ui\\web_load_failed\\" + name;
}

std::vector<std::wstring> Navigations(int browser)
{
    const std::wstring prefix = L"TridentBrowser#" + std::to_wstring(browser) + L".Navigate(";
    std::vector<std::wstring> urls;
    for (const std::wstring& entry : kvltest::CallLogEntries({prefix}))
        urls.push_back(entry.substr(prefix.size(), entry.size() - prefix.size() - 1));
    return urls;
}

// A page that cannot be loaded: the event, the report, and the error page,
// the full one for a browser at the top of its window, the small one below.
TEST_F(BrowserTest, AFailedPageIsReplacedByTheErrorPage)
{
    struct Row {
        int top;
        const wchar_t* page;
        const wchar_t* title;
    } rows[] = {{10, L"loadFailed.html", L"loadFailed"}, {11, L"loadFailed2.html", L"loadFailed2"}};
    for (const Row& row : rows) {
        BrowserOptions options;
        options.y = row.top;
        const int handle = MakeBrowser(options);
        const int id = LastBrowser();
        void* sink = SinkOf(id);
        stand.MapFailure(L"http://down.test/", kNotFound);
        ClearRecords();
        KavioHost::ClearCallLog();
        Navigate(handle, L"http://down.test/");
        Idle();
        EXPECT_EQ((std::vector<std::wstring>{L"http://down.test/", ErrorPage(row.page)}), Navigations(id)) << row.top;
        EXPECT_EQ(row.title, Eval(id, L"document.title")) << row.top;
        ASSERT_GE(events.heard.size(), 2u);
        EXPECT_EQ((HeardEvent{0x1300100, L"http://down.test/"}), events.heard[0]);
        EXPECT_EQ((HeardEvent{0x1300103, L"http://down.test/"}), events.heard[1]);
        // The report, then the event.
        const std::vector<std::string> scripts = ScriptCalls();
        ASSERT_GE(scripts.size(), 3u);
        const std::string h = std::to_string(handle);
        EXPECT_EQ("on_42(osi,o,http://down.test/," + h + ")", scripts[0]);
        EXPECT_EQ(0u, scripts[1].find("base_utility.lua_qos_str(s,{\"int_count\":13,\"int_val\":[2,1,")) << scripts[1];
        EXPECT_NE(std::string::npos, scripts[1].find(",-2146697211,0,0,")) << "the status as the error code";
        EXPECT_NE(std::string::npos, scripts[1].find("\"str_val1\":\"http://down.test/\""));
        EXPECT_EQ("on_43(osi,o,http://down.test/," + h + ")", scripts[2]);
        const std::vector<std::wstring> lines = LogLines();
        for (const std::wstring& line : {L"0:[CZRWebBrowser]OnNavigateError,browser_id=" + std::to_wstring(handle) +
                                             L",http://down.test/",
                                         L"0:[CZRWebBrowser]ShowErrorPage,broser_id=" + std::to_wstring(handle)})
            EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(), line)) << line;

        // A failure while the error page is the current page does not load it again.
        KavioHost::ClearCallLog();
        const std::wstring again = L"http://down.test/";
        CallStdSlot<HRESULT>(sink, kOnNavigateError, nullptr, again.c_str(), kNotFound);
        Idle();
        EXPECT_TRUE(Navigations(id).empty()) << row.top;
        lib->DestroyChild(handle);
    }
}

// A host that releases the control when it hears of the failure: the
// control stops there, goes, and loads no error page.
class ReleasingListener final : public Kavio::IEventImpl<Kavio::IUILibEvent, 1> {
public:
    ReleasingListener(Kavio::IUILib* lib, int type) : m_lib(lib), m_type(type) {}
    void OnUIEvent(int handle, Kavio::IVariableParam* bag) override
    {
        if (bag && bag->GetInt(4, 0) == m_type) {
            released = true;
            m_lib->DestroyChild(handle);
        }
    }
    bool released = false;

private:
    Kavio::IUILib* m_lib;
    int m_type;
};

TEST_F(BrowserTest, AControlReleasedByItsFailureEventStopsThere)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(kComponentType, kTridentBrowser);
    bag->SetInt(kWidth, 200);
    bag->SetInt(kHeight, 100);
    const int handle = lib->CreateChild(bag.get(), L"released", 0);
    ASSERT_GT(handle, 0);
    const int id = LastBrowser();
    ReleasingListener listener(lib, 0x1300103);
    lib->AddUIEventListener(handle, &listener);
    stand.MapFailure(L"http://down.test/", kNotFound);
    KavioHost::ClearCallLog();
    Navigate(handle, L"http://down.test/");
    Idle();
    EXPECT_TRUE(listener.released);
    EXPECT_EQ(nullptr, lib->GetControl(handle));
    EXPECT_EQ((std::vector<std::wstring>{L"http://down.test/"}), Navigations(id)) << "no error page";
    EXPECT_EQ(1u, kvltest::CallLogEntries({L"TridentBrowser#" + std::to_wstring(id) + L".Close()"}).size());
}

// A frame that cannot be loaded is asked for once more; when that fails too
// it gets the small error page. The next failure is retried again. Requests
// whose frame name is shorter than five characters are left as they are.
TEST_F(BrowserTest, AFailedFrameIsRetriedThenGivenTheErrorPage)
{
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    stand.MapFailure(L"http://down.test/frame.html", kNotFound);
    void* sink = SinkOf(id);
    Load(handle, L"http://pages.test/framed.html", L"<iframe name='content' src='http://down.test/frame.html'></iframe>");
    const std::wstring request = L"http://down.test/frame.html\r\ncontent\r\n";
    const std::wstring errorRequest = ErrorPage(L"loadFailed2.html") + L"\r\ncontent\r\n";
    std::vector<std::wstring> sent;
    for (int i = 0; i < stand.ExecScriptCount(id); ++i)
        sent.push_back(stand.ExecScript(id, i));
    EXPECT_EQ((std::vector<std::wstring>{L"2:" + request, L"2:" + errorRequest}), sent);
    EXPECT_EQ(L"loadFailed2", Eval(id, L"document.title", L"content"));
    EXPECT_EQ(L"http://pages.test/framed.html", stand.DocumentUrl(id));

    // The texts the control does not act on, then a failure retried once more.
    const int before = stand.ExecScriptCount(id);
    for (const std::wstring& text :
         {errorRequest, std::wstring(L"http://down.test/x.html"), std::wstring(L"http://x\r\nab\r\n"),
          std::wstring(L"http://x\r\nabcd\r\n")})
        CallStdSlot<HRESULT>(sink, kOnIFrameNavigateError, nullptr, text.c_str(), kNotFound);
    EXPECT_EQ(before, stand.ExecScriptCount(id)) << "the error page itself, no CR LF, a CR LF 6 or fewer characters on";
    const std::wstring other = L"http://x\r\nabcde\r\n";
    CallStdSlot<HRESULT>(sink, kOnIFrameNavigateError, nullptr, other.c_str(), kNotFound);
    ASSERT_EQ(before + 1, stand.ExecScriptCount(id));
    EXPECT_EQ(L"2:" + other, stand.ExecScript(id, before));
    Idle();
}

// The error pages' address carries the executable's folder: its "#" and "%"
// are escaped, so the engine reads the folder, not a fragment or an escape.
TEST_F(BrowserTest, TheErrorPagesAddressCarriesAnyFolder)
{
    struct Row {
        const wchar_t* folder;
        const wchar_t* url;
    } rows[] = {
        {L"C:\\host", L"file:///C:\\host\\Data\\zel_ui\\web_load_failed\\loadFailed.html"},
        {L"C:\\a#1\\b%20c", L"file:///C:\\a%231\\b%2520c\\Data\\zel_ui\\web_load_failed\\loadFailed.html"},
        {L"C:\\100%", L"file:///C:\\100%25\\Data\\zel_ui\\web_load_failed\\loadFailed.html"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.url, Kavio::ErrorPageUrl(row.folder, L"loadFailed.html")) << static_cast<const void*>(row.folder);

    // A real folder of that kind, with the error page in it.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"kvl #1 at 50%";
    const std::wstring pages = folder + L"\\Data\\zel_ui\\web_load_failed";
    for (const std::wstring& part : {folder, folder + L"\\Data", folder + L"\\Data\\zel_ui", pages})
        CreateDirectoryW(part.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW((kvltest::ExeDirectory() + L"\\Data\\zel_ui\\web_load_failed\\loadFailed.html").c_str(),
                          (pages + L"\\loadFailed.html").c_str(), FALSE));
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    const std::wstring url = Kavio::ErrorPageUrl(folder, L"loadFailed.html");
    EXPECT_TRUE(Navigate(handle, url.c_str()));
    Idle();
    EXPECT_EQ(L"loadFailed", Eval(id, L"document.title"));
    EXPECT_EQ(url, stand.DocumentUrl(id));
    // Unescaped, the engine reads "kvl " as the folder and fails: the
    // control then shows the executable folder's error page.
    const std::wstring unescaped = L"file:///" + pages + L"\\loadFailed.html";
    Navigate(handle, unescaped.c_str());
    Idle();
    EXPECT_EQ(ErrorPage(L"loadFailed2.html"), stand.DocumentUrl(id));
    DeleteFileW((pages + L"\\loadFailed.html").c_str());
}

// ---- The render process

TEST_F(BrowserTest, TerminatingTheRenderProcessIsACrash)
{
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    const DWORD pid = stand.RenderProcessId(id);
    ASSERT_NE(0u, pid);
    ClearRecords();
    CallSlot<void>(Control(handle), kTerminateRender);
    Idle();
    EXPECT_EQ((std::vector<HeardEvent>{{0x1300112}}), events.heard);
    const std::vector<std::string> scripts = ScriptCalls();
    ASSERT_EQ(2u, scripts.size());
    EXPECT_EQ("on_49(oi,o," + std::to_string(handle) + ")", scripts[0]);
    EXPECT_EQ(0u, scripts[1].find("base_utility.lua_qos_str(s,{\"int_count\":13,\"int_val\":[3,1,")) << scripts[1];
    const std::vector<std::wstring> lines = LogLines();
    const std::wstring h = std::to_wstring(handle);
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     L"1:[CZRWebBrowser]TerminateProcess,browser_id=" + h + L",pid:" +
                                         std::to_wstring(pid)));
}

// A render window of the host's own process is not ended: that would end the host.
TEST_F(BrowserTest, TheHostsOwnProcessIsNeverTerminated)
{
    stand.SetRenderInProcess(1);
    const int handle = MakeBrowser();
    const int id = LastBrowser();
    const HWND render = stand.RenderWindow(id);
    DWORD owner = 0;
    GetWindowThreadProcessId(render, &owner);
    ASSERT_EQ(GetCurrentProcessId(), owner);
    ClearRecords();
    CallSlot<void>(Control(handle), kTerminateRender);
    Idle();
    EXPECT_TRUE(IsWindow(render));
    EXPECT_TRUE(events.heard.empty());
    const std::wstring h = std::to_wstring(handle);
    EXPECT_EQ((std::vector<std::wstring>{L"1:[CZRWebBrowser]TerminateRender,browser_id=" + h,
                                         L"0:[CZRWebBrowser]TerminateRender refused,browser_id=" + h + L",pid:" +
                                             std::to_wstring(owner)}),
              LogLines());
}

} // namespace
} // namespace tridentbrowser
