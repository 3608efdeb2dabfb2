// Log arguments that carry a client key or a web session ticket, in any case.
#include "web/common/LogRedaction.h"

#include <gtest/gtest.h>

using namespace Kavio;

TEST(LogRedaction, TextIsCutBeforeTheFirstSecretWord)
{
    struct Case {
        std::wstring text;
        std::wstring logged;
    };
    // The cut falls exactly where the secret word starts, so a delimiter before it stays:
    // "x=1&clientkey" leaves "x=1&". The word needs no boundary in front, hence "cc" from
    // "ccclientkey", and when both words occur the earlier one decides.
    const Case cases[] = {
        {L"https://a.example/p?x=1&clientkey=SECRET&y=2", L"https://a.example/p?x=1&"},
        {L"https://a.example/p?ClientKey=SECRET", L"https://a.example/p?"},
        {L"https://a.example/p?CLIENTKEY=SECRET", L"https://a.example/p?"},
        {L"{\"cmd\":\"a\",\"web_st\":\"TICKET\"}", L"{\"cmd\":\"a\",\""},
        {L"{\"Web_St\":\"TICKET\",\"clientkey\":\"K\"}", L"{\""},
        {L"x=1&clientkey", L"x=1&"},
        {L"clientkey", L""},
        {L"client key=1 web-st=2 clientke=3 web_s", L"client key=1 web-st=2 clientke=3 web_s"},
        {L"ccclientkey", L"cc"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RedactLogArgument(c.text), c.logged) << testing::PrintToString(c.text);
        // The two functions must agree: a text carries a secret exactly when redaction changes it.
        EXPECT_EQ(CarriesLogSecret(c.text), c.logged != c.text) << testing::PrintToString(c.text);
    }
}
