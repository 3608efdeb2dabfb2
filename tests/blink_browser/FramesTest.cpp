// A windowless page: the engine's frames copied into the control's picture,
// the picture drawn on the custom draw layer, input forwarded to the page, and
// frames no well-behaved engine sends.
#include "tests/blink_browser/BrowserFixture.h"

#include "host/ui/Canvas.h"
#include "host/ui/LayerHost.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/SlotCall.h"
#include "web/blink/ZRlinkWebBrowser.h"

#include <kavio/Canvas.h>

#include <cstring>

using blinktest::AllMatch;
using blinktest::Browser;
using blinktest::BrowserOptions;
using blinktest::BrowserTest;
using Calls = std::vector<std::wstring>;

namespace {

// Keeps what DrawBitmap was given, the picture's pixels included.
class PictureCanvas final : public Kavio::IUICanvas {
public:
    // The rectangles are held by value because DrawBitmap only lends pointers to them, and the
    // tests read them after the draw has returned.
    struct Drawn {
        int width, height;
        RECT source, clip;
        BYTE alpha;
    };
    std::vector<Drawn> drawn;
    std::vector<DWORD> pixels;

    int GetType() override { return Kavio::CANVAS_TYPE_GDI; }
    HDC GetDC() override { return nullptr; }
    void FillRect(const RECT*, COLORREF, BYTE) override {}
    void FrameRect(const RECT*, COLORREF, BYTE, const RECT*) override {}
    void InvertRect(const RECT*) override {}
    COLORREF SetTextColor(COLORREF) override { return 0; }
    BOOL SelectFont(const wchar_t*, int, int) override { return 0; }
    int DrawText(const wchar_t*, RECT*, UINT) override { return 0; }
    int DrawBitmap(const BITMAP* bitmap, const RECT* source, const RECT* clip, BYTE alpha) override
    {
        drawn.push_back({bitmap->bmWidth, bitmap->bmHeight, *source, *clip, alpha});
        EXPECT_EQ(bitmap->bmType, 0x4D42);
        EXPECT_EQ(bitmap->bmBitsPixel, 32);
        // Rows must have no padding, since the pixels are copied below as one run of width times
        // height DWORDs. A 320 by 200 picture gives 64000 of them.
        EXPECT_EQ(bitmap->bmWidthBytes, bitmap->bmWidth * 4);
        const DWORD* bits = static_cast<const DWORD*>(bitmap->bmBits);
        // The whole bitmap is copied whatever the source rectangle says, and each draw replaces
        // the pixels of the one before.
        pixels.assign(bits, bits + static_cast<size_t>(bitmap->bmWidth) * bitmap->bmHeight);
        return 1;
    }
    int GetWidth() override { return 640; }
    int GetHeight() override { return 480; }
    void* GetBits() override { return nullptr; }
    int GetStride() override { return 0; }
};

bool SameRect(const RECT& a, const RECT& b)
{
    return EqualRect(&a, &b) != 0;
}

class FramesTest : public BrowserTest {
protected:
    // Casts down to the concrete class and then up to the draw interface, so that the compiler
    // moves the pointer to that base's own part of the object. The raw slot call in Draw would
    // otherwise go through another interface's table.
    static void* DrawSinkOf(const Browser& b)
    {
        auto* component = static_cast<Kavio::IComponent*>(b.control);
        auto* control = static_cast<Kavio::CZRlinkWebBrowser*>(static_cast<Kavio::IZRlinkWebBrowser*>(component));
        return static_cast<Kavio::ICustomDrawLayerEvent*>(control);
    }
    // ICustomDrawLayerEvent::OnDraw (slot 1), as the draw layer calls it.
    int Draw(const Browser& b, PictureCanvas& canvas, int x, int y, RECT clip, BYTE alpha = 255)
    {
        // Slots are called by number, so the argument types here must agree with the method's own:
        // the alpha goes as a full unsigned and the clip by value.
        return kvltest::CallSlot<int>(DrawSinkOf(b), 1, static_cast<Kavio::IUICanvas*>(&canvas), x, y,
                                      static_cast<unsigned>(alpha), clip);
    }
    // The whole picture as it stands.
    std::vector<DWORD> Picture(const Browser& b)
    {
        PictureCanvas canvas;
        // The clip is far larger than the picture, so it never misses it. If nothing is drawn the
        // result is an empty vector.
        Draw(b, canvas, 0, 0, RECT{0, 0, 4000, 4000});
        return canvas.pixels;
    }
    // Paints the root again before each reading, so the answer is current, and masks off the top
    // byte so that only the 24 bits of colour are compared.
    DWORD RootPixel(int x, int y)
    {
        host.RootLayerHost().Paint();
        return host.RootLayerHost().Surface().Pixel(x, y) & 0xFFFFFF;
    }
};

const wchar_t kPage[] = L"<title>Frames</title><body>painted off-screen</body>";

} // namespace

