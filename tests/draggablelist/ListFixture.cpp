/*
 * Makes a draggable list inside a host window and records what it tells that host. One listener
 * sits on the window for the whole life of a test; it keeps the list's own events and passes
 * everything it hears to a hook the test can set. MakeList must succeed before the slot helpers
 * are used, because they work on the `list` and `handle` it stores.
 */
#include "tests/draggablelist/ListFixture.h"

#include "host/log/CallLog.h"

namespace dltest {

const wchar_t kItem[] = L"draggablelist_layouts/Item.kvl";
const wchar_t kTallItem[] = L"draggablelist_layouts/TallItem.kvl";
const wchar_t kButtonItem[] = L"draggablelist_layouts/ButtonItem.kvl";
const wchar_t kBroken[] = L"draggablelist_layouts/Broken.kvl";

namespace {

// MakeList adds each code to 0x400000 to get the property id, so 42 becomes 0x40002A.
const struct {
    int code;
    const wchar_t* function;
} kBindings[] = {
    {42, L"on_enter"}, {43, L"on_over"}, {44, L"on_leave"}, {45, L"on_drop"}, {46, L"on_order"},
};

} // namespace

void ListEvents::OnUIEvent(int source, Kavio::IVariableParam* bag)
{
    const int type = bag ? bag->GetInt(4, 0) : 0;
    // `list` is set only once MakeList has made the control, so events sent during the first
    // creation are not kept, though the hook below still gets them.
    if (source == list && type >= Kavio::UIEVENT_DL_DRAG_ENTER && type <= Kavio::UIEVENT_DL_AUTO_SCROLL) {
        // Fields that an event type does not carry stay 0.
        Heard event{type, 0, 0, 0};
        if (type == Kavio::UIEVENT_DL_DRAG_START)
            event.index = bag->GetInt(Kavio::DL_KEY_SOURCE_INDEX, 0);
        if (type == Kavio::UIEVENT_DL_AUTO_SCROLL) {
            event.index = bag->GetInt(Kavio::DL_KEY_DRAG_TOP, 0);
            event.bottom = bag->GetInt(Kavio::DL_KEY_DRAG_BOTTOM, 0);
        }
        if (type == Kavio::UIEVENT_DL_HEIGHT_CHANGED)
            event.total = bag->GetDword(Kavio::DL_KEY_TOTAL_HEIGHT, 0);
        heard.push_back(event);
    }
    if (onEvent)
        onEvent(source, bag);
}

std::vector<int> ListEvents::Types() const
{
    std::vector<int> types;
    for (const Heard& event : heard)
        types.push_back(event.type);
    return types;
}

ListTest::ListTest()
{
    lib->AddUIEventListener(window, &listEvents);
    KavioHost::ClearCallLog();
}

ListTest::~ListTest()
{
    // The listener is a member of the fixture, so the host has to let go of it before it is
    // destroyed.
    lib->RemoveUIEventListener(window, &listEvents);
}

int ListTest::MakeList(const Props& props, RECT rect, int parent)
{
    // `props` runs last, so a test can replace the values set before it. If the host refuses the
    // list, `handle` is 0 and `list` null.
    handle = Make(
        kDraggableList, L"List", rect,
        [&](Kavio::IVariableParam* bag) {
            bag->SetString(kItemLayoutPath, kItem);
            for (const auto& binding : kBindings)
                bag->SetString(0x400000 + binding.code, binding.function);
            bag->SetInt(10, 1);
            if (props)
                props(bag);
        },
        parent);
    list = handle ? lib->GetControl(handle) : nullptr;
    listEvents.list = handle;
    return handle;
}

std::vector<int> ListTest::Ids()
{
    // Asked afresh through the slots on each call, so the result follows the list's current order.
    std::vector<int> ids;
    const int count = Call<int>(kGetItemCount);
    for (int i = 0; i < count; ++i)
        ids.push_back(Call<int>(kGetItemID, static_cast<unsigned>(i)));
    return ids;
}

int ListTest::Bar()
{
    return lib->FindChildByName(L"ListVScrollVert", handle);
}

int ListTest::Mask()
{
    return lib->FindChildByName(L"List_MaskCtn", handle);
}

int ListTest::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ModuleHostTest::Send(handle, message, wParam, lParam);
}

std::vector<std::wstring> ListTest::TakeLog()
{
    return ModuleHostTest::TakeLog(L"[CDraggableList]");
}

void ListTest::CursorAt(int x, int y)
{
    ModuleHostTest::CursorAt(handle, x, y);
}

} // namespace dltest
