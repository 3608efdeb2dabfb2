// The host canvas through its raw slots, as a control's draw callback calls
// it: what each operation draws on the surface, what it refuses, and what it
// records in the call log.
#include "tests/support/CallLogTools.h"
#include "tests/support/SlotCall.h"

#include "host/log/CallLog.h"
#include "host/ui/Canvas.h"
#include "host/ui/Host.h"
#include "host/ui/LayerHost.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using kvltest::CallSlot;
using kvltest::TakeCallLog;

namespace {

enum CanvasSlot {
    kGetType = 0, kGetDC = 1, kFillRect = 2, kFrameRect = 3, kInvertRect = 4, kSetTextColor = 5, kSelectFont = 6,
    kDrawText = 7, kDrawBitmap = 8, kGetWidth = 9, kGetHeight = 10, kGetBits = 11, kGetStride = 12,
};

const DWORD kWhite = 0xFFFFFF;
const BYTE kOpaque = 255;

RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// Each colour channel within `tolerance` of the other's.
bool Near(DWORD a, DWORD b, int tolerance = 2)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

class CanvasTest : public ::testing::Test {
protected:
    void SetUp() override { KavioHost::ClearCallLog(); }

    DWORD At(int x, int y) { return canvas.Pixel(x, y) & 0xFFFFFF; }
    // Pixels that are no longer white, inside and outside `area`.
    std::pair<int, int> Changed(const RECT& area)
    {
        int inside = 0, outside = 0;
        for (int y = 0; y < canvas.GetHeight(); ++y)
            for (int x = 0; x < canvas.GetWidth(); ++x)
                if (At(x, y) != kWhite)
                    ++(PtInRect(&area, POINT{x, y}) ? inside : outside);
        return {inside, outside};
    }
    void Fill(const RECT* rect, COLORREF color, BYTE alpha) { CallSlot<void>(surface, kFillRect, rect, color, alpha); }
    void Frame(const RECT* rect, COLORREF color, BYTE alpha, const RECT* clip)
    {
        CallSlot<void>(surface, kFrameRect, rect, color, alpha, clip);
    }
    int Text(const wchar_t* text, RECT* rect, UINT flags) { return CallSlot<int>(surface, kDrawText, text, rect, flags); }
    BOOL Font(const wchar_t* face, int points, int style) { return CallSlot<BOOL>(surface, kSelectFont, face, points, style); }

    KavioHost::Canvas canvas{40, 30};
    void* surface = static_cast<Kavio::IUICanvas*>(&canvas);
};

} // namespace

TEST_F(CanvasTest, IsAGdiCanvasOverItsOwnSurface)
{
    EXPECT_EQ(CallSlot<int>(surface, kGetType), 9);
    const HDC dc = CallSlot<HDC>(surface, kGetDC);
    ASSERT_NE(dc, nullptr);
    BITMAP selected = {};
    GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof selected, &selected);
    EXPECT_EQ(selected.bmWidth, 40);
    EXPECT_EQ(selected.bmHeight, 30);
    EXPECT_EQ(selected.bmBits, CallSlot<void*>(surface, kGetBits));
    EXPECT_EQ(CallSlot<int>(surface, kGetWidth), 40);
    EXPECT_EQ(CallSlot<int>(surface, kGetHeight), 30);
    EXPECT_EQ(CallSlot<int>(surface, kGetStride), 160);
    EXPECT_EQ(TakeCallLog(), (std::vector<std::wstring>{L"Canvas.GetType()", L"Canvas.GetDC()"}))
        << "the surface description is not recorded";
}

