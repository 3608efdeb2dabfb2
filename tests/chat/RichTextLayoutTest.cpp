// Breaking a document's cells into lines for a width: where lines end, their
// records, the placed pictures, and when a width change lays out again.
// Pictures have exact sizes; text cells are measured at run time, so the
// expectations read the cells' widths.
#include "chat/richtext/RichText.h"

#include "tests/chat/RichTextFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace richtest;

namespace {

struct LineWant {
    int top, height, width;
    BOOL hardBreak;
    int first, end;
};

void ExpectLines(const CRichText& doc, const std::vector<LineWant>& want)
{
    const std::vector<RichLineRecord> lines = Lines(doc);
    ASSERT_EQ(want.size(), lines.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(static_cast<int>(i), lines[i].index);
        EXPECT_EQ(want[i].top, lines[i].top);
        EXPECT_EQ(want[i].height, lines[i].height);
        EXPECT_EQ(want[i].width, lines[i].width);
        EXPECT_EQ(want[i].hardBreak, lines[i].hardBreak);
        EXPECT_EQ(want[i].first, lines[i].firstCell);
        EXPECT_EQ(want[i].end, lines[i].endCell);
    }
}

void ExpectPlaced(const Document& doc, int32_t entryId, int x, int y, int line, int cell)
{
    const RichImageEntry* entry = doc.images.Find(entryId);
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(x, entry->x);
    EXPECT_EQ(y, entry->y);
    EXPECT_EQ(line, entry->line);
    EXPECT_EQ(cell, entry->cell);
}

int32_t AddPicture(Document& doc, const std::wstring& path)
{
    return doc.text.AppendImage(path.c_str(), 0, 0, FALSE, L"", nullptr, 0);
}

} // namespace

// Margins 2, 3, 4, 5 and width 36 leave 30 pixels: three 10-pixel pictures a line.
TEST(RichTextLayout, CellsFillALineUntilTheNextDoesNotFit)
{
    const std::wstring path = SolidPicture(L"ten.png", 10, 10);
    Document doc;
    const RECT margins = {2, 3, 4, 5};
    doc.text.SetMargins(&margins);
    doc.text.SetLineSpacing(1);
    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(AddPicture(doc, path));
    EXPECT_EQ(0, doc.text.LineCount());  // no width yet
    EXPECT_EQ(5, doc.text.GetImageCount());

    EXPECT_EQ(1, doc.text.SetLayoutWidth(36));
    ExpectLines(doc.text, {{3, 11, 30, FALSE, 0, 3}, {14, 11, 20, FALSE, 3, -1}});
    EXPECT_EQ(3 + 22 + 5, doc.text.GetContentHeight());
    EXPECT_EQ(2 + 30 + 4, doc.text.GetContentWidth());
    EXPECT_EQ(20, doc.text.GetWidestLineAfterFirst());
    ExpectPlaced(doc, ids[0], 2, 0, 0, 0);
    ExpectPlaced(doc, ids[2], 22, 0, 0, 2);
    ExpectPlaced(doc, ids[3], 2, 11, 1, 3);  // opens the second line
    ExpectPlaced(doc, ids[4], 12, 11, 1, 4);
    EXPECT_EQ(5, doc.text.GetImageCount());
}

// First line indented by 4, the others by 1; width 30, no margins.
TEST(RichTextLayout, IndentsMoveTheFirstAndTheOtherLines)
{
    const std::wstring path = SolidPicture(L"indent.png", 10, 12);
    Document doc;
    doc.text.SetIndents(4, 1);
    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(AddPicture(doc, path));
    doc.text.SetLayoutWidth(30);
    ExpectLines(doc.text, {{0, 12, 20, FALSE, 0, 2}, {12, 12, 20, FALSE, 2, 4}, {24, 12, 10, FALSE, 4, -1}});
    EXPECT_EQ(24, doc.text.GetContentWidth());        // 20 + the first indent
    EXPECT_EQ(21, doc.text.GetWidestLineAfterFirst());  // 20 + the other indent
    ExpectPlaced(doc, ids[0], 4, 0, 0, 0);
    ExpectPlaced(doc, ids[2], 1, 12, 1, 2);
}

