// The grid list as a host drives it: KVLCustom.dll is the stand-in host's
// control module, the list is made by CreateChild or by a layout, its own
// slots are called by number, and the host's tree, call log and the
// debugger output are compared with what the list must have done.
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/DebugMonitor.h"
#include "tests/support/Process.h"
#include "tests/support/SlotCall.h"

#include <kavio/Control.h>
#include <kavio/ControlTree.h>
#include <kavio/LayerManager.h>
#include <kavio/UILib.h>

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>
#include "tests/support/Rects.h"

using kvltest::CallSlot;
using kvltest::TakeCallLog;

namespace {

// This id goes into a creation bag as the dword 0x100000. The same number must come back from
// kGetTypeID and stand at offset 4 of the list's description record.
const unsigned kGridList = 0x01F00002;
const unsigned kContainer = 345;

// Function table positions handed to CallSlot together with hand-written return and argument
// types. The compiler cannot check them against the control's interface, so a slot that moves
// there must be changed here as well.
enum ListSlot {
    kRelease = 2, kSetProperty = 10, kGetRect = 14, kGetTypeID = 47, kGetInterfaceName = 62, kAddChild = 65,
    kClear = 66, kGetDLLRegistry = 68, kMoveEx = 69,
};
// These count in the table of the object GetCore returns, not of the control GetControl returns.
// The same number on the other object reaches a different function.
enum CoreSlot { kHitTest = 4, kHandleMessage = 5 };
enum GridProperty : unsigned {
    kChildKvlFile = 0x1100200, kColumnCount = 0x1100201, kChildWidth = 0x1100202, kChildHeight = 0x1100203,
    kListHeight = 0x1100204,
};

const wchar_t kCell[] = L"extendlist_layouts/Cell.kvl";
// The path the host must be asked for when kCell is the child file. Bags carry only the file, so
// the list has to append the node part itself.
const wchar_t kCellNode[] = L"extendlist_layouts/Cell.kvl/KavioUILayout/UIObject?Container_1";
const wchar_t kOwnLayout[] = L"ExtendList.kvl/KavioUILayout/UIObject?Container_1";

// What a bag for the list holds; absent members are not in the bag.
struct GridProps {
    const wchar_t* file = nullptr;
    // Optional rather than zero by default, because zero is a value under test: Grid(kCell, 0,
    // 100, 50) sends a column count of 0, while an empty member sends no key at all.
    std::optional<int> columns, width, height, listHeight;

    void AddTo(Kavio::IVariableParam* bag) const
    {
        if (file)
            bag->SetString(kChildKvlFile, file);
        if (columns)
            bag->SetInt(kColumnCount, *columns);
        if (width)
            bag->SetInt(kChildWidth, *width);
        if (height)
            bag->SetInt(kChildHeight, *height);
        if (listHeight)
            bag->SetInt(kListHeight, *listHeight);
    }
};

// A null file leaves the child file key out of the bag, which is how the tests make a list that
// has columns but nothing to build.
GridProps Grid(const wchar_t* file, int columns, int width, int height, std::optional<int> listHeight = std::nullopt)
{
    GridProps props;
    props.file = file;
    props.columns = columns;
    props.width = width;
    props.height = height;
    props.listHeight = listHeight;
    return props;
}

GridProps FileOnly(const wchar_t* file)
{
    GridProps props;
    props.file = file;
    return props;
}

GridProps ColumnsOnly(int columns)
{
    GridProps props;
    props.columns = columns;
    return props;
}

// Three columns of 100 make a cells' container 300 wide and, with the margin of 15, a scroll view
// 315 wide. Many rectangles below rest on these numbers.
const GridProps kThreeColumns = Grid(kCell, 3, 100, 50);

using kvltest::SameRect;

std::wstring Num(int n)
{
    return std::to_wstring(n);
}

class GridListTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The monitor and the call log are
    // cleared last, so that a test sees only what its own list caused and not the creation of the
    // window.
    void SetUp() override
    {
        ASSERT_TRUE(host.LoadControlModule(L"KVLCustom.dll"));
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(0x100000, kContainer);
        bag->SetInt(0x100003, 400);
        bag->SetInt(0x100004, 300);
        window = lib->CreateChild(bag.get(), L"window", 0);
        ASSERT_GT(window, 0);
        monitor.Clear();
        KavioHost::ClearCallLog();
    }

