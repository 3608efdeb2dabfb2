// What the drawing parts put on a surface: the background's colours and
// colour texts, the text layer's real font extent, the image box's picture,
// the custom draw layer's listeners; clip rectangles, alpha and visibility.
#include "tests/host_parts/FactoryFixture.h"

#include <kavio/VariableParam.h>

#include "host/ui/Canvas.h"
#include "host/ui/HostBag.h"

#include <cstdio>

namespace hostparts {
namespace {

using Layers = FactoryTest;

const PartLayout kBackgroundLayout{kBackground, L"BGLayer1", 4, 0};
const PartLayout kTextLayout{kTextLayer, L"TextLayer1", 4, 0};
const PartLayout kImageLayout{kImageBox, L"ImageBox1", 4, 0};
const PartLayout kStateImageLayout{kStateImageBox, L"StateImageBox1", 8, 0};
const PartLayout kCustomDrawLayout{kCustomDraw, L"CustomDrawLayer1", 0, 4};

constexpr DWORD kWhite = 0xFFFFFFFF;

// Bag ids the parts read.
constexpr unsigned kBackgroundMode = 0x200000, kBackgroundText = 0x200001, kBackgroundColor = 0x20000a;
constexpr unsigned kImage = 0x100A00;

struct Bag {
    Bag() : bag(KavioHost::NewBag()) {}
    ~Bag() { bag->Release(0); }
    Kavio::IVariableParam* bag;
};

void Draw(void* layer, KavioHost::Canvas& canvas, int x, int y)
{
    CallSlot<void>(layer, kDraw, static_cast<Kavio::IUICanvas*>(&canvas), x, y);
}

// The pixels of `canvas` that differ from `background`, as a bounding box.
RECT ChangedArea(KavioHost::Canvas& canvas, DWORD background)
{
    RECT box{canvas.GetWidth(), canvas.GetHeight(), 0, 0};
    for (int y = 0; y < canvas.GetHeight(); ++y)
        for (int x = 0; x < canvas.GetWidth(); ++x)
            if ((canvas.Pixel(x, y) & 0xFFFFFF) != (background & 0xFFFFFF)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

void ExpectRect(const RECT& actual, const RECT& expected)
{
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.bottom, expected.bottom);
}

// A red 10 x 6 background in mode 1, drawn at (2, 3).
struct BackgroundCase {
    const wchar_t* name;
    void (*prepare)(void* first, void* layer);
    RECT changed; // empty box (right <= left) when nothing is drawn
};

TEST_F(Layers, BackgroundFillsItsRectangleCutByClipAndSurface)
{
    const BackgroundCase cases[] = {
        {L"whole", [](void*, void*) {}, {2, 3, 12, 9}},
        {L"clipped", [](void*, void* l) { RECT clip{1, 1, 4, 3}; CallSlot<void>(l, kSetClipRect, &clip); }, {3, 4, 6, 6}},
        {L"clip removed", [](void*, void* l) {
             RECT clip{1, 1, 4, 3};
             CallSlot<void>(l, kSetClipRect, &clip);
             CallSlot<void>(l, kSetClipRect, static_cast<RECT*>(nullptr));
         }, {2, 3, 12, 9}},
        {L"hidden", [](void*, void* l) { CallSlot<void>(l, kSetVisible, FALSE); }, {16, 16, 0, 0}},
        {L"past the surface", [](void* f, void*) { CallSlot<void>(f, 27, 100, 100); }, {2, 3, 16, 16}},
        {L"negative size", [](void* f, void*) { CallSlot<void>(f, 27, -4, 6); }, {16, 16, 0, 0}},
    };
    for (const BackgroundCase& c : cases) {
        SCOPED_TRACE(c.name);
        s_reset();
        void* component = Create(kBackground);
        ASSERT_NE(component, nullptr);
        void* first = FirstTable(component, kBackgroundLayout);
        Bag bag;
        bag.bag->SetInt(kBackgroundMode, 1);
        bag.bag->SetDword(kBackgroundColor, RGB(255, 0, 0));
        CallSlot<void>(first, 26, bag.bag);
        CallSlot<void>(first, 27, 10, 6);
        c.prepare(first, first);
        KavioHost::Canvas canvas(16, 16, kWhite);
        Draw(first, canvas, 2, 3);
        const RECT changed = ChangedArea(canvas, kWhite);
        if (c.changed.right > c.changed.left) {
            ExpectRect(changed, c.changed);
            EXPECT_EQ(canvas.Pixel(c.changed.left, c.changed.top) & 0xFFFFFF, 0xFF0000u);
        } else {
            EXPECT_GE(changed.left, changed.right) << "something was drawn";
        }
        Release(component);
    }
}

TEST_F(Layers, BackgroundModeZeroDrawsNothingAndAlphaBlends)
{
    void* component = Create(kBackground);
    void* first = FirstTable(component, kBackgroundLayout);
    CallSlot<void>(first, 27, 4, 4);
    KavioHost::Canvas canvas(8, 8, kWhite);
    Draw(first, canvas, 0, 0);
    EXPECT_EQ(canvas.Pixel(1, 1), kWhite);

    Bag bag;
    bag.bag->SetInt(kBackgroundMode, 1);
    bag.bag->SetDword(kBackgroundColor, RGB(0, 0, 0));
    CallSlot<void>(first, 26, bag.bag);
    CallSlot<void>(first, kSetAlpha, BYTE(128));
    Draw(first, canvas, 0, 0);
    const DWORD blended = canvas.Pixel(1, 1) & 0xFF;
    EXPECT_EQ(blended, 127u); // 255 * 127 / 255
    EXPECT_TRUE(bag.bag->HasInt(kBackgroundMode)) << "the layer leaves the bag's entries in place";
    Release(component);
}

// Colour texts reach the background as BackgroundText and the property
// parser as "Background"; both read them alike.
TEST_F(Layers, ColourTextsAreReadStrictly)
{
    struct Row {
        const wchar_t* text;
        bool valid;
        COLORREF color;
    };
    const Row rows[] = {
        {L"COLOR:RGB:100,0,0;", true, RGB(100, 0, 0)},
        {L"COLOR:RGB:1,2,3", true, RGB(1, 2, 3)},
        {L"COLOR:0xc0c0c0;", true, RGB(0xc0, 0xc0, 0xc0)},
        {L"COLOR:0x102030;", true, RGB(0x10, 0x20, 0x30)},
        {L"COLOR:RGB:256,0,0;", false, 0},
        {L"COLOR:RGB:1,2;", false, 0},
        {L"COLOR:RGB:1,2,3,4;", false, 0},
        {L"COLOR:RGB:,2,3;", false, 0},
        {L"COLOR:RGB:1,2,", false, 0},
        {L"COLOR:0xc0c0c;", false, 0},
        {L"COLOR:0xc0c0c0c0;", false, 0},
        {L"COLOR:0xg0c0c0;", false, 0},
        {L"COLOR:", false, 0},
        {L"IMAGE:a.png", false, 0},
        {L"", false, 0},
    };
    void* parser = Create(kUIProperty);
    void* component = Create(kBackground);
    void* first = FirstTable(component, kBackgroundLayout);
    CallSlot<void>(first, 27, 2, 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        Bag parsed;
        EXPECT_EQ(CallSlot<int>(parser, 8, L"Background", row.text, parsed.bag), row.valid ? 1 : 0);
        EXPECT_EQ(parsed.bag->HasInt(kBackgroundMode) != 0, row.valid);
        if (row.valid) {
            EXPECT_EQ(parsed.bag->GetInt(kBackgroundMode, 0), 1);
            EXPECT_EQ(parsed.bag->GetDword(kBackgroundColor, 0), row.color);
        }

        Bag reset;
        reset.bag->SetInt(kBackgroundMode, 0);
        CallSlot<void>(first, 26, reset.bag);
        Bag text;
        text.bag->SetString(kBackgroundText, row.text);
        CallSlot<void>(first, 26, text.bag);
        KavioHost::Canvas canvas(2, 2, kWhite);
        Draw(first, canvas, 0, 0);
        const DWORD pixel = canvas.Pixel(0, 0) & 0xFFFFFF;
        const DWORD expected = GetRValue(row.color) << 16 | GetGValue(row.color) << 8 | GetBValue(row.color);
        EXPECT_EQ(pixel, row.valid ? expected : 0xFFFFFFu);
    }
    EXPECT_EQ(CallSlot<int>(parser, 8, L"Border", L"COLOR:0x000000;", static_cast<void*>(nullptr)), 0);
    Bag unused;
    EXPECT_EQ(CallSlot<int>(parser, 8, static_cast<const wchar_t*>(nullptr), L"COLOR:0x000000;", unused.bag), 0);
    Release(component);
    Release(parser);
}

// The text layer's size is the extent of its text in its font, measured here
// with the same font; the layout width cuts the width.
TEST_F(Layers, TextLayerMeasuresAndDrawsInARealFont)
{
    void* component = Create(kTextLayer);
    void* first = FirstTable(component, kTextLayout);
    LOGFONTW font{};
    CallSlot<void>(first, 30, &font);
    EXPECT_LT(font.lfHeight, 0);

    HDC dc = CreateCompatibleDC(nullptr);
    HFONT gdiFont = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, gdiFont);
    SIZE extent{};
    GetTextExtentPoint32W(dc, L"Hello, host", 11, &extent);
    SIZE wider{};
    font.lfHeight *= 2;
    HFONT bigFont = CreateFontIndirectW(&font);
    SelectObject(dc, bigFont);
    GetTextExtentPoint32W(dc, L"Hello, host", 11, &wider);
    SelectObject(dc, old);
    DeleteObject(gdiFont);
    DeleteObject(bigFont);
    DeleteDC(dc);

    EXPECT_EQ(CallSlot<int>(first, kGetWidth), 0);
    CallSlot<void>(first, 27, L"Hello, host");
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), extent.cx);
    EXPECT_EQ(CallSlot<int>(first, kGetHeight), extent.cy);

