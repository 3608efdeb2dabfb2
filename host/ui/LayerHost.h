// A layer host with its update lock: the ordered layers of one window, painted
// bottom first onto the host's own canvas. Painting happens when the outermost
// Unlock returns with something invalidated or moved, when InvalidateLayer is
// called outside a lock, or on Paint(). Layers are not owned.
#pragma once

#include <windows.h>

#include <kavio/LayerHost.h>
#include <kavio/UIClock.h>

#include "host/log/HostExport.h"
#include "host/ui/Canvas.h"

#include <string>
#include <vector>

namespace KavioHost {

class KAVIOHOST_API LayerHost final : public Kavio::ILayerHost, public Kavio::IUpdateLock {
public:
    // `name` prefixes this host's call-log entries; the update lock's entries
    // use the name with "Lock" appended (L"LayerHost" -> L"LayerHostLock").
    LayerHost(const wchar_t* name, int width, int height);
    ~LayerHost();
    LayerHost(const LayerHost&) = delete;
    LayerHost& operator=(const LayerHost&) = delete;

    // ILayerHost
    void HostReserved0() override {}
    void HostReserved1() override {}
    void HostReserved2() override {}
    int AddLayer(Kavio::ILayer* layer, int x, int y, int mode) override;
    void HostReserved4() override {}
    void HostReserved5() override {}
    void HostReserved6() override {}
    int MoveLayer(Kavio::ILayer* layer, int x, int y, int invalidate, int flags) override;
    int RemoveLayer(Kavio::ILayer* layer) override;
    void HostReserved9() override {}
    void HostReserved10() override {}
    void HostReserved11() override {}
    void HostReserved12() override {}
    int InsertLayerAfter(Kavio::ILayer* after, Kavio::ILayer* layer, int x, int y) override;
    void HostReserved14() override {}
    int ReorderLayers(Kavio::ILayer* first, int count, Kavio::ILayer* before) override;
    void HostReserved16() override {}
    void HostReserved17() override {}
    void HostReserved18() override {}
    void HostReserved19() override {}
    void HostReserved20() override {}
    void HostReserved21() override {}
    void HostReserved22() override {}
    void HostReserved23() override {}
    void HostReserved24() override {}
    Kavio::IUIClock* GetClock() override;
    void HostReserved26() override {}
    void HostReserved27() override {}
    void HostReserved28() override {}
    void HostReserved29() override {}
    void HostReserved30() override {}
    void HostReserved31() override {}
    void HostReserved32() override {}
    void HostReserved33() override {}
    void HostReserved34() override {}
    void HostReserved35() override {}
    void HostReserved36() override {}
    void HostReserved37() override {}
    void HostReserved38() override {}
    void HostReserved39() override {}
    void HostReserved40() override {}
    void HostReserved41() override {}
    int GetLayerGroup(Kavio::ILayer* layer) override;
    Kavio::ILayer* GetGroupAnchor(int group, int flags) override;
    Kavio::ILayer* GetGroupFirstLayer(int group) override;
    void HostReserved45() override {}
    int AddLayerToGroup(int group, Kavio::ILayer* layer, int reserved) override;

    // IUpdateLock
    void Lock() override;
    void LockReserved1() override {}
    void InvalidateLayer(Kavio::ILayer* layer) override;
    void Unlock() override;

    // Attributes (no call-log entries)
    Kavio::ILayerHost* AsLayerHost() { return this; }
    Kavio::IUpdateLock* AsUpdateLock() { return this; }
    Canvas& Surface() { return m_canvas; }
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    Kavio::ILayer* LayerAt(int index) const; // paint order, 0 = bottom
    int IndexOf(Kavio::ILayer* layer) const; // -1 when absent
    POINT PositionOf(Kavio::ILayer* layer) const;
    int LockDepth() const { return m_lockDepth; }
    int PaintCount() const { return m_paintCount; }
    // Unlock calls that found no Lock to close.
    int UnbalancedUnlocks() const { return m_unbalancedUnlocks; }

    // Operations
    void SetClock(Kavio::IUIClock* clock) { m_clock = clock; } // null: GetClock answers null
    void SetBackground(DWORD argb) { m_background = argb; }
    // A window to invalidate after each paint; its WM_PAINT calls PaintTo.
    void SetWindow(HWND window) { m_window = window; }
    void Resize(int width, int height);
    void Paint();
    void PaintTo(HDC target);

private:
    struct Entry {
        Kavio::ILayer* layer;
        int x;
        int y;
        int group;
    };

    int Find(Kavio::ILayer* layer) const;

    std::wstring m_name;
    std::wstring m_lockName;
    Canvas m_canvas;
    Kavio::IUIClock* m_clock = nullptr;
    HWND m_window = nullptr;
    DWORD m_background = 0xFFFFFFFF;
    std::vector<Entry> m_layers;
    int m_lockDepth = 0;
    bool m_dirty = false;
    bool m_painting = false;
    int m_paintCount = 0;
    int m_unbalancedUnlocks = 0;
};

} // namespace KavioHost