    // A grid list at (10, 10) in the window, 330 x 200, with `props` in its
    // first bag.
    int MakeList(const GridProps& props = {})
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(0x100000, kGridList);
        bag->SetInt(0x100001, 10);
        bag->SetInt(0x100002, 10);
        bag->SetInt(0x100003, 330);
        bag->SetInt(0x100004, 200);
        // The grid's properties travel in the same bag as type and position, so the list meets
        // them in the very call that makes it load its layout.
        props.AddTo(bag.get());
        return lib->CreateChild(bag.get(), L"grid", window);
    }
    void* List(int handle) { return lib->GetControl(handle); }
    // Calls the list's own slot directly with a fresh bag holding just the given keys. Values sent
    // earlier stay in force: after FileOnly the list still has its columns and sizes.
    void Set(int list, const GridProps& props)
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        props.AddTo(bag.get());
        CallSlot<void>(List(list), kSetProperty, bag.get());
    }
    int AddChild(int list) { return CallSlot<int>(List(list), kAddChild); }
    int Find(const wchar_t* name, int parent) { return lib->FindChildByName(name, parent); }
    // The scroll view is not a direct child of the list, but the search goes deeper than one
    // level. In the path form the second name is searched below the first.
    int ViewOf(int list) { return Find(L"ScrollView_1", list); }
    int CellsOf(int list) { return Find(L"ScrollView_1\\Container_2", list); }
    RECT RectOf(int handle)
    {
        // If the handle has no control, the -9 edges remain. No literal rectangle in these tests
        // has them, so a missing control fails a comparison instead of passing as an empty
        // rectangle.
        RECT r = {-9, -9, -9, -9};
        if (Kavio::IControl* c = lib->GetControl(handle))
            c->GetRect(&r, 0);
        return r;
    }
    // One entry for each time the host was asked to build a child. Taking also removes the
    // entries, so a second call reports only what came after the first.
    std::vector<std::wstring> Restores() { return TakeCallLog({L"UILib.RestoreFromXMLNode"}); }

    // The order of these members matters: lib is initialised from host, so host has to be
    // declared, and thus constructed, before it.
    KavioHost::Host host{400, 300};
    Kavio::IUILib* lib = host.UILib();
    kvltest::DebugMonitor monitor;
    int window = 0;
};

// The list's line after a placed child. The field called rowcount carries the columns, and y comes
// before x: the fourth child of three 100 x 50 columns ends in "count:3,rowcount:3, 50 ,0".
std::string OkLine(int width, int height, int count, int columns, int y, int x)
{
    return "kvl:------------------ ok!!,width:" + std::to_string(width) + ",height:" + std::to_string(height)
           + ",count:" + std::to_string(count) + ",rowcount:" + std::to_string(columns) + ", " + std::to_string(y)
           + " ," + std::to_string(x);
}

} // namespace

// ---- Description and slots

