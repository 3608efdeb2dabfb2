// Reading the rule lists: string values of any length, read by their type and
// size; missing keys hold no rules, keys that exist but refuse to be read fail.
#include "web/policy/PolicyRegistry.h"

#include "tests/policy/OwnedKey.h"
#include "tests/policy/PolicyFixture.h"

#include <gtest/gtest.h>

using namespace Kavio::Policy;

namespace policytest {

namespace {

struct StringCase {
    const char* name;
    DWORD type;
    std::wstring data; // written as given, terminators included
    DWORD bytes;       // of data; -1 for all of it
    StringValue expected;
    std::wstring text;
};

constexpr DWORD All = static_cast<DWORD>(-1);

class RuleRegistry : public PolicyRegistryTest {
protected:
    OwnedKey OpenServed(const std::wstring& keyPath = std::wstring())
    {
        OwnedKey key;
        EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, Served(keyPath).c_str(), 0, KEY_READ, key.put()),
                  ERROR_SUCCESS);
        return key;
    }
};

} // namespace

TEST_F(RuleRegistry, StringValuesAreReadByTypeAndSize)
{
    const std::wstring exe = L"C:\\x\\zel_browser.exe";
    const DWORD exeBytes = static_cast<DWORD>(exe.size() * sizeof(wchar_t));
    const std::wstring longText = std::wstring(20000, L'r') + L"\\zel_browser.exe";
    const DWORD value = 7;
    const StringCase cases[] = {
        {"terminated", REG_SZ, exe + L'\0', All, StringValue::Read, exe},
        {"no terminator", REG_SZ, exe, All, StringValue::Read, exe},
        {"expandable, kept as stored", REG_EXPAND_SZ, L"%ProgramFiles%\\zel_browser.exe", All, StringValue::Read,
         L"%ProgramFiles%\\zel_browser.exe"},
        {"odd byte count", REG_SZ, exe + L"\x4141", exeBytes + 1, StringValue::Read, exe},
        {"cut at the first zero", REG_SZ, exe + L'\0' + L"C:\\other", All, StringValue::Read, exe},
        {"empty", REG_SZ, L"", 0, StringValue::Read, L""},
        {"longer than 4096 characters", REG_SZ, longText + L'\0', All, StringValue::Read, longText},
        {"binary", REG_BINARY, exe + L'\0', All, StringValue::Absent, L""},
        {"list of strings", REG_MULTI_SZ, exe + L'\0' + L'\0', All, StringValue::Absent, L""},
        {"number", REG_DWORD, std::wstring(reinterpret_cast<const wchar_t*>(&value), 2), All, StringValue::Absent,
         L""},
    };
    for (const StringCase& c : cases) {
        const DWORD bytes = c.bytes == All ? static_cast<DWORD>(c.data.size() * sizeof(wchar_t)) : c.bytes;
        SetValue(L"Values", L"ItemData", c.type, c.data.data(), bytes);
        std::wstring text = L"untouched";
        EXPECT_EQ(ReadStringValue(OpenServed(L"Values").get(), L"ItemData", text), c.expected) << c.name;
        if (c.expected == StringValue::Read) {
            EXPECT_EQ(text, c.text) << c.name;
        }
    }
    std::wstring text;
    EXPECT_EQ(ReadStringValue(OpenServed(L"Values").get(), L"Missing", text), StringValue::Absent);
}

TEST_F(RuleRegistry, AMissingListHoldsNoRules)
{
    std::vector<std::wstring> rules;
    EXPECT_TRUE(ReadSubkeyValues(OpenServed().get(), PathRules, L"ItemData", &rules));
    EXPECT_TRUE(rules.empty());
}

TEST_F(RuleRegistry, SubkeysWithoutTheStringValueAreSkipped)
{
    AddPathRule(L"C:\\first.exe");
    CreateKey(std::wstring(PathRules) + L"\\{no value}");
    const DWORD number = 1;
    SetValue(std::wstring(PathRules) + L"\\{number}", L"ItemData", REG_DWORD, &number, sizeof number);
    AddPathRule(L"C:\\second.exe");
    std::vector<std::wstring> rules;
    EXPECT_TRUE(ReadSubkeyValues(OpenServed().get(), PathRules, L"ItemData", &rules));
    EXPECT_EQ(rules, (std::vector<std::wstring>{L"C:\\first.exe", L"C:\\second.exe"}));
}

TEST_F(RuleRegistry, AKeyThatExistsButCannotBeReadFails)
{
    AddPathRule(L"C:\\first.exe");
    const std::wstring locked = AddPathRule(L"C:\\zel_browser.exe");
    DenyReading(locked);
    std::vector<std::wstring> rules;
    EXPECT_FALSE(ReadSubkeyValues(OpenServed().get(), PathRules, L"ItemData", &rules));

    DenyReading(PathRules);
    EXPECT_FALSE(ReadSubkeyValues(OpenServed().get(), PathRules, L"ItemData", &rules));
}

} // namespace policytest
