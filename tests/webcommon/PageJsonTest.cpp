// The reading of page JSON that the page commands, the bridge and the comm
// center share: no text makes it throw, and members of values of any type
// read as absent rather than throwing.
#include "web/common/PageJson.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace Kavio;

TEST(PageJson, StrictReadingTakesAnObjectOrArrayRootOnly)
{
    Json::Value root;
    EXPECT_TRUE(PageJson::ReadStrict("{\"a\":1}", root));
    EXPECT_EQ(PageJson::Member(root, "a").asInt(), 1);
    EXPECT_TRUE(PageJson::ReadStrict("[1]", root));
    for (const std::string& text : {std::string(""), std::string("7"), std::string("\"a\""),
                                    std::string("/*c*/{}"), std::string("{'a':1}"), std::string(100000, '[')}) {
        // A value that is not null goes in before each text, so the null root afterwards proves
        // that a failed read clears the root instead of leaving the old value.
        root = Json::Value("untouched");
        EXPECT_FALSE(PageJson::ReadStrict(text, root)) << text.substr(0, 20);
        EXPECT_TRUE(root.isNull());
    }
}

TEST(PageJson, LenientReadingTakesAnyRootAndGivesUpWithoutThrowing)
{
    EXPECT_EQ(PageJson::ReadLenient("/*c*/{\"a\":\"x\"}")["a"].asString(), "x");
    EXPECT_EQ(PageJson::ReadLenient("7").asInt(), 7);
    EXPECT_TRUE(PageJson::ReadLenient(std::string(100000, '[')).isNull()) << "deeper than the reader's limit";
}

TEST(PageJson, MembersOfValuesOfAnyTypeReadAsAbsent)
{
    // JsonCpp's own lookup by name refuses a number, a string or an array, so these are the types
    // where the wrappers must answer for themselves.
    const Json::Value values[] = {Json::Value(), Json::Value(1), Json::Value("s"), Json::Value(Json::arrayValue)};
    for (const Json::Value& value : values) {
        EXPECT_TRUE(PageJson::Member(value, "a").isNull());
        EXPECT_FALSE(PageJson::HasMember(value, "a"));
        EXPECT_EQ(PageJson::MemberText(value, "a"), "");
    }
    Json::Value object(Json::objectValue);
    // Member gives null for an absent name, so a member that holds null can be told from a missing
    // one through HasMember.
    object["a"] = Json::Value();
    EXPECT_TRUE(PageJson::HasMember(object, "a")) << "a null member is there";
}

TEST(PageJson, LeadingIntReadsLikeAtoi)
{
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first character that cannot continue the number, so "1e3" gives 1 and "
    // 0x10" gives 0. Values out of range are clamped, not wrapped: 2147483648, one above the
    // maximum, gives INT_MAX.
    const Case cases[] = {
        {"3000", 3000}, {"  42", 42}, {"\t-5", -5}, {"+7", 7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-", 0},
        {"0", 0}, {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-99999999999999999999", INT_MIN}, {"1e3", 1}, {" 0x10", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PageJson::LeadingInt(c.text), c.value) << c.text;
}
