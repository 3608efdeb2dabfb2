// Executable rules as the policy editor writes them into the policy registry.
#pragma once

#include <string>

namespace policytest {

std::wstring FilePathRule(const std::wstring& action, const std::wstring& path);
std::wstring FilePublisherRule(const std::wstring& action, const std::wstring& binaryName);

} // namespace policytest
