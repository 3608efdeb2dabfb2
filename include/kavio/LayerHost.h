// ILayerHost: the ordered layer list of one window, painted first (bottom) to
// last (top), with layer groups named by the handle of the control that owns
// them. IUpdateLock: brackets a batch of layer changes; Lock/Unlock nest and
// the host repaints what was invalidated when the outermost Unlock returns.
// Neither is a thread lock. Layers are not owned by the host.
// Binary contract: declaration order is slot order; no virtual destructors.
#pragma once

#include <windows.h>

#include <kavio/Layer.h>

namespace Kavio {

struct IUIClock;

struct ILayerHost {
    virtual void HostReserved0() = 0;                                            // 0
    virtual void HostReserved1() = 0;                                            // 1
    virtual void HostReserved2() = 0;                                            // 2
    // Appends on top at surface position (x, y); the library passes mode 2.
    virtual int AddLayer(ILayer* layer, int x, int y, int mode) = 0;             // 3
    virtual void HostReserved4() = 0;                                            // 4
    virtual void HostReserved5() = 0;                                            // 5
    virtual void HostReserved6() = 0;                                            // 6
    // Moves to surface position (x, y); the library passes (1, 1) as the flags.
    virtual int MoveLayer(ILayer* layer, int x, int y, int invalidate, int flags) = 0; // 7
    virtual int RemoveLayer(ILayer* layer) = 0;                                  // 8
    virtual void HostReserved9() = 0;                                            // 9
    virtual void HostReserved10() = 0;                                           // 10
    virtual void HostReserved11() = 0;                                           // 11
    virtual void HostReserved12() = 0;                                           // 12
    // Inserts directly above `after`; a null or unknown `after` inserts at the bottom.
    virtual int InsertLayerAfter(ILayer* after, ILayer* layer, int x, int y) = 0; // 13
    virtual void HostReserved14() = 0;                                           // 14
    // Moves the run of `count` layers that starts at `first` to directly above
    // `before` (null: to the bottom), keeping the run's own order.
    virtual int ReorderLayers(ILayer* first, int count, ILayer* before) = 0;     // 15
    virtual void HostReserved16() = 0;                                           // 16
    virtual void HostReserved17() = 0;                                           // 17
    virtual void HostReserved18() = 0;                                           // 18
    virtual void HostReserved19() = 0;                                           // 19
    virtual void HostReserved20() = 0;                                           // 20
    virtual void HostReserved21() = 0;                                           // 21
    virtual void HostReserved22() = 0;                                           // 22
    virtual void HostReserved23() = 0;                                           // 23
    virtual void HostReserved24() = 0;                                           // 24
    virtual IUIClock* GetClock() = 0;                                            // 25: null when none
    virtual void HostReserved26() = 0;                                           // 26
    virtual void HostReserved27() = 0;                                           // 27
    virtual void HostReserved28() = 0;                                           // 28
    virtual void HostReserved29() = 0;                                           // 29
    virtual void HostReserved30() = 0;                                           // 30
    virtual void HostReserved31() = 0;                                           // 31
    virtual void HostReserved32() = 0;                                           // 32
    virtual void HostReserved33() = 0;                                           // 33
    virtual void HostReserved34() = 0;                                           // 34
    virtual void HostReserved35() = 0;                                           // 35
    virtual void HostReserved36() = 0;                                           // 36
    virtual void HostReserved37() = 0;                                           // 37
    virtual void HostReserved38() = 0;                                           // 38
    virtual void HostReserved39() = 0;                                           // 39
    virtual void HostReserved40() = 0;                                           // 40
    virtual void HostReserved41() = 0;                                           // 41
    virtual int GetLayerGroup(ILayer* layer) = 0;                                // 42: 0 none (also for null)
    // The group's last layer in paint order, after which a new member goes.
    virtual ILayer* GetGroupAnchor(int group, int flags) = 0;                    // 43
    virtual ILayer* GetGroupFirstLayer(int group) = 0;                           // 44
    virtual void HostReserved45() = 0;                                           // 45
    virtual int AddLayerToGroup(int group, ILayer* layer, int reserved) = 0;     // 46

protected:
    ~ILayerHost() = default;
};

struct IUpdateLock {
    virtual void Lock() = 0;                                                     // 0
    virtual void LockReserved1() = 0;                                            // 1
    virtual void InvalidateLayer(ILayer* layer) = 0;                             // 2
    virtual void Unlock() = 0;                                                   // 3

protected:
    ~IUpdateLock() = default;
};

} // namespace Kavio
