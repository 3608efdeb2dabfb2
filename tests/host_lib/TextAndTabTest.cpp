// The text row (290) through ITextRow, the tab caption (339) and the tab
// item (338): their texts, states and drawing, and the item's click.
#include "HostLib.h"

#include <kavio/ControlCore.h>
#include <kavio/TextRow.h>

#include <vector>

using hostlib::Heard;
using hostlib::HostLibTest;
using hostlib::UIRecorder;

namespace {

const int kItemClick = 0x300203;

class TextAndTabTest : public HostLibTest {
protected:
    int WithText(unsigned type, RECT rect, unsigned key, const wchar_t* text, const wchar_t* background)
    {
        KavioHost::UniqueBag bag = hostlib::TypeBag(type, rect);
        if (key)
            bag->SetString(key, text);
        if (background)
            bag->SetString(0x100010, background);
        return lib->CreateChild(bag.get(), L"", 0);
    }
    // Pixels of the area that are not the background colour.
    int Marks(RECT area, DWORD background)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += PixelAt(x, y) != background;
        return count;
    }
    void Click(int handle, int x, int y, bool down = true)
    {
        LRESULT result = 0;
        if (down)
            host.LayerManager()->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(x, y), &result, handle);
        host.LayerManager()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y), &result, handle);
    }
};

} // namespace

TEST_F(TextAndTabTest, ATextRowShowsItsTextOnItsBackgroundAndLetsThePointerThrough)
{
    const RECT rect = {0, 0, 120, 24};
    const int row = WithText(Kavio::CTYPE_TEXT_ROW, rect, 0, nullptr, L"COLOR:RGB:160,160,160;");
    auto* text = static_cast<Kavio::ITextRow*>(lib->GetControl(row));
    ASSERT_STREQ(text->GetInterfaceName(), L"ITextRow");
    EXPECT_EQ(Marks(rect, 0xA0A0A0), 0) << "grey, no text yet";
    text->SetText(L"9999");
    const int marks = Marks(rect, 0xA0A0A0);
    EXPECT_GT(marks, 0);
    text->SetText(L"99999999");
    EXPECT_GT(Marks(rect, 0xA0A0A0), marks);
    text->SetText(nullptr);
    EXPECT_EQ(Marks(rect, 0xA0A0A0), 0);
    EXPECT_EQ(host.LayerManager()->GetCore(row)->HitTest(5, 5, 0), FALSE);
}

TEST_F(TextAndTabTest, ATabCaptionShowsAndReportsItsCaption)
{
    const RECT rect = {0, 0, 100, 20};
    const int caption = WithText(Kavio::CTYPE_TAB_CAPTION, rect, 0x101A02, L"Tab one", nullptr);
    EXPECT_GT(Marks(rect, 0xFFFFFF), 0);
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    lib->GetControl(caption)->GetProperty(bag.get());
    EXPECT_STREQ(bag->GetStringPtr(0x101A02), L"Tab one");
    KavioHost::UniqueBag empty(KavioHost::NewBag());
    empty->SetString(0x101A02, L"");
    lib->GetControl(caption)->SetProperty(empty.get());
    EXPECT_EQ(Marks(rect, 0xFFFFFF), 0);
}

TEST_F(TextAndTabTest, ATabItemKeepsCaptionAndSelectionAndShowsTheSelection)
{
    const RECT rect = {0, 0, 80, 30};
    const int item = WithText(Kavio::CTYPE_TAB_ITEM, rect, 0x100021, L"Home", L"COLOR:RGB:255,255,255;");
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    lib->GetControl(item)->GetProperty(bag.get());
    EXPECT_STREQ(bag->GetStringPtr(0x100021), L"Home");
    EXPECT_EQ(bag->GetInt(0x100202, -1), 0);
    EXPECT_EQ(Marks(rect, 0xFFFFFF), 0);

    KavioHost::UniqueBag select(KavioHost::NewBag());
    select->SetInt(0x100202, 1);
    lib->GetControl(item)->SetProperty(select.get());
    EXPECT_NE(PixelAt(0, 15), 0xFFFFFFu) << "a selected item is framed";
    EXPECT_EQ(PixelAt(40, 15), 0xFFFFFFu);
    bag->ClearAll();
    lib->GetControl(item)->GetProperty(bag.get());
    EXPECT_EQ(bag->GetInt(0x100202, -1), 1);
}

TEST_F(TextAndTabTest, APressAndAReleaseInsideATabItemFireItemClick)
{
    const int item = WithText(Kavio::CTYPE_TAB_ITEM, RECT{10, 10, 90, 40}, 0x100021, L"Home", nullptr);
    KavioHost::UniqueBag captionBag = hostlib::TypeBag(Kavio::CTYPE_TAB_CAPTION, RECT{0, 0, 80, 30});
    const int caption = lib->CreateChild(captionBag.get(), L"caption", item);
    UIRecorder clicks;
    std::vector<Heard> itemClicks;
    clicks.onEvent = [&](int handle, Kavio::IVariableParam* bag) {
        if (bag->GetInt(4, 0) == kItemClick)
            itemClicks.push_back({handle, kItemClick});
    };
    lib->AddUIEventListener(item, &clicks);
    Click(item, 5, 5);
    Click(item, 200, 5);        // released outside
    Click(item, 5, 5, false);   // a release without a press
    EXPECT_EQ(itemClicks, (std::vector<Heard>{{item, kItemClick}}));
    EXPECT_EQ(host.LayerManager()->GetCore(caption)->HitTest(5, 5, 0), FALSE) << "the caption lets the pointer through";
    EXPECT_EQ(host.LayerManager()->GetCore(item)->HitTest(5, 5, 0), TRUE);
}