// The description as the host reads it through the module's export, against
// the list's table: names, ids, type names, value types, defaults, in order.
TEST_F(GridListTest, DescribesItselfAsItsTableSays)
{
    using GetSelfDescriptionFn = void* (*)();
    auto get = reinterpret_cast<GetSelfDescriptionFn>(
        reinterpret_cast<void*>(GetProcAddress(host.ControlModule(), "GetSelfDescription")));
    ASSERT_NE(get, nullptr);
    void* description = get();
    ASSERT_NE(description, nullptr);
    // The description object has a slot numbering of its own. GetItemCount and GetItem take no
    // component id, so SelectComponent has to come before them.
    enum { GetComponentCount = 0, GetComponent = 1, SelectComponent = 2, ClearSelection = 3, GetItemCount = 4, GetItem = 5 };
    const BYTE* component = nullptr;
    // The list is looked up by the id at offset 4, so its place among the module's components does
    // not matter.
    for (int i = 0; i < CallSlot<int>(description, GetComponentCount); ++i) {
        const auto* record = CallSlot<const BYTE*>(description, GetComponent, static_cast<unsigned>(i));
        if (record && *reinterpret_cast<const unsigned*>(record + 4) == kGridList)
            component = record;
    }
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(component + 8), L"ExtendList");
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(component + 136), L"\u81EA\u5B9A\u4E49\u63A7\u4EF6");

    struct Item {
        unsigned id;
        unsigned valueType;
        const wchar_t* name;
        const wchar_t* typeName;
    };
    // Compared by index, so the order is part of what is checked. The ids are written out again
    // instead of taken from GridProperty, so a wrong number in that enum cannot hide a mismatch.
    const Item expected[] = {
        {0x1100200, 1, L"ChildKvlFile", L"string"}, {0x1100201, 0, L"ColumnCount", L"int"},
        {0x1100202, 0, L"ChildWidth", L"int"},      {0x1100203, 0, L"ChildHeight", L"int"},
        {0x1100204, 0, L"ListHeight", L"int"},
    };
    CallSlot<void>(description, SelectComponent, kGridList);
    ASSERT_EQ(CallSlot<int>(description, GetItemCount), 5) << "no events, nothing else";
    for (unsigned i = 0; i < 5; ++i) {
        const auto* item = CallSlot<const BYTE*>(description, GetItem, i);
        ASSERT_NE(item, nullptr);
        const Item& row = expected[i];
        EXPECT_EQ(*reinterpret_cast<const unsigned*>(item), 1184u) << i;
        // Fields are read at fixed byte offsets: id at 4, value type at 8, name at 12, type name
        // at 144. A change to the record's layout in the module must be repeated here.
        EXPECT_EQ(*reinterpret_cast<const unsigned*>(item + 4), row.id) << i;
        EXPECT_EQ(*reinterpret_cast<const unsigned*>(item + 8), row.valueType) << i;
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(item + 12), row.name) << i;
        EXPECT_EQ(*reinterpret_cast<const unsigned*>(item + 140), 0u) << i << ": a property";
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(item + 144), row.typeName) << i;
        EXPECT_STREQ(reinterpret_cast<const wchar_t*>(item + 664), L"") << i;
    }
    CallSlot<void>(description, ClearSelection);
}

TEST_F(GridListTest, AnswersAsTheGridListAtItsSlots)
{
    const int list = MakeList();
    ASSERT_GT(list, 0);
    void* control = List(list);
    EXPECT_EQ(CallSlot<unsigned>(control, kGetTypeID), kGridList);
    EXPECT_STREQ(CallSlot<const wchar_t*>(control, kGetInterfaceName), L"IExtendList");
    wchar_t registry[260] = L"";
    CallSlot<void>(control, kGetDLLRegistry, L"C:\\settings", registry, 260);
    EXPECT_STREQ(registry, L"C:\\settings");
    // A RECT holds edges, not sizes, so this is 200 x 100 at (20, 30). It differs from MakeList's
    // rectangle in position and size, so a MoveEx without effect would show.
    RECT moved = {20, 30, 220, 130};
    CallSlot<int>(control, kMoveEx, &moved, 0);
    RECT now = {};
    CallSlot<RECT*>(control, kGetRect, &now, 0);
    EXPECT_TRUE(SameRect(now, moved));

    // No pointer, no message: the message keys are taken out of the bag.
    void* core = host.LayerManager()->GetCore(list);
    EXPECT_EQ(CallSlot<BOOL>(core, kHitTest, 5, 5, 0), 0);
    // The bag carries a window message: its number as an int under 0, wParam and lParam as dwords
    // under 1 and 2. Key 4 is added to show that nothing beyond those three is removed.
    KavioHost::UniqueBag message(KavioHost::NewBag());
    message->SetInt(0, WM_LBUTTONDOWN);
    message->SetDword(1, MK_LBUTTON);
    message->SetDword(2, MAKELPARAM(5, 5));
    message->SetInt(4, 0x300010);
    EXPECT_EQ(CallSlot<BOOL>(core, kHandleMessage, message.get()), 0);
    EXPECT_FALSE(message->HasInt(0));
    EXPECT_FALSE(message->HasDword(1));
    EXPECT_FALSE(message->HasDword(2));
    EXPECT_TRUE(message->HasInt(4)) << "the rest of the bag stays";
}

// ---- The own layout

