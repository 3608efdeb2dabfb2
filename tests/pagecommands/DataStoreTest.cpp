// "save_data" and "get_data" over the per-type store: the reading of keys and
// counts of every JSON type, texts that do not parse, the sharing of a store by
// the controls of one type, and the answers run as script in a page, where
// hostile names and values stay data.
#include "tests/pagecommands/PageFixture.h"

#include "web/common/PageJson.h"

namespace pagetest {
namespace {

// One command call. The text goes to the command as it stands and need not be valid JSON.
struct Step {
    const wchar_t* name;
    std::wstring json;
};

struct StoreRow {
    const char* what;
    std::vector<Step> steps;
    HostAppCall answer; // of the last step
};

// Nested(3) gives "[[[]]]". The rows use 1100 levels, which the reader refuses, while the
// deep-stack test shows 1000 levels accepted.
std::wstring Nested(int depth)
{
    return std::wstring(depth, L'[') + std::wstring(depth, L']');
}

// The compact JSON text of a value, as a page would send it.
std::wstring JsonText(const Json::Value& value)
{
    std::wstring text = Wide(Kavio::PageJson::CompactText(value));
    // CompactText ends its text with a line break; this removes it.
    text.pop_back();
    return text;
}

class DataStoreTest : public PageCommandTest {
protected:
    // Plays the steps on one new control over an empty store, so no row sees what another row
    // saved. Only get_data answers the host application, so the last call recorded belongs to the
    // last get_data.
    HostAppCall Run(const std::vector<Step>& steps)
    {
        FakeBrowser* fresh = MakeBrowserOverNewStore();
        for (const Step& step : steps)
            EXPECT_TRUE(fresh->Dispatch(step.name, step.json).consumed);
        return fresh->hostAppCalls.empty() ? HostAppCall{L"<none>", L""} : fresh->hostAppCalls.back();
    }
};

// Carries the results out of the thread. The test reads them only after the thread has ended, so
// they need no lock.
struct DeepWork {
    std::string answer;
    bool deeperIsRefused = false;
};

DWORD WINAPI RunDeepWork(void* context)
{
    auto& work = *static_cast<DeepWork*>(context);
    // A local store, so that destroying its deep value also happens on this thread's small stack.
    Kavio::SavedDataStore deepStore;
    // 999 arrays inside the object make 1000 levels, which must still be accepted.
    deepStore.SaveData("{\"v\":" + std::string(999, '[') + std::string(999, ']') + "}");
    work.answer = Utf8(deepStore.GetData("{\"callback\":\"cb\",\"key_count\":1,\"keys\":[\"v\"]}").json);
    // 100000 open brackets must give null; recursing into them all would exhaust the stack.
    work.deeperIsRefused = Kavio::PageJson::ReadLenient(std::string(100000, '[')).isNull();
    return 0;
}

const wchar_t kSave[] = L"save_data";
const wchar_t kGet[] = L"get_data";

} // namespace

// How key_count selects: 0 or a missing count answers the whole store, a negative one takes no key
// and answers null, and one beyond the array takes every key there is. Other types are converted
// first: true is 1, 1.9 is 1, and the text "1" is 0. So 1.9 with keys a and b answers only a,
// while "1" with key a answers everything.
TEST_F(DataStoreTest, KeysCountsAndParametersOfEveryKind)
{
    // Members come out in name order, not in the order asked: count 2 with keys c, a, b takes c
    // and a, and prints a before c. In the row with keys of every type, 1, null, {} and "" are
    // skipped, "b" is found, and true becomes the name "true", which was never saved and answers
    // null. Asking for an unsaved key also leaves it in the store as null, as the later get_data
    // without a count shows.
    const StoreRow rows[] = {
        {"one saved key read back",
         {{kSave, LR"({"a":1,"b":"x"})"}, {kGet, LR"({"callback":"cb","key_count":1,"keys":["b"]})"}},
         {L"cb", L"{\"b\":\"x\"}\n"}},
        {"the whole store before any save is null", {{kGet, LR"({"key_count":0})"}}, {L"send_data", L"null\n"}},
        {"an empty callback answers send_data",
         {{kSave, LR"({"a":1})"}, {kGet, LR"({"callback":"","key_count":0})"}},
         {L"send_data", L"{\"a\":1}\n"}},
        {"a key never saved answers null and stays as null",
         {{kGet, LR"({"callback":"cb","key_count":1,"keys":["z"]})"}, {kGet, LR"({"callback":"cb"})"}},
         {L"cb", L"{\"z\":null}\n"}},
        {"a count above the keys answers the keys there are",
         {{kSave, LR"({"a":1,"b":2,"c":3})"}, {kGet, LR"({"callback":"cb","key_count":3,"keys":["a","c"]})"}},
         {L"cb", L"{\"a\":1,\"c\":3}\n"}},
        {"a count below the keys answers that many",
         {{kSave, LR"({"a":1,"b":2,"c":3})"}, {kGet, LR"({"callback":"cb","key_count":2,"keys":["c","a","b"]})"}},
         {L"cb", L"{\"a\":1,\"c\":3}\n"}},
        {"a count given as text counts 0",
         {{kSave, LR"({"a":1,"b":2})"}, {kGet, LR"({"callback":"cb","key_count":"1","keys":["a"]})"}},
         {L"cb", L"{\"a\":1,\"b\":2}\n"}},
        {"true counts 1",
         {{kSave, LR"({"a":1,"b":2})"}, {kGet, LR"({"callback":"cb","key_count":true,"keys":["b","a"]})"}},
         {L"cb", L"{\"b\":2}\n"}},
        {"false counts 0",
         {{kSave, LR"({"a":1})"}, {kGet, LR"({"callback":"cb","key_count":false,"keys":["x"]})"}},
         {L"cb", L"{\"a\":1}\n"}},
        {"a fraction is truncated",
         {{kSave, LR"({"a":1,"b":2})"}, {kGet, LR"({"callback":"cb","key_count":1.9,"keys":["a","b"]})"}},
         {L"cb", L"{\"a\":1}\n"}},
        {"a negative count answers null",
         {{kSave, LR"({"a":1})"}, {kGet, LR"({"callback":"cb","key_count":-1,"keys":["a"]})"}},
         {L"cb", L"null\n"}},
        {"a huge count answers every key",
         {{kSave, LR"({"a":1,"b":2})"}, {kGet, LR"({"callback":"cb","key_count":1e300,"keys":["a","b"]})"}},
         {L"cb", L"{\"a\":1,\"b\":2}\n"}},
        {"a count past 64 bits answers every key",
         {{kSave, LR"({"a":1,"b":2})"},
          {kGet, LR"({"callback":"cb","key_count":99999999999999999999999,"keys":["a","b"]})"}},
         {L"cb", L"{\"a\":1,\"b\":2}\n"}},
        {"a huge negative count answers null",
         {{kSave, LR"({"a":1})"}, {kGet, LR"({"callback":"cb","key_count":-1e300,"keys":["a"]})"}},
         {L"cb", L"null\n"}},
        {"keys that are not an array give no keys",
         {{kSave, LR"({"a":1})"}, {kGet, LR"({"callback":"cb","key_count":1,"keys":{"0":"a"}})"}},
         {L"cb", L"null\n"}},
        {"keys of every type: texts and booleans count, empty ones are skipped",
         {{kSave, LR"({"b":2})"}, {kGet, LR"({"callback":"cb","key_count":6,"keys":[1,null,{},"","b",true]})"}},
         {L"cb", L"{\"b\":2,\"true\":null}\n"}},
        {"a callback of another type is empty",
         {{kSave, LR"({"a":1})"}, {kGet, LR"({"callback":7,"key_count":0})"}},
         {L"send_data", L"{\"a\":1}\n"}},
        {"a root that is an array counts as no parameters",
         {{kSave, LR"({"a":1})"}, {kGet, LR"(["cb",1,["a"]])"}},
         {L"send_data", L"{\"a\":1}\n"}},
        {"a root that is a text counts as no parameters",
         {{kSave, LR"({"a":1})"}, {kGet, LR"("cb")"}},
         {L"send_data", L"{\"a\":1}\n"}},
        {"an empty text counts as no parameters", {{kSave, LR"({"a":1})"}, {kGet, L""}}, {L"send_data", L"{\"a\":1}\n"}},
        {"what the reader built before an error is used",
         {{kSave, LR"({"a":1})"}, {kGet, LR"({"callback":"cb","key_count":1,"keys":["a"] oops)"}},
         {L"cb", L"{\"a\":1}\n"}},
        {"nesting deeper than the reader's limit counts as no parameters",
         {{kSave, LR"({"a":1})"}, {kGet, LR"({"callback":"cb","key_count":0,"x":)" + Nested(1100) + L"}"}},
         {L"send_data", L"{\"a\":1}\n"}},
        {"comments are allowed",
         {{kSave, LR"({"a":1})"}, {kGet, L"/* c */ {\"callback\":\"cb\", // c\n\"key_count\":0}"}},
         {L"cb", L"{\"a\":1}\n"}},
        {"saving replaces members of the same name and keeps the others",
         {{kSave, LR"({"a":1,"b":2})"}, {kSave, LR"({"b":"x","c":null})"}, {kGet, LR"({"callback":"cb"})"}},
         {L"cb", L"{\"a\":1,\"b\":\"x\",\"c\":null}\n"}},
        {"only an object with members is saved",
         {{kSave, LR"({"a":1})"},
          {kSave, LR"([{"b":2}])"},
          {kSave, LR"("b")"},
          {kSave, L"{}"},
          {kSave, L"nonsense"},
          {kSave, L""},
          {kSave, L"{\"b\":" + Nested(1100) + L"}"},
          {kGet, LR"({"callback":"cb"})"}},
         {L"cb", L"{\"a\":1}\n"}},
        {"saved values of every type come back as they were",
         {{kSave, LR"({"o":{"k":[1,2.5,true,null,"s"]},"n":-7,"u":"\u4e2d\ud83d\ude00"})"},
          {kGet, LR"({"callback":"cb","key_count":3,"keys":["o","n","u"]})"}},
         {L"cb", L"{\"n\":-7,\"o\":{\"k\":[1,2.5,true,null,\"s\"]},\"u\":\"\\u4e2d\\ud83d\\ude00\"}\n"}},
    };
    for (const StoreRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Compares both the name called and the exact text, including the line break that ends
        // every answer.
        EXPECT_EQ(Run(row.steps), row.answer);
    }
}

TEST_F(DataStoreTest, TheControlsOfOneTypeShareTheirStoreAndOtherTypesHaveTheirOwn)
{
    // This control shares the type of the fixture's own browser, so it must see what that one
    // saves.
    FakeBrowser* second = MakeBrowser(0, L"second");
    FakeBrowser* otherType = MakeBrowserOverNewStore();
    EXPECT_TRUE(Call(kSave, LR"({"shared":"yes"})").consumed);

    second->Dispatch(kGet, LR"({"callback":"cb","key_count":1,"keys":["shared"]})");
    otherType->Dispatch(kGet, LR"({"callback":"cb","key_count":1,"keys":["shared"]})");
    // Stops the test before the first element is read if no answer came.
    ASSERT_EQ(second->hostAppCalls.size(), 1u);
    EXPECT_EQ(second->hostAppCalls[0], (HostAppCall{L"cb", L"{\"shared\":\"yes\"}\n"}));
    ASSERT_EQ(otherType->hostAppCalls.size(), 1u);
    // The key is answered as null, as for any key never saved, so nothing crossed over from the
    // other store.
    EXPECT_EQ(otherType->hostAppCalls[0], (HostAppCall{L"cb", L"{\"shared\":null}\n"}));

    // OfType must hand out the same object for the same type each time; comparing addresses proves
    // it is no copy.
    EXPECT_EQ(&Kavio::SavedDataStore::OfType(0x01F0000A), &Kavio::SavedDataStore::OfType(0x01F0000A));
    EXPECT_NE(&Kavio::SavedDataStore::OfType(0x01F0000A), &Kavio::SavedDataStore::OfType(0x01F00001));
}

TEST_F(DataStoreTest, HostileNamesAndValuesRunInThePageAsDataAndRoundTrip)
{
    // Each text would change the sentinel, or break the script, if it reached the page unescaped:
    // it closes a quote, ends in a backslash, holds a line terminator, or spells a quote as an
    // escape. The explicit length 9 keeps the NUL inside "nul\0after".
    const std::wstring hostile[] = {
        L"cb",
        L"app.on_data",
        L"'); sentinel='hit'; ('",
        L"\\'); sentinel='hit'; //",
        L"\"); sentinel='hit'; (\"",
        L"\\",
        L"trailing\\",
        L"a\rsentinel='hit'",
        L"a\nsentinel='hit'",
        L"a\x2028sentinel='hit'",
        L"a\x2029sentinel='hit'",
        L"</script><script>sentinel='hit'</script>",
        L"\\u0027); sentinel='hit'; //",
        L"\\x27); sentinel='hit'; //",
        L"${sentinel='hit'}",
        L"\xD83D\xDE00 \x4E2D",
        std::wstring(L"nul\0after", 9),
        L"\n",
    };
    ScriptPage page;
    browser->page = &page;
    for (const std::wstring& text : hostile) {
        SCOPED_TRACE(::testing::PrintToString(Utf8(text)));
        Json::Value save(Json::objectValue);
        save["v"] = Utf8(text);
        // The text serves as a value, a member name and, further down, the callback, so every
        // place where page text enters the script is tried.
        save[Utf8(text)] = "by name";
        ASSERT_TRUE(Call(kSave, JsonText(save)).consumed);

        Json::Value get(Json::objectValue);
        get["callback"] = Utf8(text);
        // Names saved in earlier rounds stay in the store. Asking for exactly two keys keeps them
        // out of this answer; a count of 0 would return them all.
        get["key_count"] = 2;
        get["keys"].append("v");
        get["keys"].append(Utf8(text));
        ASSERT_TRUE(Call(kGet, JsonText(get)).consumed);

        Json::Value answer(Json::objectValue);
        answer["v"] = Utf8(text);
        answer[Utf8(text)] = "by name";
        std::wstring expected = Wide(Kavio::PageJson::CompactText(answer));
        ASSERT_EQ(browser->hostAppCalls.back(), (HostAppCall{text, expected}));
        // The page receives a space where the host application receives the final line break, so
        // the expected text is changed between the two comparisons.
        expected.back() = L' ';
        const auto received = page.Received();
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.back(), (std::vector<std::wstring>{text, expected}));
        EXPECT_EQ(page.Sentinel(), L"untouched");
    }
    // One answer for each text, since save_data sends none. A script that failed to run would
    // leave the count short.
    EXPECT_EQ(page.Received().size(), std::size(hostile));
}

