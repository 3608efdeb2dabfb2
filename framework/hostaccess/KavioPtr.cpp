#include "framework/hostaccess/KavioPtr.h"

#include "framework/hostaccess/FactoryLocation.h"
#include "framework/hostaccess/WideFormat.h"

namespace Kavio {

IKavioComponentFactory* g_pComponentFactory = nullptr;

void LoadComponentFactory(const wchar_t* settingsPath)
{
    HMODULE module = LoadFactoryModule(settingsPath);
    if (!module) {
        DebugPrint(L"[Kavio_Error] Load KavFact.dll Fail.\n");
        return;
    }
    g_pComponentFactory = CreateFactoryComponent(module, CID_COMPONENT_FACTORY);
    if (!g_pComponentFactory)
        DebugPrint(L"[Kavio_Error] Create ComponentFactory in KavFact.dll Fail\n");
}

} // namespace Kavio
