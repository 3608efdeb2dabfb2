#include "host/controls/NativeControls.h"

#include <kavio/HostControlTypes.h>

namespace KavioHost {

std::unique_ptr<NativeControl> MakeNativeControl(unsigned type, NativeHost& host)
{
    switch (type) {
    case Kavio::CTYPE_CONTAINER:
    case Kavio::CTYPE_DRAG_SCOPE:
    case Kavio::CTYPE_BUTTON:
        return MakeContainer(type, host);
    case Kavio::CTYPE_VSCROLLBAR:
        return MakeScrollBar(host);
    case Kavio::CTYPE_TEXT_ROW:
        return MakeTextRow(host);
    case Kavio::CTYPE_TAB_ITEM:
        return MakeTabItem(host);
    case Kavio::CTYPE_TAB_CAPTION:
        return MakeTabCaption(host);
    case Kavio::CTYPE_SCROLL_VIEW:
        return MakeScrollView(host);
    case Kavio::CTYPE_DIALOG:
        return MakeDialog(host);
    default:
        return nullptr;
    }
}

} // namespace KavioHost
