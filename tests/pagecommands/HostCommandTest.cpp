// The commands that reach the host and the control: reloading, the host log,
// links for the host script, the record log (read from an in-process viewer
// window), the load-complete event, and a control released or failing in the
// middle of a command.
#include "tests/pagecommands/PageFixture.h"

#include "tests/host_lib/HostLib.h"
#include "tests/recordlog/RecordReader.h"
#include "web/recordlog/RecordLogger.h"

#include <new>

namespace pagetest {
namespace {

using kvltest::TakeCallLog;

// For handle 12 and "OnRefresh" this gives "[CZRlinkWebBrowser]OnRefresh,broser_id=12". The
// spelling must stay as it is, because the tests compare whole lines.
std::wstring LogLineOf(const wchar_t* what, int handle)
{
    return std::wstring(L"[CZRlinkWebBrowser]") + what + L",broser_id=" + std::to_wstring(handle);
}

// A viewer window of the record logger in this process: every record it
// receives, parsed.
class RecordCollector {
public:
    RecordCollector()
    {
        static const wchar_t kClass[] = L"PageCommandTestViewer";
        WNDCLASSEXW info{};
        info.cbSize = sizeof(info);
        info.lpfnWndProc = &RecordCollector::Procedure;
        info.hInstance = GetModuleHandleW(nullptr);
        info.lpszClassName = kClass;
        // Registering the class again in the same process fails, which does not matter here: the
        // window is created by class name and uses the first registration.
        RegisterClassExW(&info);
        // A message-only window is never shown. The last argument reaches Procedure with
        // WM_NCCREATE and ties the window to this object.
        m_window = CreateWindowExW(0, kClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), this);
        // The record test relies on this level: a record of level 3 must be dropped, while one of
        // level 2 arrives.
        Kavio::RecordLogger::Instance()->SetLevel(2);
        // Message-only windows are found only by searching under HWND_MESSAGE; an ordinary search
        // of top-level windows misses them.
        m_logger = FindWindowExW(HWND_MESSAGE, nullptr, Kavio::RecordLoggerClassName, nullptr);
        // SendMessageW returns only after the logger has handled the command, so the viewer is in
        // place before the constructor ends.
        SendMessageW(m_logger, Kavio::RecordLoggerCommandMessage, Kavio::LoggerSetViewer,
                     reinterpret_cast<LPARAM>(m_window));
    }
    ~RecordCollector()
    {
        // Detaches the viewer before its window is destroyed, so that the logger is not left
        // holding a dead handle.
        SendMessageW(m_logger, Kavio::RecordLoggerCommandMessage, Kavio::LoggerSetViewer, 0);
        DestroyWindow(m_window);
    }
    // The window keeps a pointer to this object and the destructor destroys the window, so a copy
    // would receive nothing and would destroy it twice.
    RecordCollector(const RecordCollector&) = delete;
    RecordCollector& operator=(const RecordCollector&) = delete;

