// The command map: the fifteen names, exact and case-sensitive, what each asks
// of its owner and the host for a call without parameters, and what hostile
// page texts do to every command.
#include "tests/pagecommands/PageFixture.h"

#include <kavio/Control.h>

namespace pagetest {
namespace {

using kvltest::TakeCallLog;

// Every call expected in kCommands begins with one of these texts. A new row whose call begins
// differently needs its prefix here too.
const std::vector<std::wstring> kObserved = {L"Owner.", L"Script.", L"Logger.", L"LayerManager.NotifyEvent"};

// One command and the answer it must give. The consumed value holds for malformed texts as well,
// because the hostile-text test reuses it.
struct CommandRow {
    const wchar_t* name;
    bool consumed;
    std::vector<std::wstring> calls; // %d: the control's handle
};

// The table is constant, while a control's handle is known only at run time. With handle 7,
// "LayerManager.NotifyEvent(%d,0x1300123)" becomes "LayerManager.NotifyEvent(7,0x1300123)". Only
// the first %d of each call is replaced.
std::vector<std::wstring> WithHandle(const std::vector<std::wstring>& calls, int handle)
{
    std::vector<std::wstring> out;
    for (const std::wstring& call : calls) {
        std::wstring text = call;
        const size_t at = text.find(L"%d");
        if (at != std::wstring::npos)
            text.replace(at, 2, std::to_wstring(handle));
        out.push_back(text);
    }
    return out;
}

// The commands in their order of registration: their answers, and what each
// asks of its owner and the host for a call without parameters.
const CommandRow kCommands[] = {
    {L"close_dlg", false, {L"Logger.Log(1,[CZRlinkWebBrowser]OnClose,broser_id=%d)", L"Owner.MarkPageClosed"}},
    {L"start_drag", true, {L"Owner.PageWindow"}},
    {L"minimize", true, {}},
    {L"maximize", true, {}},
    {L"restore", true, {}},
    {L"get_data", true, {L"Owner.CallHostAppCallback"}},
    {L"save_data", true, {}},
    {L"refresh", true, {L"Logger.Log(1,[CZRlinkWebBrowser]OnRefresh,broser_id=%d)", L"Owner.RefreshPage"}},
    {L"refresh_last_url",
     true,
     {L"Logger.Log(1,[CZRlinkWebBrowser]OnRefreshLastUrl,broser_id=%d)", L"Owner.PreviousPageUrl",
      L"Owner.NavigatePage"}},
    {L"log", true, {L"Logger.Log(1,)"}},
    {L"open_inner_link", true, {L"Script.CallScript(web_utility.open_link,s,{})"}},
    {L"set_clipboard", true, {L"Owner.SendPageReply"}},
    {L"get_flash_version", true, {L"Owner.PageFlashState", L"Owner.CallHostAppCallback"}},
    {L"kw_log", true, {}},
    {L"on_page_load_complete", true, {L"LayerManager.NotifyEvent(%d,0x1300123)"}},
};

class CommandTableTest : public PageCommandTest {};

} // namespace

TEST_F(CommandTableTest, EveryCommandIsFoundByItsExactNameAndAnswersAsItsTableSays)
{
    for (const CommandRow& row : kCommands) {
        SCOPED_TRACE(Utf8(row.name));
        // The log is compared as a complete list below, so calls left from the previous row must
        // be gone first.
        ClearHost();
        const Kavio::PageCommandSet::Outcome outcome = Call(row.name, L"{}");
        EXPECT_TRUE(outcome.found);
        EXPECT_EQ(outcome.consumed, row.consumed);
        // Comparing whole lists makes an extra call, a lost call or a changed order fail. Rows
        // with an empty list, such as minimize, must leave no observed call at all.
        EXPECT_EQ(TakeCallLog(kObserved), WithHandle(row.calls, browser->GetHandle()));
    }
}

TEST_F(CommandTableTest, OtherNamesAreNotCommandsAndTouchNothing)
{
    // Near misses of real names: wrong case, a space on either side, a missing underscore. The
    // explicit length 9 keeps the NUL after the eight characters of get_data, so a lookup that
    // stopped at the NUL would wrongly find the command.
    const std::wstring names[] = {L"",
                                  L"Close_dlg",
                                  L"CLOSE_DLG",
                                  L" close_dlg",
                                  L"close_dlg ",
                                  std::wstring(L"get_data\0", 9),
                                  L"getdata",
                                  L"call_service",
                                  L"listen_broadcast",
                                  L"kw_log');sentinel='hit';('"};
    for (const std::wstring& name : names) {
        SCOPED_TRACE(::testing::PrintToString(Utf8(name)));
        ClearHost();
        // The parameters are ones get_data would answer, so a name matched by mistake would also
        // show in the call log.
        const Kavio::PageCommandSet::Outcome outcome = Call(name, L"{\"callback\":\"cb\",\"data\":\"x\"}");
        EXPECT_FALSE(outcome.found);
        EXPECT_FALSE(outcome.consumed);
        EXPECT_EQ(TakeCallLog(kObserved), std::vector<std::wstring>{});
    }
}

TEST_F(CommandTableTest, HostileTextsTakeEveryCommandsOutcomeForABadCallAndStayData)
{
    const std::wstring hostile = L"');sentinel='hit';//\"\\\r\n\x2028\x2029</script>";
    // The count 2147483648 is one more than a signed 32-bit integer can hold, and far more than
    // the 10001 keys that follow.
    std::wstring manyKeys = L"{\"callback\":\"cb\",\"key_count\":2147483648,\"keys\":[";
    for (int i = 0; i < 10000; ++i)
        manyKeys += L"\"k" + std::to_wstring(i) + L"\",";
    // Each key from the loop ends with a comma; this last one has none, so the array is well
    // formed.
    manyKeys += L"\"last\"]}";
    // Roots that are no object, numbers beyond the range of a double, deep or unclosed nesting,
    // quotes that would end a script string, lone surrogates, raw NULs (kept by the explicit
    // length 30), bad escapes, members of the wrong type, and very long texts.
    const std::wstring texts[] = {
        L"",
        L"null",
        L"[]",
        L"\"text\"",
        L"-1e400",
        L"1e99999",
        std::wstring(5000, L'[') + std::wstring(5000, L']'),
        std::wstring(2000, L'{') + L"\"a\":",
        [&] {
            // 2000 objects, each the "data" member of the one around it, with every brace closed.
            // Unlike the entry before it, this text fails by depth alone, if at all.
            std::wstring text;
            for (int i = 0; i < 2000; ++i)
                text += L"{\"data\":";
            return text + L"1" + std::wstring(2000, L'}');
        }(),
        L"{\"callback\":\"" + hostile + L"\",\"key_count\":0,\"msg\":\"%s%n" + hostile + L"\",\"link\":\"" + hostile
            + L"\",\"data\":{\"msg\":\"" + hostile + L"\",\"level\":\"1\",\"filter\":\"" + hostile + L"\",\"text\":\""
            + hostile + L"\"}}",
        L"{\"callback\":\"\xD800\",\"data\":\"\xDC00\",\"msg\":\"\xDBFF\",\"link\":\"\xDFFF\"}",
        std::wstring(L"{\"callback\":\"a\0b\",\"msg\":\"a\0b\"}", 30),
        L"{\"callback\":\"\\x27\\u12\",\"data\":\"\\ud800\\u0041\"}",
        L"{\"callback\":[\"cb\"],\"key_count\":{\"n\":1},\"keys\":\"k\",\"data\":[\"x\"],\"msg\":{},\"link\":[]}",
        L"{\"data\":\"" + std::wstring(1000000, L'x') + L"\",\"callback\":\"" + std::wstring(100000, L'c') + L"\"}",
        L"{\"data\":{\"level\":\"1\",\"text\":\"" + std::wstring(70000, L't') + L"\"}}",
        manyKeys,
    };
    ScriptPage page;
    browser->page = &page;
    RecordingWindow window;
    browser->window = window.Get();
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(::testing::PrintToString(Utf8(text.substr(0, 60))));
        // The rows run in table order, get_data before save_data, so get_data can meet what
        // save_data stored from an earlier text.
        for (const CommandRow& row : kCommands) {
            SCOPED_TRACE(Utf8(row.name));
            // Starting as not found makes a call that throws fail the next check too.
            Kavio::PageCommandSet::Outcome outcome{false, false};
            EXPECT_NO_THROW(outcome = Call(row.name, text));
            EXPECT_TRUE(outcome.found);
            EXPECT_EQ(outcome.consumed, row.consumed);
        }
    }
    EXPECT_EQ(page.Sentinel(), L"untouched");
    // Of all the commands only these two answer into the page, once for each text: 17 texts give
    // 34 answers. A script broken by a hostile text would not arrive and would lower the count.
    EXPECT_EQ(page.Received().size(), 2 * std::size(texts)) << "every get_data and get_flash_version answer ran";
}

} // namespace pagetest
