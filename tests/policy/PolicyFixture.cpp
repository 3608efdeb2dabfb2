#include "tests/policy/PolicyFixture.h"

#include "tests/policy/OwnedKey.h"

#include <objbase.h>
#include <sddl.h>

#include <memory>

namespace policytest {

namespace {

void SetKeyDacl(const std::wstring& path, const wchar_t* sddl)
{
    PSECURITY_DESCRIPTOR raw = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &raw, nullptr));
    const std::unique_ptr<void, decltype(&LocalFree)> descriptor(raw, &LocalFree);
    OwnedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, key.put()), ERROR_SUCCESS) << path.c_str();
    ASSERT_EQ(RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, raw), ERROR_SUCCESS);
}

} // namespace

void PolicyRegistryTest::SetUpTestSuite()
{
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_EQ(GpoStandInRegister(), S_OK);
}

void PolicyRegistryTest::SetUp()
{
    m_processKey = L"Software\\KVLTest\\GroupPolicy\\" + std::to_wstring(GetCurrentProcessId());
    m_servedKey = m_processKey + L"\\Machine";
    RegDeleteTreeW(HKEY_CURRENT_USER, m_processKey.c_str());
    OwnedKey served;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, m_servedKey.c_str(), 0, nullptr, 0, KEY_READ, nullptr,
                              served.put(), nullptr),
              ERROR_SUCCESS);
    GpoStandInReset(m_servedKey.c_str());
}

void PolicyRegistryTest::TearDown()
{
    for (const std::wstring& path : m_denied)
        SetKeyDacl(path, L"D:(A;;KA;;;WD)");
    m_denied.clear();
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, m_processKey.c_str()), ERROR_SUCCESS);
}

std::wstring PolicyRegistryTest::AddRule(const wchar_t* list, const wchar_t* valueName, const std::wstring& text)
{
    const std::wstring subkey = std::wstring(list) + L"\\{rule-" + std::to_wstring(m_nextRule++) + L"}";
    SetValue(subkey, valueName, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    return subkey;
}

std::wstring PolicyRegistryTest::AddPathRule(const std::wstring& path)
{
    return AddRule(PathRules, L"ItemData", path);
}

std::wstring PolicyRegistryTest::AddExeRule(const std::wstring& xml)
{
    return AddRule(ExeRules, L"Value", xml);
}

void PolicyRegistryTest::SetValue(const std::wstring& keyPath, const wchar_t* name, DWORD type, const void* data,
                                  DWORD bytes)
{
    OwnedKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Served(keyPath).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              key.put(), nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.get(), name, 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS);
}

void PolicyRegistryTest::CreateKey(const std::wstring& keyPath)
{
    OwnedKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, Served(keyPath).c_str(), 0, nullptr, 0, KEY_READ, nullptr,
                              key.put(), nullptr),
              ERROR_SUCCESS);
}

void PolicyRegistryTest::DenyReading(const std::wstring& keyPath)
{
    // Values and subkeys may not be read; the rights can still be put back.
    SetKeyDacl(Served(keyPath), L"D:(D;;0x9;;;WD)(A;;KA;;;WD)");
    m_denied.push_back(Served(keyPath));
    OwnedKey probe;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, Served(keyPath).c_str(), 0, KEY_READ, probe.put()),
              ERROR_ACCESS_DENIED);
}

std::wstring PolicyRegistryTest::Served(const std::wstring& keyPath) const
{
    return keyPath.empty() ? m_servedKey : m_servedKey + L"\\" + keyPath;
}

GpoStandInState PolicyRegistryTest::State() const
{
    GpoStandInState state = {};
    GpoStandInGetState(&state);
    return state;
}

std::vector<GpoKeyOpen> PolicyRegistryTest::KeyOpens() const
{
    std::vector<GpoKeyOpen> opens(static_cast<size_t>(GpoStandInKeyOpens(nullptr, 0)));
    GpoStandInKeyOpens(opens.data(), static_cast<int>(opens.size()));
    return opens;
}

void PolicyRegistryTest::ExpectReadOnlyAndClosed() const
{
    const GpoStandInState state = State();
    if (state.openCalls) {
        EXPECT_EQ(state.openFlags, 3u); // load the registry, read only
    }
    EXPECT_EQ(state.objectsAlive, 0);
    EXPECT_EQ(state.keysOpen, 0);
    EXPECT_EQ(state.unexpectedCalls, 0);
    for (const GpoKeyOpen& open : KeyOpens())
        EXPECT_EQ(open.access, static_cast<REGSAM>(KEY_READ)) << open.subkey;
}

} // namespace policytest