TEST_F(GridListTest, LoadsTheHostsLayoutOnceWithTheFirstBag)
{
    const int list = MakeList();
    ASSERT_GT(list, 0);
    // Taken before the handles are looked up, because Find goes through the same FindChildByName
    // that this filter picks out and would add entries of its own.
    const std::vector<std::wstring> calls = TakeCallLog({L"UILib.ReloadLayout", L"UILib.FindChildByName"});
    const int root = Find(L"Container_1", list);
    const int view = ViewOf(list);
    const int cells = CellsOf(list);
    ASSERT_GT(root, 0);
    // The loaded tree is list, Container_1, ScrollView_1, Container_2, each below the one before.
    // Children of the grid go into the innermost one.
    EXPECT_EQ(host.Tree()->GetParent(root), list);
    EXPECT_EQ(host.Tree()->GetParent(view), root);
    EXPECT_EQ(host.Tree()->GetParent(cells), view);
    const std::wstring l = Num(list), r = Num(root);
    // Both lookups start at the layout's root, not at the list, and the second walks the whole
    // path again instead of starting at the scroll view. One lookup more or less fails the
    // comparison.
    EXPECT_EQ(calls, (std::vector<std::wstring>{L"UILib.ReloadLayout(" + l + L"," + kOwnLayout + L",1)",
                                                L"UILib.FindChildByName(ScrollView_1," + r + L")",
                                                L"UILib.FindChildByName(ScrollView_1\\Container_2," + r + L")"}));
    Set(list, kThreeColumns);
    EXPECT_TRUE(TakeCallLog({L"UILib.ReloadLayout"}).empty()) << "loaded once";
    EXPECT_EQ(monitor.Take(), std::vector<std::string>{});
}

// Until the layout loads, no bag's own properties are taken.
TEST_F(GridListTest, AFailedLayoutIsReportedAndTriedAgainWithTheNextBag)
{
    const std::wstring bin = kvltest::ExeDirectory();
    // The folder has to change before MakeList, since the list tries its layout as soon as the
    // first bag arrives.
    host.SetLayoutFolder((bin + L"\\extendlist_layouts").c_str()); // no ExtendList.kvl there
    const int list = MakeList(kThreeColumns);
    ASSERT_GT(list, 0);
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"kvl: reload extend xml failed"}));
    EXPECT_EQ(AddChild(list), 0);
    EXPECT_TRUE(monitor.Take().empty()) << "no column count was taken, so no child was tried";
    // Even a bag without any key makes the list try again, so the same line is reported a second
    // time.
    Set(list, {});
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"kvl: reload extend xml failed"}));

    host.SetLayoutFolder(bin.c_str());
    // With a column count but no file, AddChild gets past the column check and stops at the file
    // check. Had kCell from the first bag been kept, a child would be built here.
    Set(list, Grid(nullptr, 1, 100, 50));
    EXPECT_TRUE(monitor.Take().empty());
    EXPECT_GT(CellsOf(list), 0);
    EXPECT_EQ(AddChild(list), 0) << "the child file of the first bag was not taken either";
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"kvl: failed:have not set child kvl file "}));
    Set(list, FileOnly(kCell));
    EXPECT_GT(AddChild(list), 0);
}

// A host layout without the cells' container: a child would be built as a
// root of the host's, outside the list.
TEST_F(GridListTest, ALayoutWithoutTheCellsContainerBuildsNoChild)
{
    const std::wstring bin = kvltest::ExeDirectory();
    host.SetLayoutFolder((bin + L"\\extendlist_layouts\\nocontainer").c_str());
    // The cell's path is absolute because the layout folder now points elsewhere. With the
    // relative kCell the child could fail for want of its file, and the test would prove nothing
    // about the container.
    const std::wstring cell = bin + L"\\extendlist_layouts\\Cell.kvl";
    const int list = MakeList(Grid(cell.c_str(), 3, 100, 50));
    // The scroll view exists, so the layout did load and the refusal below comes from the missing
    // container alone.
    ASSERT_GT(ViewOf(list), 0);
    TakeCallLog();
    EXPECT_EQ(AddChild(list), 0);
    // The list prints the same failure line when the host cannot build a child. The empty log
    // tells the two apart: here the host was not even asked.
    EXPECT_TRUE(Restores().empty());
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"kvl:------------------ failed!!!!!!"}));
}

// ---- Cells

