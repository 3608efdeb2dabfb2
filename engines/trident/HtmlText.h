// What the engine reads of a page's HTML: its title, its inline scripts in
// order (each exactly as written between <script ...> and </script>), its
// frames (<iframe> and <frame> tags with their name and src) and its text as
// lines: the text outside tags, scripts, styles and the title, whitespace
// runs made one blank, a new line at each block tag (p, div, br, h1-h6, li,
// ...); other tags neither end nor start a line. Names of tags and attributes
// are read in any case; attribute values may be quoted with " or ' or not at
// all, and &amp; &lt; &gt; &quot; &#39; in them, in the title and in the text
// are decoded.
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
    std::vector<std::wstring> lines; // none empty
};

PageText ReadPage(const std::wstring& html);

} // namespace ZRTrident
