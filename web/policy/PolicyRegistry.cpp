/*
 * Collects the texts of two policy rule lists: it opens the local machine's policy object, then
 * its machine key, then reads one named value from each subkey of a list's key. A value is either
 * appended, skipped, or a failure that ends the read. Rules are appended as they are found, so
 * after a failure the vectors may hold part of the lists.
 */
#include "web/policy/PolicyRegistry.h"

#include "platform/com/ComPtr.h"

#include <prsht.h> // gpedit.h needs it; the lean windows.h leaves it out
#include <initguid.h>
#include <gpedit.h>

#include <algorithm>
#include <utility>

namespace Kavio::Policy {

namespace {

// Owns one key handle and closes it on destruction; null means none is held.
class RegKey {
public:
    RegKey() = default;
    explicit RegKey(HKEY key) : m_key(key) {}
    ~RegKey()
    {
        if (m_key)
            RegCloseKey(m_key);
    }
    RegKey(const RegKey&) = delete;
    RegKey& operator=(const RegKey&) = delete;
    HKEY get() const { return m_key; }
    // Closes the held key first and leaves null, so an open that fails without writing a handle
    // leaves nothing stale to be closed a second time.
    HKEY* put()
    {
        if (m_key)
            RegCloseKey(std::exchange(m_key, nullptr));
        return &m_key;
    }

private:
    HKEY m_key = nullptr;
};

// A value may grow between the size query and the read; a few rounds settle it.
constexpr int ReadAttempts = 4;

bool IsString(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

} // namespace

StringValue ReadStringValue(HKEY key, const wchar_t* name, std::wstring& text)
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    LONG status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    // status carries the outcome of the latest query into the next round, where the checks at the
    // top judge it. After four rounds without a complete read the value counts as Unreadable.
    for (int attempt = 0; attempt < ReadAttempts; ++attempt) {
        if (status == ERROR_FILE_NOT_FOUND)
            return StringValue::Absent;
        if (status != ERROR_SUCCESS)
            return StringValue::Unreadable;
        if (!IsString(type))
            return StringValue::Absent;
        // Whole characters for every byte of the data, an odd last byte included.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1);
        // For 7 bytes of data the buffer has 7 / 2 + 1 = 4 characters, so 8 bytes are offered.
        DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
        if (status == ERROR_MORE_DATA) { // it grew: bytes is its new size
            size = bytes;
            status = ERROR_SUCCESS;
            continue;
        }
        if (status != ERROR_SUCCESS || !IsString(type))
            continue; // changed meanwhile: judged again above
        // Bounded by the size read, never by a terminator the data may lack.
        const wchar_t* begin = buffer.data();
        // With bytes at 7 the search covers 3 whole characters and the odd byte is dropped.
        text.assign(begin, std::find(begin, begin + bytes / sizeof(wchar_t), L'\0'));
        return StringValue::Read;
    }
    return StringValue::Unreadable;
}

bool ReadSubkeyValues(HKEY root, const std::wstring& path, const std::wstring& valueName,
                      std::vector<std::wstring>* out)
{
    RegKey key;
    LONG status = RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put());
    if (status == ERROR_FILE_NOT_FOUND)
        return true;
    if (status != ERROR_SUCCESS)
        return false;
    for (DWORD index = 0;; ++index) {
        // Registry key names are limited to 255 characters, so the buffer is large enough. length
        // is set anew each round because the call overwrites it with the length of the name.
        wchar_t name[1024];
        DWORD length = 1024;
        status = RegEnumKeyExW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (status == ERROR_NO_MORE_ITEMS)
            return true;
        if (status != ERROR_SUCCESS)
            return false;
        RegKey subkey;
        status = RegOpenKeyExW(key.get(), name, 0, KEY_READ, subkey.put());
        if (status == ERROR_FILE_NOT_FOUND) // deleted since the enumeration saw it
            continue;
        if (status != ERROR_SUCCESS)
            return false;
        std::wstring text;
        switch (ReadStringValue(subkey.get(), valueName.c_str(), text)) {
        case StringValue::Read:
            out->push_back(std::move(text));
            break;
        case StringValue::Absent:
            break;
        case StringValue::Unreadable:
            return false;
        }
    }
}

bool ReadLocalPolicyRules(std::vector<std::wstring>& srpPaths, std::vector<std::wstring>& appLockerRules)
{
    Com::Ptr<IGroupPolicyObject> policy;
    if (FAILED(CoCreateInstance(CLSID_GroupPolicyObject, nullptr, CLSCTX_INPROC_SERVER, IID_IGroupPolicyObject,
                                policy.ReceiveVoid())))
        return false;
    if (FAILED(policy->OpenLocalMachineGPO(GPO_OPEN_LOAD_REGISTRY | GPO_OPEN_READ_ONLY)))
        return false;
    HKEY key = nullptr;
    if (FAILED(policy->GetRegistryKey(GPO_SECTION_MACHINE, &key)))
        return false;
    // The key from GetRegistryKey is the caller's to close. Declared after policy, it closes
    // before the policy object is released.
    const RegKey machine(key);
    return ReadSubkeyValues(machine.get(), SrpPathRulesKey, SrpPathRuleValue, &srpPaths)
        && ReadSubkeyValues(machine.get(), AppLockerExeRulesKey, AppLockerExeRuleValue, &appLockerRules);
}

} // namespace Kavio::Policy