TEST_F(GridListTest, ChildrenFillTheGridRowByRowAndTheContainerGrowsWithTheRows)
{
    const int list = MakeList(kThreeColumns);
    const int cells = CellsOf(list);
    EXPECT_TRUE(SameRect(RectOf(ViewOf(list)), RECT{0, 0, 315, 300})) << "the grid's width plus 15";
    struct Row {
        int x, y;
        RECT container;
    };
    // Child i sits at x = (i % 3) * 100, y = (i / 3) * 50, and the container is (i / 3 + 1) * 50
    // high. For i = 3 that is (0, 50) and a height of 100: the first child of a row makes the
    // container grow.
    const Row rows[] = {
        {0, 0, {0, 0, 300, 50}},    {100, 0, {0, 0, 300, 50}},   {200, 0, {0, 0, 300, 50}},
        {0, 50, {0, 0, 300, 100}},  {100, 50, {0, 0, 300, 100}}, {200, 50, {0, 0, 300, 100}},
    };
    std::vector<std::string> lines;
    for (int i = 0; i < 6; ++i) {
        const int child = AddChild(list);
        ASSERT_GT(child, 0) << i;
        EXPECT_EQ(host.Tree()->GetParent(child), cells) << i;
        const Row& row = rows[i];
        EXPECT_TRUE(SameRect(RectOf(child), RECT{row.x, row.y, row.x + 100, row.y + 50})) << i;
        EXPECT_TRUE(SameRect(RectOf(cells), row.container)) << i;
        lines.push_back(OkLine(100, 50, i, 3, row.y, row.x));
    }
    EXPECT_EQ(monitor.Take(), lines);
    // The two property round trips kept the child's own: its label is there.
    const int fifth = host.Tree()->GetPrevSibling(host.Tree()->GetLastChild(cells));
    EXPECT_TRUE(SameRect(RectOf(fifth), RECT{100, 50, 200, 100})) << "the fifth child";
    // A rectangle is relative to the parent. The label keeps (4, 4) although its cell was moved to
    // (100, 50).
    EXPECT_TRUE(SameRect(RectOf(Find(L"Label", fifth)), RECT{4, 4, 96, 24}));
    const std::wstring c = Num(cells);
    std::vector<std::wstring> restores;
    for (int i = 0; i < 6; ++i)
        restores.push_back(L"UILib.RestoreFromXMLNode(" + c + L"," + kCellNode + L"," + Num(i) + L",1)");
    EXPECT_EQ(Restores(), restores) << "the index is the count placed so far";
}

// The grid shows as far as the list reaches, wider than the host's layout
// was first drawn for; the list's rectangle cuts it.
TEST_F(GridListTest, TheGridShowsInsideTheListsRectangle)
{
    // Four columns make the grid 400 wide in a list of only 330, so the fourth cell, from 300 to
    // 400, is partly cut.
    const int list = MakeList(Grid(kCell, 4, 100, 50));
    for (int i = 0; i < 4; ++i)
        ASSERT_GT(AddChild(list), 0);
    // Paints again before each read, so a pixel shows the present state. The mask drops the top
    // byte and leaves only the colour to compare.
    auto pixel = [&](int x, int y) {
        host.RootLayerHost().Paint();
        return host.RootLayerHost().Surface().Pixel(x, y) & 0xFFFFFF;
    };
    const DWORD blue = 0x0000FF, yellow = 0xFFFF00;
    EXPECT_EQ(pixel(10 + 20, 10 + 35), blue) << "the first cell";
    EXPECT_EQ(pixel(10 + 20, 10 + 10), yellow) << "its label";
    EXPECT_EQ(pixel(10 + 320, 10 + 35), blue) << "the fourth cell, inside the list";
    // The list covers x from 10 to 340 in the window. 330 lies inside and 345 outside, yet still
    // within the window's 400, so it is the list that cuts the cell and not the window.
    EXPECT_NE(pixel(10 + 335, 10 + 35), blue) << "cut at the list's right edge";
}

TEST_F(GridListTest, TheSameChildFileTwiceKeepsOneSuffixAndAnotherReplacesIt)
{
    const int list = MakeList(kThreeColumns);
    // Setting the same file again must start from the plain file name. A suffix added to the
    // stored path would appear twice in the first expected entry.
    Set(list, FileOnly(kCell));
    TakeCallLog();
    ASSERT_GT(AddChild(list), 0);
    // A new file counts for later children only, and the index goes on: the second child is asked
    // for with 1, not 0.
    Set(list, FileOnly(L"extendlist_layouts/Other.kvl"));
    ASSERT_GT(AddChild(list), 0);
    const std::wstring c = Num(CellsOf(list));
    EXPECT_EQ(Restores(), (std::vector<std::wstring>{
                              L"UILib.RestoreFromXMLNode(" + c + L"," + kCellNode + L",0,1)",
                              L"UILib.RestoreFromXMLNode(" + c + L",extendlist_layouts/Other.kvl/KavioUILayout/"
                                                                 L"UIObject?Container_1,1,1)"}));
}

