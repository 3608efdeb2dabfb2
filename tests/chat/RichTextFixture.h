#pragma once
// A document on caches of its own, and helpers to read its cells.

#include "chat/richtext/RichText.h"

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

} // namespace richtest
