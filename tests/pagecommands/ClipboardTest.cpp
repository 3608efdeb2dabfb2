// "set_clipboard" on the real clipboard: the texts it takes, the replies it
// sends, and every way the clipboard can refuse, each reported and each leaving
// the clipboard closed.
#include "tests/pagecommands/PageFixture.h"

#include "tests/support/ClipboardText.h"
#include "web/pagecommands/Clipboard.h"

#include <thread>

namespace pagetest {
namespace {

using kvltest::ClipboardText;

// Put on the clipboard before each attempt, so that a refused request can be told from one that
// changed it. The size passed along is in bytes and includes the closing null: 16 characters, 32
// bytes.
const wchar_t kMarker[] = L"before the test";

class ClipboardTest : public PageCommandTest {
protected:
    void SetUp() override
    {
        ASSERT_NE(window.Get(), nullptr);
        // The command opens the clipboard with this window, so each test needs it set before its
        // call.
        browser->window = window.Get();
        ASSERT_EQ(Kavio::PutOnClipboard(window.Get(), CF_UNICODETEXT, kMarker, sizeof kMarker),
                  Kavio::ClipboardOutcome::Done);
        ASSERT_EQ(ClipboardText(), kMarker);
    }

    RecordingWindow window;
};

// One request, the text the clipboard must hold after it, and the single reply it must bring.
struct ClipboardRow {
    std::wstring json;
    std::wstring clipboard; // what the clipboard holds afterwards
    Reply reply;
};

// The request as the reply repeats it when the message was no JSON object; the JSON texts in
// replies end with a newline.
const std::string kNoRequest = "{}\n";
const std::string kEmptyData = "\"\"\n";

} // namespace

TEST_F(ClipboardTest, TextsOfEveryFormAndTheirReplies)
{
    const ClipboardRow rows[] = {
        {LR"({"callback_func":"cb","data":{"msg":"hi"},"seq_num":"5","timeout":"3000"})",
         L"hi",
         {"{\"callback_func\":\"cb\",\"data\":{\"msg\":\"hi\"},\"seq_num\":\"5\",\"timeout\":\"3000\"}\n", kEmptyData, 0,
          "ok"}},
        {LR"({"data":"hello"})", L"hello", {"{\"data\":\"hello\"}\n", kEmptyData, 0, "ok"}},
        {LR"({"data":true})", L"true", {"{\"data\":true}\n", kEmptyData, 0, "ok"}},
        {LR"({"data":"\u4e2d\ud83d\ude00 '\"\\"})",
         L"\x4E2D\xD83D\xDE00 '\"\\",
         {"{\"data\":\"\\u4e2d\\ud83d\\ude00 '\\\"\\\\\"}\n", kEmptyData, 0, "ok"}},
        {LR"({"data":""})", kMarker, {"{\"data\":\"\"}\n", kEmptyData, 1, "msg empty!"}},
        {LR"({"data":{"msg":""}})", kMarker, {"{\"data\":{\"msg\":\"\"}}\n", kEmptyData, 1, "msg empty!"}},
        {LR"({"data":{"msg":5}})", kMarker, {"{\"data\":{\"msg\":5}}\n", kEmptyData, 1, "msg empty!"}},
        {LR"({"data":{"text":"x"}})", kMarker, {"{\"data\":{\"text\":\"x\"}}\n", kEmptyData, 1, "msg empty!"}},
        {LR"({"data":12})", kMarker, {"{\"data\":12}\n", kEmptyData, 1, "msg empty!"}},
        {L"{}", kMarker, {kNoRequest, kEmptyData, 1, "msg empty!"}},
        {LR"(["data","x"])", kMarker, {kNoRequest, kEmptyData, 1, "msg empty!"}},
        {LR"("x")", kMarker, {kNoRequest, kEmptyData, 1, "msg empty!"}},
        {L"nonsense", kMarker, {kNoRequest, kEmptyData, 1, "msg empty!"}},
    };
    for (const ClipboardRow& row : rows) {
        SCOPED_TRACE(Utf8(row.json));
        browser->replies.clear();
        // Without the marker put back, a refused row would find the text of the row before it.
        ASSERT_EQ(Kavio::PutOnClipboard(window.Get(), CF_UNICODETEXT, kMarker, sizeof kMarker),
                  Kavio::ClipboardOutcome::Done);
        EXPECT_TRUE(Call(L"set_clipboard", row.json).consumed);
        EXPECT_EQ(ClipboardText(), row.clipboard);
        EXPECT_EQ(browser->replies, std::vector<Reply>{row.reply});
        // Checked after refused rows too: a clipboard left open would block every other program.
        EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    }
}

TEST_F(ClipboardTest, TheClipboardIsOpenedWithTheControlsWindowAndLeftToIt)
{
    ASSERT_TRUE(Call(L"set_clipboard", LR"({"data":"owned"})").consumed);
    // Emptying the clipboard makes the window that opened it the owner, so this shows which window
    // was used.
    EXPECT_EQ(GetClipboardOwner(), window.Get());
    EXPECT_EQ(ClipboardText(), L"owned");
}

// OpenClipboard itself accepts a null window, but the clipboard then gets no owner when it is
// emptied and takes no data. The command therefore has to report code 2 and leave the old text in
// place.
TEST_F(ClipboardTest, AControlWithoutAWindowReportsThatTheClipboardDidNotOpen)
{
    browser->window = nullptr;
    ASSERT_TRUE(Call(L"set_clipboard", LR"({"callback_func":"cb","data":"x"})").consumed);
    EXPECT_EQ(browser->replies,
              (std::vector<Reply>{{"{\"callback_func\":\"cb\",\"data\":\"x\"}\n", kEmptyData, 2, "OpenClipboard failed"}}));
    EXPECT_EQ(ClipboardText(), kMarker);
}

TEST_F(ClipboardTest, AClipboardHeldByAnotherThreadReportsThatItDidNotOpen)
{
    HANDLE opened = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // The thread opens the clipboard with a window of its own and keeps it open until done is set,
    // or for ten seconds at most.
    std::thread holder([&] {
        RecordingWindow own;
        if (OpenClipboard(own.Get())) {
            SetEvent(opened);
            WaitForSingleObject(done, 10000);
            CloseClipboard();
        }
        // Set even if opening failed, so that the test does not wait out its ten seconds; the
        // check that follows then tells the two cases apart.
        SetEvent(opened);
    });
    WaitForSingleObject(opened, 10000);
    ASSERT_NE(GetOpenClipboardWindow(), nullptr) << "the other thread holds the clipboard";
    EXPECT_TRUE(Call(L"set_clipboard", LR"({"data":"x"})").consumed);
    // The holder must let go and end before the clipboard is read below. It never emptied the
    // clipboard, so the marker is still there.
    SetEvent(done);
    holder.join();
    CloseHandle(opened);
    CloseHandle(done);
    EXPECT_EQ(browser->replies, (std::vector<Reply>{{"{\"data\":\"x\"}\n", kEmptyData, 2, "OpenClipboard failed"}}));
    EXPECT_EQ(ClipboardText(), kMarker);
}

TEST_F(ClipboardTest, EveryRefusalAfterOpeningIsReportedAndTheClipboardIsClosed)
{
    const char text[] = "ansi";
    EXPECT_EQ(Kavio::PutOnClipboard(window.Get(), CF_TEXT, text, sizeof text), Kavio::ClipboardOutcome::Done);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_EQ(ClipboardText(), L"ansi") << "the system converts the ANSI text";

    // Here the clipboard does open and only the data is refused, so the outcome differs from
    // NotOpened and the clipboard must be closed again.
    EXPECT_EQ(Kavio::PutOnClipboard(window.Get(), 0, text, sizeof text), Kavio::ClipboardOutcome::NotTaken)
        << "format 0 is refused";
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);

    EXPECT_EQ(Kavio::PutOnClipboard(nullptr, CF_TEXT, text, sizeof text), Kavio::ClipboardOutcome::NotOpened);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
}

} // namespace pagetest
