// What the page commands do to the window around a browser control: the
// nearest windowed control ("close_dlg" hides it) and the dialog that holds the
// control ("minimize", "maximize", "restore").
#pragma once

#include <kavio/TDialog.h>
#include <kavio/UILib.h>

namespace Kavio {

// Starting with handle itself, the first control up the host tree whose window
// (ILayerManager::GetHWND) is an existing window; 0 when there is none (the
// walk ends at 0 or -1), and without a host context.
int FindWindowedAncestor(const UILibInfo* host, int handle);

// Hides the nearest windowed control (IControl::Show(false)); false when there
// is none. The call out to the host may release the caller's control.
bool HideWindowedAncestor(const UILibInfo* host, int handle);

// The control as the host's dialog, or null: the host is built by another
// compiler, so a C++ run-time type test means nothing; the dialog is known by
// its interface name "ITDialog" or its type id 300, and its IControl pointer is
// then its ITDialog pointer.
ITDialog* AsDialog(IControl* control);

} // namespace Kavio
