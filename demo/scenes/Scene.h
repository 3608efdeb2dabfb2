// A control's scene in the demo picture: the size it gets, what its first bag
// carries beyond the described defaults, the content it is given once it
// exists, the state it is caught in for the picture (a menu open, an item
// half-way through a drag), what it draws into the picture itself and what
// it undoes before the controls go. One
// file per control in demo/scenes/ registers its scene with a static
// SceneRegistrar; a control without a scene is shown with its described
// defaults at the default size.
#pragma once

#include "host/ui/Host.h"

#include <kavio/Control.h>
#include <kavio/VariableParam.h>

#include <windows.h>

#include <string>

namespace kvldemo {

// What a scene may use of the demo.
struct SceneContext {
    KavioHost::Host& host;
    // A folder of the demo's own for what scenes generate (pictures, layouts);
    // it exists and ends without a backslash.
    std::wstring dataFolder;
    // Adds a line to the demo's report.
    void (*note)(const char* utf8Line);
};

struct Scene {
    unsigned componentId;
    SIZE size; // the control's size in its cell
    // Before creation: properties for the control's first bag; may be null.
    void (*configure)(SceneContext& demo, Kavio::IVariableParam* bag);
    // After creation, before the host clock runs: the control's content; may be null.
    void (*fill)(SceneContext& demo, int handle, Kavio::IControl* control);
    // After the clock ran, before the picture is taken: the state to show; may be null.
    void (*pose)(SceneContext& demo, int handle, Kavio::IControl* control);
    // After the picture, before the controls are released: what the scene must
    // undo of its own; may be null.
    void (*release)(SceneContext& demo, int handle, Kavio::IControl* control) = nullptr;
    // The control is made at (0, 0) of a plain container of its size in its
    // cell, for a control that builds controls beside itself in its parent.
    bool inHolder = false;
    // After the picture is composed, before the captions and frames go on:
    // what the scene draws into the picture over the control's place `area`
    // (a real window that cannot print itself there); may be null.
    void (*paint)(SceneContext& demo, int handle, HDC dc, const RECT& area) = nullptr;
};

class SceneRegistrar {
public:
    explicit SceneRegistrar(const Scene& scene);
};

// The scene registered for that component id; null when none.
const Scene* FindScene(unsigned componentId);

} // namespace kvldemo
