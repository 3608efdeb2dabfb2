// How the stand-ins' test-facing exports hand out a text: they answer its
// length, and copy it with its NUL into `out` when `size` holds both (a
// null `out` asks for the length alone).
#pragma once

#include <cwchar>
#include <string>

namespace StandIn {

inline int CopyText(const std::wstring& text, wchar_t* out, int size)
{
    const int length = static_cast<int>(text.size());
    if (out && size > length) {
        wmemcpy(out, text.data(), text.size());
        out[length] = L'\0';
    }
    return length;
}

} // namespace StandIn