// A CR ends its line and belongs to none; one that opens its line makes an
// empty line of its own, 9 high plus the spacing.
TEST(RichTextLayout, CrCellsEndLinesAndMakeEmptyLines)
{
    Document doc;
    doc.text.SetLineSpacing(2);
    doc.text.AppendText(L"ab\r\rc\r", FALSE);
    doc.text.SetLayoutWidth(200);
    const int h = CellAt(doc.text, 0).height;
    const int ab = WidthOf(doc.text, 0, 2);
    const int c = WidthOf(doc.text, 4, 5);
    ExpectLines(doc.text, {{0, h + 2, ab, TRUE, 0, 2},
                           {h + 2, 9 + 2, 200, TRUE, 3, 4},
                           {h + 2 + 11, h + 2, c, TRUE, 4, 5}});
    EXPECT_EQ(2 * (h + 2) + 11, doc.text.GetContentHeight());

    Document lone;
    lone.text.AppendText(L"\r", FALSE);
    lone.text.SetLayoutWidth(50);
    ExpectLines(lone.text, {{0, 9, 50, TRUE, 0, -1}});
}

// A cell wider than the available width stands on a line of its own whose
// recorded width is the available width less the indent, whether it opens the
// document or follows other cells.
TEST(RichTextLayout, ACellTooWideForAnyLineStandsAlone)
{
    const std::wstring wide = SolidPicture(L"wide.png", 50, 20);
    for (bool textFirst : {false, true}) {
        SCOPED_TRACE(textFirst);
        Document doc;
        doc.text.SetIndents(3, 2);
        const RECT margins = {1, 0, 1, 0};
        doc.text.SetMargins(&margins);
        if (textFirst)
            doc.text.AppendText(L"ab", FALSE);
        const int at = doc.text.CellCount();
        const int32_t id = AddPicture(doc, wide);
        doc.text.AppendText(L"c", FALSE);
        doc.text.SetLayoutWidth(32);  // 30 available
        const int h = CellAt(doc.text, at + 1).height;
        const int ab = WidthOf(doc.text, 0, at);
        const int c = WidthOf(doc.text, at + 1, at + 2);
        if (textFirst) {
            ExpectLines(doc.text, {{0, h, ab, FALSE, 0, 2}, {h, 20, 30 - 2, FALSE, 2, 3},
                                   {h + 20, h, c, FALSE, 3, -1}});
            ExpectPlaced(doc, id, 1 + 2, h, 1, at);
        } else {
            ExpectLines(doc.text, {{0, 20, 30 - 3, FALSE, 0, 1}, {20, h, c, FALSE, 1, -1}});
            ExpectPlaced(doc, id, 1 + 3, 0, 0, at);
        }
        EXPECT_LE(doc.text.GetContentWidth(), 32);
    }
}

// At every width, no line begins or ends between the two cells of a pair; a
// pair too wide for any line stands alone, both cells on that line.
TEST(RichTextLayout, NoLineBreaksInsideASurrogatePair)
{
    Document doc;
    doc.text.AppendText(L"x\xD83D\xDE00y\xD83D\xDE01\xD83D\xDE02z\xD840\xDC00", FALSE);
    const int total = WidthOf(doc.text, 0, doc.text.CellCount());
    auto isLow = [&](int index) {
        const uint32_t c = CellAt(doc.text, index).value;
        return c >= 0xDC00 && c <= 0xDFFF;
    };
    for (int width = 1; width <= total + 1; ++width) {
        SCOPED_TRACE(width);
        doc.text.SetLayoutWidth(width);
        for (const RichLineRecord& line : Lines(doc.text)) {
            EXPECT_FALSE(isLow(line.firstCell));
            EXPECT_FALSE(line.endCell != -1 && isLow(line.endCell));
        }
    }
    doc.text.SetLayoutWidth(1);
    const std::vector<RichLineRecord> lines = Lines(doc.text);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(1, lines[1].firstCell);
    EXPECT_EQ(3, lines[1].endCell);
}

