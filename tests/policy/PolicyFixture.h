// Tests on the stand-in policy object: each test gets a fresh served key of its
// own process (HKEY_CURRENT_USER\Software\KVLTest\GroupPolicy\<pid>\Machine) to
// fill with rules, and the stand-in's record of how the probe used it.
#pragma once

#include "tests/policy/GpoStandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace policytest {

// The lists below the machine section, as the probe reads them.
inline constexpr wchar_t PathRules[] = L"Software\\Policies\\Microsoft\\Windows\\Safer\\CodeIdentifiers\\0\\Paths";
inline constexpr wchar_t ExeRules[] = L"Software\\Policies\\Microsoft\\Windows\\SrpV2\\Exe";

class PolicyRegistryTest : public ::testing::Test {
protected:
    // COM on the test thread; the stand-in registered in the prefix.
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    // Starts again from an empty served key, as a new test does; for tables of cases.
    void Renew()
    {
        TearDown();
        SetUp();
    }

    // A rule in a new subkey of the list: "ItemData" of a path rule, "Value" of an
    // executable rule, as REG_SZ. Answers the subkey's path below the served key.
    std::wstring AddPathRule(const std::wstring& path);
    std::wstring AddExeRule(const std::wstring& xml);
    // A value of any type in a key below the served key (created when missing).
    void SetValue(const std::wstring& keyPath, const wchar_t* name, DWORD type, const void* data, DWORD bytes);
    void CreateKey(const std::wstring& keyPath);
    // Makes a key below the served key refuse to be read (a deny entry for
    // everyone), as a policy key with restrictive rights does.
    void DenyReading(const std::wstring& keyPath);

    std::wstring Served(const std::wstring& keyPath) const;
    GpoStandInState State() const;
    std::vector<GpoKeyOpen> KeyOpens() const;
    // Every key the probe opened was opened with exactly KEY_READ, and every key
    // it was handed or opened is closed again, and the policy object released.
    void ExpectReadOnlyAndClosed() const;

private:
    std::wstring AddRule(const wchar_t* list, const wchar_t* valueName, const std::wstring& text);

    std::wstring m_processKey;
    std::wstring m_servedKey;
    std::vector<std::wstring> m_denied;
    int m_nextRule = 0;
};

} // namespace policytest
