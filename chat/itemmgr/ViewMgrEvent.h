// IViewMgrEvt: what the chat item manager tells its owner (the chat view) and
// asks of it. Declaration order is slot order; no virtual destructor.
//
// Every call may reach the host (the chat view fires UI events), whose
// handlers may add, remove or clear items: the manager calls a notification
// last in an operation and touches nothing of the item afterwards. Strings
// are valid for the call only.
#pragma once

#include <cstdint>

namespace Kavio {

struct TVIEWBASE;

class IViewMgrEvt {
public:
    virtual void OnItemAdded(TVIEWBASE* item) = 0;   // 0
    virtual void OnItemRemoved(TVIEWBASE* item) = 0; // 1
    // The height in pixels of a custom item laid out at `width`.
    virtual int GetCustomItemHeight(const wchar_t* layoutNode, int key1, int key2, int width) = 0; // 2
    // 1 the hand (over a link), 2 the arrow.
    virtual void OnSetCursor(int kind) = 0; // 3
    virtual void OnLinkClick(const wchar_t* text, int32_t param1, int32_t param2, const wchar_t* data,
                             int32_t linkId) = 0; // 4
    virtual void OnLinkRightClick(const wchar_t* text, int32_t param1, int32_t param2, const wchar_t* data,
                                  int32_t linkId) = 0; // 5

protected:
    ~IViewMgrEvt() = default;
};

} // namespace Kavio
