// What the Trident browser controls of a process share: the engine's class
// object, the delegate it was initialised with, the numbering of browsers and
// the first-control flag. Set on the host's UI thread only.
//
// The engine keeps the delegate and its main parts until it shuts down, and
// their code is this library's. While it holds them the library holds a
// reference on its own module, so that a host that frees the library (after
// its last component went) does not unmap code the engine still calls. The
// hold is given back from a host call into a live component, when the engine
// holds nothing of ours any more: the host's own reference then keeps the
// module mapped while the hold goes.
#pragma once

#include "platform/com/ComPtr.h"
#include "web/trident/glue/DelegateWrapper.h"

#include <engines/trident/TridentEngine.h>

namespace Kavio {

struct TridentProcess {
    // Null until an engine load succeeded; never released afterwards.
    Trident::ITridentEngine* engine = nullptr;
    // The delegate's one reference of ours (released at process exit) and
    // the object behind it.
    Com::Ptr<Trident::IZRTrident3Delegate> delegate;
    MiniBrowserDelegateWrapper* delegateObject = nullptr;
    int nextBrowserIndex = 0;
    int firstInstance = 1;
    HMODULE moduleHold = nullptr;
};

TridentProcess& TheTridentProcess();

// Whether the engine holds the delegate (a reference beyond ours) or its
// main parts.
bool EngineHoldsGlue();
// Takes the module hold when the engine holds the glue and it is not taken.
void HoldModuleForEngine();
// Gives the hold back when the engine holds nothing of ours. Call only from
// inside a host call into a live component of this library.
void ReleaseModuleHoldIfUnused();

} // namespace Kavio
