// Module-wide state behind the exports: the module lock, the DLL-safe flag, the
// factory module handle, the settings path, the creator table and the map of live
// components. Everything here may be called from any thread; the module lock is a
// critical section, so it is recursive for the thread that holds it.
#pragma once

#include <kavio/Component.h>

#include <windows.h>

#include <map>

namespace Kavio {

// Allocates and constructs one component; null or an exception on failure.
using ComponentCreator = IComponent* (*)();

enum : unsigned { MaxComponentCreators = 512, SettingsPathCapacity = 260 };

struct ComponentCreatorEntry {
    int componentId;
    ComponentCreator creator;
};

struct LiveComponentRecord {
    int componentId;
    unsigned creatorId;
    IComponent* component; // equal to the key
};

// Ordered by address: the leak report and KavioDllFreeMap walk it in that order.
using LiveComponentMap = std::map<IComponent*, LiveComponentRecord>;

// Creates the critical section once and sets the DLL-safe flag to 1. It also
// constructs the live-component map, so the map exists before the first
// registration and is destroyed only by the runtime, after process detach.
void InitModuleLock();
// Writes the leak report and deletes the critical section; the DLL-safe flag keeps
// its value.
void DestroyModuleLock();
// Creates the lock first when it does not exist yet.
void EnterModuleLock();
void LeaveModuleLock();

class ModuleLockGuard {
public:
    ModuleLockGuard() { EnterModuleLock(); }
    ~ModuleLockGuard() { LeaveModuleLock(); }
    ModuleLockGuard(const ModuleLockGuard&) = delete;
    ModuleLockGuard& operator=(const ModuleLockGuard&) = delete;
};

// Appends {id, creator}; id 0, a null creator or a full table is dropped silently.
// A repeated id adds a second entry.
void RegisterComponentCreator(int componentId, ComponentCreator creator);
// The creator of the first entry with that id, or null.
ComponentCreator FindComponentCreator(int componentId);
unsigned ComponentCreatorCount();
// Entry i of the table, in registration order; i must be below the count.
ComponentCreatorEntry ComponentCreatorAt(unsigned index);

// Stores the record under its pointer, replacing one already there.
void AddLiveComponent(const LiveComponentRecord& record);
// Erases the record of that pointer; prints a message pair when there is none (but
// not for the component being discarded, which never had one). The pointer is only
// a key: it may already be freed.
void RemoveLiveComponent(IComponent* component);
// Ends a component that CreateComponent made but could not record: the host never
// saw it, so it is released whatever the DLL-safe flag says, under the module lock.
void DiscardUnrecordedComponent(IComponent* component);
// Call under the module lock.
LiveComponentMap& LiveComponents();
// Whether the component lives in this module as one of componentId. The library
// asks this, and never a C++ run-time type test, before it treats an object the
// host handed back as one of its own classes.
bool IsLiveComponentOf(const IComponent* component, int componentId);

// Lists the live components on the debugger output; nothing when there are none.
void ReportLeakedComponents();

// Formats into 1024 wide characters (longer output is cut at 1023) with the
// runtime's wide formatting (%s is wide here) and sends it to OutputDebugStringW.
void RegistryDebugPrint(const wchar_t* format, ...);

// Read by IComponent::Release, which does nothing while it is 0.
int GetDllSafeFlag();
void SetDllSafeFlag(int flag);
// Whether IComponent::Release acts on the component: the DLL-safe flag is not 0, or
// the component is being discarded.
bool ReleaseAllowed(const IComponent* component);

// Read without the lock; never longer than 259 characters.
const wchar_t* GetSettingsPath();
// Stores a path shorter than 260 characters; null or a longer one empties it.
void SetSettingsPath(const wchar_t* path);

extern HMODULE g_hFactoryModule;
inline HMODULE GetFactoryModule() { return g_hFactoryModule; }

} // namespace Kavio