    CallSlot<void>(first, 28, RGB(0, 0, 255));
    KavioHost::Canvas canvas(200, 60, kWhite);
    Draw(first, canvas, 5, 7);
    const RECT changed = ChangedArea(canvas, kWhite);
    EXPECT_GE(changed.left, 5);
    EXPECT_GE(changed.top, 7);
    EXPECT_LE(changed.right, 5 + extent.cx);
    EXPECT_LE(changed.bottom, 7 + extent.cy);
    EXPECT_LT(changed.left, changed.right) << "no text was drawn";

    CallSlot<void>(first, 29, 10);
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), 10);
    KavioHost::Canvas cut(200, 60, kWhite);
    Draw(first, cut, 5, 7);
    EXPECT_LE(ChangedArea(cut, kWhite).right, 15);
    CallSlot<void>(first, 29, 0);
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), extent.cx);

    CallSlot<void>(first, 26, &font);
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), wider.cx);

    CallSlot<void>(first, 27, static_cast<const wchar_t*>(nullptr));
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), 0);
    Release(component);
}

// Caption, TextColor and TextFont reach the text layer through its bag; a
// font text that is not "face,height[,weight]" changes nothing.
TEST_F(Layers, TextLayerReadsItsProperties)
{
    constexpr unsigned kTextColor = 0x101A00, kCaption = 0x101A02, kTextFont = 0x101A03;
    struct Row {
        const wchar_t* font;
        bool valid;
        const wchar_t* face;
        LONG height, weight;
    };
    const Row rows[] = {
        {L"Arial,-20", true, L"Arial", -20, 400},
        {L"Courier New,16,700", true, L"Courier New", 16, 700},
        {L",-20", false, L"", 0, 0},
        {L"Arial", false, L"", 0, 0},
        {L"Arial,", false, L"", 0, 0},
        {L"Arial,x", false, L"", 0, 0},
        {L"Arial,0", false, L"", 0, 0},
        {L"Arial,-20,", false, L"", 0, 0},
        {L"Arial,-20,2000", false, L"", 0, 0},
        {L"Arial,-20,700x", false, L"", 0, 0},
        {L"A face name that is far too long for GDI,-20", false, L"", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.font);
        s_reset();
        void* component = Create(kTextLayer);
        void* first = FirstTable(component, kTextLayout);
        LOGFONTW before{};
        CallSlot<void>(first, 30, &before);
        Bag bag;
        bag.bag->SetString(kCaption, L"Hi");
        bag.bag->SetDword(kTextColor, RGB(0, 0, 255));
        bag.bag->SetString(kTextFont, row.font);
        CallSlot<void>(first, 25, bag.bag);
        LOGFONTW after{};
        CallSlot<void>(first, 30, &after);
        if (row.valid) {
            EXPECT_STREQ(after.lfFaceName, row.face);
            EXPECT_EQ(after.lfHeight, row.height);
            EXPECT_EQ(after.lfWeight, row.weight);
        } else {
            EXPECT_STREQ(after.lfFaceName, before.lfFaceName);
            EXPECT_EQ(after.lfHeight, before.lfHeight);
        }
        EXPECT_GT(CallSlot<int>(first, kGetWidth), 0) << "the caption was taken";
        KavioHost::Canvas canvas(60, 40, kWhite);
        Draw(first, canvas, 0, 0);
        bool blue = false;
        for (int y = 0; y < 40 && !blue; ++y)
            for (int x = 0; x < 60 && !blue; ++x)
                blue = (canvas.Pixel(x, y) & 0xFFFFFF) == 0x0000FF;
        EXPECT_TRUE(blue) << "drawn in the bag's colour";
        Release(component);
    }
}

