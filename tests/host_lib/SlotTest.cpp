// The binary contract of IUILib and of the host's own controls, called by
// slot number as a host built elsewhere would (the argument words are
// checked at the stack pointer), and every slot that no caller should
// reach recording "unexpected call: <interface>, <slot>".
#include "HostLib.h"

#include <kavio/ControlCore.h>
#include <kavio/Layer.h>

#include "host/log/CallLog.h"
#include "tests/support/SlotCall.h"
#include "tests/support/UnexpectedCalls.h"

#include <string>
#include <vector>

using hostlib::HostLibTest;
using hostlib::TypeRecorder;
using hostlib::UIRecorder;
using kvltest::CallCdeclSlot;
using kvltest::CallSlot;

namespace {

const wchar_t kNode[] = L"host_lib_layouts/Panel.kvl/KavioUILayout/UIObject?Container_1";

class SlotTest : public HostLibTest {
protected:
    void* Lib() { return lib; }
    // Runs `call` and expects exactly one unexpected call of that slot; the
    // test declares every such call it makes to the unexpected-call check.
    template <class F>
    void ExpectUnexpected(const wchar_t* interfaceName, int slot, F call)
    {
        kvltest::ExpectUnexpectedCalls(++m_provoked);
        const int before = KavioHost::UnexpectedCallCount();
        call();
        EXPECT_EQ(KavioHost::UnexpectedCallCount(), before + 1) << interfaceName << " " << slot;
        const wchar_t* last = KavioHost::CallLogEntry(KavioHost::CallLogSize() - 1);
        const std::wstring expected =
            L"unexpected call: " + std::wstring(interfaceName) + L", " + std::to_wstring(slot);
        EXPECT_EQ(last ? std::wstring(last) : std::wstring(), expected);
    }

private:
    int m_provoked = 0;
};

} // namespace

TEST_F(SlotTest, TheUILibraryAtItsSlots)
{
    void* p = Lib();
    EXPECT_EQ((CallSlot<int, int, const wchar_t*, int>(p, 9, 0, L"host_lib_layouts/Missing.kvl", 1)), 0);
    const int restored = CallSlot<int, int, const wchar_t*, int, int>(p, 10, 0, kNode, 4, 1);
    EXPECT_GT(restored, 0);
    const int reloaded = CallSlot<int, int, const wchar_t*, int>(p, 11, 0, kNode, 1);
    EXPECT_GT(reloaded, 0);

    KavioHost::UniqueBag bag = hostlib::TypeBag(Kavio::CTYPE_CONTAINER);
    const int made = CallSlot<int, void*, const wchar_t*, int>(p, 15, bag.get(), L"made", reloaded);
    EXPECT_GT(made, 0);
    EXPECT_EQ((CallSlot<int, const wchar_t*, int>(p, 17, L"made", reloaded)), made);
    EXPECT_EQ((CallSlot<void*, int>(p, 26, made)), static_cast<void*>(lib->GetControl(made)));
    lib->GetControl(made)->SetFocus();
    EXPECT_EQ((CallSlot<int>(p, 29)), made);

    UIRecorder ui;
    TypeRecorder typed;
    CallSlot<void, int, void*>(p, 30, made, static_cast<Kavio::IUILibEvent*>(&ui));
    CallSlot<void, int, int, void*>(p, 32, made, 0x1300001, static_cast<Kavio::IUILibEvent2*>(&typed));
    Fire(made, 0x1300001);
    CallSlot<void, int, void*>(p, 31, made, static_cast<Kavio::IUILibEvent*>(&ui));
    CallSlot<void, int, int, void*>(p, 33, made, 0x1300001, static_cast<Kavio::IUILibEvent2*>(&typed));
    Fire(made, 0x1300001);
    EXPECT_EQ(ui.heard.size(), 1u);
    EXPECT_EQ(typed.heard.size(), 1u);

    CallSlot<void>(p, 34);
    EXPECT_EQ(host.RootLayerHost().LockDepth(), 1);
    CallSlot<void>(p, 35);
    CallSlot<void>(p, 35); // without a batch: ignored
    EXPECT_EQ(host.RootLayerHost().LockDepth(), 0);
    EXPECT_EQ(host.RootLayerHost().UnbalancedUnlocks(), 0);

    void* layerHost = nullptr;
    void* lock = nullptr;
    CallSlot<void, void**, void**>(p, 38, &layerHost, &lock);
    EXPECT_EQ(layerHost, static_cast<void*>(host.RootLayerHost().AsLayerHost()));
    host.SetCursorPos(POINT{7, 8});
    POINT at = {};
    EXPECT_TRUE((CallSlot<BOOL, POINT*>(p, 62, &at)));
    EXPECT_EQ(at.x, 7);

    CallSlot<void, int>(p, 16, restored);
    EXPECT_EQ(lib->GetControl(restored), nullptr);
}

