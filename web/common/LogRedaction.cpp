#include "web/common/LogRedaction.h"

namespace Kavio {
namespace {

const wchar_t* const SecretWords[] = {L"clientkey", L"web_st"};

wchar_t LowerAscii(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// Where the first secret word begins, or npos.
size_t FindSecret(const std::wstring& text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        for (const wchar_t* word : SecretWords) {
            size_t i = 0;
            while (word[i] && at + i < text.size() && LowerAscii(text[at + i]) == word[i])
                ++i;
            if (!word[i])
                return at;
        }
    }
    return std::wstring::npos;
}

} // namespace

bool CarriesLogSecret(const std::wstring& text)
{
    return FindSecret(text) != std::wstring::npos;
}

std::wstring RedactLogArgument(const std::wstring& text)
{
    return text.substr(0, FindSecret(text));
}

} // namespace Kavio