TEST_F(FramesTest, ThePageIsPaintedOnTheLayerAtTheControlsPlace)
{
    Serve(L"http://site.test/f", kPage);
    Browser& b = Make(BrowserOptions::Windowless(L"http://site.test/f"));
    EXPECT_GT(zr.LaunchCount(b.page), 0);
    // Outside the control the root's own colour; inside the page's background.
    EXPECT_EQ(RootPixel(20 + 300, 30 + 190), 0x1C1E22u);
    // The control starts at (20,30), so (10,10) lies outside it on both axes.
    EXPECT_NE(RootPixel(10, 10), 0x1C1E22u);
    bool text = false;
    // Looks through the first 28 rows of the control for one pixel that is not the background.
    // Both loops stop at the first hit, as each reading paints the root anew and a full search
    // would take 8960 paints.
    for (int y = 30; y < 30 + 28 && !text; ++y) {
        for (int x = 20; x < 20 + 320 && !text; ++x)
            text = RootPixel(x, y) != 0x1C1E22u;
    }
    EXPECT_TRUE(text) << "the title band shows the page's title";
    bool listening = false;
    for (const std::wstring& entry : kvltest::CallLogEntries())
        listening = listening || entry.find(L".AddDrawListener(listener,0)") != std::wstring::npos;
    EXPECT_TRUE(listening);
}

TEST_F(FramesTest, TheDrawTakesThePartOfThePictureUnderTheClip)
{
    Serve(L"http://site.test/f", kPage);
    Browser& b = Make(BrowserOptions::Windowless(L"http://site.test/f"));
    // The picture's corner stands at x, y on the canvas. The target is the clip cut to the
    // picture's place, and the source is that same part moved back by x, y. At (20,30) the picture
    // ends at (340,230), so the clip (300,200,400,300) is cut to (300,200,340,230) and its source
    // is (280,170,320,200).
    struct Case {
        int x, y;
        RECT clip;
        int answer;
        RECT source, target;
    };
    // Right and bottom edges are exclusive: in the last case the clip ends exactly where the
    // picture begins, which counts as no overlap and answers 0.
    const Case cases[] = {
        {0, 0, {10, 10, 110, 60}, 1, {10, 10, 110, 60}, {10, 10, 110, 60}},
        {20, 30, {20, 30, 340, 230}, 1, {0, 0, 320, 200}, {20, 30, 340, 230}},
        {20, 30, {300, 200, 400, 300}, 1, {280, 170, 320, 200}, {300, 200, 340, 230}},
        {20, 30, {0, 0, 40, 50}, 1, {0, 0, 20, 20}, {20, 30, 40, 50}},
        {20, 30, {400, 300, 500, 400}, 0, {}, {}},
        {20, 30, {0, 0, 20, 30}, 0, {}, {}},
    };
    for (const Case& c : cases) {
        PictureCanvas canvas;
        EXPECT_EQ(Draw(b, canvas, c.x, c.y, c.clip, 200), c.answer);
        // Must stop the test on failure, because drawn[0] is read below.
        ASSERT_EQ(canvas.drawn.size(), c.answer ? 1u : 0u);
        if (!c.answer)
            continue;
        // The bitmap is handed over whole in each case; only the source rectangle selects the part
        // to show.
        EXPECT_EQ(canvas.drawn[0].width, 320);
        EXPECT_EQ(canvas.drawn[0].height, 200);
        EXPECT_TRUE(SameRect(canvas.drawn[0].source, c.source)) << c.clip.left << "," << c.clip.top;
        EXPECT_TRUE(SameRect(canvas.drawn[0].clip, c.target)) << c.clip.left << "," << c.clip.top;
        EXPECT_EQ(canvas.drawn[0].alpha, 200);
    }
}