TEST_F(SlotTest, TheHostControlsOwnOperationsAtTheirSlots)
{
    const int bar = Make(Kavio::CTYPE_VSCROLLBAR, L"bar", 0, RECT{0, 0, 15, 100});
    void* b = lib->GetControl(bar);
    CallSlot<void, int, int, int, int, BOOL>(b, 65, 500, 100, 1, 40, 1);
    CallSlot<void, int, BOOL>(b, 66, 60, 1);
    EXPECT_EQ((CallSlot<int>(b, 67)), 60);
    CallSlot<void>(b, 73);
    EXPECT_EQ((CallSlot<int>(b, 67)), 400);
    CallSlot<void>(b, 72);
    EXPECT_EQ((CallSlot<int>(b, 67)), 0);

    const int row = Make(Kavio::CTYPE_TEXT_ROW, L"row", 0, RECT{0, 0, 50, 20});
    CallSlot<void, const wchar_t*>(lib->GetControl(row), 66, L"text");

    KavioHost::UniqueBag hidden = hostlib::TypeBag(Kavio::CTYPE_DIALOG, RECT{0, 0, 50, 50});
    hidden->SetInt(0x100005, 0); // a hidden dialog keeps its window's state
    void* d = lib->GetControl(lib->CreateChild(hidden.get(), L"dialog", 0));
    ASSERT_NE(d, nullptr);
    for (int slot : {65, 66, 67})
        CallSlot<void>(d, slot);
    EXPECT_FALSE(IsIconic(lib->GetControl(lib->FindChildByName(L"dialog", 0))->GetHWND()));

    // IControl slots that the Parts call on host controls, with their words.
    void* c = lib->GetControl(row);
    KavioHost::UniqueBag filled(KavioHost::NewBag());
    EXPECT_EQ((CallSlot<int, void*>(c, 11, filled.get())), 1);
    EXPECT_EQ(filled->GetDword(0x100000, 0), static_cast<unsigned>(Kavio::CTYPE_TEXT_ROW));
    EXPECT_EQ((CallSlot<int>(c, 13)), row);
    RECT r = {};
    EXPECT_EQ((CallSlot<RECT*, RECT*, int>(c, 14, &r, 0)), &r);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ((CallSlot<unsigned>(c, 47)), static_cast<unsigned>(Kavio::CTYPE_TEXT_ROW));
    RECT moved = {0, 0, 60, 20};
    EXPECT_EQ((CallSlot<int, RECT*>(c, 20, &moved)), 1);
    CallSlot<void, BOOL>(c, 21, FALSE);
    EXPECT_FALSE((CallSlot<BOOL>(c, 15)));
    EXPECT_EQ((CallSlot<int, int>(c, 23, 0)), 0);
    CallSlot<void>(c, 28);
    CallSlot<void>(c, 29);
    CallSlot<void>(c, 30);
    EXPECT_FALSE((CallSlot<BOOL, int>(c, 31, bar)));
    EXPECT_EQ((CallSlot<void*>(c, 33)), nullptr);
    EXPECT_EQ((CallSlot<void*>(c, 35)), static_cast<void*>(d)) << "the roots are siblings";
    EXPECT_EQ((CallSlot<HWND>(c, 59)), nullptr) << "no window shows the root";
}

