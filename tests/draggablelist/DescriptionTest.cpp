// The draggable list as the host first sees it: its self-description record by
// record against its table, its identity, and a layout that builds it by the
// described names.
#include "tests/draggablelist/ListFixture.h"

namespace dltest {

namespace {

// The table, in its order: eleven properties, then the five events.
const std::vector<kvltest::DescribedRow> kDescription = {
    {0x1100300, 1, L"ItemLayoutPath", 0, L"string", L""},
    {0x1100301, 2, L"ItemCount", 0, L"int", L"0"},
    {0x1100302, 1, L"DragMaskBG", 0, L"imageset", L"0"},
    {0x1100303, 3, L"DragMaskBGAlpha", 0, L"int", L"128"},
    {0x1100304, 1, L"VScrollBarImgCfg", 0, L"resfile", L"0"},
    {0x1100307, 2, L"VScrollBarWidth", 0, L"int", L"15"},
    {0x1100308, 2, L"VScrollBarIsStay", 0, L"int", L"0"},
    {0x1100309, 1, L"VScrollBarMargin", 0, L"string", L"0,2,0,2"},
    {0x110030A, 1, L"AutoSize", 0, L"string", L"FALSE"},
    {0x1100305, 2, L"VScrollBarThumbStep", 0, L"int", L"1"},
    {0x1100306, 2, L"VScrollBarWheelStep", 0, L"int", L"50"},
    {0x40002A, 1, L"OnDLDragEnter", 1, L"string", L""},
    {0x40002B, 1, L"OnDLDragOver", 1, L"string", L""},
    {0x40002C, 1, L"OnDLDragLeave", 1, L"string", L""},
    {0x40002D, 1, L"OnDLDragDrop", 1, L"string", L""},
    {0x40002E, 1, L"OnDLOrderChange", 1, L"string", L""},
};

} // namespace

using DescriptionTest = ListTest;

TEST_F(DescriptionTest, DescribesItselfExactlyAsItsTable)
{
    kvltest::ExpectDescription(host.ControlModule(), kDraggableList, L"DraggableList", L"自定义控件", kDescription);
}

TEST_F(DescriptionTest, AnswersAsTheDraggableList)
{
    ASSERT_GT(MakeList(), 0);
    EXPECT_EQ(Call<unsigned>(kGetTypeID), kDraggableList);
    EXPECT_STREQ(Call<const wchar_t*>(kGetInterfaceName), L"IDraggableList");
    wchar_t registry[64] = L"";
    Call<void>(kGetDLLRegistry, L"C:\\settings", registry, 64);
    EXPECT_STREQ(registry, L"C:\\settings") << "slot 82 is GetDLLRegistry";
}

// A layout names the list's properties as its description does; the layout's
// Alpha-like byte property and dword properties arrive in their maps.
TEST_F(DescriptionTest, ALayoutBuildsAListWithItsItems)
{
    const int built = lib->LoadLayout(window, L"draggablelist_layouts/List.kvl", 1);
    ASSERT_GT(built, 0);
    handle = lib->FindChildByName(L"Scope\\Layout", window);
    ASSERT_GT(handle, 0);
    list = lib->GetControl(handle);
    EXPECT_EQ(Call<int>(kGetItemCount), 3);
    const std::vector<int> ids = Ids();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_TRUE(SameRect(RectOf(ids[0]), RECT{0, 0, 180, 30}));
    EXPECT_TRUE(SameRect(RectOf(ids[2]), RECT{0, 60, 180, 90}));
    EXPECT_NE(lib->FindChildByName(L"LayoutVScrollVert", handle), 0);
    EXPECT_NE(lib->FindChildByName(L"Layout_MaskCtn", handle), 0);
}

} // namespace dltest
