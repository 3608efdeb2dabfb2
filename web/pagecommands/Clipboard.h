// Putting a page's text on the system clipboard ("set_clipboard"): both
// browser controls put Unicode text (CF_UNICODETEXT).
//
// The clipboard is opened with a window of the control: opened without one, it
// has no owner after EmptyClipboard and SetClipboardData fails. Every failure
// after the clipboard was opened is reported, and the clipboard is closed on
// every path.
#pragma once

#include <windows.h>

#include <cstddef>

namespace Kavio {

enum class ClipboardOutcome {
    Done,
    NotOpened,  // no window, or OpenClipboard refused (another program holds it)
    NotEmptied, // EmptyClipboard refused: the window could not take the clipboard
    NoMemory,   // the global block could not be allocated or locked
    NotTaken,   // SetClipboardData refused the block; it was freed
};

// Empties the clipboard and hands it one movable global block holding the
// bytes (their terminating zero included) under format. After a successful
// hand-over the block belongs to the clipboard.
ClipboardOutcome PutOnClipboard(HWND window, UINT format, const void* bytes, size_t size);

} // namespace Kavio
