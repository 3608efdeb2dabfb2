#include "host/ui/ColorText.h"

#include <cwctype>
#include <cwchar>

namespace KavioHost {

namespace {

bool StartsWith(const wchar_t*& text, const wchar_t* prefix)
{
    const size_t length = wcslen(prefix);
    if (_wcsnicmp(text, prefix, length) != 0)
        return false;
    text += length;
    return true;
}

// One decimal component 0-255 of at most three digits.
bool ReadComponent(const wchar_t*& text, unsigned* value)
{
    unsigned result = 0;
    int digits = 0;
    while (iswdigit(*text) && digits < 3) {
        result = result * 10 + static_cast<unsigned>(*text - L'0');
        ++text;
        ++digits;
    }
    if (digits == 0 || iswdigit(*text) || result > 255)
        return false;
    *value = result;
    return true;
}

bool ReadHexDigit(wchar_t c, unsigned* value)
{
    if (c >= L'0' && c <= L'9')
        *value = static_cast<unsigned>(c - L'0');
    else if (c >= L'a' && c <= L'f')
        *value = static_cast<unsigned>(c - L'a' + 10);
    else if (c >= L'A' && c <= L'F')
        *value = static_cast<unsigned>(c - L'A' + 10);
    else
        return false;
    return true;
}

bool AtEnd(const wchar_t* text)
{
    if (*text == L';')
        ++text;
    return *text == 0;
}

} // namespace

bool ParseColorText(const wchar_t* text, COLORREF* color)
{
    if (!text || !color || !StartsWith(text, L"COLOR:"))
        return false;
    if (StartsWith(text, L"RGB:")) {
        unsigned r = 0, g = 0, b = 0;
        if (!ReadComponent(text, &r) || *text++ != L',' || !ReadComponent(text, &g) || *text++ != L','
            || !ReadComponent(text, &b) || !AtEnd(text))
            return false;
        *color = RGB(r, g, b);
        return true;
    }
    if (StartsWith(text, L"0x")) {
        unsigned value = 0;
        for (int i = 0; i < 6; ++i) {
            unsigned digit = 0;
            if (!ReadHexDigit(text[i], &digit))
                return false;
            value = value * 16 + digit;
        }
        if (!AtEnd(text + 6))
            return false;
        *color = RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        return true;
    }
    return false;
}

} // namespace KavioHost