TEST_F(GridListTest, ClearDestroysTheChildrenInOrderAndTheNextChildStartsAtTheFirstCell)
{
    const int list = MakeList(kThreeColumns);
    const int cells = CellsOf(list);
    std::vector<int> children;
    // Four children in three columns take two rows, which is where the container's height of 100
    // after clearing comes from.
    for (int i = 0; i < 4; ++i)
        children.push_back(AddChild(list));
    monitor.Clear();
    TakeCallLog();
    EXPECT_EQ(CallSlot<int>(List(list), kClear), 1);
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"kvl:clear all custom list child!!!!!!"}));
    std::vector<std::wstring> destroyed;
    for (int child : children) {
        destroyed.push_back(L"UILib.DestroyChild(" + Num(child) + L")");
        EXPECT_EQ(lib->GetControl(child), nullptr);
    }
    EXPECT_EQ(TakeCallLog({L"UILib.DestroyChild"}), destroyed);
    EXPECT_TRUE(SameRect(RectOf(cells), RECT{0, 0, 300, 100})) << "the container keeps its size";

    // The container is sized again only when a child is added: the stale two-row height of 100
    // becomes 50 for the single row.
    const int first = AddChild(list);
    EXPECT_TRUE(SameRect(RectOf(first), RECT{0, 0, 100, 50}));
    EXPECT_TRUE(SameRect(RectOf(cells), RECT{0, 0, 300, 50}));
    EXPECT_EQ(CallSlot<int>(List(list), kClear), 1);
    EXPECT_EQ(CallSlot<int>(List(list), kClear), 1) << "nothing left to clear";
}

// ListHeight, the only key of the bag, changes the scroll view's height and
// nothing else; ints are taken out of the bag, the child file stays in it.
TEST_F(GridListTest, ListHeightAloneChangesOnlyTheScrollViewsHeight)
{
    const int list = MakeList();
    const int root = Find(L"Container_1", list);
    const int view = ViewOf(list);
    const int cells = CellsOf(list);
    const RECT rootBefore = RectOf(root), cellsBefore = RectOf(cells);
    TakeCallLog();
    // Built by hand instead of through Set, because the bag is looked at again after the call.
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetInt(kListHeight, 120);
    CallSlot<void>(List(list), kSetProperty, bag.get());
    // No columns or cell width were ever sent to this list, so 315 is the width the view already
    // had. Only the bottom edge may move.
    EXPECT_TRUE(SameRect(RectOf(view), RECT{0, 0, 315, 120}));
    EXPECT_TRUE(SameRect(RectOf(root), rootBefore));
    EXPECT_TRUE(SameRect(RectOf(cells), cellsBefore));
    const std::wstring v = Num(view);
    // The height is changed by reading the view's properties and writing them back, which keeps
    // the others. The filter also lets container entries through, so their absence shows that no
    // container was touched.
    EXPECT_EQ(TakeCallLog({L"ScrollView:", L"Container:"}),
              (std::vector<std::wstring>{L"ScrollView:" + v + L".GetProperty(bag)",
                                         L"ScrollView:" + v + L".SetProperty(bag)"}));
    EXPECT_FALSE(bag->HasInt(kListHeight));

    KavioHost::UniqueBag all(KavioHost::NewBag());
    kThreeColumns.AddTo(all.get());
    all->SetInt(kListHeight, 100);
    CallSlot<void>(List(list), kSetProperty, all.get());
    EXPECT_TRUE(SameRect(RectOf(view), RECT{0, 0, 315, 100}));
    EXPECT_TRUE(all->HasString(kChildKvlFile));
    for (unsigned key : {kColumnCount, kChildWidth, kChildHeight, kListHeight})
        EXPECT_FALSE(all->HasInt(key)) << std::hex << key;
}

// ---- Refusals