TEST_F(CanvasTest, FillRectBlendsItsColourCutToTheSurface)
{
    struct Row {
        const char* what;
        RECT rect;
        BYTE alpha;
        POINT inside;
        DWORD expected; // at `inside`
    };
    const Row rows[] = {
        {"opaque", R(2, 3, 6, 7), kOpaque, {5, 6}, 0xFF0000},
        {"cut at the surface", R(-5, -5, 3, 3), kOpaque, {0, 0}, 0xFF0000},
        {"half", R(2, 3, 6, 7), 128, {2, 3}, 0xFF7F7F},
        {"nothing at alpha 0", R(2, 3, 6, 7), 0, {2, 3}, kWhite},
        {"inverted rectangle", R(6, 7, 2, 3), kOpaque, {4, 4}, kWhite},
        {"outside", R(50, 50, 60, 60), kOpaque, {39, 29}, kWhite},
    };
    for (const Row& row : rows) {
        canvas.Fill(0xFFFFFFFF);
        Fill(&row.rect, RGB(255, 0, 0), row.alpha);
        EXPECT_TRUE(Near(At(row.inside.x, row.inside.y), row.expected)) << row.what << ": " << std::hex
                                                                        << At(row.inside.x, row.inside.y);
        const RECT bounds = R(0, 0, 40, 30);
        RECT drawn = {};
        IntersectRect(&drawn, &row.rect, &bounds);
        EXPECT_EQ(Changed(drawn).second, 0) << row.what;
    }
    Fill(nullptr, RGB(255, 0, 0), kOpaque);
    EXPECT_EQ(TakeCallLog().back(), L"Canvas.FillRect(null,0x0000FF,255)");
    EXPECT_EQ(Changed(R(0, 0, 0, 0)).second, 0);
}

TEST_F(CanvasTest, FrameRectDrawsOneEdgeInsideTheRectangleWithinTheClip)
{
    const RECT rect = R(2, 2, 8, 6);
    Frame(&rect, RGB(0, 0, 255), kOpaque, nullptr);
    for (POINT p : {POINT{2, 2}, POINT{7, 2}, POINT{2, 5}, POINT{7, 5}, POINT{4, 2}, POINT{2, 4}, POINT{7, 4}})
        EXPECT_EQ(At(p.x, p.y), 0x0000FFu) << p.x << "," << p.y;
    EXPECT_EQ(Changed(R(2, 2, 8, 6)), (std::pair<int, int>{16, 0}));
    EXPECT_EQ(At(4, 4), kWhite) << "the inside stays";

    canvas.Fill(0xFFFFFFFF);
    const RECT clip = R(0, 0, 5, 30);
    Frame(&rect, RGB(0, 0, 255), kOpaque, &clip);
    EXPECT_EQ(At(2, 2), 0x0000FFu);
    EXPECT_EQ(Changed(clip).second, 0) << "nothing outside the clip";

    // A translucent frame blends each pixel once, corners too; a rectangle one
    // pixel high is one edge.
    canvas.Fill(0xFFFFFFFF);
    Frame(&rect, RGB(0, 0, 0), 128, nullptr);
    const RECT row = R(2, 10, 8, 11), column = R(30, 2, 31, 8);
    Frame(&row, RGB(0, 0, 0), 128, nullptr);
    Frame(&column, RGB(0, 0, 0), 128, nullptr);
    EXPECT_TRUE(Near(At(4, 2), 0x7F7F7F));
    EXPECT_EQ(At(2, 2), At(4, 2));
    EXPECT_EQ(At(7, 5), At(4, 2));
    EXPECT_EQ(At(4, 10), At(4, 2));
    EXPECT_EQ(At(30, 4), At(4, 2));

    TakeCallLog();
    Frame(&rect, 0, kOpaque, &clip);
    Frame(nullptr, 0, kOpaque, nullptr);
    EXPECT_EQ(TakeCallLog(), (std::vector<std::wstring>{L"Canvas.FrameRect(2,2,8,6,0x000000,255,0,0,5,30)",
                                                        L"Canvas.FrameRect(null,0x000000,255)"}));
}

TEST_F(CanvasTest, InvertRectInvertsTheColoursInside)
{
    const RECT red = R(5, 5, 10, 10);
    Fill(&red, RGB(255, 0, 0), kOpaque);
    const RECT area = R(4, 4, 6, 6);
    CallSlot<void>(surface, kInvertRect, &area);
    EXPECT_EQ(At(4, 4), 0x000000u);
    EXPECT_EQ(At(5, 5), 0x00FFFFu);
    EXPECT_EQ(At(6, 6), 0xFF0000u);
    CallSlot<void>(surface, kInvertRect, static_cast<const RECT*>(nullptr));
    EXPECT_EQ(TakeCallLog({L"Canvas.Invert"}),
              (std::vector<std::wstring>{L"Canvas.InvertRect(4,4,6,6)", L"Canvas.InvertRect(null)"}));
}

