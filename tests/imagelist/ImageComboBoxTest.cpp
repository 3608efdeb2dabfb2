// The image combo box in KVLCustom.dll on the stand-in host: its
// description, its three parts built from the layouts of the tests (the
// drop-down list an image list made back through KVLCustom.dll), the list
// operations it passes on, the button, the selection, the focus and
// finalisation. Messages go to the parts as the host delivers them; slots are
// called by number.
#include "tests/support/ModuleHostTest.h"

#include "host/log/CallLog.h"

#include <kavio/ImageComboBox.h>
#include <kavio/ImageList.h>

namespace {

using kvltest::CallSlot;
using kvltest::SameRect;
using kvltest::TakeCallLog;

constexpr unsigned kComboBox = 0x01F00005;
const wchar_t kEdit[] = L"imagelist_layouts/Edit.kvl";
const wchar_t kButton[] = L"imagelist_layouts/Button.kvl";
const wchar_t kList[] = L"imagelist_layouts/List.kvl";
const wchar_t kNotAList[] = L"imagelist_layouts/NotAList.kvl";
const wchar_t kItem[] = L"imagelist_layouts/Item.kvl";

enum Slot : int {
    kGetTypeID = 47,
    kGetInterfaceName = 62,
    kSetItemCount = 65,
    kGetItemCount = 66,
    kGetItemID = 67,
    kGetItemIndex = 68,
    kGetEditID = 69,
    kGetButtonID = 70,
    kInsertItem = 71,
    kInsertDefaultItem = 72,
    kRemoveItem = 73,
    kReserved74 = 74,
    kGetSelectedIndex = 75,
    kComponentFinalize = 76,
    kGetDLLRegistry = 77,
};

enum Prop : unsigned {
    kEditLayoutPath = 0x1100500,
    kButtonLayoutPath = 0x1100501,
    kListLayoutPath = 0x1100502,
    kEditXOffset = 0x1100503,
    kEditYOffset = 0x1100504,
    kButtonXOffset = 0x1100505,
    kButtonYOffset = 0x1100506,
    kListXOffset = 0x1100507,
    kListYOffset = 0x1100508,
};

std::wstring Num(int n)
{
    return std::to_wstring(n);
}

// A call-log entry without the listener's address.
std::wstring WithoutSink(std::wstring entry)
{
    const size_t sink = entry.rfind(L",0x");
    return entry.find(L"Listener(") == std::wstring::npos || sink == std::wstring::npos
               ? entry
               : entry.substr(0, sink) + L")";
}

// Moves the host's focus to a control when it hears a press on it; as an
// event-type listener it hears the press before any UI-event listener.
class FocusOnPress final : public Kavio::IEventImpl<Kavio::IUILibEvent2, 1> {
public:
    explicit FocusOnPress(Kavio::ILayerManager* manager) : m_manager(manager) {}
    void OnUIEvent(int handle, int, Kavio::IVariableParam* bag) override
    {
        if (bag && bag->GetInt(0, 0) == WM_LBUTTONDOWN)
            m_manager->SetFocus(handle);
    }

private:
    Kavio::ILayerManager* m_manager;
};

class ImageComboBoxTest : public kvltest::ModuleHostTest {
protected:
    // A combo box of 200 x 150 at (10, 10): the edit at (0, 0), the button
    // at (120, 0), the list below them at (0, 24).
    int MakeCombo(const Props& props = {})
    {
        handle = Make(kComboBox, L"Combo", RECT{10, 10, 210, 160}, [&](Kavio::IVariableParam* bag) {
            bag->SetDword(kButtonXOffset, 120);
            bag->SetDword(kListYOffset, 24);
            bag->SetString(kEditLayoutPath, kEdit);
            bag->SetString(kButtonLayoutPath, kButton);
            bag->SetString(kListLayoutPath, kList);
            bag->SetString(0x400000 + 42, L"on_combo_select");
            bag->SetInt(10, 1);
            if (props)
                props(bag);
        });
        combo = handle ? lib->GetControl(handle) : nullptr;
        edit = Find(L"Edit", handle);
        button = Find(L"Button", handle);
        list = Find(L"DropList", handle);
        return handle;
    }
    template <class R, class... Args>
    R Call(int slot, Args... args)
    {
        return CallSlot<R>(combo, slot, args...);
    }
    void Click(int target)
    {
        Send(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        Send(target, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    void Release(int target) { Send(target, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); }

    int handle = 0;
    Kavio::IControl* combo = nullptr;
    int edit = 0;
    int button = 0;
    int list = 0;
};

TEST_F(ImageComboBoxTest, DescribesItselfExactlyAsItsTable)
{
    kvltest::ExpectDescription(host.ControlModule(), kComboBox, L"ImageComboBox", L"自定义控件",
                               {
                                   {0x1100503, 2, L"EditXOffset", 0, L"int", L"0"},
                                   {0x1100504, 2, L"EditYOffset", 0, L"int", L"0"},
                                   {0x1100505, 2, L"ButtonXOffset", 0, L"int", L"0"},
                                   {0x1100506, 2, L"ButtonYOffset", 0, L"int", L"0"},
                                   {0x1100507, 2, L"ListXOffset", 0, L"int", L"0"},
                                   {0x1100508, 2, L"ListYOffset", 0, L"int", L"0"},
                                   {0x1100500, 1, L"EditLayoutPath", 0, L"string", L""},
                                   {0x1100501, 1, L"ButtonLayoutPath", 0, L"string", L""},
                                   {0x1100502, 1, L"ListLayoutPath", 0, L"string", L""},
                                   {0x40002A, 1, L"OnItemSelect", 1, L"string", L""},
                               });
}

// WM_CREATE loads the edit, the button and the list in this order under the
// combo box, places each at its offset, listens on the button and the list,
// and hides the list.
TEST_F(ImageComboBoxTest, CreationBuildsThePartsAndHidesTheList)
{
    ASSERT_GT(MakeCombo(), 0);
    EXPECT_EQ(Call<unsigned>(kGetTypeID), kComboBox);
    EXPECT_STREQ(Call<const wchar_t*>(kGetInterfaceName), L"IImageComboBox");
    wchar_t registry[64] = L"";
    Call<void>(kGetDLLRegistry, L"C:\\settings", registry, 64);
    EXPECT_STREQ(registry, L"C:\\settings") << "slot 77 is GetDLLRegistry";

    std::vector<std::wstring> calls;
    for (const std::wstring& call : kvltest::CallLogEntries({L"UILib.LoadLayout", L"UILib.AddUIEventListener"}))
        calls.push_back(WithoutSink(call));
    const std::wstring h = Num(handle);
    EXPECT_EQ(calls, (std::vector<std::wstring>{
                         L"UILib.LoadLayout(" + h + L"," + kEdit + L",1)",
                         L"UILib.LoadLayout(" + h + L"," + kButton + L",1)",
                         L"UILib.AddUIEventListener(" + Num(button) + L")",
                         L"UILib.LoadLayout(" + h + L"," + kList + L",1)",
                         // the list's own, made while it was built
                         L"UILib.AddUIEventListener(" + Num(list) + L")",
                         L"UILib.AddUIEventListener(" + Num(list) + L")",
                     }));
    EXPECT_EQ(Call<int>(kGetEditID), edit);
    EXPECT_EQ(Call<int>(kGetButtonID), button);
    EXPECT_TRUE(SameRect(RectOf(edit), RECT{0, 0, 120, 24}));
    EXPECT_TRUE(SameRect(RectOf(button), RECT{120, 0, 144, 24}));
    EXPECT_TRUE(SameRect(RectOf(list), RECT{0, 24, 150, 124}));
    EXPECT_FALSE(Shown(list));
    EXPECT_EQ(Call<int>(kGetItemCount), 3);

    // Offsets given later move the part at once, its size kept.
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(kListXOffset, 10);
    bag->SetDword(kListYOffset, 20);
    combo->SetProperty(bag.get());
    EXPECT_TRUE(SameRect(RectOf(list), RECT{10, 20, 160, 120}));
}

// The list operations are the image list's.
TEST_F(ImageComboBoxTest, TheListOperationsGoToTheImageList)
{
    ASSERT_GT(MakeCombo(), 0);
    Kavio::IControl* imageList = lib->GetControl(list);
    const auto listCall = [&](int slot, unsigned index) { return CallSlot<int>(imageList, slot, index); };
    Call<void>(kSetItemCount, 5u);
    EXPECT_EQ(Call<int>(kGetItemCount), 5);
    const int second = listCall(67, 1u);
    EXPECT_EQ(Call<int>(kGetItemID, 1u), second);
    EXPECT_EQ(Call<int>(kGetItemIndex, second), 1);
    EXPECT_EQ(Call<int>(kGetItemIndex, 77777), -1);
    EXPECT_TRUE(Call<bool>(kRemoveItem, 0u));
    EXPECT_FALSE(Call<bool>(kRemoveItem, 4u));
    EXPECT_EQ(Call<int>(kGetItemIndex, second), 0);
    EXPECT_FALSE(Call<bool>(kReserved74, 1));
    const int tall = Call<int>(kInsertItem, 4u, L"imagelist_layouts/TallItem.kvl");
    EXPECT_NE(tall, 0);
    EXPECT_EQ(Call<int>(kGetItemIndex, tall), 4);
    EXPECT_EQ(Call<int>(kGetSelectedIndex), -1);
}

// One item of the list's own item layout, not the list part's layout.
TEST_F(ImageComboBoxTest, InsertDefaultItemInsertsOneItemOfTheListsLayout)
{
    ASSERT_GT(MakeCombo(), 0);
    const int former = Call<int>(kGetItemID, 0u);
    TakeCallLog();
    const int inserted = Call<int>(kInsertDefaultItem, 0u);
    ASSERT_NE(inserted, 0);
    EXPECT_EQ(TakeCallLog({L"UILib.RestoreFromXMLNode", L"UILib.LoadLayout"}),
              (std::vector<std::wstring>{L"UILib.RestoreFromXMLNode(" + Num(list) + L"," + kItem + L",3,1)"}));
    EXPECT_EQ(Call<int>(kGetItemCount), 4);
    EXPECT_EQ(Call<int>(kGetItemID, 0u), inserted);
    EXPECT_EQ(Call<int>(kGetItemID, 1u), former);
    EXPECT_EQ(Find(L"DropList", inserted), 0) << "no list inside the list";
}

// A list part whose root is no image list leaves the combo box without a
// list: every list operation answers its default and the button does nothing.
TEST_F(ImageComboBoxTest, WithoutAnImageListTheOperationsAnswerTheirDefaults)
{
    ASSERT_GT(MakeCombo([](Kavio::IVariableParam* bag) { bag->SetString(kListLayoutPath, kNotAList); }), 0);
    const int notAList = Find(L"NotAList", handle);
    ASSERT_NE(notAList, 0) << "the loaded part stays";
    Call<void>(kSetItemCount, 3u);
    EXPECT_EQ(Call<int>(kGetItemCount), 0);
    EXPECT_EQ(Call<int>(kGetItemID, 0u), 0);
    EXPECT_EQ(Call<int>(kGetItemIndex, 1), -1);
    EXPECT_EQ(Call<int>(kGetSelectedIndex), -1);
    EXPECT_EQ(Call<int>(kInsertItem, 0u, kItem), 0);
    EXPECT_EQ(Call<int>(kInsertDefaultItem, 0u), 0);
    EXPECT_FALSE(Call<bool>(kRemoveItem, 0u));
    EXPECT_FALSE(Call<bool>(kReserved74, 0));
    const bool shown = Shown(notAList);
    Click(button);
    EXPECT_EQ(Shown(notAList), shown);
    EXPECT_TRUE(TakeCallLog({L"UILib.AddUIEventListener(" + Num(notAList)}).empty());
}

TEST_F(ImageComboBoxTest, WithoutLayoutsNoPartIsBuilt)
{
    handle = Make(kComboBox, L"Combo", RECT{10, 10, 210, 160});
    ASSERT_GT(handle, 0);
    combo = lib->GetControl(handle);
    EXPECT_EQ(Call<int>(kGetEditID), 0);
    EXPECT_EQ(Call<int>(kGetButtonID), 0);
    EXPECT_EQ(Call<int>(kGetItemCount), 0);
    EXPECT_EQ(host.Tree()->GetFirstChild(handle), -1);
}

// A part the host destroys counts as missing from then on.
TEST_F(ImageComboBoxTest, APartTheHostDestroyedCountsAsMissing)
{
    ASSERT_GT(MakeCombo(), 0);
    lib->DestroyChild(list);
    EXPECT_EQ(Call<int>(kGetItemCount), 0);
    EXPECT_EQ(Call<int>(kInsertDefaultItem, 0u), 0);
    EXPECT_EQ(Call<int>(kGetSelectedIndex), -1);
    Click(button);
    lib->DestroyChild(button);
    EXPECT_EQ(Call<int>(kGetButtonID), 0);
    EXPECT_EQ(Call<int>(kGetEditID), edit);
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(kButtonXOffset, 50);
    bag->SetDword(kListXOffset, 50);
    combo->SetProperty(bag.get());
    EXPECT_NE(lib->GetControl(handle), nullptr);
}

// Releases on the button open and close the list; one on the edit does
// nothing.
TEST_F(ImageComboBoxTest, TheButtonOpensAndClosesTheList)
{
    ASSERT_GT(MakeCombo(), 0);
    Release(button);
    EXPECT_TRUE(Shown(list));
    Release(button);
    EXPECT_FALSE(Shown(list));
    Click(button);
    EXPECT_TRUE(Shown(list));
    Click(edit);
    EXPECT_TRUE(Shown(list)) << "the edit part is not listened to";
    Release(Find(L"Glyph", button));
    EXPECT_TRUE(Shown(list)) << "only the button's own release counts";
    Click(button);
    EXPECT_FALSE(Shown(list));
}

// An item selected in the open list closes it, and the combo box reports the
// item's id: third script argument and key 0x1100402.
TEST_F(ImageComboBoxTest, SelectingAnItemClosesTheListAndReportsIt)
{
    ASSERT_GT(MakeCombo(), 0);
    std::vector<int> reported;
    events.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        if (source == handle && bag->GetInt(4, 0) == Kavio::UIEVENT_ICB_ITEM_SELECT)
            reported.push_back(bag->GetInt(Kavio::IL_KEY_ITEM_ID, 0));
    };
    Click(button);
    ASSERT_TRUE(Shown(list));
    const int item = Call<int>(kGetItemID, 1u);
    TakeScripts();
    Click(item);
    EXPECT_FALSE(Shown(list));
    EXPECT_EQ(TakeScripts(), (std::vector<std::string>{"on_combo_select(o," + std::to_string(handle) + ","
                                                       + std::to_string(item) + ")"}));
    EXPECT_EQ(reported, (std::vector<int>{item}));
    EXPECT_EQ(Call<int>(kGetSelectedIndex), 1);
}

// The open list has the focus; losing it closes the list, with no event of
// the combo box.
TEST_F(ImageComboBoxTest, LosingTheFocusClosesTheList)
{
    ASSERT_GT(MakeCombo(), 0);
    Click(button);
    ASSERT_EQ(host.LayerManager()->GetFocus(), list);
    events.heard.clear();
    TakeScripts();
    host.LayerManager()->SetFocus(window);
    EXPECT_FALSE(Shown(list));
    EXPECT_TRUE(events.TypesFrom(handle).empty());
    EXPECT_TRUE(TakeScripts().empty());
}

// A button that takes the focus on its press closes the open list through
// the list's focus loss before the release arrives; the release must not open
// it again, whether the focus moves before or after the combo box hears the
// press. The next click opens it.
TEST_F(ImageComboBoxTest, AClickOnTheButtonClosesAnOpenListWhenTheButtonTakesTheFocus)
{
    ASSERT_GT(MakeCombo(), 0);
    FocusOnPress beforeTheComboBox(host.LayerManager());
    lib->AddEventTypeListener(button, 0x300010, &beforeTheComboBox);
    const struct {
        const char* focus;
        bool before;
        bool after;
    } kCases[] = {
        {"moves before the combo box hears the press", true, false},
        {"moves after the combo box heard the press", false, true},
        {"stays", false, false},
    };
    for (const auto& row : kCases) {
        events.onEvent = [&](int source, Kavio::IVariableParam* bag) {
            if (row.after && source == button && bag->GetInt(4, 0) == 0x300010 && bag->GetInt(0, 0) == WM_LBUTTONDOWN)
                host.LayerManager()->SetFocus(button);
        };
        if (!row.before)
            lib->RemoveEventTypeListener(button, 0x300010, &beforeTheComboBox);
        host.LayerManager()->SetFocus(window);
        Click(button);
        ASSERT_TRUE(Shown(list)) << row.focus;
        ASSERT_EQ(host.LayerManager()->GetFocus(), list) << row.focus;
        Click(button);
        EXPECT_FALSE(Shown(list)) << "the focus " << row.focus;
        Click(button);
        EXPECT_TRUE(Shown(list)) << "the focus " << row.focus << ": the next click opens it";
        Click(button);
        EXPECT_FALSE(Shown(list)) << row.focus;
    }

    // A press whose release comes elsewhere leaves nothing for the next click.
    events.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        if (source == button && bag->GetInt(4, 0) == 0x300010 && bag->GetInt(0, 0) == WM_LBUTTONDOWN)
            host.LayerManager()->SetFocus(button);
    };
    host.LayerManager()->SetFocus(window);
    Click(button);
    ASSERT_TRUE(Shown(list));
    Send(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_FALSE(Shown(list));
    Release(edit);
    Click(button);
    EXPECT_TRUE(Shown(list)) << "a click after an abandoned one opens the list";
}

// Finalisation removes the part sink from the button and the list.
TEST_F(ImageComboBoxTest, FinalisationRemovesThePartSubscriptions)
{
    ASSERT_GT(MakeCombo(), 0);
    const std::vector<std::wstring> added = kvltest::CallLogEntries({L"UILib.AddUIEventListener(" + Num(button)});
    ASSERT_EQ(added.size(), 1u);
    const std::wstring sink = added[0].substr(added[0].rfind(L','));
    TakeCallLog();
    lib->DestroyChild(handle);
    std::vector<std::wstring> removed;
    for (const std::wstring& call : TakeCallLog({L"UILib.RemoveUIEventListener"})) {
        if (call.find(sink) != std::wstring::npos)
            removed.push_back(call);
    }
    EXPECT_EQ(removed, (std::vector<std::wstring>{L"UILib.RemoveUIEventListener(" + Num(button) + sink,
                                                   L"UILib.RemoveUIEventListener(" + Num(list) + sink}));
}

// A listener may destroy the combo box when it hears the selection.
TEST_F(ImageComboBoxTest, AListenerMayDestroyTheComboBoxOnASelection)
{
    ASSERT_GT(MakeCombo(), 0);
    events.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        if (source == handle && bag->GetInt(4, 0) == Kavio::UIEVENT_ICB_ITEM_SELECT)
            lib->DestroyChild(handle);
    };
    Click(button);
    Click(Call<int>(kGetItemID, 0u));
    EXPECT_EQ(lib->GetControl(handle), nullptr);
    EXPECT_EQ(lib->GetControl(list), nullptr);
}

} // namespace