TEST_F(GridListTest, AddChildRefusesWithoutHostColumnsOrChildFile)
{
    // No host: a list that never had a bag.
    using CreateComponentFn = Kavio::IComponent* (*)(int, unsigned);
    // The module's export makes the component without the host, so it has no handle and has
    // received no bag.
    auto create = reinterpret_cast<CreateComponentFn>(
        reinterpret_cast<void*>(GetProcAddress(host.ControlModule(), "CreateComponent")));
    ASSERT_NE(create, nullptr);
    Kavio::IComponent* bare = create(static_cast<int>(kGridList), 0);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(CallSlot<int>(bare, kAddChild), 0);
    // Clear answers 0 only for want of a host. A list that has one answers 1 even with nothing to
    // clear.
    EXPECT_EQ(CallSlot<int>(bare, kClear), 0);
    // No host owns this component, so the test has to release it through its own slot.
    CallSlot<void>(bare, kRelease, 0);
    EXPECT_TRUE(monitor.Take().empty());

    // Fewer than one column: nothing is tried.
    const int list = MakeList(Grid(kCell, 0, 100, 50));
    TakeCallLog();
    EXPECT_EQ(AddChild(list), 0);
    // Only the column count changes. A negative number must be refused like zero, and just as
    // silently, since cells are placed by the quotient and remainder of the count by the columns.
    Set(list, ColumnsOnly(-2));
    EXPECT_EQ(AddChild(list), 0);
    EXPECT_TRUE(Restores().empty());
    EXPECT_TRUE(monitor.Take().empty());

    // Here the columns are valid, so the missing file is what stops AddChild, and unlike a bad
    // column count it is reported.
    const int noFile = MakeList(Grid(nullptr, 3, 100, 50));
    EXPECT_EQ(AddChild(noFile), 0);
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"kvl: failed:have not set child kvl file "}));
}

TEST_F(GridListTest, AChildTheHostCannotBuildLeavesItsCellToTheNext)
{
    const int list = MakeList(Grid(L"extendlist_layouts/Missing.kvl", 3, 100, 50));
    TakeCallLog();
    EXPECT_EQ(AddChild(list), 0);
    EXPECT_EQ(monitor.Take(), (std::vector<std::string>{"kvl:------------------ failed!!!!!!"}));
    Set(list, FileOnly(kCell));
    const int child = AddChild(list);
    EXPECT_TRUE(SameRect(RectOf(child), RECT{0, 0, 100, 50}));
    const std::vector<std::wstring> restores = Restores();
    // Two entries mean that the host really was asked for the missing file. The size is asserted
    // first because both elements are indexed below.
    ASSERT_EQ(restores.size(), 2u);
    // The end of an entry holds the index and the closing 1. Both attempts must carry index 0,
    // since a failed child is not counted.
    EXPECT_NE(restores[0].find(L",0,1)"), std::wstring::npos);
    EXPECT_NE(restores[1].find(L",0,1)"), std::wstring::npos) << "the index did not move";
}

