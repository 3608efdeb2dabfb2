#include "tests/policy/RuleTexts.h"

namespace policytest {

std::wstring FilePathRule(const std::wstring& action, const std::wstring& path)
{
    return L"<FilePathRule Id=\"{5e9b1b2c-0d6a-4c51-9c1e-2b4d6f8a0c11}\" Name=\"rule\" Description=\"\" "
           L"UserOrGroupSid=\"S-1-1-0\" Action=\"" + action + L"\"><Conditions><FilePathCondition Path=\""
        + path + L"\"/></Conditions></FilePathRule>";
}

std::wstring FilePublisherRule(const std::wstring& action, const std::wstring& binaryName)
{
    return L"<FilePublisherRule Id=\"{7a2c4e6f-1b3d-4f5a-8c9e-0d2f4a6c8e13}\" Name=\"rule\" Description=\"\" "
           L"UserOrGroupSid=\"S-1-1-0\" Action=\"" + action + L"\"><Conditions><FilePublisherCondition "
           L"PublisherName=\"*\" ProductName=\"*\" BinaryName=\"" + binaryName
        + L"\"><BinaryVersionRange LowSection=\"*\" HighSection=\"*\"/></FilePublisherCondition></Conditions>"
          L"</FilePublisherRule>";
}

} // namespace policytest
