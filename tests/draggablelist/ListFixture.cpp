#include "tests/draggablelist/ListFixture.h"

#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "tests/support/FactoryExport.h"
#include "tests/support/PublishedServices.h"

namespace dltest {

const wchar_t kItem[] = L"draggablelist_layouts/Item.kvl";
const wchar_t kTallItem[] = L"draggablelist_layouts/TallItem.kvl";
const wchar_t kButtonItem[] = L"draggablelist_layouts/ButtonItem.kvl";
const wchar_t kBroken[] = L"draggablelist_layouts/Broken.kvl";

namespace {

using SetFactoryHandleFn = HMODULE (*)(HMODULE);
using SetDllSafeFn = int (*)(int);

// Stays loaded: the library keeps its factory pointer.
HMODULE FactoryModule()
{
    static const HMODULE module = LoadLibraryW(L"KavFact.dll");
    return module;
}

const struct {
    int code;
    const wchar_t* function;
} kBindings[] = {
    {42, L"on_enter"}, {43, L"on_over"}, {44, L"on_leave"}, {45, L"on_drop"}, {46, L"on_order"},
};

std::string Describe(const KavioHost::ScriptCall& call)
{
    std::string text = call.function + "(";
    for (size_t i = 0; i < call.arguments.size(); ++i) {
        const KavioHost::ScriptArgument& argument = call.arguments[i];
        if (i > 0)
            text += ",";
        switch (argument.kind) {
        case 'o':
            text += "o";
            break;
        case 'i':
            text += std::to_string(argument.number);
            break;
        case 'b':
            text += argument.number ? "true" : "false";
            break;
        case 's':
            text += "'" + argument.text + "'";
            break;
        default:
            text += "?";
            break;
        }
    }
    return text + ")";
}

} // namespace

void ListEvents::OnUIEvent(int source, Kavio::IVariableParam* bag)
{
    const int type = bag ? bag->GetInt(4, 0) : 0;
    if (source == list && type >= Kavio::UIEVENT_DL_DRAG_ENTER && type <= Kavio::UIEVENT_DL_AUTO_SCROLL) {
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

ListTest::ListTest() : services(kvltest::PublishedServices())
{
    EXPECT_NE(FactoryModule(), nullptr);
    if (auto reset = kvltest::FactoryExport<KavFactResetProc>("KavFactReset"))
        reset();
    services.Logger().Clear();
    services.Dispatcher().Clear();
    EXPECT_TRUE(host.LoadControlModule(L"KVLCustom.dll"));
    HMODULE library = host.ControlModule();
    auto setFactory = reinterpret_cast<SetFactoryHandleFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "SetFactoryHandle")));
    auto setSafe = reinterpret_cast<SetDllSafeFn>(reinterpret_cast<void*>(GetProcAddress(library, "KavioSetDllSafe")));
    EXPECT_TRUE(setFactory && setSafe);
    if (setFactory && setSafe) {
        setFactory(FactoryModule());
        setSafe(1);
    }
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, Kavio::CTYPE_CONTAINER);
    bag->SetInt(0x100003, 400);
    bag->SetInt(0x100004, 300);
    window = lib->CreateChild(bag.get(), L"Window", 0);
    EXPECT_GT(window, 0);
    lib->AddUIEventListener(window, &events);
    KavioHost::ClearCallLog();
}

ListTest::~ListTest()
{
    lib->RemoveUIEventListener(window, &events);
}

int ListTest::MakeList(const Props& props, RECT rect, int parent)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, kDraggableList);
    bag->SetInt(0x100001, rect.left);
    bag->SetInt(0x100002, rect.top);
    bag->SetInt(0x100003, rect.right - rect.left);
    bag->SetInt(0x100004, rect.bottom - rect.top);
    bag->SetString(kItemLayoutPath, kItem);
    for (const auto& binding : kBindings)
        bag->SetString(0x400000 + binding.code, binding.function);
    bag->SetInt(10, 1);
    if (props)
        props(bag.get());
    handle = lib->CreateChild(bag.get(), L"List", parent == -1 ? window : parent);
    list = handle ? lib->GetControl(handle) : nullptr;
    events.list = handle;
    return handle;
}

std::vector<int> ListTest::Ids()
{
    std::vector<int> ids;
    const int count = Call<int>(kGetItemCount);
    for (int i = 0; i < count; ++i)
        ids.push_back(Call<int>(kGetItemID, static_cast<unsigned>(i)));
    return ids;
}

RECT ListTest::RectOf(int h)
{
    RECT r = {-9, -9, -9, -9};
    host.Tree()->GetRect(h, 0, &r);
    return r;
}

RECT ListTest::ScreenRectOf(int h)
{
    RECT r = {};
    host.LayerManager()->GetScreenRect(&r, h);
    return r;
}

bool ListTest::Shown(int h)
{
    return host.Tree()->IsVisible(h) != 0;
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
    LRESULT result = 0;
    return host.LayerManager()->SendMessage(message, wParam, lParam, &result, handle);
}

std::vector<std::wstring> ListTest::TakeLog()
{
    std::vector<std::wstring> lines;
    for (const KavioHost::LoggedLine& line : services.Logger().Lines()) {
        if (line.text.find(L"[CDraggableList]") != std::wstring::npos)
            lines.push_back(std::to_wstring(line.level) + L" " + line.text);
    }
    services.Logger().Clear();
    return lines;
}

std::vector<std::string> ListTest::TakeScripts()
{
    std::vector<std::string> calls;
    for (const KavioHost::ScriptCall& call : services.Dispatcher().Calls())
        calls.push_back(Describe(call));
    services.Dispatcher().Clear();
    return calls;
}

void ListTest::CursorAt(int x, int y)
{
    POINT point = {x, y};
    host.Tree()->MapPoint(handle, -1, &point);
    host.SetCursorPos(point);
}

} // namespace dltest