// Columns x width (+ the margin) and rows x height are worked out without
// wrapping: what does not fit an int is refused, before anything is built.
TEST_F(GridListTest, GridSizesBeyondTheIntRangeAreRefused)
{
    const char kWidthRefused[] = "kvl: scroll view width out of range, not set";
    const char kChildRefused[] = "kvl: failed:the grid does not fit, no child built";
    struct Row {
        const char* what;
        GridProps props;
        int built;         // children built first
        bool childRefused; // the next one is refused
        bool widthRefused; // the scroll view keeps its width
    };
    // INT_MAX / 2 is 1073741823. Three columns of it overflow, so width and child are both
    // refused. INT_MAX - 10 fits by itself but not with 15 added, so only the view's width is
    // refused. One row of 1073741824 fits and two do not. Two rows of 1073741823 make 2147483646,
    // which fits, so the refusal comes with the fifth child, which needs a third row.
    const Row rows[] = {
        {"columns x width", Grid(kCell, 3, INT_MAX / 2, 10), 0, true, true},
        {"width + margin", Grid(kCell, 1, INT_MAX - 10, 10), 2, false, true},
        {"rows x height", Grid(kCell, 1, 10, INT_MAX / 2 + 1), 1, true, false},
        {"the last row that fits", Grid(kCell, 2, 10, INT_MAX / 2), 4, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const int list = MakeList(row.props);
        const GridProps& p = row.props;
        std::vector<std::string> expected;
        // Expected first, because the width is worked out when MakeList's bag arrives, and once
        // only: adding children does not repeat the line.
        if (row.widthRefused)
            expected.push_back(kWidthRefused);
        // The product is evaluated only for rows whose width fits, so the test itself does not
        // overflow. For two columns of 10 it gives 35; a refused width leaves the view at 315.
        EXPECT_EQ(RectOf(ViewOf(list)).right, row.widthRefused ? 315 : *p.width * *p.columns + 15);
        for (int i = 0; i < row.built; ++i) {
            const int child = AddChild(list);
            ASSERT_GT(child, 0) << i;
            // In the last row of the table, child 3 has column 1 and row 1, so x is 10 and y is
            // 1073741823.
            const int x = (i % *p.columns) * *p.width, y = (i / *p.columns) * *p.height;
            EXPECT_EQ(RectOf(child).left, x) << i;
            EXPECT_EQ(RectOf(child).top, y) << i;
            expected.push_back(OkLine(*p.width, *p.height, i, *p.columns, y, x));
        }
        if (row.childRefused) {
            TakeCallLog();
            EXPECT_EQ(AddChild(list), 0);
            // The refusal must come before the host is asked for the child, so no restore may be
            // logged.
            EXPECT_TRUE(Restores().empty());
            expected.push_back(kChildRefused);
        }
        EXPECT_EQ(monitor.Take(), expected);
        lib->DestroyChild(list);
    }
}

// ---- As a host uses it

TEST_F(GridListTest, ALayoutBuildsTheListByItsDescribedNamesAndTheHostDestroysItAll)
{
    const int layout = lib->LoadLayout(0, L"extendlist_layouts/Grid.kvl", 1);
    ASSERT_GT(layout, 0);
    const int list = Find(L"Grid", layout);
    ASSERT_GT(list, 0);
    EXPECT_EQ(lib->GetControl(list)->GetTypeID(), kGridList);
    // No bag is sent by the test here, so the height of 120 has to come from the layout file
    // through the property names the module describes.
    EXPECT_TRUE(SameRect(RectOf(ViewOf(list)), RECT{0, 0, 315, 120}));
    const int first = AddChild(list);
    const int second = AddChild(list);
    EXPECT_TRUE(SameRect(RectOf(second), RECT{100, 0, 200, 50}));

    using CanUnloadFn = int (*)();
    auto canUnload = reinterpret_cast<CanUnloadFn>(
        reinterpret_cast<void*>(GetProcAddress(host.ControlModule(), "KavioDllCanUnloadNow")));
    ASSERT_NE(canUnload, nullptr);
    // Only the layout is destroyed; the list and its children must go with it. The fixture's
    // window is still alive when canUnload answers 1, so it does not count as a component of the
    // module.
    lib->DestroyChild(layout);
    EXPECT_EQ(lib->GetControl(list), nullptr);
    EXPECT_EQ(lib->GetControl(first), nullptr);
    EXPECT_EQ(canUnload(), 1) << "no component of the module is left";
}

// Real wheel input from the host's window over a cell: the scroll view
// moves the cells, the list itself is not involved.
TEST_F(GridListTest, TheWheelOverACellScrollsTheGrid)
{
    HWND shown = host.CreateRootWindow(L"grid");
    if (!shown)
        GTEST_SKIP() << "no display";
    // Nine children make three rows, 150 high, in a view of 100, so the cells can move up by 50 at
    // most.
    const int list = MakeList(Grid(kCell, 3, 100, 50, 100));
    for (int i = 0; i < 9; ++i)
        ASSERT_GT(AddChild(list), 0);
    const int cells = CellsOf(list);
    auto wheel = [&](int notches) {
        POINT over = {10 + 150, 10 + 25}; // the second cell, in the window
        // WM_MOUSEWHEEL carries screen coordinates, unlike most mouse messages, so the point has
        // to be converted before it is posted.
        ClientToScreen(shown, &over);
        PostMessageW(shown, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), MAKELPARAM(over.x, over.y));
        MSG msg;
        // The message is posted, not sent, so the queue is emptied here to have the scrolling done
        // before the caller reads the rectangle.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    };
    wheel(-1);
    EXPECT_EQ(RectOf(cells).top, -50);
    // Three notches more would go past the end. The top stays at 100 - 150 = -50.
    wheel(-3);
    EXPECT_EQ(RectOf(cells).top, -50) << "the last row stops at the view's bottom";
    wheel(2);
    EXPECT_EQ(RectOf(cells).top, 0);
}
