// Cursor factory: shows the system cursor of a cursor id (1 arrow, 7 hand,
// 0 the default shape, which is the arrow here).
#include "host/parts/PartBase.h"
#include "host/parts/Parts.h"

namespace KavioHost {

namespace {

// The system cursor of a cursor id; null for an id the host does not know.
const wchar_t* ShapeOf(int cursorId)
{
    switch (cursorId) {
    case Kavio::CURSOR_FACTORY_HAND:
        return IDC_HAND;
    case Kavio::CURSOR_FACTORY_ARROW:
    case Kavio::CURSOR_FACTORY_DEFAULT:
        return IDC_ARROW;
    default:
        return nullptr;
    }
}

class CCursorFactory final : public TComponentPart<Kavio::ICursorFactory> {
public:
    CCursorFactory() : TComponentPart(Kavio::CID_CURSOR_FACTORY, L"CursorFactory") {}

    int SetCursor(int cursorId) override
    {
        LogCall(Name(), L"SetCursor(%d)", cursorId);
        const wchar_t* shape = ShapeOf(cursorId);
        HCURSOR cursor = shape ? LoadCursorW(nullptr, shape) : nullptr;
        if (!cursor)
            return 0;
        ::SetCursor(cursor);
        return 1;
    }
};

} // namespace

Kavio::IComponent* CreateCursorFactory()
{
    return new CCursorFactory;
}

} // namespace KavioHost
