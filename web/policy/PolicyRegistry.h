// Reading the rule lists from the local machine's group-policy object. Every key
// is opened for reading only. A key that is missing holds no rules; a key that
// exists but cannot be read makes the whole read fail, so an unreadable policy
// never passes for one without rules.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace Kavio::Policy {

// Below the machine section of the policy registry.
inline constexpr wchar_t SrpPathRulesKey[] = L"Software\\Policies\\Microsoft\\Windows\\Safer\\CodeIdentifiers\\0\\Paths";
inline constexpr wchar_t SrpPathRuleValue[] = L"ItemData";
inline constexpr wchar_t AppLockerExeRulesKey[] = L"Software\\Policies\\Microsoft\\Windows\\SrpV2\\Exe";
inline constexpr wchar_t AppLockerExeRuleValue[] = L"Value";

// Opens the local machine's policy object (read only, registry loaded) and reads
// both lists into the vectors. False when the object, its local machine policy or
// its machine key is not available, or a policy key cannot be read. COM must be
// initialised on the calling thread.
bool ReadLocalPolicyRules(std::vector<std::wstring>& srpPaths, std::vector<std::wstring>& appLockerRules);

// Appends the string value valueName of every subkey of root\path. A missing key
// adds nothing and succeeds; a subkey without such a string value is skipped.
// False when the key, the enumeration or a subkey that exists cannot be read.
bool ReadSubkeyValues(HKEY root, const std::wstring& path, const std::wstring& valueName,
                      std::vector<std::wstring>* out);

enum class StringValue { Read, Absent, Unreadable };
// A REG_SZ or REG_EXPAND_SZ value of any length, as stored (not expanded), up to
// its first zero or the end of its data, whichever comes first. Absent when the
// value is missing or of another type.
StringValue ReadStringValue(HKEY key, const wchar_t* name, std::wstring& text);

} // namespace Kavio::Policy
