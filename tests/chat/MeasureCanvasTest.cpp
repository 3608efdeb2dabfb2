/*
 * Checks a canvas that measures and paints text by asking GDI what it ended up with. The font
 * tests set a font, measure some text and then read back the font selected in the canvas's DC; the
 * extent tests compare sizes with a second DC; the surface tests read pixels from the canvas's
 * memory. The DC and the pixels exist only once something has needed them and go away on a resize
 * to zero, so the order of calls in a test matters.
 */
#include "chat/canvas/MeasureCanvas.h"

#include "platform/gdi/GdiHandles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads the font back from the canvas's DC, so the canvas must have measured or painted first; a
// new canvas has no DC to ask.
LOGFONTW CurrentFont(const MeasureCanvas& canvas)
{
    LOGFONTW lf = {};
    ::GetObjectW(::GetCurrentObject(canvas.GetDC(), OBJ_FONT), sizeof lf, &lf);
    return lf;
}

// The extent of text measured on a DC of our own with the canvas's font.
SIZE MeasuredElsewhere(const MeasureCanvas& canvas, const wchar_t* text)
{
    LOGFONTW lf = CurrentFont(canvas);
    Gdi::UniqueDC dc(::CreateCompatibleDC(nullptr));
    Gdi::UniqueFont font(::CreateFontIndirectW(&lf));
    // Declared last and so destroyed first, while the DC and the font it works on still exist.
    Gdi::ScopedSelect select(dc.get(), font.get());
    SIZE size = {0, 0};
    ::GetTextExtentPoint32W(dc.get(), text, ::lstrlenW(text), &size);
    return size;
}

// Used as EXPECT_TRUE(a == b): EXPECT_EQ compares inside gtest, where lookup by argument type does
// not reach an operator in this unnamed namespace.
bool operator==(SIZE a, SIZE b)
{
    return a.cx == b.cx && a.cy == b.cy;
}

// GDI may batch its drawing, so the flush has to come before the memory is read, or old pixels
// could be seen. The coordinates are not checked.
uint32_t Pixel(const MeasureCanvas& canvas, int x, int y)
{
    ::GdiFlush();
    // Rows are Width() pixels apart with the top row first: (4, 3) on a canvas 5 wide is index 19.
    return canvas.Pixels()[y * canvas.Width() + x];
}

} // namespace

// Bit 1 is bold, 2 italic, 4 underline and 8 strike-out, and they combine freely: 14 = 2 + 4 + 8
// keeps weight 400 and sets the three flags.
TEST(MeasureCanvasFont, StyleBitsGiveWeightAndFlags)
{
    struct Case {
        uint32_t style;
        LONG weight;
        bool italic, underline, strike;
    } cases[] = {
        {0, 400, false, false, false}, {1, 700, false, false, false}, {2, 400, true, false, false},
        {3, 700, true, false, false},  {4, 400, false, true, false},  {8, 400, false, false, true},
        {9, 700, false, false, true},  {14, 400, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        MeasureCanvas canvas;
        canvas.SetFont(L"Tahoma", 9, c.style);
        canvas.GetTextExtent(L"x", 0);
        const LOGFONTW lf = CurrentFont(canvas);
        EXPECT_EQ(c.weight, lf.lfWeight);
        EXPECT_EQ(c.italic, lf.lfItalic != 0);
        EXPECT_EQ(c.underline, lf.lfUnderline != 0);
        EXPECT_EQ(c.strike, lf.lfStrikeOut != 0);
        EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet);
    }
}