TEST_F(SlotTest, ReservedSlotsOfTheUILibraryRecordAnUnexpectedCall)
{
    std::vector<int> reserved = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13, 14, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 36, 37};
    for (int slot = 39; slot <= 61; ++slot)
        reserved.push_back(slot);
    for (int slot : reserved)
        ExpectUnexpected(L"IUILib", slot, [&] { CallSlot<void>(Lib(), slot); });
}

TEST_F(SlotTest, SlotsThatMeanNothingForAHostControlRecordAnUnexpectedCall)
{
    const int bar = Make(Kavio::CTYPE_VSCROLLBAR, L"bar", 0, RECT{0, 0, 15, 100});
    const int row = Make(Kavio::CTYPE_TEXT_ROW, L"row", 0, RECT{0, 0, 50, 20});
    void* b = lib->GetControl(bar);
    for (int slot : {68, 69, 70, 71})
        ExpectUnexpected(L"IVScrollBar", slot, [&] { CallSlot<void>(b, slot); });
    ExpectUnexpected(L"ITextRow", 65, [&] { CallSlot<void>(lib->GetControl(row), 65); });

    // IControl: slot and argument words.
    const struct {
        int slot;
        int words;
    } control[] = {
        {2, 1},  {5, 0},  {6, 0},  {7, 0},  {18, 4}, {19, 4}, {24, 1}, {32, 0}, {38, 1}, {39, 1}, {40, 0},
        {41, 1}, {44, 2}, {48, 1}, {49, 1}, {51, 6}, {52, 1}, {53, 0}, {54, 3}, {55, 1}, {56, 1}, {57, 2},
        {60, 2}, {61, 1}, {63, 0}, {64, 0},
    };
    for (const auto& s : control) {
        ExpectUnexpected(L"IControl", s.slot, [&] {
            switch (s.words) {
            case 0: CallSlot<int>(b, s.slot); break;
            case 1: CallSlot<int, int>(b, s.slot, 0); break;
            case 2: CallSlot<int, int, int>(b, s.slot, 0, 0); break;
            case 3: CallSlot<int, int, int, int>(b, s.slot, 0, 0, 0); break;
            case 4: CallSlot<int, int, int, int, int>(b, s.slot, 0, 0, 0, 0); break;
            default: CallSlot<int, int, int, int, int, int, int>(b, s.slot, 0, 0, 0, 0, 0, 0); break;
            }
        });
    }

    void* core = host.LayerManager()->GetCore(bar);
    const struct {
        int slot;
        int words;
    } coreSlots[] = {
        {0, 3},  {1, 2},  {6, 1},  {9, 0},  {15, 0}, {16, 0}, {17, 0}, {18, 1}, {22, 2}, {23, 0},
        {26, 0}, {28, 0}, {29, 0}, {34, 0}, {35, 0}, {36, 0}, {37, 0}, {38, 0}, {39, 1}, {40, 0},
        {42, 0}, {43, 1}, {44, 1}, {46, 0}, {47, 4}, {49, 1}, {58, 3}, {59, 1},
    };
    for (const auto& s : coreSlots) {
        ExpectUnexpected(L"IControlCore", s.slot, [&] {
            switch (s.words) {
            case 0: CallSlot<int>(core, s.slot); break;
            case 1: CallSlot<int, int>(core, s.slot, 0); break;
            case 2: CallSlot<int, int, int>(core, s.slot, 0, 0); break;
            case 3: CallSlot<int, int, int, int>(core, s.slot, 0, 0, 0); break;
            default: CallSlot<int, int, int, int, int>(core, s.slot, 0, 0, 0, 0); break;
            }
        });
    }
    ExpectUnexpected(L"IControlCore", 56, [&] { CallCdeclSlot<void, const char*, const char*>(core, 56, "f", "o"); });

    void* layer = host.LayerManager()->GetCore(bar)->GetFirstLayer();
    for (int slot : {0, 4, 5, 8, 13, 14, 15, 16, 17, 18, 20, 22, 23})
        ExpectUnexpected(L"ILayer", slot, [&] { CallSlot<void>(layer, slot); });
    for (int slot : {12, 24})
        ExpectUnexpected(L"ILayer", slot, [&] { CallSlot<void, void*>(layer, slot, nullptr); });
}
