// Windowless pages: frames in file mappings handed to the sink, the view
// sized to the page, input forwarded to the page, malformed frames on request.
#include "tests/blink_engine/EngineFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"

#include <algorithm>
#include <set>

using blinktest::EngineTest;
using blinktest::FrameCopy;

namespace {

using Calls = std::vector<std::wstring>;

const DWORD kBackground = 0xFF1C1E22; // the page's 0x011C1E22, opaque

class FrameTest : public EngineTest {
protected:
    std::unique_ptr<blinktest::TestPage> OpenLoadedPage(const wchar_t* html)
    {
        zr.MapUrl(L"http://site.test/page", html);
        auto page = OpenPage(true, RECT{0, 0, 320, 200});
        Navigate(*page, L"http://site.test/page");
        Idle();
        return page;
    }
};

int CountNot(const std::vector<DWORD>& pixels, DWORD value, size_t begin, size_t end)
{
    return static_cast<int>(std::count_if(pixels.begin() + begin, pixels.begin() + end,
                                          [value](DWORD p) { return p != value; }));
}

} // namespace

TEST_F(FrameTest, WholeFramesHaveTheViewsSizeAndShowTheTitleAndText)
{
    auto page = OpenLoadedPage(L"<title>Frame title</title><body>Some body text</body>");
    ASSERT_FALSE(page->sink.frames.empty());
    const FrameCopy& frame = page->sink.frames.back();
    EXPECT_TRUE(frame.whole);
    EXPECT_EQ(frame.viewWidth, 320);
    EXPECT_EQ(frame.viewHeight, 200);
    EXPECT_EQ(frame.fileType, 0x4D42);
    EXPECT_EQ(frame.headerWidth, 320);
    EXPECT_EQ(frame.headerHeight, -200) << "rows top-down";
    ASSERT_EQ(frame.pixels.size(), 320u * 200u);
    EXPECT_EQ(frame.pixels[199 * 320 + 5], kBackground);
    EXPECT_GT(CountNot(frame.pixels, kBackground, 0, 28 * 320), 20) << "the title is painted in its band";
    EXPECT_GT(CountNot(frame.pixels, kBackground, 32 * 320, 60 * 320), 20) << "the text is painted below it";

    // The empty page came first, when the page process started.
    EXPECT_EQ(page->sink.calls.front(), L"OnOffscreenFrame(320x200)");
    EXPECT_EQ(CountNot(page->sink.frames.front().pixels, kBackground, 0, 320 * 200), 0);
}

TEST_F(FrameTest, EveryFrameIsANewMappingOfThisProcessThatTheSinkCloses)
{
    auto page = OpenLoadedPage(L"<title>T</title>");
    page->sink.closeMappings = false;
    page->host->SetRect(0, 0, 100, 50);
    page->host->ExecuteScript(L"document.title = 'U';");
    Idle();
    ASSERT_GE(page->sink.frames.size(), 4u);
    std::set<HANDLE> seen;
    for (size_t i = page->sink.frames.size() - 2; i < page->sink.frames.size(); ++i) {
        HANDLE mapping = page->sink.frames[i].mapping;
        DWORD flags = 0;
        EXPECT_TRUE(GetHandleInformation(mapping, &flags)) << "a handle of this process";
        EXPECT_TRUE(seen.insert(mapping).second) << "a new handle per frame";
        CloseHandle(mapping);
    }
    EXPECT_EQ(zr.FrameHandlesLeftOpen(), 2) << "the two frames the sink kept open are counted";
}

