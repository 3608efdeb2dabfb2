// The rich-text document model: text becoming cells, links, pictures, the
// selection, and what leaves the shared caches when cells go.
#include "chat/richtext/RichText.h"

#include "chat/canvas/MeasureCanvas.h"
#include "tests/chat/RichTextFixture.h"
#include "tests/imaging/ImageFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cwchar>
#include <memory>
#include <string>

using namespace richtest;
using namespace TestImages;

namespace {

// Documents use this face at 9 points when no font has been set, so FindOrAdd(kOwnFace, 9, 0)
// yields the entry that the tests below expect in new cells.
const wchar_t kOwnFace[] = L"\u5B8B\u4F53";

// The extent of text in a font, measured on a canvas other than the shared one.
SIZE Extent(int pointSize, const wchar_t* text, int length, int32_t style = 0)
{
    // A fresh local canvas makes the expected size independent of any font the documents have
    // selected into SharedMeasureCanvas().
    MeasureCanvas canvas;
    canvas.SetFont(kOwnFace, pointSize, static_cast<uint32_t>(style));
    return canvas.GetTextExtent(text, length);
}

// Writes a w by h picture of one opaque colour and returns its path. Width is widened to size_t
// before the multiplication, so the pixel count is not computed in int.
std::wstring SolidPng(const wchar_t* name, int w, int h)
{
    const std::wstring path = Scratch(name);
    WriteFile(path, EncodePng(Rgba{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFF3366CC)}));
    return path;
}

// The twelve indexes fill 4 by 3 pixels and point at the second of the two palette colours. A
// document counts this picture in GetAnimatedCount().
std::wstring SmallGif(const wchar_t* name)
{
    const std::wstring path = Scratch(name);
    WriteFile(path, EncodeGif(4, 3, std::vector<uint8_t>(12, 1), {0, 0xFF0000}, -1, false));
    return path;
}

} // namespace

// Each code unit is inserted into a document whose own font (20 points) differs
// from the font of the cell at the caret (9 points): measured characters take
// the 9-point width of the look they are inserted with, wide characters the
// document's one wide-character size, which follows the own font.
TEST(RichTextCells, CharactersAreMappedAndMeasuredByTheTable)
{
    enum Size { Measured, Wide };
    // The rows stand on both sides of each range end: 0x4E01 and 0x9FA5 take the wide size while
    // their neighbours 0x4E00 and 0x9FA6 are measured, and 0xF901 is wide while 0xF900 is not.
    // Line feed becomes a space here; carriage return has its own test because it makes a break
    // cell.
    struct Case {
        wchar_t in;
        wchar_t stored;
        Size size;
    } cases[] = {
        {L'a', L'a', Measured},         {9, L' ', Measured},
        {10, L' ', Measured},           {0x1F, L' ', Measured},
        {0x7F, L' ', Measured},         {0x202B, L' ', Measured},
        {0x202C, L' ', Measured},       {0x202D, L' ', Measured},
        {0x206E, L' ', Measured},       {0x0336, 0x3000, Wide},
        {0x3000, 0x3000, Wide},         {0x4E00, 0x4E00, Measured},
        {0x4E01, 0x4E01, Wide},         {0x9FA5, 0x9FA5, Wide},
        {0x9FA6, 0x9FA6, Measured},     {0xF900, 0xF900, Measured},
        {0xF901, 0xF901, Wide},         {0xFA2C, 0xFA2C, Wide},
        {0x200B, 0x3000, Wide},  // no extent: an ideographic space
    };
    // One reference character is enough, since the Wide rows share a single size whatever their
    // own glyphs measure.
    const SIZE wide = Extent(20, L"\u554A", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.in));
        Document doc;
        // This cell must be added before SetFont, so that it keeps the 9-point font while the
        // document's own font becomes 20 points.
        ASSERT_EQ(1, doc.text.AppendText(L"x", FALSE));
        doc.text.SetFont(kOwnFace, 20, 0);
        // With the caret at 0 the new unit takes the look of "x" and becomes cell 0 itself, which
        // is the cell read back below.
        doc.text.SetSelection(0, 0);
        const wchar_t in[] = {c.in, 0};
        ASSERT_EQ(1, doc.text.InsertText(in));
        const TRICHOBJTEX cell = CellAt(doc.text, 0);
        EXPECT_EQ(static_cast<uint32_t>(c.stored), cell.value);
        // The stored character is measured, not the one passed in: a tab is stored as a space and
        // must have the width of a 9-point space.
        const SIZE expected = c.size == Wide ? wide : Extent(9, &c.stored, 1);
        EXPECT_EQ(expected.cx, cell.width);
        EXPECT_EQ(expected.cy, cell.height);
    }
    // If both sizes gave the same width, the cases above could not tell which of the two fonts had
    // been used.
    EXPECT_NE(Extent(9, L"a", 1).cx, Extent(20, L"a", 1).cx);
}

TEST(RichTextCells, CrIsAHardBreakCell)
{
    Document doc;
    EXPECT_EQ(3, doc.text.AppendText(L"a\rb", FALSE));
    const TRICHOBJTEX cr = CellAt(doc.text, 1);
    EXPECT_EQ(13u, cr.value);
    // The break takes no room across the line but still carries a height, 9 for a document with
    // the default font.
    EXPECT_EQ(0, cr.width);
    EXPECT_EQ(9, cr.height);
    EXPECT_EQ(L"a\rb", Chars(doc.text));
}

