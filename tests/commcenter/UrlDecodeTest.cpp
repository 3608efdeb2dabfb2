// The byte-wise decoding of encoded service parameters.
#include "web/commcenter/UrlDecode.h"

#include <gtest/gtest.h>

using Kavio::HexDigitValue;
using Kavio::UrlDecode;

TEST(UrlDecode, DecodesPercentPairsAndPlusSigns)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"%7B%22cmd%22%3A%22a%22%7D", "{\"cmd\":\"a\"}"},
        {"a+b", "a b"},
        {"%2B", "+"},
        {"%E4%bd%A0", "\xE4\xBD\xA0"},
        {"%zz", "\x53"},
        {"%g1", std::string(1, static_cast<char>(16 * 16 + 1 - 256))},
        {"%%41", std::string(1, static_cast<char>(0 * 16 + 4)) + "1"},
        {"%4", "%4"},
        {"ab%4", "ab%4"},
        {"%", "%"},
        {"%00x", std::string("\0x", 2)},
        {"", ""},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        UrlDecode(c.in, out);
        EXPECT_EQ(out, c.out) << testing::PrintToString(c.in);
    }
    std::string same = "%41+%42";
    UrlDecode(same, same);
    EXPECT_EQ(same, "A B");
}

TEST(UrlDecode, HexDigitValues)
{
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('A'), 10);
    EXPECT_EQ(HexDigitValue('f'), 15);
    EXPECT_EQ(HexDigitValue('Z'), 35);
    EXPECT_EQ(HexDigitValue('z'), 35);
    EXPECT_EQ(HexDigitValue('%'), 0);
    EXPECT_EQ(HexDigitValue('\xE4'), 0);
}
