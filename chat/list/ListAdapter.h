// IListAdapter: what the owner of a virtual list (CSimpleList) answers for
// its rows. The owner implements it; the engine calls it on the UI thread.
// Declaration order is slot order; no virtual destructor.
//
// Re-entrancy: the engine calls these while a layout pass runs. A row count
// change, insert or remove made from inside one is carried out when the pass
// ends, followed by the layout it asks for.
#pragma once

namespace Kavio {

struct IControl;
struct IUILib;

struct IListAdapter {
    // The view of row `index`, made as a child of `host` or from `recycled`
    // (may be null: a spare view the engine offers back); null is a failure.
    virtual IControl* GetView(int index, int host, IControl* recycled, IUILib* lib) = 0; // 0
    // The row's height in pixels laid out at `width` (variable-height mode).
    virtual int GetItemHeight(int index, int width) = 0;                                  // 1
    // The engine no longer uses the view; the owner destroys or pools it.
    virtual void ReleaseView(IControl* view, IUILib* lib) = 0;                            // 2
    // `view` is the row's current view or null.
    virtual void OnItemHoverEnter(int index, IControl* view) = 0;                         // 3
    virtual void OnItemHoverLeave(int index, IControl* view) = 0;                         // 4
    virtual void OnItemClick(int index, IControl* view) = 0;                              // 5
    // Around the measuring pass of variable-height mode.
    virtual void OnBeginLayout() = 0;                                                     // 6
    virtual void OnEndLayout() = 0;                                                       // 7

protected:
    ~IListAdapter() = default;
};

} // namespace Kavio