TEST_F(FramesTest, BeforeTheFirstFrameNothingIsDrawn)
{
    // With Initialize failing no frame arrives, so the draw has to answer 0 without calling
    // DrawBitmap at all.
    zr.FailStep("IWebPageHost::Initialize", E_FAIL, -1);
    Browser& b = Make(BrowserOptions::Windowless());
    PictureCanvas canvas;
    EXPECT_EQ(Draw(b, canvas, 0, 0, RECT{0, 0, 100, 100}), 0);
    EXPECT_TRUE(canvas.drawn.empty());
}

// Each malformed frame carries the page's own pixels: whatever part of it the
// control takes, the picture must stay as it was.
TEST_F(FramesTest, MalformedFramesNeverReachOutsideThePictureOrItsRows)
{
    Serve(L"http://site.test/f", kPage);
    Browser& b = Make(BrowserOptions::Windowless(L"http://site.test/f"));
    const std::vector<DWORD> before = Picture(b);
    // Guards the comparisons below, which two empty pictures would also pass.
    ASSERT_EQ(before.size(), 320u * 200u);
    // The wider view comes last because it remains in force for the frame sent after the loop.
    for (int kind : {ZR_FRAME_RECT_OUTSIDE, ZR_FRAME_RECT_NEGATIVE, ZR_FRAME_SHORT_MAPPING,
                     ZR_FRAME_SHORT_RECT_MAPPING, ZR_FRAME_NULL_MAPPING, ZR_FRAME_VIEW_WIDER}) {
        zr.SendMalformedFrame(b.page, kind);
        Idle();
        EXPECT_EQ(Picture(b), before) << "kind " << kind;
    }
    // The view is wider now: a whole frame of the new size that cannot be read
    // leaves the old picture, not a new one of unread memory.
    zr.SendMalformedFrame(b.page, ZR_FRAME_SHORT_MAPPING);
    Idle();
    EXPECT_EQ(Picture(b), before);
    // A frame's handle has to be closed even when its pixels are refused.
    EXPECT_EQ(zr.FrameHandlesLeftOpen(), 0);
}

TEST_F(FramesTest, ANewSizeBringsAPictureOfThatSize)
{
    Serve(L"http://site.test/f", kPage);
    Browser& b = Make(BrowserOptions::Windowless(L"http://site.test/f"));
    const RECT rect = {20, 30, 220, 130};
    Call<void>(b, blinktest::kSetBrowserRect, &rect);
    Idle();
    PictureCanvas canvas;
    // The clip exceeds the new picture, so the draw succeeds whatever its size, and the size is
    // then read from the bitmap.
    ASSERT_EQ(Draw(b, canvas, 0, 0, RECT{0, 0, 1000, 1000}), 1);
    EXPECT_EQ(canvas.drawn[0].width, 200);
    EXPECT_EQ(canvas.drawn[0].height, 100);
    // The point (210,120) is close to the new bottom right corner at (220,130), so the picture
    // must fill its new place.
    EXPECT_EQ(RootPixel(20 + 190, 30 + 90), 0x1C1E22u);
}

TEST_F(FramesTest, InputForTheControlReachesTheWindowlessPage)
{
    Serve(L"http://site.test/f",
          L"<title>Input</title><script>var clicks = [];"
          L"document.onmousedown = function (e) { clicks.push(e.clientX + ',' + e.clientY); };</script>");
    Browser& b = Make(BrowserOptions::Windowless(L"http://site.test/f"));
    LRESULT result = 0;
    // The point is already relative to the control. Were the control's place at (20,30) added or
    // taken off on the way, the page would report 32,64 or -8,4.
    host.LayerManager()->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34), &result, b.handle);
    Idle();
    EXPECT_EQ(Evaluate(b, L"clicks.join(';')"), L"12,34");
}
