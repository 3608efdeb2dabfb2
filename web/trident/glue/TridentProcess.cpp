#include "web/trident/glue/TridentProcess.h"

#include <utility>

namespace Kavio {

TridentProcess& TheTridentProcess()
{
    static TridentProcess process;
    return process;
}

bool EngineHoldsGlue()
{
    const MiniBrowserDelegateWrapper* delegate = TheTridentProcess().delegateObject;
    return delegate && (delegate->RefCountValue() > 1 || delegate->MainPartsHeld());
}

void HoldModuleForEngine()
{
    TridentProcess& process = TheTridentProcess();
    if (process.moduleHold || !EngineHoldsGlue())
        return;
    HMODULE module = nullptr;
    // A reference of our own on the module that holds this code.
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&TheTridentProcess),
                           &module))
        process.moduleHold = module;
}

void ReleaseModuleHoldIfUnused()
{
    TridentProcess& process = TheTridentProcess();
    if (!process.moduleHold || EngineHoldsGlue())
        return;
    FreeLibrary(std::exchange(process.moduleHold, nullptr));
}

} // namespace Kavio