TEST(RichTextCells, SurrogatePairsAreMeasuredAsOneGlyph)
{
    Document doc;
    // The literal is split before "b" because a hex escape swallows following hex digits, and b is
    // one. The five units are a, a high and low surrogate, a second high surrogate with no
    // partner, and b.
    ASSERT_EQ(5, doc.text.AppendText(L"a\xD83D\xDE00\xD83D" L"b", FALSE));
    const SIZE pair = Extent(9, L"\xD83D\xDE00", 2);
    const TRICHOBJTEX high = CellAt(doc.text, 1);
    const TRICHOBJTEX low = CellAt(doc.text, 2);
    EXPECT_EQ(0xD83Du, high.value);
    // The first cell of the pair carries the whole glyph width and the second has none, so adding
    // up cell widths counts the glyph once. The second cell still has the glyph's height.
    EXPECT_EQ(pair.cx, high.width);
    EXPECT_EQ(0xDE00u, low.value);
    EXPECT_EQ(0, low.width);
    EXPECT_EQ(pair.cy, low.height);
    // A lone surrogate is measured on its own, as any other unit.
    const TRICHOBJTEX lone = CellAt(doc.text, 3);
    EXPECT_EQ(0xD83Du, lone.value);
    EXPECT_EQ(Extent(9, L"\xD83D", 1).cx, lone.width);
}

TEST(RichTextCells, AppendedTextTakesTheOwnFontAndCurrentColours)
{
    Document doc;
    // Null text adds no cell and returns 0.
    EXPECT_EQ(0, doc.text.AppendText(nullptr, FALSE));
    doc.text.SetCurrentTextColor(0x112233);
    doc.text.SetCurrentBackColor(0x445566);
    // The second argument decides whether the current background is applied: TRUE gives the cell
    // the colour and FlagBackground, FALSE leaves NoColor and no flag. The text colour applies
    // either way.
    EXPECT_EQ(1, doc.text.AppendText(L"a", TRUE));
    EXPECT_EQ(1, doc.text.AppendText(L"b", FALSE));
    // FindOrAdd returns the existing entry for the same face, size and style, so comparing
    // pointers shows that the cell uses this very font.
    RichFontEntry* own = doc.fonts.FindOrAdd(kOwnFace, 9, 0);
    const TRICHOBJTEX a = CellAt(doc.text, 0);
    const TRICHOBJTEX b = CellAt(doc.text, 1);
    EXPECT_EQ(RichCell::Text, a.type);
    EXPECT_EQ(own, a.font);
    EXPECT_EQ(0x112233u, a.textColor);
    EXPECT_EQ(0x445566u, a.background);
    EXPECT_EQ(uint32_t{RichCell::FlagBackground}, a.flags);
    EXPECT_EQ(RichCell::NoColor, b.background);
    EXPECT_EQ(0u, b.flags);
    // Appending leaves the caret at -1, which means the end of the document rather than "no
    // caret".
    EXPECT_EQ(-1, doc.text.GetCaret());

    // Without a font cache the cells use the own font through a null entry.
    CRichText bare;
    EXPECT_EQ(2, bare.AppendText(L"xy", FALSE));
    EXPECT_EQ(nullptr, CellAt(bare, 0).font);
}

TEST(RichTextSelection, SetSelectionNormalisesBothEnds)
{
    // An end of -1 means the end of the text. Anything at or past the cell count becomes -1, and
    // other negative values become 0. With five cells, (2, 5) is kept as (2, -1) and selects 5 - 2
    // = 3, while (-1, 0) stays as it is and selects all five. A backward selection keeps its
    // direction.
    struct Case {
        int anchor, end;
        int wantAnchor, wantEnd, selected;
    } cases[] = {
        {1, 3, 1, 3, 2},   {3, 1, 3, 1, 2},  {-5, 2, 0, 2, 2}, {2, 5, 2, -1, 3},
        {2, 99, 2, -1, 3}, {-1, 0, -1, 0, 5}, {4, 4, 4, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anchor * 100 + c.end);
        Document doc;
        doc.text.AppendText(L"abcde", FALSE);
        EXPECT_EQ(c.selected, doc.text.SetSelection(c.anchor, c.end));
        int anchor = 0, end = 0;
        doc.text.GetSelection(&anchor, &end);
        EXPECT_EQ(c.wantAnchor, anchor);
        EXPECT_EQ(c.wantEnd, end);
        // The caret is the selection's second end, even when that end comes first in the text.
        EXPECT_EQ(c.wantEnd, doc.text.GetCaret());
        EXPECT_EQ(c.selected, doc.text.GetSelectionLength());
        // Setting the same ends again returns 0 although cells are still selected: the return
        // value is a count only when the selection changes.
        EXPECT_EQ(0, doc.text.SetSelection(anchor, end));
    }
    // Without cells both ends stay at -1, whatever is asked for.
    CRichText empty;
    EXPECT_EQ(0, empty.SetSelection(1, 2));
    int anchor = 0, end = 0;
    empty.GetSelection(&anchor, &end);
    EXPECT_EQ(-1, anchor);
    EXPECT_EQ(-1, end);
}

