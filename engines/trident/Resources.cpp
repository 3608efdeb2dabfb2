#include "engines/trident/Resources.h"

#include <windows.h>

#include <cwctype>
#include <vector>

namespace ZRTrident {

namespace {

bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    for (size_t i = 0; prefix[i]; ++i) {
        if (i >= text.size() || std::towlower(text[i]) != std::towlower(prefix[i]))
            return false;
    }
    return true;
}

std::string ToUtf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const char* bytes, size_t length)
{
    if (length == 0)
        return std::wstring();
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(length), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(length), &out[0], size);
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded as bytes of UTF-8.
std::wstring PercentDecoded(const std::wstring& text)
{
    const std::string bytes = ToUtf8(text);
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int high = bytes[i] == '%' && i + 2 < bytes.size() ? HexValue(bytes[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(bytes[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    return FromUtf8(out.data(), out.size());
}

bool ReadFile(const std::wstring& path, std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    char buffer[4096];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file, buffer, sizeof(buffer), &read, nullptr)) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    return ok;
}

} // namespace

void Resources::MapPage(const std::wstring& url, const std::wstring& html)
{
    Resource page;
    page.ok = true;
    page.html = html;
    m_map[WithoutFragment(url)] = page;
}

void Resources::MapFailure(const std::wstring& url, int status)
{
    Resource failure;
    failure.status = status;
    m_map[WithoutFragment(url)] = failure;
}

void Resources::Unmap(const std::wstring& url)
{
    m_map.erase(WithoutFragment(url));
}

Resource Resources::Resolve(const std::wstring& url) const
{
    const auto mapped = m_map.find(WithoutFragment(url));
    if (mapped != m_map.end())
        return mapped->second;
    Resource resource;
    if (StartsWithNoCase(url, L"about:blank")) {
        resource.ok = true;
        return resource;
    }
    if (StartsWithNoCase(url, L"file:")) {
        std::string bytes;
        if (!ReadFile(LocalPathOf(url), bytes)) {
            resource.status = kStatusResourceNotFound;
            return resource;
        }
        size_t start = 0;
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
            start = 3;
        resource.ok = true;
        resource.html = FromUtf8(bytes.data() + start, bytes.size() - start);
        return resource;
    }
    resource.status = StartsWithNoCase(url, L"http:") || StartsWithNoCase(url, L"https:") ? kStatusResourceNotFound
                                                                                          : kStatusUnknownProtocol;
    return resource;
}

std::wstring WithoutFragment(const std::wstring& url)
{
    return url.substr(0, url.find(L'#'));
}

std::wstring LocalPathOf(const std::wstring& url)
{
    if (!StartsWithNoCase(url, L"file:"))
        return std::wstring();
    std::wstring rest = WithoutFragment(url).substr(5);
    rest = rest.substr(0, rest.find(L'?'));
    for (wchar_t& c : rest) {
        if (c == L'/')
            c = L'\\';
    }
    // file:///C:/x and file://C:/x name a drive; file://host/share a share.
    size_t skip = 0;
    while (skip < rest.size() && rest[skip] == L'\\')
        ++skip;
    std::wstring path = rest.substr(skip);
    const bool drive = path.size() >= 2 && path[1] == L':' && std::iswalpha(path[0]);
    if (!drive && skip == 2)
        path = L"\\\\" + path;
    return PercentDecoded(path);
}

std::wstring ResolveAgainst(const std::wstring& base, const std::wstring& src)
{
    // An address with a scheme of two or more letters stands as it is (a
    // drive letter is not a scheme).
    const size_t colon = src.find(L':');
    if (colon != std::wstring::npos && colon >= 2) {
        bool scheme = true;
        for (size_t i = 0; i < colon; ++i)
            scheme = scheme && (std::iswalnum(src[i]) || src[i] == L'+' || src[i] == L'-' || src[i] == L'.');
        if (scheme)
            return src;
    }
    const std::wstring plain = WithoutFragment(base).substr(0, WithoutFragment(base).find(L'?'));
    if (!src.empty() && (src[0] == L'/' || src[0] == L'\\')) {
        // From the root of the base's authority: "scheme://host".
        const size_t authority = plain.find(L"://");
        if (authority == std::wstring::npos)
            return src;
        const size_t end = plain.find_first_of(L"/\\", authority + 3);
        return plain.substr(0, end) + src;
    }
    const size_t slash = plain.find_last_of(L"/\\");
    return (slash == std::wstring::npos ? std::wstring() : plain.substr(0, slash + 1)) + src;
}

} // namespace ZRTrident
