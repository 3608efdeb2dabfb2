// Where the page process finds what an address stands for, in this order:
// the URL map the host handed over (exact address, without its fragment),
// "about:blank", the pages folder beside zel_browser.exe for http:// and
// https:// ("http://host/a/b.html" is pages\host\a\b.html; a path that ends
// with "/" means index.html; the query is ignored), and the local file of a
// file:// address. Anything else fails: -105 for a host without a folder,
// 404 for a missing file under a known host, -6 for a missing local file,
// -300 for an address of another kind. Pages are read as UTF-8.
#pragma once

#include "engines/blink/channel/Channel.h"

#include <windows.h>

#include <map>
#include <string>

namespace ZelPage {

struct Resource {
    DWORD kind = ZelChannel::URL_FAILURE;
    std::wstring text; // page HTML, or download content
    std::wstring name; // download: suggested file name
    int code = 0;      // failure: error code; download: status
};

class Resources {
public:
    explicit Resources(std::wstring pagesFolder) : m_pagesFolder(std::move(pagesFolder)) {}

    void Map(const std::wstring& url, const Resource& resource);
    void Unmap(const std::wstring& url);
    Resource Resolve(const std::wstring& url) const;

    // Writes a download into the downloads folder under the temporary folder;
    // answers the file's path, empty when it could not be written.
    static std::wstring SaveDownload(const std::wstring& suggestedName, const std::wstring& content);

private:
    std::wstring m_pagesFolder;
    std::map<std::wstring, Resource> m_map;
};

} // namespace ZelPage
