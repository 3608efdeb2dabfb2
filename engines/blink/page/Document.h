// What the page process reads of an HTML text: the title, the scripts in
// order (each exactly as written between its tags), the frames, and the
// visible text as lines. Tags it does not know only end or start lines.
#pragma once

#include <string>
#include <vector>

namespace ZelPage {

struct FrameTag {
    std::wstring name;
    std::wstring src;
};

struct Document {
    std::wstring title;
    std::vector<std::wstring> scripts;
    std::vector<FrameTag> frames;
    std::vector<std::wstring> lines;
};

Document ParseHtml(const std::wstring& html);

} // namespace ZelPage
