// What a page or frame address stands for, in this order: the URL map that a
// test set (exact address, without its fragment), "about:blank" (an empty
// page), and the local file of a "file:" address (read as UTF-8; the
// fragment and query are not part of the path, %XX escapes are decoded, so
// "file:///C:/a%23b/x.html" is C:\a#b\x.html). Anything else fails with the
// status a real engine reports: INET_E_RESOURCE_NOT_FOUND for an http: or
// https: address (there is no network here) and for a file that cannot be
// read, INET_E_UNKNOWN_PROTOCOL for another kind of address.
#pragma once

#include <map>
#include <string>

namespace ZRTrident {

constexpr int kStatusResourceNotFound = static_cast<int>(0x800C0005); // INET_E_RESOURCE_NOT_FOUND
constexpr int kStatusUnknownProtocol = static_cast<int>(0x800C000D);  // INET_E_UNKNOWN_PROTOCOL

struct Resource {
    bool ok = false;
    std::wstring html; // ok: the page
    int status = 0;    // not ok: the failure
};

class Resources {
public:
    void MapPage(const std::wstring& url, const std::wstring& html);
    void MapFailure(const std::wstring& url, int status);
    void Unmap(const std::wstring& url);
    void Clear() { m_map.clear(); }

    Resource Resolve(const std::wstring& url) const;

private:
    std::map<std::wstring, Resource> m_map;
};

// The address without its fragment.
std::wstring WithoutFragment(const std::wstring& url);
// The local path of a "file:" address; empty for any other address.
std::wstring LocalPathOf(const std::wstring& url);
// src (a frame's address as written) read against the address of its document.
std::wstring ResolveAgainst(const std::wstring& base, const std::wstring& src);

} // namespace ZRTrident