// A 24-bpp BMP of `width` x `height` in one colour, written for the test.
std::wstring WriteBitmap(const wchar_t* name, int width, int height, COLORREF color)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + name + std::to_wstring(GetCurrentProcessId()) + L".bmp";
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = static_cast<DWORD>(stride * height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::vector<BYTE> pixels(info.biSizeImage);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            BYTE* p = &pixels[static_cast<size_t>(y * stride + x * 3)];
            p[0] = GetBValue(color);
            p[1] = GetGValue(color);
            p[2] = GetRValue(color);
        }
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out)
        return path;
    fwrite(&file, sizeof(file), 1, out);
    fwrite(&info, sizeof(info), 1, out);
    fwrite(pixels.data(), 1, pixels.size(), out);
    fclose(out);
    return path;
}

TEST_F(Layers, ImageBoxDrawsItsPictureAtOwnOrDisplaySize)
{
    const std::wstring path = WriteBitmap(L"imagebox_", 4, 3, RGB(0, 128, 0));
    void* component = Create(kImageBox);
    void* first = FirstTable(component, kImageLayout);
    ASSERT_EQ(CallSlot<int>(first, 25, path.c_str()), 1);
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), 4);
    EXPECT_EQ(CallSlot<int>(first, kGetHeight), 3);
    KavioHost::Canvas canvas(20, 20, kWhite);
    Draw(first, canvas, 1, 2);
    ExpectRect(ChangedArea(canvas, kWhite), RECT{1, 2, 5, 5});
    EXPECT_EQ(canvas.Pixel(1, 2) & 0xFFFFFF, 0x008000u);

    CallSlot<void>(first, 30, 1, 8, 6);
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), 8);
    KavioHost::Canvas stretched(20, 20, kWhite);
    Draw(first, stretched, 0, 0);
    ExpectRect(ChangedArea(stretched, kWhite), RECT{0, 0, 8, 6});

    // SetImageEx with b = 0 goes back to the picture's own size, and so does SetImage.
    EXPECT_EQ(CallSlot<int>(first, 52, static_cast<int>(reinterpret_cast<INT_PTR>(path.c_str())), 0), 1);
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), 4);
    CallSlot<void>(first, 30, 1, 8, 6);
    EXPECT_EQ(CallSlot<int>(first, 52, static_cast<int>(reinterpret_cast<INT_PTR>(path.c_str())), 1), 1);
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), 8) << "b = 1 keeps the display size";
    ASSERT_EQ(CallSlot<int>(first, 25, path.c_str()), 1);
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), 4);
    EXPECT_EQ(CallSlot<int>(first, kGetHeight), 3);

    EXPECT_EQ(CallSlot<int>(first, 25, L"no such picture.bmp"), 0);
    EXPECT_EQ(CallSlot<int>(first, kGetWidth), 0);
    KavioHost::Canvas empty(20, 20, kWhite);
    Draw(first, empty, 0, 0);
    EXPECT_GE(ChangedArea(empty, kWhite).left, ChangedArea(empty, kWhite).right);
    Release(component);

    void* states = Create(kStateImageBox);
    void* statesFirst = FirstTable(states, kStateImageLayout);
    Bag bag;
    bag.bag->SetString(kImage, path.c_str());
    CallSlot<void>(statesFirst, 26, bag.bag);
    EXPECT_EQ(CallSlot<int>(statesFirst, kGetWidth), 4);
    KavioHost::Canvas stateCanvas(20, 20, kWhite);
    Draw(statesFirst, stateCanvas, 0, 0);
    ExpectRect(ChangedArea(stateCanvas, kWhite), RECT{0, 0, 4, 3});
    Release(states);
    DeleteFileW(path.c_str());
}

