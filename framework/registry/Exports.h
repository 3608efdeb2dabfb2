// The eight functions the host calls by name (C calling convention, undecorated).
// None of them lets an exception out: a host built with another runtime could not
// catch it.
#pragma once

#include <kavio/Component.h>

#include <windows.h>

namespace Kavio {
struct ISelfDescription;
}

extern "C" {

// Null, with a message pair on the debugger output, when the id has no creator or
// the creator fails (null result, allocation failure, throwing constructor).
Kavio::IComponent* CreateComponent(int componentId, unsigned creatorId);
// Always 0; null or a path of 260 characters or more empties the settings path.
int SetDLLRegistry(const wchar_t* path);
// Releases every live component whose host flag is not 0.
void KavioDllFreeMap();
// 1 when no component created through CreateComponent is alive, else 0.
int KavioDllCanUnloadNow();
HMODULE SetFactoryHandle(HMODULE module);
int KavioSetDllSafe(int flag);
// Writes up to capacity ids (none for a null ids or capacity <= 0) and returns the
// number registered.
int GetComponentIDs(int* ids, int capacity);
// The module's self-description registry; null only when it cannot be created.
Kavio::ISelfDescription* GetSelfDescription();

}