TEST(RichTextSelection, MoveCaretClampsAndRefusesForwardFromTheEnd)
{
    // Moving back from -1 counts from the cell count: 5 - 2 = 3, and 5 - 9 is held at 0. A move
    // that reaches 5, such as 2 + 3, gives -1. The INT_MAX row would overflow a plain int addition
    // (3 + INT_MAX), so the clamp has to work without forming that sum.
    struct Case {
        int caret, delta, want;
    } cases[] = {
        {-1, -2, 3}, {-1, -9, 0}, {-1, 1, -1}, {-1, 0, -1}, {2, 1, 3},
        {2, 3, -1},  {2, -5, 0},  {4, 1, -1},  {0, INT_MIN, 0}, {3, INT_MAX, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret * 100 + c.delta);
        Document doc;
        doc.text.AppendText(L"abcde", FALSE);
        // The anchor is put at 0 to make it visible whether the move collapses the selection or
        // leaves it alone.
        doc.text.SetSelection(0, c.caret);
        EXPECT_EQ(c.want, doc.text.MoveCaret(c.delta));
        EXPECT_EQ(c.want, doc.text.GetCaret());
        int anchor = 0, end = 0;
        doc.text.GetSelection(&anchor, &end);
        // A move that is carried out brings the anchor to the caret. From -1 a delta of 0 or more
        // is refused, and the anchor stays at 0.
        EXPECT_EQ(c.caret == -1 && c.delta >= 0 ? 0 : c.want, anchor);  // refused: unchanged
        EXPECT_EQ(c.want, end);
    }
}

TEST(RichTextSelection, SelectAllReportsAChange)
{
    Document doc;
    doc.text.AppendText(L"abc", FALSE);
    // The return value tells whether the selection changed, so the second call gives FALSE with
    // everything still selected.
    EXPECT_TRUE(doc.text.SelectAll());
    EXPECT_FALSE(doc.text.SelectAll());
    EXPECT_EQ(3, doc.text.GetSelectionLength());
    EXPECT_EQ(-1, doc.text.GetCaret());
}