// A drawer that records its calls and may remove listeners while it draws.
struct Drawer {
    explicit Drawer(void* const* table) : table(table) {}
    void* const* table;
    struct Call {
        int x, y, alpha;
        RECT clip;
    };
    std::vector<Call> calls;
    void* layerToEdit = nullptr;
    Drawer* toRemove = nullptr;
};

int __attribute__((thiscall)) DrawerVersion(Drawer*)
{
    return 0;
}

int __attribute__((thiscall)) DrawerOnDraw(Drawer* self, void* canvas, int x, int y, BYTE alpha, RECT clip)
{
    self->calls.push_back(Drawer::Call{x, y, alpha, clip});
    if (self->toRemove)
        CallSlot<void>(self->layerToEdit, 9, static_cast<void*>(self->toRemove));
    return 1;
}

int __attribute__((thiscall)) DrawerOnDraw2(Drawer*, void*, int, int, BYTE, RECT)
{
    ADD_FAILURE() << "OnDraw2 called";
    return 0;
}

// Slot 0 version, 1 OnDraw, 2 OnDraw2.
void* const kDrawerTable[] = {reinterpret_cast<void*>(&DrawerVersion), reinterpret_cast<void*>(&DrawerOnDraw),
                              reinterpret_cast<void*>(&DrawerOnDraw2)};

