// What a browser shows in its page window: the top-level document's title and
// text, painted for WM_PAINT and printed for WM_PRINT as PrintWindow asks;
// and what the engine reads of a page as its text.
#include "tests/trident/TridentFixture.h"

#include "engines/trident/HtmlText.h"
#include "platform/gdi/GdiHandles.h"

namespace trident_test {
namespace {

constexpr DWORD kUnpainted = 0x00FF00FF; // the picture's colour before the window prints into it
constexpr DWORD kWhite = 0x00FFFFFF;

// The page window's client area as WM_PRINT with PRF_CLIENT leaves it.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels; // top-down, 0x00RRGGBB

    int Count(int top, int bottom, bool (*is)(DWORD)) const
    {
        int count = 0;
        for (int y = top; y < bottom && y < height; ++y) {
            for (int x = 0; x < width; ++x)
                count += is(pixels[static_cast<size_t>(y) * width + x] & 0x00FFFFFF) ? 1 : 0;
        }
        return count;
    }
    int Ink(int top, int bottom) const
    {
        return Count(top, bottom, [](DWORD p) { return p != kWhite && p != kUnpainted; });
    }
    int Unpainted() const
    {
        return Count(0, height, [](DWORD p) { return p == kUnpainted; });
    }
};

Picture Print(HWND window)
{
    Picture picture;
    RECT client = {};
    GetClientRect(window, &client);
    picture.width = client.right;
    picture.height = client.bottom;
    Gdi::ScreenDC screen;
    Gdi::UniqueDC dc(CreateCompatibleDC(screen.get()));
    void* bits = nullptr;
    Gdi::UniqueBitmap dib = Gdi::CreateTopDownDib(screen.get(), picture.width, picture.height, &bits);
    if (!dc || !dib || !bits)
        return picture;
    auto* pixels = static_cast<DWORD*>(bits);
    std::fill(pixels, pixels + picture.width * picture.height, kUnpainted);
    {
        Gdi::ScopedSelect select(dc.get(), dib.get());
        SendMessageW(window, WM_PRINT, reinterpret_cast<WPARAM>(dc.get()), PRF_CLIENT);
        GdiFlush();
    }
    picture.pixels.assign(pixels, pixels + picture.width * picture.height);
    return picture;
}

class PageWindowTest : public TridentTest {
protected:
    void SetUp() override
    {
        TridentTest::SetUp();
        browser = NewBrowser(nullptr);
        const RECT rect = {0, 0, 300, 120};
        ASSERT_EQ(S_OK, Slots::SetRect(browser, &rect));
    }
    Picture Show(const wchar_t* html)
    {
        const std::wstring url = L"http://pages.test/" + std::to_wstring(++m_pages);
        stand.MapUrl(url.c_str(), html);
        EXPECT_EQ(S_OK, Slots::Navigate(browser, url.c_str()));
        Idle();
        return Print(Slots::GetHWND(browser));
    }

    void* browser = nullptr;

private:
    int m_pages = 0;
};

constexpr int kTitleBand = 28;

TEST_F(PageWindowTest, ThePagePrintsItsTitleInTheBandAndItsTextBelow)
{
    const Picture titled = Show(L"<title>A title</title><body><p>Some text of the page</p></body>");
    ASSERT_EQ(300, titled.width);
    EXPECT_EQ(0, titled.Unpainted());
    EXPECT_GT(titled.Ink(0, kTitleBand), 0);
    EXPECT_GT(titled.Ink(kTitleBand, titled.height), 0);

    const Picture untitled = Show(L"<body><p>Some text of the page</p></body>");
    EXPECT_EQ(0, untitled.Ink(0, kTitleBand));
    EXPECT_GT(untitled.Ink(kTitleBand, untitled.height), 0);

    const Picture empty = Show(L"<title></title><body></body>");
    EXPECT_EQ(0, empty.Unpainted());
    EXPECT_EQ(0, empty.Ink(0, empty.height));
}

TEST_F(PageWindowTest, TheTitleShownIsTheOneTheScriptLeft)
{
    const Picture written = Show(L"<title>First</title><script>document.title = 'Written by the script';</script>");
    const Picture given = Show(L"<title>Written by the script</title>");
    EXPECT_GT(given.Ink(0, kTitleBand), 0);
    EXPECT_EQ(given.pixels, written.pixels);
}

TEST_F(PageWindowTest, TextLongerThanTheWindowIsCutAtItsEdges)
{
    std::wstring html = L"<title>" + std::wstring(2000, L'W') + L"</title>";
    for (int i = 0; i < 200; ++i)
        html += L"<p>" + std::wstring(300, L'x') + L" " + std::to_wstring(i) + L"</p>";
    const Picture full = Show(html.c_str());
    EXPECT_EQ(0, full.Unpainted());
    EXPECT_GT(full.Ink(0, kTitleBand), 0);
    EXPECT_GT(full.Ink(full.height - 20, full.height), 0);
}

TEST(PageText, TheTextIsReadAsLinesOfItsBlocks)
{
    const struct {
        const wchar_t* html;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"", {}},
        {L"<p>One</p><p>Two</p>", {L"One", L"Two"}},
        {L"<ul><li>a</li><li>b</li></ul>x<br>y<br/>z", {L"a", L"b", L"x", L"y", L"z"}},
        {L"<p>one <b>bold</b> <a href='#'>link</a></p>", {L"one bold link"}},
        {L"  spread \r\n\t over   lines  ", {L"spread over lines"}},
        {L"a &lt; b &amp;&amp; c &gt; d", {L"a < b && c > d"}},
        {L"1 < 2 <br>3", {L"1 < 2", L"3"}},
        {L"<!DOCTYPE html><!-- <p>note</p> --><DIV>kept</DIV>", {L"kept"}},
        {L"<head><title>T</title><style>p { color: red }</style></head>"
         L"<script>var s = '<p>not text</p>';</script>Body",
         {L"Body"}},
        {L"before <p unclosed", {L"before"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lines, ZRTrident::ReadPage(c.html).lines) << c.html;
}

TEST(PageText, TextAroundTagsLeavesTitleScriptsAndFramesAsRead)
{
    const ZRTrident::PageText page = ZRTrident::ReadPage(
        L"<title>A &amp; B</title>1 < 2 <script>x = 1 < 2;</script><iframe name=f src='f.html'></iframe>after");
    EXPECT_EQ(L"A & B", page.title);
    EXPECT_EQ(std::vector<std::wstring>{L"x = 1 < 2;"}, page.scripts);
    ASSERT_EQ(1u, page.frames.size());
    EXPECT_EQ(L"f", page.frames[0].name);
    EXPECT_EQ(L"f.html", page.frames[0].src);
    EXPECT_EQ(std::vector<std::wstring>{L"1 < 2 after"}, page.lines);
}

} // namespace
} // namespace trident_test
