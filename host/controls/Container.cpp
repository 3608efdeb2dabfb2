// Container (345): an area that fills its background (Background at Alpha,
// as a colour text or as the property parser's typed entries) and holds other
// controls. The drag scope (289) and the button (1379) are the same kind under
// their own types: what they mean is their type, which the library's lists
// test.
#include "host/controls/NativeControls.h"

#include <kavio/HostControlTypes.h>

namespace KavioHost {

namespace {

class Container final : public TNativeControl<Kavio::IControl> {
public:
    Container(NativeHost& host, unsigned type, const wchar_t* kind) : TNativeControl(host, type, kind) {}
};

} // namespace

std::unique_ptr<NativeControl> MakeContainer(unsigned type, NativeHost& host)
{
    switch (type) {
    case Kavio::CTYPE_CONTAINER:
        return std::make_unique<Container>(host, type, L"Container");
    case Kavio::CTYPE_DRAG_SCOPE:
        return std::make_unique<Container>(host, type, L"DragScope");
    case Kavio::CTYPE_BUTTON:
        return std::make_unique<Container>(host, type, L"Button");
    default:
        return nullptr;
    }
}

} // namespace KavioHost
