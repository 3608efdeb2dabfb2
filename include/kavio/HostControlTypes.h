// The host's own controls: the component types that a CreateChild bag (key
// 0x100000, dword) or a layout names, the properties they take besides the
// generic ones (position, size, visibility, Background, ...) and the UI events
// they fire. Every one is an IControl; the scroll bar, the text row and the
// dialog add their own interfaces (kavio/VScrollBar.h, kavio/TextRow.h,
// kavio/TDialog.h). GetTypeID answers the type, GetInterfaceName the name of
// the interface ("IControl" for the others).
#pragma once

namespace Kavio {

enum HostControlType : unsigned {
    CTYPE_DRAG_SCOPE = 289,    // a container that bounds the drags inside it
    CTYPE_TEXT_ROW = 290,      // one line of text on a background; ITextRow
    CTYPE_DIALOG = 300,        // a top-level window of its own; ITDialog
    CTYPE_TAB_ITEM = 338,      // a container with a caption and a selected state
    CTYPE_TAB_CAPTION = 339,   // the text of a tab item
    CTYPE_CONTAINER = 345,     // a plain area with a background
    CTYPE_SCROLL_VIEW = 346,   // shows its first child, scrolled by the wheel
    CTYPE_VSCROLLBAR = 364,    // IVScrollBar
    CTYPE_BUTTON = 1379,       // a container that stands for a button
};

namespace HostProp {
constexpr unsigned ComponentType = 0x100000; // dword
constexpr unsigned ItemCaption = 0x100021;   // string, tab item
constexpr unsigned Selected = 0x100202;      // int, tab item
constexpr unsigned Caption = 0x101A02;       // string, tab caption
constexpr unsigned AlwaysOnTop = 0x100101;   // int: stays above its ordinary siblings
// Scroll bar settings; the bar keeps and reports them. Its look is the
// host's own, so it does not read them otherwise.
constexpr unsigned ScrollBarMode = 0x100C00;     // int
constexpr unsigned ScrollBarImageType = 0x100C03; // string
constexpr unsigned ScrollBarImages = 0x100C04;   // string
} // namespace HostProp

namespace HostEvent {
constexpr int ItemClick = 0x300203;       // a tab item was clicked
constexpr int ScrollPos = 0x300C00;       // the bar's position changed
constexpr unsigned ScrollCode = 0x300C01; // int in the ScrollPos bag: 0 position changed
constexpr unsigned ScrollInfo = 0x300C02; // dword: SCROLLINFO*, valid during the call
constexpr int WindowMinimized = 0x300105;
constexpr int WindowRestored = 0x300106;
constexpr int WindowMaximized = 0x300107;
} // namespace HostEvent

} // namespace Kavio
