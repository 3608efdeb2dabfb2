#include "tests/support/ModuleHostTest.h"

#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "tests/support/FactoryExport.h"
#include "tests/support/PublishedServices.h"

#include <kavio/SelfDescription.h>

namespace kvltest {

namespace {

using SetFactoryHandleFn = HMODULE (*)(HMODULE);
using SetDllSafeFn = int (*)(int);

constexpr unsigned kContainer = 345;

// Stays loaded: the library keeps its factory pointer.
HMODULE FactoryModule()
{
    static const HMODULE module = LoadLibraryW(L"KavFact.dll");
    return module;
}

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

const std::vector<DescribedRow> kWindowPropertyRows = {
    {0x100010, 7, L"Background", 0, L"imageset", L"COLOR:0xc0c0c0;"},
    {0x10010B, 5, L"LayeredWindow", 0, L"bool", L"false"},
    {0x100108, 1, L"RegionSet", 0, L"string", L""},
    {0x100015, 15, L"TransColor", 0, L"color", L""},
    {0x100100, 5, L"SizeBox", 0, L"bool", L"false"},
    {0x10011F, 5, L"EnableMaxiForSizeBox", 0, L"bool", L"true"},
    {0x10010D, 5, L"TaskMenu", 0, L"bool", L"false"},
    {0x100101, 5, L"AlwaysOnTop", 0, L"bool", L"false"},
    {0x10011B, 5, L"AlwaysOnBottom", 0, L"bool", L"false"},
    {0x100103, 0, L"CaptionHeight", 0, L"int", L"0"},
    {0x101A02, 1, L"Caption", 0, L"string", L""},
    {0x100109, 1, L"Icon", 0, L"resfile", L""},
};

void ExpectDescription(HMODULE library, unsigned componentId, const wchar_t* name, const wchar_t* category,
                       const std::vector<DescribedRow>& rows)
{
    using GetSelfDescriptionFn = Kavio::ISelfDescription* (*)();
    auto describe = reinterpret_cast<GetSelfDescriptionFn>(
        reinterpret_cast<void*>(GetProcAddress(library, "GetSelfDescription")));
    ASSERT_NE(describe, nullptr);
    Kavio::ISelfDescription* description = describe();
    ASSERT_NE(description, nullptr);
    const Kavio::ComponentDescRecord* component = nullptr;
    for (int i = 0; i < description->GetComponentCount(); ++i) {
        const Kavio::ComponentDescRecord* record = description->GetComponent(static_cast<unsigned>(i));
        if (record && record->componentId == componentId)
            component = record;
    }
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(component->name, name);
    EXPECT_STREQ(component->category, category);
    description->SelectComponent(componentId);
    EXPECT_EQ(description->GetItemCount(), static_cast<int>(rows.size()));
    for (unsigned i = 0; i < rows.size() && static_cast<int>(i) < description->GetItemCount(); ++i) {
        const DescribedRow& row = rows[i];
        const Kavio::ItemDescRecord* item = description->GetItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->id, row.id) << i;
        EXPECT_EQ(item->valueType, row.valueType) << i;
        EXPECT_STREQ(item->name, row.name) << i;
        EXPECT_EQ(item->kind, row.kind) << i;
        EXPECT_STREQ(item->typeName, row.typeName) << i;
        EXPECT_STREQ(item->defaultText, row.defaultText) << i;
    }
    description->ClearSelection();
}

void EventLog::OnUIEvent(int source, Kavio::IVariableParam* bag)
{
    heard.push_back(HeardEvent{source, bag ? bag->GetInt(4, 0) : 0});
    if (onEvent)
        onEvent(source, bag);
}

std::vector<int> EventLog::TypesFrom(int source) const
{
    std::vector<int> types;
    for (const HeardEvent& event : heard) {
        if (event.source == source && event.type != 0x300010)
            types.push_back(event.type);
    }
    return types;
}

ModuleHostTest::ModuleHostTest(int width, int height) : host(width, height), services(PublishedServices())
{
    EXPECT_NE(FactoryModule(), nullptr);
    if (auto reset = FactoryExport<KavFactResetProc>("KavFactReset"))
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
    window = Make(kContainer, L"Window", RECT{0, 0, width, height}, {}, 0);
    EXPECT_GT(window, 0);
    lib->AddUIEventListener(window, &events);
    KavioHost::ClearCallLog();
}

ModuleHostTest::~ModuleHostTest()
{
    lib->RemoveUIEventListener(window, &events);
}

int ModuleHostTest::Make(unsigned type, const wchar_t* name, RECT rect, const Props& props, int parent)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, type);
    bag->SetInt(0x100001, rect.left);
    bag->SetInt(0x100002, rect.top);
    bag->SetInt(0x100003, rect.right - rect.left);
    bag->SetInt(0x100004, rect.bottom - rect.top);
    if (props)
        props(bag.get());
    return lib->CreateChild(bag.get(), name, parent == -1 ? window : parent);
}

RECT ModuleHostTest::RectOf(int handle)
{
    RECT r = {-9, -9, -9, -9};
    host.Tree()->GetRect(handle, 0, &r);
    return r;
}

RECT ModuleHostTest::ScreenRectOf(int handle)
{
    RECT r = {};
    host.LayerManager()->GetScreenRect(&r, handle);
    return r;
}

bool ModuleHostTest::Shown(int handle)
{
    return host.Tree()->IsVisible(handle) != 0;
}

int ModuleHostTest::Find(const wchar_t* name, int below)
{
    return lib->FindChildByName(name, below);
}

int ModuleHostTest::Send(int handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    return host.LayerManager()->SendMessage(message, wParam, lParam, &result, handle);
}

std::vector<std::wstring> ModuleHostTest::TakeLog(const wchar_t* tag)
{
    std::vector<std::wstring> lines;
    for (const KavioHost::LoggedLine& line : services.Logger().Lines()) {
        if (line.text.find(tag) != std::wstring::npos)
            lines.push_back(std::to_wstring(line.level) + L" " + line.text);
    }
    services.Logger().Clear();
    return lines;
}

std::vector<std::string> ModuleHostTest::TakeScripts()
{
    std::vector<std::string> calls;
    for (const KavioHost::ScriptCall& call : services.Dispatcher().Calls())
        calls.push_back(Describe(call));
    services.Dispatcher().Clear();
    return calls;
}

void ModuleHostTest::CursorAt(int handle, int x, int y)
{
    POINT point = {x, y};
    host.Tree()->MapPoint(handle, -1, &point);
    host.SetCursorPos(point);
}

} // namespace kvltest