TEST_F(Layers, CustomDrawLayerCallsItsListenersWithTheVisibleArea)
{
    void* layer = Create(kCustomDraw);
    void* layerTable = LayerTable(layer, kCustomDrawLayout);
    Drawer first(kDrawerTable), second(kDrawerTable);
    CallSlot<void>(layer, 8, static_cast<void*>(&first), 0);
    CallSlot<void>(layer, 8, static_cast<void*>(&second), 0);
    CallSlot<void>(layer, 8, static_cast<void*>(&first), 0);
    EXPECT_EQ(CallSlot<int>(layer, 10, 30, 20), 1);
    RECT clip{0, 0, 10, 5};
    CallSlot<void>(layerTable, kSetClipRect, &clip);
    CallSlot<void>(layerTable, kSetAlpha, BYTE(200));
    KavioHost::Canvas canvas(40, 40, kWhite);
    Draw(layerTable, canvas, 5, 6);
    ASSERT_EQ(first.calls.size(), 1u) << "a listener added twice is called once";
    ASSERT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].x, 5);
    EXPECT_EQ(first.calls[0].y, 6);
    EXPECT_EQ(first.calls[0].alpha, 200);
    ExpectRect(first.calls[0].clip, RECT{5, 6, 15, 11});

    // The first listener removes the second in its OnDraw: the second is not called.
    first.layerToEdit = layer;
    first.toRemove = &second;
    Draw(layerTable, canvas, 0, 0);
    EXPECT_EQ(first.calls.size(), 2u);
    EXPECT_EQ(second.calls.size(), 1u);

    EXPECT_EQ(CallSlot<int>(layer, 9, static_cast<void*>(&first)), 1);
    Draw(layerTable, canvas, 0, 0);
    EXPECT_EQ(first.calls.size(), 2u);
    Release(layer);
}

// Removing answers whether the listener was registered; a negative size is
// refused and leaves the size.
TEST_F(Layers, CustomDrawLayerAnswersItsRemovalsAndSizes)
{
    void* layer = Create(kCustomDraw);
    void* layerTable = LayerTable(layer, kCustomDrawLayout);
    Drawer drawer(kDrawerTable);
    CallSlot<void>(layer, 8, static_cast<void*>(&drawer), 0);
    EXPECT_EQ(CallSlot<int>(layer, 9, static_cast<void*>(&drawer)), 1);
    EXPECT_EQ(CallSlot<int>(layer, 9, static_cast<void*>(&drawer)), 0) << "no longer registered";
    EXPECT_EQ(CallSlot<int>(layer, 9, static_cast<void*>(nullptr)), 0);

    EXPECT_EQ(CallSlot<int>(layer, 10, 30, 20), 1);
    EXPECT_EQ(CallSlot<int>(layer, 10, -1, 5), 0);
    EXPECT_EQ(CallSlot<int>(layer, 10, 5, -1), 0);
    EXPECT_EQ(CallSlot<int>(layerTable, kGetWidth), 30);
    EXPECT_EQ(CallSlot<int>(layerTable, kGetHeight), 20);
    EXPECT_EQ(CallSlot<int>(layer, 10, 0, 0), 1);
    EXPECT_EQ(CallSlot<int>(layerTable, kGetWidth), 0);
    Release(layer);
}

TEST_F(Layers, HitTestAnswersInsideVisibleLayersOnly)
{
    void* component = Create(kBackground);
    void* first = FirstTable(component, kBackgroundLayout);
    CallSlot<void>(first, 27, 10, 5);
    const struct {
        int x, y, hit;
    } rows[] = {{0, 0, 1}, {9, 4, 1}, {10, 4, 0}, {9, 5, 0}, {-1, 0, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(CallSlot<int>(first, kHitTest, row.x, row.y), row.hit) << row.x << "," << row.y;
    CallSlot<void>(first, kSetVisible, FALSE);
    EXPECT_EQ(CallSlot<int>(first, kHitTest, 1, 1), 0);
    Release(component);
}

} // namespace
} // namespace hostparts