TEST_F(CanvasTest, DrawTextUsesTheTextColourAndTheSelectedFontInsideItsRectangle)
{
    EXPECT_EQ(CallSlot<COLORREF>(surface, kSetTextColor, RGB(255, 0, 0)), 0u);
    EXPECT_EQ(CallSlot<COLORREF>(surface, kSetTextColor, RGB(200, 0, 0)), RGB(255, 0, 0)) << "answers the previous";

    RECT small = R(0, 0, 0, 0);
    ASSERT_TRUE(Font(L"Tahoma", 8, 0));
    EXPECT_GT(Text(L"Hg", &small, DT_CALCRECT | DT_SINGLELINE), 0);
    RECT large = R(0, 0, 0, 0);
    ASSERT_TRUE(Font(L"Tahoma", 20, 1 | 2 | 4 | 8));
    EXPECT_GT(Text(L"Hg", &large, DT_CALCRECT | DT_SINGLELINE), 0);
    EXPECT_GT(large.bottom, small.bottom);
    EXPECT_GT(large.right, small.right);
    EXPECT_EQ(Changed(R(0, 0, 0, 0)).second, 0) << "measuring draws nothing";

    ASSERT_TRUE(Font(L"Tahoma", 8, 0));
    RECT box = R(3, 3, 40, 30);
    EXPECT_GT(Text(L"Hg", &box, DT_SINGLELINE), 0);
    const auto changed = Changed(box);
    EXPECT_GT(changed.first, 0);
    EXPECT_EQ(changed.second, 0) << "drawn from its rectangle's corner";
    bool red = false;
    for (int y = 3; y < 30; ++y)
        for (int x = 3; x < 40; ++x)
            red = red || At(x, y) == 0xC80000u;
    EXPECT_TRUE(red) << "in the text colour";

    // The caller's text is read-only: no ellipsis is written into it.
    wchar_t text[] = L"a text far too long for its box";
    const std::wstring before = text;
    RECT narrow = R(0, 25, 20, 30);
    Text(text, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(before, text);

    EXPECT_EQ(Text(nullptr, &box, 0), 0);
    EXPECT_EQ(Text(L"x", nullptr, 0), 0);
    EXPECT_EQ(TakeCallLog({L"Canvas.SelectFont", L"Canvas.SetTextColor"}),
              (std::vector<std::wstring>{L"Canvas.SetTextColor(0x0000FF)", L"Canvas.SetTextColor(0x0000C8)",
                                         L"Canvas.SelectFont(Tahoma,8,0)", L"Canvas.SelectFont(Tahoma,20,15)",
                                         L"Canvas.SelectFont(Tahoma,8,0)"}));
}

TEST_F(CanvasTest, SelectFontRefusesWhatMakesNoFontAndKeepsTheFont)
{
    ASSERT_TRUE(Font(L"Tahoma", 9, 0));
    RECT before = R(0, 0, 0, 0);
    Text(L"Hg", &before, DT_CALCRECT | DT_SINGLELINE);
    struct Row {
        const wchar_t* face;
        int points;
    };
    const Row refused[] = {{nullptr, 9}, {L"", 9}, {L"Tahoma", -1}, {L"Tahoma", 1001}, {L"Tahoma", 0x7FFFFFFF}};
    for (const Row& row : refused)
        EXPECT_FALSE(Font(row.face, row.points, 0)) << row.points;
    RECT after = R(0, 0, 0, 0);
    Text(L"Hg", &after, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(Font(L"Tahoma", 0, 0)) << "0: the default height";
    EXPECT_TRUE(Font(L"Tahoma", 1000, 0));
}

namespace {

// A bitmap description over a buffer of `width` x `height` pixels, `stride`
// bytes a row: pixel (x, y) is red 10x, green 10y, blue 200.
struct PageBitmap {
    PageBitmap(int width, int height, int stride) : pixels(static_cast<size_t>(stride / 4) * height)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[static_cast<size_t>(y) * (stride / 4) + x] = Color(x, y);
        bitmap = {0x4D42, width, height, stride, 1, 32, pixels.data()};
    }
    static DWORD Color(int x, int y) { return (static_cast<DWORD>(10 * x) << 16) | (10 * y << 8) | 200; }

    std::vector<DWORD> pixels;
    BITMAP bitmap;
};

} // namespace

TEST_F(CanvasTest, DrawBitmapCopiesTheSourceToTheClipsCorner)
{
    PageBitmap page(4, 3, 20); // padded rows
    int drawn = 0;
    auto draw = [&](RECT source, RECT clip, BYTE alpha) {
        drawn = CallSlot<int>(surface, kDrawBitmap, static_cast<const BITMAP*>(&page.bitmap), &source, &clip, alpha);
    };

    // As a windowless page draws: the layer at (5, 5), clip (7, 6)-(9, 8),
    // source = the clip's size moved by (clip.left - x, clip.top - y).
    draw(R(2, 1, 4, 3), R(7, 6, 9, 8), kOpaque);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(At(7, 6), PageBitmap::Color(2, 1));
    EXPECT_EQ(At(8, 7), PageBitmap::Color(3, 2));
    EXPECT_EQ(Changed(R(7, 6, 9, 8)).second, 0);

    // A source reaching outside the bitmap draws only the bitmap's part.
    canvas.Fill(0xFFFFFFFF);
    draw(R(-1, -1, 2, 2), R(20, 20, 23, 23), kOpaque);
    EXPECT_EQ(At(21, 21), PageBitmap::Color(0, 0));
    EXPECT_EQ(Changed(R(21, 21, 23, 23)).second, 0);

    canvas.Fill(0xFFFFFFFF);
    draw(R(0, 0, 1, 1), R(0, 0, 1, 1), 128);
    EXPECT_TRUE(Near(At(0, 0), 0x7F7FE3)) << std::hex << At(0, 0);

    canvas.Fill(0xFFFFFFFF);
    draw(R(-2000000000, 0, 4, 3), R(2000000000, 0, 2000000004, 3), kOpaque);
    EXPECT_EQ(drawn, 0) << "an offset beyond any surface";
    draw(R(0, 0, 4, 3), R(45, 0, 49, 3), kOpaque);
    EXPECT_EQ(drawn, 0) << "a clip outside the surface draws nothing";
    EXPECT_EQ(TakeCallLog().back(), L"Canvas.DrawBitmap(4x3,0,0,4,3,45,0,49,3,255)");
}

TEST_F(CanvasTest, DrawBitmapRefusesUnusableDescriptions)
{
    PageBitmap page(4, 3, 16);
    struct Row {
        const char* what;
        void (*spoil)(BITMAP&);
    };
    const Row rows[] = {
        {"no pixels", [](BITMAP& b) { b.bmBits = nullptr; }},
        {"24 bpp", [](BITMAP& b) { b.bmBitsPixel = 24; }},
        {"no width", [](BITMAP& b) { b.bmWidth = 0; }},
        {"negative height", [](BITMAP& b) { b.bmHeight = -3; }},
        {"rows shorter than the width", [](BITMAP& b) { b.bmWidthBytes = 12; }},
        {"a size beyond any buffer", [](BITMAP& b) {
             b.bmWidthBytes = 0x40000000;
             b.bmHeight = 4;
         }},
    };
    const RECT source = R(0, 0, 4, 3), clip = R(0, 0, 4, 3);
    for (const Row& row : rows) {
        BITMAP spoilt = page.bitmap;
        row.spoil(spoilt);
        EXPECT_EQ((CallSlot<int>(surface, kDrawBitmap, static_cast<const BITMAP*>(&spoilt), &source, &clip, kOpaque)),
                  0)
            << row.what;
    }
    EXPECT_EQ((CallSlot<int>(surface, kDrawBitmap, static_cast<const BITMAP*>(nullptr), &source, &clip, kOpaque)), 0);
    EXPECT_EQ((CallSlot<int>(surface, kDrawBitmap, static_cast<const BITMAP*>(&page.bitmap),
                             static_cast<const RECT*>(nullptr), &clip, kOpaque)),
              0);
    EXPECT_EQ((CallSlot<int>(surface, kDrawBitmap, static_cast<const BITMAP*>(&page.bitmap), &source,
                             static_cast<const RECT*>(nullptr), kOpaque)),
              0);
    EXPECT_EQ(Changed(R(0, 0, 0, 0)).second, 0);
}

// The canvas of a layer host records under the layer host's name.
TEST(LayerHostCanvas, RecordsUnderItsLayerHostsName)
{
    KavioHost::Host host(10, 10);
    KavioHost::ClearCallLog();
    CallSlot<int>(static_cast<Kavio::IUICanvas*>(&host.RootLayerHost().Surface()), kGetType);
    EXPECT_EQ(TakeCallLog(), std::vector<std::wstring>{L"LayerHostCanvas.GetType()"});
}