// Cells "a" black, "bcd" red, "e" blue; replacements take the look of the
// selection's first cell, or of the last cell when the selection reaches the end.
TEST(RichTextEditing, ReplaceSelectionTakesTheLookOfItsFirstCell)
{
    // In the first row cells 1 to 3 go and two come in, so the caret ends at 1 + 2 = 3; the second
    // row selects the same cells backwards and must give the same result. An empty selection, (2,
    // 2), acts as an insertion. When the replacement ends the text, the caret is -1 instead of the
    // cell count.
    struct Case {
        int anchor, end;
        const wchar_t* text;
        const wchar_t* result;
        int caret;
        COLORREF color;
    } cases[] = {
        {1, 4, L"XY", L"aXYe", 3, 0x0000FF},
        {4, 1, L"XY", L"aXYe", 3, 0x0000FF},
        {3, -1, L"Z", L"abcZ", -1, 0xFF0000},
        {0, 5, L"", L"", -1, 0},
        {2, 2, L"Q", L"abQcde", 3, 0x0000FF},
        {1, 2, L"LONGER", L"aLONGERcde", 7, 0x0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Document doc;
        doc.text.AppendText(L"a", FALSE);
        doc.text.SetCurrentTextColor(0x0000FF);
        doc.text.AppendText(L"bcd", FALSE);
        doc.text.SetCurrentTextColor(0xFF0000);
        doc.text.AppendText(L"e", FALSE);
        doc.text.SetSelection(c.anchor, c.end);
        EXPECT_EQ(static_cast<int>(wcslen(c.text)), doc.text.ReplaceSelection(c.text));
        EXPECT_EQ(c.result, Chars(doc.text));
        EXPECT_EQ(c.caret, doc.text.GetCaret());
        EXPECT_EQ(0, doc.text.GetSelectionLength());
        // An empty replacement inserts no cell whose colour could be checked.
        if (*c.text) {
            // Finds the first replaced cell, the smaller of the two ends. An end of -1 has to be
            // tested separately because it is numerically small but lies last: for (3, -1) the
            // start is 3.
            const int at = c.anchor < c.end || c.end == -1 ? c.anchor : c.end;
            EXPECT_EQ(c.color, CellAt(doc.text, at).textColor);
        }
    }
}

TEST(RichTextEditing, InsertTextUsesTheLookAtTheCaret)
{
    Document doc;
    doc.text.SetCurrentTextColor(0x111111);
    EXPECT_EQ(1, doc.text.InsertText(L"a"));  // no cell: own font, current colours
    EXPECT_EQ(0x111111u, CellAt(doc.text, 0).textColor);
    doc.text.SetCurrentTextColor(0x222222);
    doc.text.AppendText(L"b", FALSE);
    EXPECT_EQ(1, doc.text.InsertText(L"c"));  // caret -1: the last cell's look
    EXPECT_EQ(0x222222u, CellAt(doc.text, 2).textColor);
    // The anchor is 2 and the caret 1, so "b" is selected. InsertText looks at the caret alone:
    // "xy" goes in before "b" in its colour, and the caret moves to 1 + 2 = 3.
    doc.text.SetSelection(2, 1);              // caret 1, with a selection
    EXPECT_EQ(2, doc.text.InsertText(L"xy"));
    EXPECT_EQ(L"axybc", Chars(doc.text));     // inserted at the caret, nothing replaced
    EXPECT_EQ(0x222222u, CellAt(doc.text, 1).textColor);
    EXPECT_EQ(3, doc.text.GetCaret());
}

TEST(RichTextEditing, DeleteSelectionLeavesTheCaretAtItsStart)
{
    Document doc;
    doc.text.AppendText(L"abcdef", FALSE);
    // With nothing selected the call removes nothing and returns 0.
    EXPECT_EQ(0, doc.text.DeleteSelection());
    // Selected backwards, cells 1 to 3 ("bcd") go and the caret lands on the lower end, 1.
    doc.text.SetSelection(4, 1);
    EXPECT_EQ(3, doc.text.DeleteSelection());
    EXPECT_EQ(L"aef", Chars(doc.text));
    EXPECT_EQ(1, doc.text.GetCaret());
    // Removing "f" leaves two cells. The caret would be at 2, which is now the end, so it is
    // reported as -1.
    doc.text.SetSelection(2, -1);
    EXPECT_EQ(1, doc.text.DeleteSelection());
    EXPECT_EQ(L"ae", Chars(doc.text));
    EXPECT_EQ(-1, doc.text.GetCaret());
}

TEST(RichTextLinks, AppendedLinksAreRegisteredAndStyled)
{
    Document doc;
    doc.text.SetCurrentBackColor(0x00FF00);
    // NoColor as the last argument asks for the default link colour; an explicit colour, as in the
    // underlined link below, is used as given. The background needs no argument: the current one
    // is applied.
    const int32_t id = doc.text.AppendLink(3, L"ab", 7, 8, L"data", RichCell::NoColor);
    // The first id is 1, which leaves 0 free to report failure.
    ASSERT_EQ(1, id);
    const RichLinkInfo* link = doc.links.Find(id);
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(3, link->type);
    EXPECT_EQ(L"ab", link->text);
    EXPECT_EQ(L"data", link->data);
    EXPECT_EQ(7, link->param1);
    EXPECT_EQ(8, link->param2);
    for (int i = 0; i < 2; ++i) {
        const TRICHOBJTEX cell = CellAt(doc.text, i);
        // FlagTextLink sets a text link apart from a linked picture, whose cell has FlagLink
        // alone.
        EXPECT_EQ(uint32_t{RichCell::FlagLink | RichCell::FlagTextLink | RichCell::FlagBackground},
                  cell.flags);
        EXPECT_EQ(RichCell::DefaultLinkColor, cell.textColor);
        EXPECT_EQ(0x00FF00u, cell.background);
        EXPECT_EQ(id, cell.linkId);
        EXPECT_EQ(0, cell.linkValue);
        EXPECT_EQ(doc.fonts.FindOrAdd(kOwnFace, 9, 0), cell.font);
    }
    // The underline shows up as style 4 in the font key, so a link appended from here on refers to
    // a different font entry than plain text does.
    doc.text.SetLinkUnderline(TRUE);
    const int32_t underlined = doc.text.AppendLink(0, L"c", 0, 0, L"", 0x123456);
    EXPECT_EQ(0x123456u, CellAt(doc.text, 2).textColor);
    EXPECT_EQ(doc.fonts.FindOrAdd(kOwnFace, 9, 4), CellAt(doc.text, 2).font);
    EXPECT_EQ(2, underlined);
}

// A link that gets no cell is not left in the registry, where nothing could
// ever refer to it again.
TEST(RichTextLinks, ALinkWithoutCellsIsNotKept)
{
    Document doc;
    EXPECT_EQ(0, doc.text.AppendLink(1, L"", 0, 0, L"d", RichCell::NoColor));
    EXPECT_EQ(0, doc.text.AppendLink(1, nullptr, 0, 0, L"d", RichCell::NoColor));
    EXPECT_EQ(0u, doc.links.Count());
    EXPECT_EQ(0, doc.text.CellCount());
    // Without a link registry the text is refused altogether; it is not added as plain cells
    // instead.
    CRichText bare;
    EXPECT_EQ(0, bare.AppendLink(1, L"ab", 0, 0, L"d", RichCell::NoColor));
    EXPECT_EQ(0, bare.CellCount());
}

TEST(RichTextLinks, ReplaceUnlinkAndDelete)
{
    Document doc;
    doc.text.AppendText(L"x", FALSE);
    const int32_t first = doc.text.AppendLink(4, L"ab", 5, 6, L"first", RichCell::NoColor);
    doc.text.AppendText(L"y", FALSE);
    const int32_t second = doc.text.AppendLink(4, L"cd", 0, 0, L"second", RichCell::NoColor);

    // Replacing registers a new link, id 3 after 1 and 2, and drops the old id. Type, data and
    // both parameters are carried over; the text is the new one. The last two arguments are the
    // text and background colours. A caller that keeps link ids must take over the returned one.
    const int32_t replaced = doc.text.ReplaceLinkText(first, L"PQR", 0x0000FF, 0x00FF00);
    ASSERT_EQ(3, replaced);
    EXPECT_EQ(L"xPQRycd", Chars(doc.text));
    EXPECT_EQ(nullptr, doc.links.Find(first));
    const RichLinkInfo* link = doc.links.Find(replaced);
    ASSERT_NE(nullptr, link);
    EXPECT_EQ(4, link->type);
    EXPECT_EQ(L"PQR", link->text);
    EXPECT_EQ(L"first", link->data);
    EXPECT_EQ(5, link->param1);
    EXPECT_EQ(6, link->param2);
    for (int i = 1; i <= 3; ++i) {
        const TRICHOBJTEX cell = CellAt(doc.text, i);
        EXPECT_EQ(replaced, cell.linkId);
        EXPECT_EQ(0x0000FFu, cell.textColor);
        EXPECT_EQ(0x00FF00u, cell.background);
        EXPECT_EQ(uint32_t{RichCell::FlagLink | RichCell::FlagTextLink | RichCell::FlagBackground},
                  cell.flags);
    }
    // An id that is no longer registered gives 0 and leaves the cells alone.
    EXPECT_EQ(0, doc.text.ReplaceLinkText(first, L"gone", 0, 0));

    // Unlink removes the registration and the link flag but keeps the characters, whereas
    // DeleteLink below takes the cells away too.
    EXPECT_TRUE(doc.text.Unlink(second));
    EXPECT_FALSE(doc.text.Unlink(second));
    EXPECT_EQ(nullptr, doc.links.Find(second));
    // Cell 5 is the "c" of the second link: x, P, Q, R and y come before it.
    EXPECT_EQ(0u, CellAt(doc.text, 5).flags & RichCell::FlagLink);
    EXPECT_EQ(L"xPQRycd", Chars(doc.text));

    EXPECT_TRUE(doc.text.DeleteLink(replaced));
    EXPECT_FALSE(doc.text.DeleteLink(replaced));
    EXPECT_EQ(L"xycd", Chars(doc.text));
    EXPECT_EQ(0u, doc.links.Count());
    EXPECT_FALSE(doc.text.DeleteLink(0));
}

TEST(RichTextPictures, KindsAndKeysMakeTheCell)
{
    const std::wstring path = SolidPng(L"cell.png", 20, 10);
    // The kind chooses the cell type: 4 gives 3, 5 gives 2, and both 0 and 7 give the ordinary
    // type 1.
    struct Case {
        int kind;
        BOOL asLink;
        int32_t type;
    } cases[] = {{0, FALSE, 1}, {4, FALSE, 3}, {5, TRUE, 2}, {7, TRUE, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Document doc;
        doc.text.SetCurrentTextColor(0x010203);
        doc.text.SetCurrentBackColor(0x040506);
        // An arbitrary start value shows that the output is written for a linked picture and left
        // untouched otherwise.
        int32_t linkId = -7;
        const int32_t id = doc.text.AppendImage(path.c_str(), 11, 12, c.asLink, L"3", &linkId, c.kind);
        ASSERT_NE(0, id);
        const TRICHOBJTEX cell = CellAt(doc.text, 0);
        EXPECT_EQ(c.type, cell.type);
        EXPECT_EQ(20, cell.width);
        EXPECT_EQ(10, cell.height);
        EXPECT_EQ(static_cast<uint32_t>(id), cell.value);
        EXPECT_EQ(0x010203u, cell.textColor);
        EXPECT_EQ(0x040506u, cell.background);
        EXPECT_EQ(doc.fonts.FindOrAdd(kOwnFace, 9, 0), cell.font);
        // The two keys, 11 and 12, are kept in different places. For a linked picture they go to
        // the registered link and the cell holds that link's id; for a plain picture the cell's
        // linkId and linkValue hold the keys themselves. Code reading linkId must therefore check
        // FlagLink first.
        if (c.asLink) {
            EXPECT_EQ(uint32_t{RichCell::FlagLink}, cell.flags);
            EXPECT_EQ(linkId, cell.linkId);
            EXPECT_EQ(0, cell.linkValue);
            const RichLinkInfo* link = doc.links.Find(linkId);
            ASSERT_NE(nullptr, link);
            EXPECT_EQ(5, link->type);
            EXPECT_EQ(11, link->param1);
            EXPECT_EQ(12, link->param2);
        } else {
            EXPECT_EQ(0u, cell.flags);
            EXPECT_EQ(-7, linkId);
            EXPECT_EQ(11, cell.linkId);
            EXPECT_EQ(12, cell.linkValue);
        }
        EXPECT_EQ(1, doc.text.GetImageCount());
        EXPECT_EQ(-1, doc.text.GetCaret());
    }
}

TEST(RichTextPictures, OnePathIsOnePictureLoadedOnce)
{
    const std::wstring path = SolidPng(L"twice.png", 8, 6);
    Document doc;
    const int32_t a = doc.text.AppendImage(path.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    ::DeleteFileW(path.c_str());  // a second load would fail
    // Each placement gets its own entry id, while both entries point at the one loaded picture.
    const int32_t b = doc.text.AppendImage(path.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    ASSERT_NE(0, a);
    ASSERT_NE(0, b);
    EXPECT_NE(a, b);
    EXPECT_EQ(1u, doc.images.PictureCount());
    EXPECT_EQ(doc.images.Find(a)->picture, doc.images.Find(b)->picture);
    EXPECT_EQ(8, CellAt(doc.text, 1).width);
    EXPECT_EQ(2, doc.text.GetImageCount());
}

TEST(RichTextPictures, APictureThatCannotShowLeavesNothingBehind)
{
    const std::wstring missing = Scratch(L"missing.png");
    const std::wstring good = SolidPng(L"good.png", 3, 3);
    Document doc;
    int32_t linkId = 0;
    // The link is asked for on purpose: a failed load must not leave a registered link behind,
    // which the count below checks.
    EXPECT_EQ(0, doc.text.AppendImage(missing.c_str(), 1, 2, TRUE, L"", &linkId, 0));
    EXPECT_EQ(0, doc.text.AppendImage(nullptr, 1, 2, FALSE, L"", nullptr, 0));
    // Inserting refuses it as appending does, rather than leaving an empty cell.
    EXPECT_EQ(0, doc.text.InsertImage(missing.c_str(), 1, 2, TRUE, L"", &linkId));
    EXPECT_EQ(0, doc.text.CellCount());
    EXPECT_EQ(0u, doc.images.EntryCount());
    EXPECT_EQ(0u, doc.links.Count());

    // Without an image cache even a good file is refused.
    CRichText noCaches;
    EXPECT_EQ(0, noCaches.AppendImage(good.c_str(), 0, 0, FALSE, L"", nullptr, 0));
    // Declared before the document that uses it, so it is destroyed after it; the document's
    // destructor still reports its removed cells to the cache.
    RichImageCache images;
    CRichText noLinks;
    // Only the image cache is set. A linked picture needs the registry and is refused, but a plain
    // one is accepted, with a null font entry.
    noLinks.SetCaches(nullptr, nullptr, &images);
    EXPECT_EQ(0, noLinks.AppendImage(good.c_str(), 0, 0, TRUE, L"", nullptr, 0));
    EXPECT_NE(0, noLinks.AppendImage(good.c_str(), 0, 0, FALSE, L"", nullptr, 0));
    EXPECT_EQ(nullptr, CellAt(noLinks, 0).font);
}

TEST(RichTextPictures, InsertImageGoesInAtTheCaretInItsLook)
{
    const std::wstring path = SolidPng(L"insert.png", 5, 4);
    Document doc;
    doc.text.SetCurrentTextColor(0x0A0B0C);
    doc.text.AppendText(L"ab", FALSE);
    // The current colour is changed so that 0x0A0B0C can come only from the neighbouring cells.
    doc.text.SetCurrentTextColor(0);
    // "a" is selected with the caret at 1. The picture goes in at the caret and the selection is
    // dropped, not replaced.
    doc.text.SetSelection(0, 1);
    int32_t linkId = 0;
    const int32_t id = doc.text.InsertImage(path.c_str(), 1, 2, TRUE, L"", &linkId);
    ASSERT_NE(0, id);
    // Chars() shows a picture cell as "#".
    EXPECT_EQ(L"a#b", Chars(doc.text));
    const TRICHOBJTEX cell = CellAt(doc.text, 1);
    EXPECT_EQ(RichCell::Picture, cell.type);
    EXPECT_EQ(0x0A0B0Cu, cell.textColor);
    EXPECT_EQ(linkId, cell.linkId);
    EXPECT_EQ(5, cell.width);
    EXPECT_EQ(2, doc.text.GetCaret());  // after the picture, where typing goes on
    EXPECT_EQ(0, doc.text.GetSelectionLength());
    EXPECT_NE(0, doc.text.InsertImage(path.c_str(), 0, 0, FALSE, L"", nullptr));
    EXPECT_EQ(L"a##b", Chars(doc.text));
    EXPECT_EQ(2, doc.text.GetImageCount());
}

// The document remembers which cell shows a placed picture by index. The cell
// buffer moves as it grows and the cells shift on every insertion and erase,
// with the layout deferred here by the update lock: the replacement must still
// reach the one cell that shows the entry.
TEST(RichTextPictures, ReplaceImageFindsItsCellAfterTheCellsMoved)
{
    const std::wstring first = SolidPng(L"first.png", 6, 6);
    const std::wstring second = SolidPng(L"second.png", 7, 5);
    const std::wstring third = SolidPng(L"third.png", 6, 6);
    Document doc;
    doc.text.BeginUpdate();
    doc.text.AppendText(L"p", FALSE);
    const int32_t a = doc.text.AppendImage(first.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    // Both entries share one picture, so a replacement that went by path could not tell them
    // apart; the entry id must decide.
    const int32_t b = doc.text.AppendImage(first.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    doc.text.AppendText(std::wstring(500, L'z').c_str(), FALSE);  // the buffer grows and moves
    doc.text.SetSelection(0, 0);
    doc.text.InsertText(L"xyz");                                  // both pictures move right
    // The pictures began at cells 1 and 2, and the three inserted characters moved them to 4 and
    // 5.
    ASSERT_EQ(L"xyzp##", Chars(doc.text).substr(0, 6));

    const int32_t a2 = doc.text.ReplaceImage(a, second.c_str(), 0, 0, L"", FALSE, nullptr, 0);
    ASSERT_NE(0, a2);
    EXPECT_EQ(static_cast<uint32_t>(a2), CellAt(doc.text, 4).value);
    EXPECT_EQ(7, CellAt(doc.text, 4).width);
    EXPECT_EQ(static_cast<uint32_t>(b), CellAt(doc.text, 5).value);
    EXPECT_EQ(L"xyzp##", Chars(doc.text).substr(0, 6));
    EXPECT_EQ(nullptr, doc.images.Find(a));
    // The old entry id died with the replacement, so using it again finds nothing.
    EXPECT_EQ(0, doc.text.ReplaceImage(a, second.c_str(), 0, 0, L"", FALSE, nullptr, 0));

    // Cells 0 to 4 are x, y, z, p and the replaced picture. Once they are gone, b is cell 0, and
    // its remembered index must have dropped from 5 to 0.
    doc.text.SetSelection(0, 5);  // erase the cells before b, and a2 with them
    EXPECT_EQ(5, doc.text.DeleteSelection());
    EXPECT_EQ(0, doc.text.ReplaceImage(a2, second.c_str(), 0, 0, L"", FALSE, nullptr, 0));
    const int32_t b2 = doc.text.ReplaceImage(b, third.c_str(), 0, 0, L"", FALSE, nullptr, 0);
    ASSERT_NE(0, b2);
    EXPECT_EQ(static_cast<uint32_t>(b2), CellAt(doc.text, 0).value);
    EXPECT_EQ(L'z', static_cast<wchar_t>(CellAt(doc.text, 1).value));
    EXPECT_EQ(1, doc.text.GetImageCount());
    EXPECT_EQ(1u, doc.images.EntryCount());
    doc.text.EndUpdate();
}

TEST(RichTextPictures, ReplaceImageTradesEntryLinkAndAnimation)
{
    const std::wstring gif = SmallGif(L"anim.gif");
    const std::wstring png = SolidPng(L"still.png", 4, 3);
    const std::wstring missing = Scratch(L"nothing.png");
    Document doc;
    int32_t oldLink = 0;
    const int32_t a = doc.text.AppendImage(gif.c_str(), 0, 0, TRUE, L"", &oldLink, 0);
    ASSERT_NE(0, a);
    EXPECT_EQ(1, doc.text.GetAnimatedCount());

    // A picture that cannot show changes nothing.
    EXPECT_EQ(0, doc.text.ReplaceImage(a, missing.c_str(), 0, 0, L"", TRUE, nullptr, 0));
    EXPECT_EQ(static_cast<uint32_t>(a), CellAt(doc.text, 0).value);
    EXPECT_NE(nullptr, doc.links.Find(oldLink));
    EXPECT_EQ(1u, doc.links.Count());

    int32_t newLink = 0;
    // On success the cell changes in place: the GIF's entry and link go, a new entry and link take
    // over, kind 4 sets the new cell type, and the animated count falls to 0 while the image count
    // stays 1.
    const int32_t b = doc.text.ReplaceImage(a, png.c_str(), 8, 9, L"", TRUE, &newLink, 4);
    ASSERT_NE(0, b);
    const TRICHOBJTEX cell = CellAt(doc.text, 0);
    EXPECT_EQ(RichCell::PictureKind4, cell.type);
    EXPECT_EQ(uint32_t{RichCell::FlagLink}, cell.flags);
    EXPECT_EQ(newLink, cell.linkId);
    EXPECT_EQ(nullptr, doc.links.Find(oldLink));
    EXPECT_EQ(1u, doc.links.Count());
    EXPECT_EQ(nullptr, doc.images.Find(a));
    EXPECT_EQ(0, doc.text.GetAnimatedCount());
    EXPECT_EQ(1, doc.text.GetImageCount());
}

TEST(RichTextPictures, ReplaceImagePathResizesTheCellsThatShowIt)
{
    const std::wstring small = SolidPng(L"path_small.png", 5, 6);
    const std::wstring large = SolidPng(L"path_large.png", 20, 10);
    Document doc;
    doc.text.AppendImage(small.c_str(), 0, 0, FALSE, L"1", nullptr, 0);
    doc.text.AppendText(L"t", FALSE);
    doc.text.AppendImage(small.c_str(), 0, 0, FALSE, L"1", nullptr, 0);
    // A path that no picture was loaded from is reported as FALSE.
    EXPECT_FALSE(doc.text.ReplaceImagePath(L"unknown.png", large.c_str(), L"2"));
    // This works by path, not by entry id, so both placements change from 5 by 6 to 20 by 10 in
    // one call.
    EXPECT_TRUE(doc.text.ReplaceImagePath(small.c_str(), large.c_str(), L"2"));
    for (int i : {0, 2}) {
        EXPECT_EQ(20, CellAt(doc.text, i).width);
        EXPECT_EQ(10, CellAt(doc.text, i).height);
    }
    // The picture is now found under the new path and carries the new face index.
    RichImage* picture = doc.images.FindPicture(large.c_str());
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(L"2", picture->FaceIndex());
}

TEST(RichTextCaches, CellsThatGoTakeTheirLinksAndEntriesWithThem)
{
    const std::wstring path = SolidPng(L"gone.png", 3, 3);
    // Makes seven cells: "a" at 0, the link at 1 to 4, a linked picture at 5 and a plain one at 6.
    // That is two links and two entries.
    auto fill = [&](CRichText& text) {
        text.AppendText(L"a", FALSE);
        text.AppendLink(1, L"link", 0, 0, L"", RichCell::NoColor);
        text.AppendImage(path.c_str(), 0, 0, TRUE, L"", nullptr, 0);
        text.AppendImage(path.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    };
    // The caches live outside the inner block, so their counts can still be read after the
    // document is destroyed.
    RichFontCache fonts;
    CLinkMgrEx links;
    RichImageCache images;
    {
        CRichText doc;
        doc.SetCaches(&fonts, &links, &images);
        fill(doc);
        EXPECT_EQ(2u, links.Count());
        EXPECT_EQ(2u, images.EntryCount());
        doc.SetSelection(2, 6);  // the link's last cells and the linked picture
        doc.DeleteSelection();
        // One cell of the text link, the "l", is still in the document, yet the link is gone:
        // erasing some of a link's cells is enough to unregister it.
        EXPECT_EQ(0u, links.Count());
        EXPECT_EQ(1u, images.EntryCount());

        doc.Clear();
        EXPECT_EQ(0u, images.EntryCount());
        EXPECT_EQ(0, doc.GetImageCount());
        EXPECT_EQ(0, doc.GetContentHeight());
        EXPECT_EQ(-1, doc.GetCaret());
        EXPECT_TRUE(doc.IsEmpty());

        fill(doc);
        // Cells 1 and 2 are the first half of the link. Replacing them drops the text link, and
        // the linked picture's registration is the one that remains.
        doc.SetSelection(1, 3);
        EXPECT_EQ(1, doc.ReplaceSelection(L"x"));  // replaced link cells remove the link
        EXPECT_EQ(1u, links.Count());
    }
    // The destructor reports every cell removed.
    EXPECT_EQ(0u, links.Count());
    EXPECT_EQ(0u, images.EntryCount());
    // Entries go with their cells, but the loaded picture itself stays in the cache.
    EXPECT_EQ(1u, images.PictureCount());
}

TEST(RichTextCells, EnumerateReportsEachCellThenMinusOne)
{
    const std::wstring path = SolidPng(L"enum.png", 3, 2);
    Document doc;
    doc.text.AppendText(L"a", FALSE);
    doc.text.AppendLink(1, L"b", 0, 0, L"link data", RichCell::NoColor);
    doc.text.AppendImage(path.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    // The index is both input and output: each call reports the cell it names and moves it on to
    // the next.
    int index = 0;
    RichCellInfo info;
    ASSERT_TRUE(doc.text.EnumerateCells(&index, &info));
    EXPECT_EQ(1, index);
    EXPECT_EQ(static_cast<uint32_t>(L'a'), info.value);
    EXPECT_EQ(kOwnFace, info.face);
    EXPECT_EQ(9, info.pointSize);
    EXPECT_EQ(L"", info.linkDataOrPath);
    ASSERT_TRUE(doc.text.EnumerateCells(&index, &info));
    EXPECT_EQ(L"link data", info.linkDataOrPath);
    EXPECT_EQ(RichCell::DefaultLinkColor, info.textColor);
    ASSERT_TRUE(doc.text.EnumerateCells(&index, &info));
    // The last cell is reported with TRUE and an index of -1, so a loop must use the cell before
    // it tests the index. Calling again with -1 gives FALSE.
    EXPECT_EQ(-1, index);
    EXPECT_EQ(RichCell::Picture, info.type);
    EXPECT_EQ(3, info.size.cx);
    EXPECT_EQ(path, info.linkDataOrPath);
    EXPECT_FALSE(doc.text.EnumerateCells(&index, &info));
    // An index past the three cells is refused and set to -1.
    index = 7;
    EXPECT_FALSE(doc.text.EnumerateCells(&index, &info));
    EXPECT_EQ(-1, index);
}

TEST(RichTextAttributes, SettersKeepOrMaskTheirValues)
{
    CRichText doc;
    // Alignment starts at 0 and the setter returns whether the value changed, so setting 0 gives
    // FALSE.
    EXPECT_FALSE(doc.SetAlignment(0));
    EXPECT_TRUE(doc.SetAlignment(1));
    EXPECT_FALSE(doc.SetAlignment(1));
    // Both start at 1, a value neither should keep, to show that GetColors writes them.
    COLORREF text = 1, back = 1;
    doc.GetColors(&text, &back);
    EXPECT_EQ(0u, text);
    EXPECT_EQ(RichCell::NoColor, back);
    // A new document without cells is 9 high, unlike one emptied by Clear(), whose height is 0 in
    // the cache test above.
    EXPECT_EQ(9, doc.GetContentHeight());
    doc.BeginUpdate();
    EXPECT_TRUE(doc.IsUpdating());
    doc.EndUpdate();
    EXPECT_FALSE(doc.IsUpdating());
    doc.BeginUpdate();
    // Clear() also ends a pending update, with no matching EndUpdate().
    doc.Clear();
    EXPECT_FALSE(doc.IsUpdating());
}

// The last document to go releases the shared canvas; while any remains, and
// for documents made later, measuring goes on.
TEST(RichTextCanvas, TheLastDocumentReleasesTheSharedSurface)
{
    MeasureCanvas& canvas = SharedMeasureCanvas();
    auto a = std::make_unique<CRichText>();
    auto b = std::make_unique<CRichText>();
    a->AppendText(L"x", FALSE);
    // Measuring the appended text has given the shared canvas a device context.
    EXPECT_NE(nullptr, canvas.GetDC());
    // One document is still alive, so the surface must stay. The null check further down likewise
    // relies on no other document existing at that moment.
    a.reset();
    EXPECT_NE(nullptr, canvas.GetDC());
    b->AppendText(L"y", FALSE);
    EXPECT_EQ(Extent(9, L"y", 1).cx, CellAt(*b, 0).width);
    b.reset();
    EXPECT_EQ(nullptr, canvas.GetDC());
    // A document made after the release gets a working surface again when it first measures.
    CRichText later;
    later.AppendText(L"z", FALSE);
    EXPECT_EQ(Extent(9, L"z", 1).cx, CellAt(later, 0).width);
    // Equality alone would also hold if both measurements had failed with 0, so the width is
    // checked to be positive.
    EXPECT_GT(CellAt(later, 0).width, 0);
}