TEST_F(FrameTest, ANewSizeBringsAWholeFrameOfThatSize)
{
    auto page = OpenLoadedPage(L"<title>T</title>");
    page->sink.calls.clear();
    page->host->SetRect(0, 0, 200, 90);
    Idle();
    EXPECT_EQ(page->sink.calls, (Calls{L"OnOffscreenFrame(200x90)"}));
    EXPECT_EQ(page->sink.frames.back().pixels.size(), 200u * 90u);
    RECT client = {};
    GetClientRect(zr.PageWindow(page->id), &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(client.bottom, 90);
}

TEST_F(FrameTest, FramesMadeBeforeTheLastSizeChangeAreDropped)
{
    auto page = OpenLoadedPage(L"<title>T</title>");
    page->sink.calls.clear();
    // The page takes both sizes before the host dispatches the first frame:
    // until then only sent messages are handled, never the posted dispatch.
    page->host->SetRect(0, 0, 200, 90);
    page->host->SetRect(0, 0, 150, 60);
    HWND view = zr.PageWindow(page->id);
    const DWORD start = GetTickCount();
    for (RECT client = {}; GetClientRect(view, &client) && client.right != 150 && GetTickCount() - start < 10000;) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    Idle();
    EXPECT_EQ(page->sink.calls, (Calls{L"OnOffscreenFrame(150x60)"}));
    EXPECT_EQ(kvltest::CallLogEntries({L"Page#" + std::to_wstring(page->id) + L".DroppedStaleFrame"}),
              (Calls{L"Page#" + std::to_wstring(page->id) + L".DroppedStaleFrame(200x90,view 150x60)"}));
}

TEST_F(FrameTest, ATitleChangeSendsTheTitleBand)
{
    auto page = OpenLoadedPage(L"<title>Old</title>");
    const std::vector<DWORD> before = page->sink.frames.back().pixels;
    page->sink.calls.clear();
    page->host->ExecuteScript(L"document.title = 'A much longer new title';");
    Idle();
    EXPECT_EQ(page->sink.calls,
              (Calls{L"OnTitleChanged(A much longer new title)", L"OnOffscreenFrameRect(0,0,320,28)"}));
    const FrameCopy& band = page->sink.frames.back();
    ASSERT_EQ(band.pixels.size(), 320u * 28u);
    EXPECT_FALSE(std::equal(band.pixels.begin(), band.pixels.end(), before.begin())) << "the band shows the new title";
}

TEST_F(FrameTest, ForwardedInputReachesThePageHandlers)
{
    auto page = OpenLoadedPage(
        L"<script>"
        L"function report(e) { window.external.callcpp(e.type, [e.clientX, e.clientY, e.button, e.keyCode,"
        L" e.charCode, e.wheelDelta].join()); }"
        L"document.onmousedown = report; document.onmouseup = report; document.onmousemove = report;"
        L"document.onkeydown = report; document.onkeypress = report; document.onmousewheel = report;"
        L"</script>");
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } input[] = {
        {WM_MOUSEMOVE, 0, MAKELPARAM(5, 6)},
        {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34)},
        {WM_RBUTTONUP, 0, MAKELPARAM(1, 2)},
        {WM_KEYDOWN, 0x41, 0},
        {WM_CHAR, L'a', 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(7, 8)},
        {WM_PAINT, 0, 0}, // not input: the page ignores it
    };
    for (const auto& i : input)
        EXPECT_EQ(page->host->ForwardInputMessage(i.message, i.wParam, i.lParam, hiddenParent, 1), S_OK);
    Idle();
    Calls reported;
    for (const auto& call : jsCalls)
        reported.push_back(call.first + L":" + call.second);
    EXPECT_EQ(reported, (Calls{L"mousemove:5,6,0,0,0,0", L"mousedown:12,34,0,0,0,0", L"mouseup:1,2,2,0,0,0",
                               L"keydown:0,0,0,65,0,0", L"keypress:0,0,0,97,97,0", L"mousewheel:7,8,0,0,0,-120"}));
}

TEST_F(FrameTest, MalformedFramesOnRequest)
{
    const struct {
        int kind;
        const wchar_t* call;
        bool mapped; // the claimed pixels could be mapped
        int viewWidth;
    } cases[] = {
        {ZR_FRAME_RECT_OUTSIDE, L"OnOffscreenFrameRect(310,190,30,30)", true, 320},
        {ZR_FRAME_RECT_NEGATIVE, L"OnOffscreenFrameRect(-10,-10,30,30)", true, 320},
        {ZR_FRAME_SHORT_MAPPING, L"OnOffscreenFrame(320x200)", false, 320},
        {ZR_FRAME_SHORT_RECT_MAPPING, L"OnOffscreenFrameRect(0,0,320,28)", false, 320},
        {ZR_FRAME_NULL_MAPPING, L"OnOffscreenFrame(320x200)", false, 320},
        {ZR_FRAME_VIEW_WIDER, L"OnOffscreenFrameRect(0,0,320,28)", true, 336},
    };
    auto page = OpenLoadedPage(L"<title>Malformed</title>");
    for (const auto& c : cases) {
        page->sink.calls.clear();
        zr.SendMalformedFrame(page->id, c.kind);
        Idle();
        EXPECT_EQ(page->sink.calls, (Calls{c.call})) << "kind " << c.kind;
        ASSERT_FALSE(page->sink.frames.empty());
        EXPECT_EQ(!page->sink.frames.back().pixels.empty(), c.mapped) << "kind " << c.kind;
        EXPECT_EQ(page->sink.frames.back().viewWidth, c.viewWidth) << "kind " << c.kind;
    }
    EXPECT_EQ(zr.FrameHandlesLeftOpen(), 0);
}

TEST_F(FrameTest, WindowedPagesSendNoFrames)
{
    zr.MapUrl(L"http://site.test/page", L"<title>Windowed</title>");
    auto page = OpenPage(false);
    Navigate(*page, L"http://site.test/page");
    page->host->SetRect(0, 0, 120, 80);
    Idle();
    EXPECT_TRUE(page->sink.frames.empty());
    zr.SendMalformedFrame(page->id, ZR_FRAME_SHORT_MAPPING);
    Idle();
    EXPECT_TRUE(page->sink.frames.empty()) << "only a windowless page has frames to break";
}