// The heights are those of 96 dots per inch: 9 * 96 / 72 = 12, and 10 points give 13.33, cut to
// 13. A negative lfHeight asks GDI for character height, a positive one for cell height, and 0 for
// the default.
TEST(MeasureCanvasFont, PointSizesGiveNegativePixelHeights)
{
    const std::pair<int, LONG> cases[] = {{9, -12}, {10, -13}, {12, -16}, {0, 0}, {-9, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        MeasureCanvas canvas;
        canvas.SetFont(L"Tahoma", c.first, 0);
        canvas.GetTextExtent(L"x", 0);
        EXPECT_EQ(c.second, CurrentFont(canvas).lfHeight);
    }
}

// lfFaceName has room for 32 characters with its terminator. GetObjectW returns the name that was
// asked for, so the face need not be installed.
TEST(MeasureCanvasFont, LongFaceNamesAreCutTo31Characters)
{
    const std::wstring face(40, L'F');
    MeasureCanvas canvas;
    canvas.SetFont(face.c_str(), 9, 0);
    canvas.GetTextExtent(L"x", 0);
    EXPECT_EQ(face.substr(0, 31), CurrentFont(canvas).lfFaceName);
}

TEST(MeasureCanvasFont, SameFontTwiceKeepsTheBuiltFont)
{
    MeasureCanvas canvas;
    canvas.SetFont(L"Tahoma", 9, 1);
    canvas.GetTextExtent(L"x", 0);
    const HGDIOBJ built = ::GetCurrentObject(canvas.GetDC(), OBJ_FONT);
    canvas.SetFont(L"Tahoma", 9, 1);
    canvas.GetTextExtent(L"x", 0);
    EXPECT_EQ(built, ::GetCurrentObject(canvas.GetDC(), OBJ_FONT));

    canvas.SetFont(L"Tahoma", 10, 1);
    canvas.GetTextExtent(L"x", 0);
    // The new height, and not a different handle, shows that the font was rebuilt; 10 points give
    // -13.
    EXPECT_EQ(-13, CurrentFont(canvas).lfHeight);
}

// Both DCs get the same LOGFONTW, so the sizes agree even where a face is missing and GDI
// substitutes another.
TEST(MeasureCanvasExtent, MatchesTheFontMeasuredElsewhere)
{
    struct Case {
        const wchar_t* face;
        int size;
        uint32_t style;
        const wchar_t* text;
    } cases[] = {
        {L"Tahoma", 9, 0, L"Hello, world"},
        {L"Tahoma", 14, 1, L"WWW iii"},
        {L"\u5b8b\u4f53", 9, 0, L"\u554a\u554a"},
        {L"SimSun", 12, 2, L"a\u554ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        MeasureCanvas canvas;
        canvas.SetFont(c.face, c.size, c.style);
        const SIZE size = canvas.GetTextExtent(c.text, 0);
        EXPECT_GT(size.cx, 0);
        EXPECT_TRUE(size == MeasuredElsewhere(canvas, c.text));
    }
}

// Zero and -1 both mean "up to the terminator", so a count of 0 cannot be used to measure nothing.
TEST(MeasureCanvasExtent, CountZeroMeasuresToTheTerminator)
{
    MeasureCanvas canvas;
    canvas.SetFont(L"Tahoma", 9, 0);
    const SIZE whole = canvas.GetTextExtent(L"abcdef", 0);
    EXPECT_TRUE(whole == canvas.GetTextExtent(L"abcdef", 6));
    EXPECT_TRUE(whole == canvas.GetTextExtent(L"abcdef", -1));
    const SIZE part = canvas.GetTextExtent(L"abcdef", 3);
    EXPECT_TRUE(part == canvas.GetTextExtent(L"abc", 0));
    EXPECT_LT(part.cx, whole.cx);
}

TEST(MeasureCanvasExtent, NullTextGivesZeroWithoutMakingTheSurface)
{
    MeasureCanvas canvas;
    const SIZE size = canvas.GetTextExtent(nullptr, 0);
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(0, size.cy);
    EXPECT_EQ(nullptr, canvas.GetDC());
}

TEST(MeasureCanvasExtent, MeasuringGoesOnAfterAZeroResize)
{
    MeasureCanvas canvas;
    canvas.SetFont(L"Tahoma", 11, 1);
    const SIZE before = canvas.GetTextExtent(L"measure me", 0);
    // Without this, the comparisons below could pass by finding zero equal to zero.
    ASSERT_GT(before.cx, 0);
    canvas.Resize(0, 0);
    EXPECT_EQ(nullptr, canvas.GetDC());
    EXPECT_TRUE(before == canvas.GetTextExtent(L"measure me", 0));
    canvas.Resize(0, 5);
    EXPECT_TRUE(before == canvas.GetTextExtent(L"measure me", 0));
    canvas.Resize(1, 1);
    EXPECT_TRUE(before == canvas.GetTextExtent(L"measure me", 0));
}

TEST(MeasureCanvasExtent, TheSharedCanvasIsOneInstance)
{
    // Every user shares one font and size, so a caller sets its own font before measuring.
    EXPECT_EQ(&SharedMeasureCanvas(), &SharedMeasureCanvas());
    SharedMeasureCanvas().SetFont(L"Tahoma", 9, 0);
    SharedMeasureCanvas().Resize(0, 0);
    EXPECT_GT(SharedMeasureCanvas().GetTextExtent(L"still measures", 0).cx, 0);
}

TEST(MeasureCanvasSurface, NewAndRecreatedSurfacesAreWhite)
{
    MeasureCanvas canvas;
    canvas.Resize(3, 2);
    const RECT all = {0, 0, 3, 2};
    canvas.FillRect(&all, RGB(10, 20, 30));
    // COLORREF keeps red in the low byte, the pixel keeps it in the third: RGB(10, 20, 30) reads
    // back as 0x0A141E. The top byte is masked off.
    EXPECT_EQ(0x000A141Eu, Pixel(canvas, 2, 1) & 0xFFFFFF);
    canvas.Resize(5, 4);
    canvas.FrameRect(RGB(0, 0, 0), &all);  // recreates the surface first
    // Pixel uses Width() to find the row, so a wrong width would make the reads below meaningless.
    ASSERT_EQ(5, canvas.Width());
    EXPECT_EQ(0xFFFFFFFFu, Pixel(canvas, 4, 3));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(canvas, 3, 0));
    EXPECT_EQ(nullptr, MeasureCanvas().Pixels());
}

TEST(MeasureCanvasSurface, FrameFillAndInvertPaintTheirPixels)
{
    MeasureCanvas canvas;
    canvas.Resize(4, 4);
    // A null rectangle frames the whole surface, one pixel thick: (3, 2) is on the right edge, (1,
    // 1) is inside.
    canvas.FrameRect(RGB(255, 0, 0), nullptr);
    EXPECT_EQ(0xFF0000u, Pixel(canvas, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(0xFF0000u, Pixel(canvas, 3, 2) & 0xFFFFFF);
    EXPECT_EQ(0xFFFFFFu, Pixel(canvas, 1, 1) & 0xFFFFFF);
    // Right and bottom are exclusive, so this covers columns and rows 1 and 2 and leaves the red
    // frame alone.
    const RECT inner = {1, 1, 3, 3};
    canvas.InvertRect(&inner);
    EXPECT_EQ(0u, Pixel(canvas, 2, 2) & 0xFFFFFF);
    canvas.FillRect(&inner, RGB(0, 0, 255));
    EXPECT_EQ(0x0000FFu, Pixel(canvas, 1, 2) & 0xFFFFFF);
    EXPECT_EQ(0xFF0000u, Pixel(canvas, 0, 3) & 0xFFFFFF);
}

TEST(MeasureCanvasSurface, BlitCopiesEqualRectanglesAndStretchesOthers)
{
    MeasureCanvas canvas;
    canvas.Resize(2, 2);
    // The source becomes blue in the left column, white at the top right and green at the bottom
    // right, so a swapped axis or a flipped row would show.
    const RECT left = {0, 0, 1, 2};
    canvas.FillRect(&left, RGB(0, 0, 255));
    const RECT corner = {1, 1, 2, 2};
    canvas.FillRect(&corner, RGB(0, 255, 0));

    Gdi::UniqueDC dc(::CreateCompatibleDC(nullptr));
    void* raw = nullptr;
    Gdi::UniqueBitmap target = Gdi::CreateTopDownDib(dc.get(), 4, 4, &raw);
    Gdi::ScopedSelect select(dc.get(), target.get());
    const uint32_t* px = static_cast<const uint32_t*>(raw);
    auto at = [&](int x, int y) {
        ::GdiFlush();
        return px[y * 4 + x] & 0xFFFFFF;
    };

    const RECT source = {0, 0, 2, 2};
    canvas.Blit(dc.get(), &source, &source);
    EXPECT_EQ(0x0000FFu, at(0, 1));
    EXPECT_EQ(0xFFFFFFu, at(1, 0));
    EXPECT_EQ(0x00FF00u, at(1, 1));
    EXPECT_EQ(0u, at(2, 2));

    // At double size, target (x, y) shows source (x / 2, y / 2): (1, 3) comes from (0, 1), blue,
    // and (3, 1) from (1, 0), white. The exact colours mean that neighbours are not blended.
    const RECT doubled = {0, 0, 4, 4};
    canvas.Blit(dc.get(), &doubled, &source);
    EXPECT_EQ(0x0000FFu, at(1, 3));
    EXPECT_EQ(0xFFFFFFu, at(3, 1));
    EXPECT_EQ(0x00FF00u, at(2, 2));
    EXPECT_EQ(0x00FF00u, at(3, 3));
}

TEST(MeasureCanvasSurface, DrawTextUsesTheTextColourOnAClearBackground)
{
    MeasureCanvas canvas;
    canvas.Resize(60, 20);
    canvas.SetFont(L"Tahoma", 12, 1);
    canvas.SetTextColor(RGB(255, 0, 0));
    RECT rect = {0, 0, 60, 20};
    canvas.DrawText(nullptr, &rect, DT_LEFT | DT_TOP | DT_SINGLELINE);
    EXPECT_EQ(nullptr, canvas.Pixels());  // a null text does not make the surface
    canvas.FillRect(&rect, RGB(255, 255, 255));
    int red = 0, other = 0;
    auto count = [&] {
        red = other = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) {
                const uint32_t p = Pixel(canvas, x, y) & 0xFFFFFF;
                if (p == 0xFFFFFF)
                    continue;
                // Anti-aliased edges mix red with the white background.
                ((p >> 16) == 0xFF && ((p >> 8) & 0xFF) == (p & 0xFF)) ? ++red : ++other;
            }
    };
    count();
    EXPECT_EQ(0, red + other);
    canvas.DrawText(L"HH", &rect, DT_LEFT | DT_TOP | DT_SINGLELINE);
    count();
    EXPECT_GT(red, 0);
    // Unequal green and blue count as other: 0xFF7F7F is a red edge, 0xFF40A0 would be a coloured
    // fringe.
    EXPECT_EQ(0, other);
}
