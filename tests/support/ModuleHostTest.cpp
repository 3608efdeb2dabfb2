#include "tests/support/ModuleHostTest.h"

#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "tests/support/ControlModule.h"
#include "tests/support/FactoryExport.h"
#include "tests/support/PublishedServices.h"

namespace kvltest {

namespace {

using CreateComponentFn = Kavio::IComponent* (*)(int, unsigned);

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
    EXPECT_TRUE(HandOverFactory(host.ControlModule(), FactoryModule()));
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

Kavio::IComponent* ModuleHostTest::NewUnhosted(unsigned type)
{
    auto create = reinterpret_cast<CreateComponentFn>(
        reinterpret_cast<void*>(GetProcAddress(host.ControlModule(), "CreateComponent")));
    EXPECT_NE(create, nullptr);
    return create ? create(static_cast<int>(type), 0) : nullptr;
}

} // namespace kvltest
