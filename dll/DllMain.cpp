#include "framework/registry/ModuleRegistry.h"

#include <windows.h>

// The runtime has run the static initialisers (and with them the registrations,
// which create the module lock) before process attach, and runs the static
// destructors (the live-component map among them) after process detach.
BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        Kavio::InitModuleLock();
    else if (reason == DLL_PROCESS_DETACH)
        Kavio::DestroyModuleLock();
    return TRUE;
}
