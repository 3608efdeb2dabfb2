// Drawing a document on the host canvas: the calls it makes (the stand-in's
// canvas records them in the call log), what lands on the surface, runs
// longer than the run buffer, and hit testing against what was drawn. The
// picture of a document that the last test renders is written beside the
// test's output as rich-text-document.png.
#include "chat/richtext/RichText.h"

#include "chat/richtext/RichTextEvent.h"
#include "demo/PngFile.h"
#include "host/ui/Canvas.h"
#include "tests/chat/RichTextFixture.h"
#include "tests/support/CallLogTools.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace richtest;
using Calls = std::vector<std::wstring>;

namespace {

const wchar_t kOwnFace[] = L"\u5B8B\u4F53";

std::wstring Format(const wchar_t* format, ...)
{
    wchar_t text[512];
    va_list args;
    va_start(args, format);
    _vsnwprintf(text, 511, format, args);
    va_end(args);
    text[511] = 0;
    return text;
}

// The calls that draw one run of text: its fill (when it has one), colour,
// font, then the text in its rectangle widened by 10 pixels.
Calls TextRun(const std::wstring& text, RECT r, COLORREF color, int style = 0, COLORREF fill = RichCell::NoColor,
          UINT flags = 0x828)
{
    Calls calls;
    if (fill != RichCell::NoColor)
        calls.push_back(Format(L"Canvas.FillRect(%ld,%ld,%ld,%ld,0x%06lX,255)", r.left, r.top, r.right, r.bottom,
                               fill));
    calls.push_back(Format(L"Canvas.SetTextColor(0x%06lX)", color));
    calls.push_back(Format(L"Canvas.SelectFont(%ls,9,%d)", kOwnFace, style));
    calls.push_back(Format(L"Canvas.DrawText(%ls,%ld,%ld,%ld,%ld,0x%X)", text.c_str(), r.left, r.top, r.right + 10,
                           r.bottom, flags));
    return calls;
}

Calls operator+(Calls a, const Calls& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Calls Boxed(const wchar_t* what, RECT r)
{
    if (std::wstring(what) == L"FrameRect")
        return {Format(L"Canvas.FrameRect(%ld,%ld,%ld,%ld,0x000000,255,%ld,%ld,%ld,%ld)", r.left, r.top, r.right,
                       r.bottom, r.left, r.top, r.right, r.bottom)};
    return {Format(L"Canvas.%ls(%ld,%ld,%ld,%ld)", what, r.left, r.top, r.right, r.bottom)};
}

class FocusSink final : public IRichTextEvent {
public:
    void OnLinkClick(CRichText*, int32_t, const wchar_t*, int32_t, int32_t, const wchar_t*, int32_t) override {}
    void OnLinkRightClick(CRichText*, int32_t, const wchar_t*, int32_t, int32_t, const wchar_t*, int32_t) override {}
    void OnSetCursor(CRichText*, int) override {}
    void Reserved3(CRichText*, int, int) override {}
    BOOL IsMousePressed(CRichText*) override { return FALSE; }
    BOOL IsFocused(CRichText*) override { return focused; }
    void OnImageDblClick(CRichText*, int32_t, int32_t, int32_t, int32_t, const wchar_t*) override {}
    void OnToolTip(CRichText*, const wchar_t*) override {}
    void OnAnimationFrame(CRichText*, void*, HDC, const RECT*, const RECT*, int) override {}

    BOOL focused = TRUE;
};

// "ab", the link "cd", "e" on green, a 10 x 10 picture, "f"; margins left 2,
// top 3; drawn into {10, 20, 1010, 220}.
struct StyledDocument : Document {
    FocusSink sink;
    std::wstring picture = SolidPicture(L"styled.png", 10, 10);
    RECT item = {10, 20, 1010, 220};
    int x[8] = {};  // the left edge of each cell, and the end
    int top = 0;
    int lineHeight = 0;

    StyledDocument()
    {
        const RECT margins = {2, 3, 0, 0};
        text.SetMargins(&margins);
        text.SetEventSink(&sink);
        text.AppendText(L"ab", FALSE);
        text.AppendLink(1, L"cd", 0, 0, L"", RichCell::NoColor);
        text.SetCurrentBackColor(0x00FF00);
        text.AppendText(L"e", TRUE);
        text.SetCurrentBackColor(RichCell::NoColor);
        text.AppendImage(picture.c_str(), 0, 0, FALSE, L"", nullptr, 0);
        text.AppendText(L"f", FALSE);
        text.SetLayoutWidth(1000);
        x[0] = item.left + 2;
        for (int i = 0; i < 7; ++i)
            x[i + 1] = x[i] + CellAt(text, i).width;
        top = item.top + 3;
        lineHeight = Lines(text).at(0).height;
    }

    // The rectangle of cells [first, last) on the line.
    RECT Span(int first, int last) const { return RECT{x[first], top, x[last], top + lineHeight}; }
    RECT PictureBox() const { return RECT{x[5], top + lineHeight - 10, x[6], top + lineHeight}; }
    POINT At(int cell) const { return POINT{x[cell] - item.left + 1, 3 + lineHeight / 2}; }

    Calls Draw()
    {
        KavioHost::Canvas canvas(1100, 300);
        kvltest::TakeCallLog();
        EXPECT_EQ(1, text.Draw(&canvas, &item));
        return kvltest::TakeCallLog({L"Canvas."});
    }
};

// A canvas that keeps every text it is asked to draw in full (the call log
// cuts long entries) and draws nothing.
class TextRecorder final : public Kavio::IUICanvas {
public:
    struct Text {
        std::wstring text;
        RECT rect;
    };

    int GetType() override { return Kavio::CANVAS_TYPE_GDI; }
    HDC GetDC() override { return nullptr; }
    void FillRect(const RECT*, COLORREF, BYTE) override {}
    void FrameRect(const RECT*, COLORREF, BYTE, const RECT*) override {}
    void InvertRect(const RECT*) override {}
    COLORREF SetTextColor(COLORREF) override { return 0; }
    BOOL SelectFont(const wchar_t*, int, int) override { return TRUE; }
    int DrawText(const wchar_t* text, RECT* rect, UINT) override
    {
        texts.push_back(Text{text, *rect});
        return rect->bottom - rect->top;
    }
    int DrawBitmap(const BITMAP*, const RECT*, const RECT*, BYTE) override { return 0; }
    int GetWidth() override { return 0; }
    int GetHeight() override { return 0; }
    void* GetBits() override { return nullptr; }
    int GetStride() override { return 0; }

    std::vector<Text> texts;
};

DWORD Rgb(COLORREF color)
{
    return (static_cast<DWORD>(GetRValue(color)) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

bool Near(DWORD pixel, COLORREF color, int tolerance = 48)
{
    const DWORD want = Rgb(color);
    for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST(RichTextDraw, RunsOfOneLookAndPicturesInTheirPlace)
{
    StyledDocument doc;
    const Calls plain = TextRun(L"ab", doc.Span(0, 2), 0) + TextRun(L"cd", doc.Span(2, 4), RichCell::DefaultLinkColor) +
                        TextRun(L"e", doc.Span(4, 5), 0, 0, 0x00FF00) + Calls{L"Canvas.GetDC()"} +
                        TextRun(L"f", doc.Span(6, 7), 0);
    EXPECT_EQ(plain, doc.Draw());

    // The hovered link is underlined; leaving it takes the underline away.
    doc.text.OnMouseMove(doc.At(2));
    EXPECT_EQ(TextRun(L"ab", doc.Span(0, 2), 0) + TextRun(L"cd", doc.Span(2, 4), RichCell::DefaultLinkColor, 4) +
                  TextRun(L"e", doc.Span(4, 5), 0, 0, 0x00FF00) + Calls{L"Canvas.GetDC()"} + TextRun(L"f", doc.Span(6, 7), 0),
              doc.Draw());
    doc.text.OnMouseLeave();
    EXPECT_EQ(plain, doc.Draw());
}

// Selected cells are filled and drawn in the selected-text colour; a run
// ends where the selection does. A selected picture is inverted; the active
// picture is framed while nothing is selected.
TEST(RichTextDraw, SelectionAndTheActivePicture)
{
    for (BOOL focused : {TRUE, FALSE}) {
        SCOPED_TRACE(focused);
        StyledDocument doc;
        doc.sink.focused = focused;
        const COLORREF fill = focused ? 0x6A240A : 0x7E7E7E;
        doc.text.SetSelection(1, 3);
        EXPECT_EQ(TextRun(L"a", doc.Span(0, 1), 0) + TextRun(L"b", doc.Span(1, 2), 0xFFFFFF, 0, fill) +
                      TextRun(L"c", doc.Span(2, 3), 0xFFFFFF, 0, fill) +
                      TextRun(L"d", doc.Span(3, 4), RichCell::DefaultLinkColor) +
                      TextRun(L"e", doc.Span(4, 5), 0, 0, 0x00FF00) + Calls{L"Canvas.GetDC()"} +
                      TextRun(L"f", doc.Span(6, 7), 0),
                  doc.Draw());
    }

    StyledDocument doc;
    doc.text.SetSelection(5, 6);
    const Calls before = TextRun(L"ab", doc.Span(0, 2), 0) + TextRun(L"cd", doc.Span(2, 4), RichCell::DefaultLinkColor) +
                         TextRun(L"e", doc.Span(4, 5), 0, 0, 0x00FF00) + Calls{L"Canvas.GetDC()"};
    const Calls after = TextRun(L"f", doc.Span(6, 7), 0);
    EXPECT_EQ(before + Boxed(L"InvertRect", doc.PictureBox()) + after, doc.Draw());

    doc.text.OnLButtonDown(doc.At(5));
    EXPECT_EQ(5, doc.text.GetActivePicture());
    EXPECT_EQ(before + Boxed(L"FrameRect", doc.PictureBox()) + after, doc.Draw());
    doc.text.SetImageHoverFrame(FALSE);
    EXPECT_EQ(before + after, doc.Draw());
}

// Pictures sit at the top, the bottom or the middle of their line, and text
// is drawn with the matching flags.
TEST(RichTextDraw, VerticalAlignmentPlacesPicturesAndText)
{
    const std::wstring small = SolidPicture(L"small.png", 8, 6);
    struct Case {
        int alignment;
        UINT flags;
    } cases[] = {{0, 0x820}, {1, 0x828}, {2, 0x824}, {7, 0x828}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        Document doc;
        doc.text.SetVerticalAlignment(c.alignment);
        doc.text.AppendText(L"a", FALSE);
        doc.text.AppendImage(small.c_str(), 0, 0, FALSE, L"", nullptr, 0);
        doc.text.SetLayoutWidth(500);
        doc.text.SelectAll();
        const int w = CellAt(doc.text, 0).width;
        const int h = Lines(doc.text).at(0).height;
        ASSERT_GT(h, 6);
        const int top = c.alignment == 0 ? 0 : c.alignment == 2 ? (h - 6) / 2 : h - 6;
        KavioHost::Canvas canvas(600, 100);
        const RECT item = {0, 0, 500, 100};
        kvltest::TakeCallLog();
        doc.text.Draw(&canvas, &item);
        EXPECT_EQ(TextRun(L"a", RECT{0, 0, w, h}, 0xFFFFFF, 0, 0x6A240A, c.flags) + Calls{L"Canvas.GetDC()"} +
                      Boxed(L"InvertRect", RECT{w, top, w + 8, top + 6}),
                  kvltest::TakeCallLog({L"Canvas."}));
    }
}

// Only the lines that meet the item rectangle less its margins are drawn.
TEST(RichTextDraw, OnlyTheLinesInTheBandAreDrawn)
{
    Document doc;
    doc.text.AppendText(L"abc\rdef\rghi", FALSE);
    doc.text.SetLayoutWidth(500);
    const int h = Lines(doc.text).at(0).height;
    struct Case {
        int bottom;
        Calls texts;
    } cases[] = {{h, {L"abc"}}, {h + 1, {L"abc", L"def"}}, {3 * h, {L"abc", L"def", L"ghi"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bottom);
        TextRecorder canvas;
        const RECT item = {0, 0, 500, c.bottom};
        EXPECT_EQ(1, doc.text.Draw(&canvas, &item));
        Calls texts;
        for (const TextRecorder::Text& t : canvas.texts)
            texts.push_back(t.text);
        EXPECT_EQ(c.texts, texts);
    }

    TextRecorder canvas;
    const RECT item = {0, 0, 500, 100};
    EXPECT_EQ(0, doc.text.Draw(nullptr, &item));
    Document empty;
    EXPECT_EQ(0, empty.text.Draw(&canvas, &item));
    CRichText noImages;
    noImages.AppendText(L"x", FALSE);
    EXPECT_EQ(0, noImages.Draw(&canvas, &item));
    EXPECT_TRUE(canvas.texts.empty());
}

// Line records older than the cells (the layout waits under the update lock)
// and a picture whose entry went from the cache: only cells that exist are
// drawn or hit, a missing picture keeps its place, and the CR of an empty
// line is not handed to the canvas.
TEST(RichTextDraw, StaleLinesMissingPicturesAndEmptyLines)
{
    const std::wstring path = SolidPicture(L"stale.png", 10, 10);
    const RECT item = {0, 0, 500, 200};
    {
        Document doc;
        doc.text.AppendText(L"ab\r\rcd\r", FALSE);
        const int32_t entry = doc.text.AppendImage(path.c_str(), 0, 0, FALSE, L"", nullptr, 0);
        doc.text.AppendText(L"e", FALSE);
        doc.text.SetLayoutWidth(500);
        ASSERT_EQ(4, doc.text.LineCount());
        doc.images.Remove(entry);
        TextRecorder canvas;
        doc.text.Draw(&canvas, &item);
        ASSERT_EQ(3u, canvas.texts.size());
        EXPECT_EQ(L"ab", canvas.texts[0].text);
        EXPECT_EQ(L"cd", canvas.texts[1].text);
        EXPECT_EQ(L"e", canvas.texts[2].text);
        EXPECT_EQ(10, canvas.texts[2].rect.left);
    }

    Document doc;
    doc.text.AppendText(L"ab\rcd", FALSE);
    doc.text.SetLayoutWidth(500);
    const RichLineRecord second = Lines(doc.text).at(1);
    doc.text.BeginUpdate();
    doc.text.SetSelection(3, -1);
    doc.text.DeleteSelection();
    ASSERT_EQ(2, doc.text.LineCount());  // the second line's cells are gone
    TextRecorder canvas;
    doc.text.Draw(&canvas, &item);
    ASSERT_EQ(1u, canvas.texts.size());
    EXPECT_EQ(L"ab", canvas.texts[0].text);
    for (int x : {-5, 3, 400}) {
        SCOPED_TRACE(x);
        const RichHit hit = doc.text.HitTest(POINT{x, second.top + second.height / 2});
        EXPECT_EQ(1, hit.line);
        EXPECT_EQ(-1, hit.index);
        EXPECT_LT(hit.cell, 3);
    }
    doc.text.EndUpdate();
    EXPECT_EQ(1, doc.text.LineCount());
}

// A run of one look longer than the buffer's 1023 characters is drawn in
// pieces, each where the one before ended; a surrogate pair is never split.
TEST(RichTextDraw, LongRunsAreDrawnInPiecesThatMeet)
{
    struct Case {
        std::wstring text;
        std::vector<size_t> pieces;
    } cases[] = {
        {std::wstring(2500, L'a'), {1023, 1023, 454}},
        {std::wstring(1023, L'a'), {1023}},
        {std::wstring(1022, L'a') + L"\xD83D\xDE00" L"b", {1022, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size());
        Document doc;
        doc.text.AppendText(c.text.c_str(), FALSE);
        doc.text.SetLayoutWidth(1 << 30);
        ASSERT_EQ(1, doc.text.LineCount());
        TextRecorder canvas;
        const RECT item = {5, 0, 1 << 30, 100};
        doc.text.Draw(&canvas, &item);
        ASSERT_EQ(c.pieces.size(), canvas.texts.size());
        size_t from = 0;
        int left = 5;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            const TextRecorder::Text& piece = canvas.texts[i];
            EXPECT_EQ(c.text.substr(from, c.pieces[i]), piece.text);
            EXPECT_EQ(left, piece.rect.left);
            const int width = WidthOf(doc.text, static_cast<int>(from), static_cast<int>(from + c.pieces[i]));
            EXPECT_EQ(left + width + 10, piece.rect.right);
            left += width;
            from += c.pieces[i];
        }
    }
}

// In every alignment a point on a drawn cell hits that cell. Each cell has a
// colour of its own, so each is one run; the view spans the layout width.
TEST(RichTextDraw, HitTestingFindsWhatWasDrawn)
{
    for (int alignment : {0, 1, 2}) {
        SCOPED_TRACE(alignment);
        Document doc;
        const RECT margins = {7, 3, 5, 2};
        doc.text.SetMargins(&margins);
        doc.text.SetIndents(6, 4);
        doc.text.SetAlignment(alignment);
        const wchar_t* chars = L"abcdefghijklmnopqrstuvwxyz";
        for (int i = 0; i < 26; ++i) {
            doc.text.SetCurrentTextColor(static_cast<COLORREF>(i));
            const wchar_t one[] = {chars[i], 0};
            doc.text.AppendText(one, FALSE);
        }
        doc.text.SetLayoutWidth(WidthOf(doc.text, 0, 26) / 3 + 12);
        ASSERT_GE(doc.text.LineCount(), 3);
        TextRecorder canvas;
        const RECT view = {0, 0, doc.text.GetLayoutWidth(), doc.text.GetContentHeight()};
        doc.text.Draw(&canvas, &view);
        ASSERT_EQ(26u, canvas.texts.size());
        for (int i = 0; i < 26; ++i) {
            SCOPED_TRACE(i);
            const RECT r = canvas.texts[static_cast<size_t>(i)].rect;
            const RichHit hit = doc.text.HitTest(POINT{r.left + 1, (r.top + r.bottom) / 2});
            EXPECT_EQ(RichHit::OnCell, hit.kind);
            EXPECT_EQ(i, hit.cell);
        }
    }
}

// A document with coloured text, a background, underlined links, a selection
// and two pictures (a PNG and a GIF, which shows its first frame), rendered by
// the stand-in's canvas and written out as a picture.
TEST(RichTextDraw, ADocumentRenderedOnTheHostCanvas)
{
    const std::wstring png = SolidPicture(L"render.png", 24, 18, 0xFF3366CC);
    const std::wstring gif = GifPicture(L"render.gif", 16, 16);
    Document doc;
    const RECT margins = {6, 6, 6, 6};
    doc.text.SetMargins(&margins);
    doc.text.SetLineSpacing(4);
    doc.text.SetLinkUnderline(TRUE);
    doc.text.AppendText(L"Rich text \u804A\u5929 ", FALSE);
    doc.text.SetCurrentTextColor(0x0000C0);
    doc.text.AppendText(L"red ", FALSE);
    doc.text.SetCurrentTextColor(0);
    const int linkFirst = doc.text.CellCount();
    doc.text.AppendLink(1, L"a link", 0, 0, L"data", RichCell::NoColor);
    const int linkEnd = doc.text.CellCount();
    doc.text.AppendText(L" ", FALSE);
    const int pngCell = doc.text.CellCount();
    doc.text.AppendImage(png.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    doc.text.AppendImage(gif.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    doc.text.AppendText(L"\r", FALSE);
    doc.text.SetCurrentBackColor(0x80FFFF);
    const int yellow = doc.text.CellCount();
    doc.text.AppendText(L"on yellow", TRUE);
    doc.text.SetCurrentBackColor(RichCell::NoColor);
    doc.text.AppendText(L" selected \u6587\u5B57", FALSE);
    const int selectedFirst = doc.text.CellCount() - 2;
    doc.text.SetLayoutWidth(320);
    doc.text.SetSelection(selectedFirst, -1);

    KavioHost::Canvas canvas(340, doc.text.GetContentHeight() + 10);
    const RECT item = {0, 0, 320, doc.text.GetContentHeight()};
    ASSERT_EQ(1, doc.text.Draw(&canvas, &item));
    std::string error;
    ASSERT_TRUE(kvldemo::WritePng(canvas, L"rich-text-document.png", &error)) << error;

    const RichLineRecord first = Lines(doc.text).at(0);
    const RichLineRecord second = Lines(doc.text).at(1);
    auto left = [&](int cell) { return 6 + WidthOf(doc.text, first.firstCell, cell); };
    // The PNG at the bottom of the first line, the GIF's colour beside it.
    const int lineBottom = 6 + first.height;
    EXPECT_TRUE(Near(canvas.Pixel(left(pngCell) + 12, lineBottom - 9), 0xCC6633, 2));
    EXPECT_TRUE(Near(canvas.Pixel(left(pngCell + 1) + 8, lineBottom - 8), 0x0000FF, 2));
    // The link's underline: a row across the whole link in its colour.
    bool underlined = false;
    for (int y = 6; y < lineBottom && !underlined; ++y) {
        int hits = 0;
        for (int x = left(linkFirst); x < left(linkEnd); ++x)
            hits += Near(canvas.Pixel(x, y), RichCell::DefaultLinkColor) ? 1 : 0;
        underlined = hits >= (left(linkEnd) - left(linkFirst)) * 9 / 10;
    }
    EXPECT_TRUE(underlined);
    // The background of "on yellow" and the selection's fill on the second line.
    auto leftOnSecond = [&](int cell) { return 6 + WidthOf(doc.text, second.firstCell, cell); };
    EXPECT_TRUE(Near(canvas.Pixel(leftOnSecond(yellow), lineBottom), 0x80FFFF, 2));
    EXPECT_TRUE(Near(canvas.Pixel(leftOnSecond(selectedFirst), lineBottom), 0x6A240A, 2));
}
