/*
 * Collects scenes as their registrars are constructed and finds them by component id.
 */
#include "demo/scenes/Scene.h"

#include <vector>

namespace kvldemo {

namespace {

std::vector<Scene>& Scenes()
{
    // Built on first call, since registrars in other files may run first.
    static std::vector<Scene> scenes;
    return scenes;
}

} // namespace

SceneRegistrar::SceneRegistrar(const Scene& scene)
{
    Scenes().push_back(scene);
}

const Scene* FindScene(unsigned componentId)
{
    for (const Scene& scene : Scenes())
        if (scene.componentId == componentId)
            return &scene;
    return nullptr;
}

} // namespace kvldemo