TEST(RichTextLayout, WidthChangesLayOutAgainOnlyWhenLinesCanChange)
{
    auto make = [](Document& doc, const wchar_t* text, int width) {
        const RECT margins = {5, 5, 5, 5};
        doc.text.SetMargins(&margins);
        doc.text.AppendText(text, FALSE);
        doc.text.SetLayoutWidth(width);
    };
    {
        Document doc;
        make(doc, L"ab\rcd\r", 300);
        const int lines = doc.text.LineCount();
        EXPECT_EQ(0, doc.text.SetLayoutWidth(300));
        EXPECT_EQ(0, doc.text.SetLayoutWidth(400));  // every line ends with a CR and fits
        EXPECT_EQ(lines, doc.text.LineCount());
        EXPECT_EQ(400, doc.text.GetLayoutWidth());
    }
    {
        Document doc;
        make(doc, L"ab\rcd", 300);
        EXPECT_EQ(1, doc.text.SetLayoutWidth(400));  // the last line has no CR
    }
    {
        // A line that fits the new width, but not the width less the margins,
        // must be broken anew.
        Document doc;
        make(doc, L"abc\r", 300);
        const int line = Lines(doc.text)[0].width;
        EXPECT_EQ(1, doc.text.SetLayoutWidth(line + 5));
        for (const RichLineRecord& record : Lines(doc.text))
            EXPECT_LE(5 + record.width, line + 5 - 5);
        EXPECT_GT(doc.text.LineCount(), 1);
    }
    {
        Document empty;
        EXPECT_EQ(0, empty.text.SetLayoutWidth(100));
        EXPECT_EQ(100, empty.text.GetLayoutWidth());
    }
    {
        // Under the update lock the layout waits for EndUpdate.
        Document doc;
        doc.text.SetLayoutWidth(300);
        doc.text.BeginUpdate();
        doc.text.AppendText(L"abcdef", FALSE);
        EXPECT_EQ(0, doc.text.LineCount());
        EXPECT_EQ(1, doc.text.SetLayoutWidth(200));
        EXPECT_EQ(0, doc.text.LineCount());
        doc.text.EndUpdate();
        EXPECT_EQ(1, doc.text.LineCount());
    }
}

// Every change of the cells lays the document out again; without an image
// cache nothing is laid out at all.
TEST(RichTextLayout, ChangesLayOutAndNoImageCacheLaysOutNothing)
{
    const std::wstring path = SolidPicture(L"change.png", 10, 30);
    Document doc;
    doc.text.SetLayoutWidth(500);
    doc.text.AppendText(L"ab", FALSE);
    ASSERT_EQ(1, doc.text.LineCount());
    const int textHeight = doc.text.GetContentHeight();
    AddPicture(doc, path);
    EXPECT_EQ(30, doc.text.GetContentHeight());
    doc.text.SetSelection(2, -1);
    doc.text.DeleteSelection();
    EXPECT_EQ(textHeight, doc.text.GetContentHeight());
    EXPECT_EQ(0, doc.text.GetImageCount());
    doc.text.SelectAll();
    doc.text.DeleteSelection();
    EXPECT_EQ(0, doc.text.LineCount());
    EXPECT_EQ(0, doc.text.GetContentHeight());

    RichFontCache fonts;
    CLinkMgrEx links;
    CRichText bare;
    bare.SetCaches(&fonts, &links, nullptr);
    bare.AppendText(L"ab", FALSE);
    EXPECT_EQ(1, bare.SetLayoutWidth(100));
    EXPECT_EQ(0, bare.LineCount());
    EXPECT_EQ(9, bare.GetContentHeight());
}
