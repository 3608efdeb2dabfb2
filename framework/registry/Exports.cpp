/*
 * Carries the host's calls into the component registry. CreateComponent finds a creator by id,
 * runs it and records the result in the live map, which KavioDllFreeMap later walks to release
 * components and KavioDllCanUnloadNow tests for emptiness. Bodies that may throw run inside
 * Fenced, which turns an exception into a failure value; the plain setters and the unload test run
 * without it.
 */
#include "framework/registry/Exports.h"

#include "framework/describe/SelfDescription.h"
#include "framework/registry/ModuleRegistry.h"

#include <utility>

using namespace Kavio;

namespace {

// Every export runs its body through this fence.
template <class Result, class Body>
Result Fenced(Result onFailure, Body&& body) noexcept
{
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        return onFailure;
    }
}

template <class Body>
void Fenced(Body&& body) noexcept
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
    }
}

void PrintCreateFailure(const wchar_t* first, int componentId, unsigned creatorId)
{
    RegistryDebugPrint(first);
    RegistryDebugPrint(L"Kavio[Error]: ComponentID=%d CreatorID=%u", componentId, creatorId);
}

void PrintCreatorReturnedNull(int componentId, unsigned creatorId)
{
    PrintCreateFailure(L"Kavio[Error]:CreateComponent method return NULL.\n", componentId, creatorId);
}

// The creator's failures, a null result included, end as null.
IComponent* RunCreator(ComponentCreator creator) noexcept
{
    // Needs its own fence inside CreateComponent's: a throwing creator comes back as null and
    // still gets its failure messages, whereas the outer fence would return null silently.
    return Fenced<IComponent*>(nullptr, creator);
}

} // namespace

extern "C" IComponent* CreateComponent(int componentId, unsigned creatorId)
{
    return Fenced<IComponent*>(nullptr, [&]() -> IComponent* {
        // The lookup gives the module lock back before returning, so this call does not hold it
        // while the creator runs.
        const ComponentCreator creator = FindComponentCreator(componentId);
        if (!creator) {
            PrintCreateFailure(L"Kavio[Error]: Can't find the factory method of Component\n", componentId,
                               creatorId);
            return nullptr;
        }
        IComponent* component = RunCreator(creator);
        if (!component) {
            PrintCreatorReturnedNull(componentId, creatorId);
            return nullptr;
        }
        try {
            // Inserting allocates a map node and can therefore throw, although the component
            // itself is already complete.
            AddLiveComponent({componentId, creatorId, component});
        } catch (...) {
            // Unrecorded, the component could never be freed at unload: end it now.
            DiscardUnrecordedComponent(component);
            PrintCreatorReturnedNull(componentId, creatorId);
            return nullptr;
        }
        return component;
    });
}

extern "C" int SetDLLRegistry(const wchar_t* path)
{
    Fenced([&] { SetSettingsPath(path); });
    return 0;
}

extern "C" void KavioDllFreeMap()
{
    Fenced([] {
        // Held across all releases; a release that reaches RemoveLiveComponent enters the lock
        // again on the same thread.
        ModuleLockGuard lock;
        LiveComponentMap& map = LiveComponents();
        auto it = map.begin();
        while (it != map.end()) {
            // Copied out because the record may be gone after the release. With keys 0x10, 0x20
            // and 0x30, if releasing 0x10 also erases 0x20, upper_bound(0x10) continues at 0x30. A
            // record that survives its release is not visited twice.
            IComponent* const key = it->first;
            IComponent* const component = it->second.component;
            if (component->GetHostFlag() != 0)
                component->Release(0);
            // A release may erase any record, this one included: find the next key
            // afresh instead of trusting the iterator.
            it = map.upper_bound(key);
        }
    });
}

extern "C" int KavioDllCanUnloadNow()
{
    return LiveComponents().empty() ? 1 : 0;
}

extern "C" HMODULE SetFactoryHandle(HMODULE module)
{
    g_hFactoryModule = module;
    return module;
}

extern "C" int KavioSetDllSafe(int flag)
{
    SetDllSafeFlag(flag);
    return flag;
}

extern "C" int GetComponentIDs(int* ids, int capacity)
{
    return Fenced(0, [&] {
        // Keeps the count and the copied ids consistent with each other. With 5 entries and
        // capacity 3, three ids are written and 5 is returned, so a caller can ask with null ids
        // first to size its array.
        ModuleLockGuard lock;
        const int count = static_cast<int>(ComponentCreatorCount());
        if (ids) {
            for (int i = 0; i < count && i < capacity; ++i)
                ids[i] = ComponentCreatorAt(static_cast<unsigned>(i)).componentId;
        }
        return count;
    });
}

extern "C" ISelfDescription* GetSelfDescription()
{
    return Fenced<ISelfDescription*>(nullptr, [] { return CSelfDescription::GetInstance(); });
}
