// Per-component creation and registration. The registrars are not static objects of
// their own: the order of static initialisation across files is not fixed with this
// toolchain, so the module runs each component's registration function from one
// ordered list (dll/ComponentRegistrations.cpp). A registration function constructs
// the component's ComponentRegistrar, then its DescriptionRegistrar.
#pragma once

#include "framework/registry/ModuleRegistry.h"

#include <kavio/Component.h>

namespace Kavio {

// The creator of C: a new, independent C as its IComponent pointer. An allocation
// failure or a throwing constructor propagates (the storage is freed); the export
// that calls creators turns that into a null result.
template <class C>
IComponent* CreateInstance()
{
    return static_cast<IComponent*>(new C());
}

// Enters {componentId, creator} into the creator table; nothing at destruction.
struct ComponentRegistrar {
    ComponentRegistrar(int componentId, ComponentCreator creator)
    {
        RegisterComponentCreator(componentId, creator);
    }
};

// Runs a component's description function; nothing at destruction.
struct DescriptionRegistrar {
    explicit DescriptionRegistrar(void (*describeControl)()) { describeControl(); }
};

// The usual body of a component's registration function.
inline void RegisterComponent(int componentId, ComponentCreator creator, void (*describeControl)())
{
    ComponentRegistrar component(componentId, creator);
    DescriptionRegistrar description(describeControl);
}

} // namespace Kavio
