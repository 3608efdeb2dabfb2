// What the engine reads of a page's HTML: its title, its inline scripts in
// order (each exactly as written between <script ...> and </script>), and
// its frames (<iframe> and <frame> tags with their name and src). Names of
// tags and attributes are read in any case; attribute values may be quoted
// with " or ' or not at all, and &amp; &lt; &gt; &quot; &#39; in them and in
// the title are decoded. Everything else of the page is not looked at.
#pragma once

#include <string>
#include <vector>

namespace ZRTrident {

struct FrameTag {
    std::wstring name;
    std::wstring src; // as written; empty: about:blank
};

struct PageText {
    std::wstring title;
    std::vector<std::wstring> scripts;
    std::vector<FrameTag> frames;
};

PageText ReadPage(const std::wstring& html);

} // namespace ZRTrident
