/*
 * Holds the creator table, the live-component map, the settings path and the module flags, with
 * one critical section around table and map. Registration fills the table, creation looks ids up
 * in it, and a created component stays in the map until RemoveLiveComponent erases it. The lock is
 * made on first use, so registration needs no earlier set-up call.
 */
#include "framework/registry/ModuleRegistry.h"

#include <cstdarg>
#include <cwchar>

namespace Kavio {

HMODULE g_hFactoryModule = nullptr;

namespace {

// Plain data in static storage: zero at load, before any initialiser runs, so a
// registration from any static initialiser finds it ready.
CRITICAL_SECTION g_moduleLock;
int g_moduleLockExists = 0;
int g_dllSafe = 0;
wchar_t g_settingsPath[SettingsPathCapacity];
unsigned g_creatorCount = 0;
ComponentCreatorEntry g_creators[MaxComponentCreators];
// Set only while DiscardUnrecordedComponent runs; RemoveLiveComponent and ReleaseAllowed make an
// exception for this one component.
const IComponent* g_discarding = nullptr; // under the module lock

} // namespace

LiveComponentMap& LiveComponents()
{
    static LiveComponentMap map;
    return map;
}

void InitModuleLock()
{
    if (g_moduleLockExists)
        return;
    LiveComponents();
    InitializeCriticalSection(&g_moduleLock);
    g_moduleLockExists = 1;
    // A lock created again after DestroyModuleLock also passes here and puts the flag back to 1.
    g_dllSafe = 1;
}

void DestroyModuleLock()
{
    if (!g_moduleLockExists)
        return;
    // Must precede the deletion because the report enters the lock; once g_moduleLockExists is 0,
    // the same call would create a new one.
    ReportLeakedComponents();
    DeleteCriticalSection(&g_moduleLock);
    g_moduleLockExists = 0;
}

void EnterModuleLock()
{
    if (!g_moduleLockExists)
        InitModuleLock();
    EnterCriticalSection(&g_moduleLock);
}

void LeaveModuleLock()
{
    LeaveCriticalSection(&g_moduleLock);
}

void RegisterComponentCreator(int componentId, ComponentCreator creator)
{
    ModuleLockGuard lock;
    if (g_creatorCount >= MaxComponentCreators || componentId == 0 || !creator)
        return;
    g_creators[g_creatorCount++] = {componentId, creator};
}

ComponentCreator FindComponentCreator(int componentId)
{
    ModuleLockGuard lock;
    for (unsigned i = 0; i < g_creatorCount; ++i) {
        // The first match wins, so a later entry with the same id is never found here, though it
        // is still counted and listed.
        if (g_creators[i].componentId == componentId)
            return g_creators[i].creator;
    }
    return nullptr;
}

unsigned ComponentCreatorCount()
{
    ModuleLockGuard lock;
    return g_creatorCount;
}

ComponentCreatorEntry ComponentCreatorAt(unsigned index)
{
    ModuleLockGuard lock;
    // Returned as a copy, which stays valid after the lock is released; the index is not checked.
    return g_creators[index];
}

void AddLiveComponent(const LiveComponentRecord& record)
{
    ModuleLockGuard lock;
    LiveComponents()[record.component] = record;
}

bool IsLiveComponentOf(const IComponent* component, int componentId)
{
    if (!component)
        return false;
    ModuleLockGuard lock;
    const auto found = LiveComponents().find(const_cast<IComponent*>(component));
    return found != LiveComponents().end() && found->second.componentId == componentId;
}

void RemoveLiveComponent(IComponent* component)
{
    ModuleLockGuard lock;
    if (LiveComponents().erase(component) != 0 || component == g_discarding)
        return;
    RegistryDebugPrint(L"Kavio[Error]: To remove a component not exist\n");
    RegistryDebugPrint(L"Kavio[Error]: IComponent* = 0x%p\n", static_cast<void*>(component));
}

void DiscardUnrecordedComponent(IComponent* component)
{
    ModuleLockGuard lock;
    // Set before the release so that ReleaseAllowed accepts the component even with the flag at 0,
    // and cleared afterwards because a later component may get the same address. The lock is held
    // throughout, so no other thread can replace the value in between.
    g_discarding = component;
    component->Release(1);
    g_discarding = nullptr;
}

void ReportLeakedComponents()
{
    static const wchar_t rule[] =
        L"Kavio[Error]:=================================================================\n";
    ModuleLockGuard lock;
    const LiveComponentMap& map = LiveComponents();
    if (map.empty())
        return;
    RegistryDebugPrint(rule);
    RegistryDebugPrint(L"Kavio[Error]:Found leak Kavio components. Count:%d\n", static_cast<int>(map.size()));
    for (const auto& entry : map) {
        const LiveComponentRecord& r = entry.second;
        // The casts give %08x the 32-bit value it reads; in a 64-bit build 0x0000000212345678 is
        // shown as 0x12345678.
        RegistryDebugPrint(L"Kavio[Error]:ComponentID:0x%08x CreatorID:0x%08x Pointer:0x%08x\n",
                           static_cast<unsigned>(r.componentId), r.creatorId,
                           static_cast<unsigned>(reinterpret_cast<UINT_PTR>(r.component)));
    }
    RegistryDebugPrint(rule);
}

void RegistryDebugPrint(const wchar_t* format, ...)
{
    wchar_t buffer[1024] = {};
    va_list args;
    va_start(args, format);
    // msvcrt's formatter, not mingw's: the messages use its %p and %s.
    _vsnwprintf(buffer, 1023, format, args);
    va_end(args);
    OutputDebugStringW(buffer);
}

int GetDllSafeFlag()
{
    return g_dllSafe;
}

void SetDllSafeFlag(int flag)
{
    g_dllSafe = flag;
}

bool ReleaseAllowed(const IComponent* component)
{
    if (g_dllSafe != 0)
        return true;
    ModuleLockGuard lock;
    // g_discarding is normally null, so without the first test a null component would match it and
    // be allowed.
    return component && component == g_discarding;
}

const wchar_t* GetSettingsPath()
{
    return g_settingsPath;
}

void SetSettingsPath(const wchar_t* path)
{
    ModuleLockGuard lock;
    // A path of 259 characters plus its terminator fills the buffer exactly; one of 260 is refused
    // whole, not cut, and the scan stops there.
    if (path && wcsnlen(path, SettingsPathCapacity) < SettingsPathCapacity)
        wcscpy(g_settingsPath, path);
    else
        g_settingsPath[0] = L'\0';
}

} // namespace Kavio
