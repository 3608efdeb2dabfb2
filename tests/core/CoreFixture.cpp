#include "tests/core/CoreFixture.h"

#include "framework/registry/ModuleRegistry.h"

namespace coretest {

std::unique_ptr<Kavio::CVariableParam2> HostBag(KavioHost::Host& host, int parent, const wchar_t* name)
{
    auto bag = std::make_unique<Kavio::CVariableParam2>();
    bag->SetDword(0x300009, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(host.Context())));
    bag->SetDword(0x300063, static_cast<unsigned>(parent));
    if (name)
        bag->SetString(5, name);
    return bag;
}

CoreTest::CoreTest()
{
    Kavio::SetDllSafeFlag(1);
    PublishedServices().Logger().Clear();
    PublishedServices().Dispatcher().Clear();
    PublishedServices().Dispatcher().SetResult(false);
    host.SetScriptContext(reinterpret_cast<void*>(0x5C));
    KavioHost::ClearCallLog();
}

CoreTest::~CoreTest()
{
    ReleaseAll();
}

void CoreTest::Place(Kavio::IControl* control, int parent, const wchar_t* name, RECT rect)
{
    made.push_back(control);
    auto bag = HostBag(host, parent, name);
    bag->SetInt(0x100001, rect.left);
    bag->SetInt(0x100002, rect.top);
    bag->SetInt(0x100003, rect.right - rect.left);
    bag->SetInt(0x100004, rect.bottom - rect.top);
    control->SetProperty(bag.get());
    control->Create(0, nullptr);
}

TestLayer& CoreTest::Layer(const wchar_t* name, int width, int height)
{
    layers.push_back(std::make_unique<TestLayer>(name, width, height));
    return *layers.back();
}

void CoreTest::ReleaseAll()
{
    while (!made.empty()) {
        Kavio::IControl* control = made.back();
        made.pop_back();
        control->Release(0);
    }
}

} // namespace coretest
