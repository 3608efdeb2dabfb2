// Creators of the host parts, one per component id the factory answers.
// Each returns the part's IComponent (which for the drawing parts is not the
// part's first base), owned by the caller until it calls Release.
#pragma once

#include <kavio/HostParts.h>

namespace KavioHost {

Kavio::IComponent* CreateWinControl();
Kavio::IComponent* CreateBackgroundLayer();
Kavio::IComponent* CreateTextLayer();
Kavio::IComponent* CreateImageBox();
Kavio::IComponent* CreateStateImageBox();
Kavio::IComponent* CreateCursorFactory();
Kavio::IComponent* CreateCustomDrawLayer();
Kavio::IComponent* CreateUIProperty();

} // namespace KavioHost