    // The constructor reports no failure, so a test must check this before it relies on the
    // records.
    bool Attached() const { return m_window && m_logger; }
    // Swapping empties the collection, so each call returns only what came since the one before.
    std::vector<recordtest::ReadRecord> Take()
    {
        std::vector<recordtest::ReadRecord> records;
        records.swap(m_records);
        return records;
    }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Stores the object for later messages. The message then goes on to DefWindowProcW, whose
        // result lets the creation continue.
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        // Null for any message that comes before WM_NCCREATE; those get the default handling.
        auto* self = reinterpret_cast<RecordCollector*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == WM_COPYDATA) {
            const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* bytes = static_cast<const unsigned char*>(copy->lpData);
            // The sender's memory is valid only while this message is handled, so the bytes are
            // copied before parsing. One message may yield several records.
            for (recordtest::ReadRecord& record :
                 recordtest::ParseRecords(std::vector<unsigned char>(bytes, bytes + copy->cbData)))
                self->m_records.push_back(std::move(record));
            return TRUE;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
    HWND m_logger = nullptr;
    std::vector<recordtest::ReadRecord> m_records;
};

// The parts of a received record that the page controls; the rest of the record stays out of the
// comparison.
struct PageRecord {
    int level;
    std::wstring tag;
    std::wstring message;
    bool operator==(const PageRecord& o) const { return level == o.level && tag == o.tag && message == o.message; }
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PageRecord.
void PrintTo(const PageRecord& record, std::ostream* out)
{
    *out << "{" << record.level << ", " << ::testing::PrintToString(Utf8(record.tag)) << ", "
         << ::testing::PrintToString(Utf8(record.message)) << "}";
}

class HostCommandTest : public PageCommandTest {};

} // namespace

TEST_F(HostCommandTest, RefreshReloadsThePage)
{
    // A text that is not JSON still reloads the page, so the command does not depend on its
    // parameters.
    EXPECT_TRUE(Call(L"refresh", L"nonsense").consumed);
    EXPECT_EQ(browser->refreshes, 1);
    EXPECT_EQ(LogLines(), (std::vector<LogLine>{{1, LogLineOf(L"OnRefresh", browser->GetHandle())}}));
}

TEST_F(HostCommandTest, RefreshLastUrlGoesBackToThePreviousAddressAndTwiceReturns)
{
    EXPECT_TRUE(Call(L"refresh_last_url", L"{}").consumed);
    EXPECT_EQ(browser->navigations, std::vector<std::wstring>{L""}) << "no previous address yet";

    browser->previousUrl = L"http://a/";
    browser->currentUrl = L"http://b/";
    EXPECT_TRUE(Call(L"refresh_last_url", L"{}").consumed);
    EXPECT_TRUE(Call(L"refresh_last_url", L"{}").consumed);
    // The first call goes from b to a and leaves b as the previous address, so the second call
    // returns to b.
    EXPECT_EQ(browser->navigations, (std::vector<std::wstring>{L"", L"http://a/", L"http://b/"}));
    EXPECT_EQ(LogLines().back(), (LogLine{1, LogLineOf(L"OnRefreshLastUrl", browser->GetHandle())}));
}

TEST_F(HostCommandTest, LogWritesThePagesMessageAsPlainTextWithoutCredentials)
{
    struct Row {
        std::wstring json;
        std::wstring logged;
    };
    // Only texts and booleans are logged; a number, an object or a root that is no object gives an
    // empty message, yet still one line. Percent signs stay as written. A credential cuts the
    // message from its name to the end, so the harmless "y=2" behind clientkey goes too. A message
    // of 2000 characters is cut to 511.
    const Row rows[] = {
        {LR"({"msg":"hello"})", L"hello"},
        {LR"({"msg":"%s%d%n%ls%%"})", L"%s%d%n%ls%%"},
        {LR"({"msg":"\u4e2d"})", L"\x4E2D"},
        {LR"({"msg":true})", L"true"},
        {LR"({"msg":5})", L""},
        {LR"({"msg":{"msg":"x"}})", L""},
        {LR"(["msg"])", L""},
        {L"nonsense", L""},
        {LR"({"msg":"open https://x/?id=1&clientkey=secret&y=2"})", L"open https://x/?id=1&"},
        {LR"({"msg":"WEB_ST=secret"})", L""},
        {L"{\"msg\":\"" + std::wstring(2000, L'a') + L"\"}", std::wstring(511, L'a')},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8(row.json.substr(0, 80)));
        ClearHost();
        EXPECT_TRUE(Call(L"log", row.json).consumed);
        EXPECT_EQ(LogLines(), (std::vector<LogLine>{{1, row.logged}}));
    }
}

TEST_F(HostCommandTest, OpenInnerLinkHandsTheLinkOrTheWholeTextToTheHostScript)
{
    struct Row {
        std::wstring json;
        std::string text;
    };
    // A link that is present but neither text nor boolean gives an empty string. Without a link
    // member, or when the text is no JSON object, the script gets the whole text unchanged, as
    // with "not json".
    const Row rows[] = {
        {LR"({"link":"https://x/?a=1&b='2'"})", "https://x/?a=1&b='2'"},
        {LR"({"link":true})", "true"},
        {LR"({"link":5})", ""},
        {LR"({"link":null})", ""},
        {LR"({"link":{"href":"x"}})", ""},
        {LR"({"href":"x"})", R"({"href":"x"})"},
        {LR"(["link"])", R"(["link"])"},
        {L"not json", "not json"},
        {LR"({"link":"\u4e2d"})", "\xE4\xB8\xAD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8(row.json));
        ClearHost();
        EXPECT_TRUE(Call(L"open_inner_link", row.json).consumed);
        EXPECT_EQ(ScriptCalls(), (std::vector<ScriptCallText>{{"web_utility.open_link", "s", row.text}}));
    }

    // A lone surrogate escape reads as ill-formed UTF-8; the script receives
    // replacement characters in its place.
    ClearHost();
    EXPECT_TRUE(Call(L"open_inner_link", LR"({"link":"a\udc00b"})").consumed);
    const std::vector<ScriptCallText> calls = ScriptCalls();
    ASSERT_EQ(calls.size(), 1u);
    const std::string& text = calls[0].text;
    // With MB_ERR_INVALID_CHARS the conversion returns 0 for ill-formed UTF-8, so a positive
    // length proves the text well formed.
    EXPECT_GT(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0), 0);
    EXPECT_EQ(text.front(), 'a');
    EXPECT_EQ(text.back(), 'b');
    // These three bytes are U+FFFD, the replacement character, in UTF-8.
    EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos);

    kvltest::PublishedServices().SetWithoutDispatcher(true);
    ClearHost();
    EXPECT_TRUE(Call(L"open_inner_link", LR"({"link":"x"})").consumed);
    // Restored before the check, because the services are shared and later tests need the
    // dispatcher.
    kvltest::PublishedServices().SetWithoutDispatcher(false);
    EXPECT_TRUE(ScriptCalls().empty()) << "nothing without a host script dispatcher";
}

TEST_F(HostCommandTest, RecordLogTakesOnlyWellFormedRecordsAtTheirLevels)
{
    RecordCollector viewer;
    ASSERT_TRUE(viewer.Attached());
    struct Row {
        std::wstring json;
        std::vector<PageRecord> records;
    };
    // The level is read from text only: " 1x" is 1, "" is 0, and a missing or numeric level falls
    // back to 2. "99999999999" exceeds 32 bits and yields no record. Filter and text lose their
    // outer spaces, and other types count as empty. A null data still writes an empty record,
    // while a missing data, or one that is a text or an array, writes none. Unlike get_data, this
    // command refuses comments in the JSON.
    const Row rows[] = {
        {LR"({"data":{"level":"1","filter":"net","text":"x"}})", {{1, L"net", L"x"}}},
        {LR"({"data":{"level":"2","text":"y"}})", {{2, L"", L"y"}}},
        {LR"({"data":{"level":1,"text":"y"}})", {{2, L"", L"y"}}},
        {LR"({"data":{"level":"3","text":"dropped"}})", {}},
        {LR"({"data":{"level":"-7","text":"x"}})", {{-7, L"", L"x"}}},
        {LR"({"data":{"level":" 1x","text":"x"}})", {{1, L"", L"x"}}},
        {LR"({"data":{"level":"99999999999","text":"x"}})", {}},
        {LR"({"data":{"level":"","filter":5,"text":true}})", {{0, L"", L""}}},
        {LR"({"data":{"filter":"  net ","text":" %s%n "}})", {{2, L"net", L"%s%n"}}},
        {LR"({"data":null})", {{2, L"", L""}}},
        {LR"({"data":"x"})", {}},
        {LR"({"data":[{"text":"x"}]})", {}},
        {LR"({"other":{"text":"x"}})", {}},
        {L"{}", {}},
        {LR"([{"data":{"text":"x"}}])", {}},
        {LR"(/* c */ {"data":{"text":"x"}})", {}},
        {L"nonsense", {}},
        {L"{\"data\":{\"text\":\"x\",\"n\":" + std::wstring(1100, L'[') + std::wstring(1100, L']') + L"}}", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Utf8(row.json.substr(0, 80)));
        EXPECT_TRUE(Call(L"kw_log", row.json).consumed);
        std::vector<PageRecord> records;
        // Read without waiting, so a record must have been delivered by the time Call returns.
        for (const recordtest::ReadRecord& record : viewer.Take())
            records.push_back({record.header.level, record.tag, record.message});
        EXPECT_EQ(records, row.records);
    }
}

TEST_F(HostCommandTest, LoadCompleteFiresItsEventToTheHostAndTheListeners)
{
    hostlib::TypeRecorder listener;
    int bagType = 0;
    // Keeps the cases apart: 0 means the listener never ran, -1 that it ran without a bag, and any
    // other value is what the bag holds.
    listener.onEvent = [&](int, int, Kavio::IVariableParam* bag) { bagType = bag ? bag->GetInt(4, 0) : -1; };
    browser->AddEventListener(Kavio::UIEVENT_WEB_PAGE_LOAD_COMPLETE, &listener);
    EXPECT_TRUE(Call(L"on_page_load_complete", L"nonsense").consumed);
    EXPECT_EQ(listener.heard, (std::vector<hostlib::Heard>{{browser->GetHandle(), 0x1300123}}));
    EXPECT_EQ(bagType, 0x1300123);
    EXPECT_EQ(host.NoteCount(browser->GetHandle(), 0), 1) << "the hub's note, with no script code";
    EXPECT_TRUE(ScriptCalls().empty());
    // The listener is a local object and the control outlives it, so it must be removed before the
    // test ends.
    browser->RemoveEventListener(Kavio::UIEVENT_WEB_PAGE_LOAD_COMPLETE, &listener);
}

TEST_F(HostCommandTest, AControlReleasedDuringACommandGoesOnlyWhenTheCommandIsDone)
{
    hostlib::TypeRecorder listener;
    FakeBrowser* doomed = MakeBrowser(0, L"doomed");
    // The test releases this control itself, so it must not stay among those the fixture made.
    made.pop_back();
    bool aliveAfterRelease = false;
    listener.onEvent = [&](int, int, Kavio::IVariableParam*) {
        // Releases the control from inside its own event, while the command that fired the event
        // is still running.
        doomed->Control()->Release(0);
        aliveAfterRelease = FakeBrowser::IsAlive(doomed);
    };
    doomed->AddEventListener(Kavio::UIEVENT_WEB_PAGE_LOAD_COMPLETE, &listener);
    ClearHost();

    // From here on doomed may point to a destroyed object and is only passed to IsAlive. The
    // outcome is a value of its own and remains usable.
    const Kavio::PageCommandSet::Outcome outcome = doomed->Dispatch(L"on_page_load_complete", L"{}");
    EXPECT_TRUE(outcome.found);
    EXPECT_TRUE(outcome.consumed);
    EXPECT_TRUE(aliveAfterRelease) << "the command's hold keeps the control";
    EXPECT_FALSE(FakeBrowser::IsAlive(doomed)) << "the release completes when the command ends";
    // The destructor must be the only owner call in the log, and must appear exactly once.
    EXPECT_EQ(TakeCallLog({L"Owner."}), std::vector<std::wstring>{L"Owner.~FakeBrowser()"});

    // The same through the page's answer.
    FakeBrowser* second = MakeBrowser(0, L"second");
    made.pop_back();
    // Here the release comes from the host application's callback, in the middle of get_data,
    // instead of from an event listener.
    second->onHostAppCallback = [&] { second->Control()->Release(0); };
    EXPECT_TRUE(second->Dispatch(L"get_data", L"{}").consumed);
    EXPECT_FALSE(FakeBrowser::IsAlive(second));
}

TEST_F(HostCommandTest, AFailureInsideACommandEndsTheCallConsumedAndNothingEscapes)
{
    // Stands for memory running out while the host application handles the answer. The exception
    // must stop inside the command set, and the call still counts as consumed.
    browser->onHostAppCallback = [] { throw std::bad_alloc(); };
    Kavio::PageCommandSet::Outcome outcome{false, false};
    EXPECT_NO_THROW(outcome = Call(L"get_data", L"{}"));
    EXPECT_TRUE(outcome.found);
    EXPECT_TRUE(outcome.consumed);
    // Removes the throwing callback, since get_flash_version answers through the same one.
    browser->onHostAppCallback = nullptr;
    EXPECT_TRUE(Call(L"get_flash_version", L"{}").consumed) << "the set goes on working";
}

} // namespace pagetest
