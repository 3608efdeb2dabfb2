// Cursor factory: sets one of the platform's standard cursors by id.
#include "host/parts/PartBase.h"
#include "host/parts/Parts.h"

namespace KavioHost {

namespace {

class CCursorFactory final : public TComponentPart<Kavio::ICursorFactory> {
public:
    CCursorFactory() : TComponentPart(Kavio::CID_CURSOR_FACTORY, L"CursorFactory") {}

    int SetCursor(int cursorId) override
    {
        LogCall(Name(), L"SetCursor(%d)", cursorId);
        HCURSOR cursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(cursorId));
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