TEST_F(DataStoreTest, TheFlashAnswerRunsInThePageWithItsTextEscaped)
{
    ScriptPage page;
    browser->page = &page;
    // The answer goes to the name get_flash_version; the callback_func given here does not change
    // that.
    ASSERT_TRUE(Call(L"get_flash_version", L"{\"seq_num\":\"1\",\"timeout\":\"100\",\"callback_func\":\"cb\"}").consumed);
    ASSERT_EQ(browser->hostAppCalls.size(), 1u);
    EXPECT_EQ(browser->hostAppCalls[0],
              (HostAppCall{L"get_flash_version", L"{\"data\":{\"loaded\":false,\"version\":\"\"},\"retCode\":0}\n"}));
    EXPECT_TRUE(browser->replies.empty()) << "the answer retires no pending request";

    // A version holding a single quote, a double quote, a backslash and a line break, each of
    // which could end or break a script string.
    browser->flash = {true, L"32'\"\\\n0"};
    // An empty text answers just as one with parameters does.
    ASSERT_TRUE(Call(L"get_flash_version", L"").consumed);
    const auto received = page.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (std::vector<std::wstring>{L"get_flash_version",
                                                      L"{\"data\":{\"loaded\":false,\"version\":\"\"},\"retCode\":0} "}));
    // JSON escapes the double quote, the backslash and the line break, but the single quote
    // arrives bare. Whatever the script needed to carry it must have been undone by the time the
    // page reads the text.
    EXPECT_EQ(received[1],
              (std::vector<std::wstring>{L"get_flash_version",
                                         L"{\"data\":{\"loaded\":true,\"version\":\"32'\\\"\\\\\\n0\"},\"retCode\":0} "}));
    EXPECT_EQ(page.Sentinel(), L"untouched");
}

TEST_F(DataStoreTest, ValuesNestedToTheReadersLimitFitAUIThreadsStack)
{
    // The reader refuses nesting past its limit; what it accepts is copied,
    // written and destroyed recursively. A quarter of the usual 1 MiB stack of
    // a UI thread is enough for all of it.
    DeepWork work;
    // With this flag the size is the whole reserve. Without it the size would only be the initial
    // commit, the reserve would stay at the default, and the test would prove much less.
    HANDLE thread = CreateThread(nullptr, 256 * 1024, &RunDeepWork, &work, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    ASSERT_NE(thread, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    // Starts as a failure, so an exit code that could not be read does not pass for success.
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    CloseHandle(thread);
    EXPECT_EQ(code, 0u);
    // All 1000 levels come back unchanged, followed by the usual line break.
    EXPECT_EQ(work.answer, "{\"v\":" + std::string(999, '[') + std::string(999, ']') + "}\n");
    EXPECT_TRUE(work.deeperIsRefused);
}

} // namespace pagetest
