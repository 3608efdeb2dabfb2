// The engine's class object, one for the process, and the object a refused
// GetClassObject may leave behind ("GetClassObject.written"): every slot of
// the latter records an unexpected call, since nobody may use it.
#pragma once

#include <engines/blink/BlinkEngine.h>

namespace ZrClient {

Blink::IBlinkEngine* TheEngine();
Blink::IBlinkEngine* RefusedEngine();

} // namespace ZrClient
