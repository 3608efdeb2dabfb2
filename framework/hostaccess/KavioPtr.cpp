#include "framework/hostaccess/KavioPtr.h"

#include "framework/hostaccess/FactoryLocation.h"
#include "framework/registry/ModuleRegistry.h"

namespace Kavio {

IKavioComponentFactory* g_pComponentFactory = nullptr;

void LoadComponentFactory(const wchar_t* settingsPath)
{
    HMODULE module = LoadFactoryModule(settingsPath);
    if (!module) {
        RegistryDebugPrint(L"[Kavio_Error] Load KavFact.dll Fail.\n");
        return;
    }
    g_pComponentFactory = CreateFactoryComponent(module, CID_COMPONENT_FACTORY);
    if (!g_pComponentFactory)
        RegistryDebugPrint(L"[Kavio_Error] Create ComponentFactory in KavFact.dll Fail\n");
}

} // namespace Kavio
