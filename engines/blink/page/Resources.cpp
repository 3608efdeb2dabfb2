/*
 * Turns an address into page text, a mapped resource or an error code, and writes downloads to
 * disk. Resolve strips the fragment, asks the map first, and then goes by the scheme: web
 * addresses become paths under the pages folder, file addresses become local paths. Both read
 * through ReadUtf8File, and a failed read becomes the code of that branch. SaveDownload uses none
 * of the object's state.
 */
#include "engines/blink/page/Resources.h"

#include <cwctype>
#include <vector>

namespace ZelPage {

namespace {

// Matches a prefix only, so an address that goes on after "about:blank" counts as blank too. A
// text shorter than the prefix does not match.
bool StartsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size() || std::towlower(text[i]) != std::towlower(prefix[i]))
            return false;
    }
    return true;
}

Resource Failure(int code)
{
    Resource r;
    r.kind = ZelChannel::URL_FAILURE;
    r.code = code;
    return r;
}

Resource Page(std::wstring html)
{
    Resource r;
    r.kind = ZelChannel::URL_PAGE;
    r.text = std::move(html);
    return r;
}

bool ReadUtf8File(const std::wstring& path, std::wstring& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    std::vector<char> bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof(chunk), &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), chunk, chunk + read);
    CloseHandle(file);
    // A UTF-8 byte order mark is skipped so that it does not end up as the first character of the
    // page.
    size_t start = bytes.size() >= 3 && bytes[0] == '\xEF' && bytes[1] == '\xBB' && bytes[2] == '\xBF' ? 3 : 0;
    text.clear();
    // An empty file, or one with just the mark, is a success with empty text, not a failure. The
    // guard also keeps &text[0] and a zero length away from the conversion, which rejects an input
    // length of 0.
    if (bytes.size() > start) {
        const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data() + start, static_cast<int>(bytes.size() - start),
                                          nullptr, 0);
        text.resize(n);
        MultiByteToWideChar(CP_UTF8, 0, bytes.data() + start, static_cast<int>(bytes.size() - start), &text[0], n);
    }
    return true;
}

bool IsDirectory(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring WithoutFragment(const std::wstring& url)
{
    return url.substr(0, url.find(L'#'));
}

} // namespace

void Resources::Map(const std::wstring& url, const Resource& resource)
{
    // A later entry replaces an earlier one for the same address. Keys must come without a
    // fragment, because Resolve cuts it off before looking up.
    m_map[url] = resource;
}

void Resources::Unmap(const std::wstring& url)
{
    m_map.erase(url);
}

Resource Resources::Resolve(const std::wstring& address) const
{
    const std::wstring url = WithoutFragment(address);
    auto it = m_map.find(url);
    if (it != m_map.end())
        return it->second;
    if (StartsWithNoCase(url, L"about:blank"))
        return Page(std::wstring());

    if (StartsWithNoCase(url, L"http://") || StartsWithNoCase(url, L"https://")) {
        const size_t hostStart = url.find(L"//") + 2;
        const size_t pathStart = url.find_first_of(L"/?", hostStart);
        std::wstring host = url.substr(hostStart, pathStart == std::wstring::npos ? std::wstring::npos
                                                                                   : pathStart - hostStart);
        for (wchar_t& c : host)
            c = static_cast<wchar_t>(std::towlower(c));
        // Host "Docs" followed by "/a/?q=1" gives the folder "docs" and the file "\a\index.html".
        // A query directly after the host means the path "/".
        std::wstring path = pathStart == std::wstring::npos || url[pathStart] == L'?' ? L"/" : url.substr(pathStart);
        // The query is cut before the checks, so dots or backslashes in it do not refuse the page.
        // The colon check also refuses a host with a port, with -300.
        path = path.substr(0, path.find(L'?'));
        // Nothing may lead out of the host's folder.
        if (host.empty() || host.find_first_of(L"\\:") != std::wstring::npos || host == L"." || host == L".." ||
            path.find(L"..") != std::wstring::npos || path.find(L'\\') != std::wstring::npos)
            return Failure(-300);
        const std::wstring hostFolder = m_pagesFolder + L"\\" + host;
        // Checked before the file, so that an unknown host (-105) can be told from a missing page
        // (404).
        if (!IsDirectory(hostFolder))
            return Failure(-105);
        // The path starts with "/" in each case, so it has a last character.
        if (path.back() == L'/')
            path += L"index.html";
        for (wchar_t& c : path) {
            if (c == L'/')
                c = L'\\';
        }
        std::wstring html;
        return ReadUtf8File(hostFolder + path, html) ? Page(std::move(html)) : Failure(404);
    }

    if (StartsWithNoCase(url, L"file://")) {
        std::wstring path = url.substr(7);
        if (path.size() > 2 && path[0] == L'/' && path[2] == L':')
            path.erase(0, 1);
        for (wchar_t& c : path) {
            if (c == L'/')
                c = L'\\';
        }
        std::wstring html;
        return ReadUtf8File(path, html) ? Page(std::move(html)) : Failure(-6);
    }
    return Failure(-300);
}

std::wstring Resources::SaveDownload(const std::wstring& suggestedName, const std::wstring& content)
{
    wchar_t temp[MAX_PATH + 1];
    // On success the length excludes the terminator and the path ends with a backslash; a length
    // above MAX_PATH means that the buffer was too small.
    const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
    if (length == 0 || length > MAX_PATH)
        return std::wstring();
    std::wstring folder = std::wstring(temp, length) + L"zel_downloads";
    // The result is ignored because the folder may exist already; if it really is missing,
    // CreateFileW fails below.
    CreateDirectoryW(folder.c_str(), nullptr);
    // The suggested name comes from the page: only its last path part counts.
    std::wstring name = suggestedName.substr(suggestedName.find_last_of(L"\\/:") + 1);
    // Without a separator, npos + 1 wraps to 0 and the whole name is kept. "a/report.txt" gives
    // "report.txt", while "a/" leaves nothing and becomes "download".
    if (name.empty() || name == L"." || name == L"..")
        name = L"download";
    const std::wstring path = folder + L"\\" + name;
    // CREATE_ALWAYS replaces an earlier download of the same name.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::wstring();
    std::string bytes;
    if (!content.empty()) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, content.data(), static_cast<int>(content.size()), nullptr, 0,
                                          nullptr, nullptr);
        bytes.resize(n);
        WideCharToMultiByte(CP_UTF8, 0, content.data(), static_cast<int>(content.size()), &bytes[0], n, nullptr,
                            nullptr);
    }
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size();
    CloseHandle(file);
    return ok ? path : std::wstring();
}

} // namespace ZelPage
