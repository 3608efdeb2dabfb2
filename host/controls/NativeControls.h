// The makers of the host's own controls, one per kind (one source file
// each); MakeNativeControl picks by component type.
#pragma once

#include "host/controls/NativeControl.h"

#include <memory>

namespace KavioHost {

// A control of that type, not yet attached; null for a type that is not a
// host control.
std::unique_ptr<NativeControl> MakeNativeControl(unsigned type, NativeHost& host);

// Container, drag scope and button: one kind under three types.
std::unique_ptr<NativeControl> MakeContainer(unsigned type, NativeHost& host);
std::unique_ptr<NativeControl> MakeScrollBar(NativeHost& host);
std::unique_ptr<NativeControl> MakeTextRow(NativeHost& host);
std::unique_ptr<NativeControl> MakeTabItem(NativeHost& host);
std::unique_ptr<NativeControl> MakeTabCaption(NativeHost& host);
std::unique_ptr<NativeControl> MakeScrollView(NativeHost& host);
std::unique_ptr<NativeControl> MakeDialog(NativeHost& host);

} // namespace KavioHost
