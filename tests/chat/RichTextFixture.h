#pragma once
// A document on caches of its own, and helpers to read its cells.

#include "chat/richtext/RichText.h"
#include "tests/imaging/ImageFiles.h"

#include <string>
#include <vector>

namespace richtest {

// The caches are declared first so they outlive the document, as the chat
// view's item manager keeps them.
struct Document {
    RichFontCache fonts;
    CLinkMgrEx links;
    RichImageCache images;
    CRichText text;

    Document() { text.SetCaches(&fonts, &links, &images); }
};

inline std::vector<TRICHOBJTEX> Cells(const CRichText& doc)
{
    std::vector<TRICHOBJTEX> cells(static_cast<size_t>(doc.CellCount()));
    for (int i = 0; i < doc.CellCount(); ++i)
        doc.GetCell(i, &cells[static_cast<size_t>(i)]);
    return cells;
}

// The text cells' characters; a picture cell shows as '#'.
inline std::wstring Chars(const CRichText& doc)
{
    std::wstring out;
    for (const TRICHOBJTEX& cell : Cells(doc))
        out += RichCell::IsPicture(cell.type) ? L'#' : static_cast<wchar_t>(cell.value);
    return out;
}

inline TRICHOBJTEX CellAt(const CRichText& doc, int index)
{
    TRICHOBJTEX cell = {};
    doc.GetCell(index, &cell);
    return cell;
}

inline std::vector<RichLineRecord> Lines(const CRichText& doc)
{
    std::vector<RichLineRecord> lines(static_cast<size_t>(doc.LineCount()));
    for (int i = 0; i < doc.LineCount(); ++i)
        doc.GetLine(i, &lines[static_cast<size_t>(i)]);
    return lines;
}

// The summed width of cells [first, last).
inline int WidthOf(const CRichText& doc, int first, int last)
{
    int width = 0;
    for (int i = first; i < last; ++i)
        width += CellAt(doc, i).width;
    return width;
}

// A picture file of one colour (straight 0xAARRGGBB) in the scratch folder.
inline std::wstring SolidPicture(const wchar_t* name, int width, int height,
                                 uint32_t argb = 0xFF3366CC)
{
    const std::wstring path = TestImages::Scratch(name);
    TestImages::WriteFile(path, TestImages::EncodePng(TestImages::Rgba{
        width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, argb)}));
    return path;
}

// A GIF file, which the document counts as an animated picture.
inline std::wstring GifPicture(const wchar_t* name, int width, int height)
{
    const std::wstring path = TestImages::Scratch(name);
    TestImages::WriteFile(path, TestImages::EncodeGif(width, height,
                                                      std::vector<uint8_t>(static_cast<size_t>(width) * height, 1),
                                                      {0, 0xFF0000}, -1, false));
    return path;
}

} // namespace richtest
