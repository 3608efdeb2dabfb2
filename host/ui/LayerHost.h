// A layer host with its update lock: the ordered layers of one window, painted
// bottom first onto the host's own canvas. Painting happens when the outermost
// Unlock returns with something invalidated or moved, when InvalidateLayer is
// called outside a lock, or on Paint(). Layers are not owned.
#pragma once

#include <windows.h>

#include <kavio/LayerHost.h>
#include <kavio/UIClock.h>

#include "host/log/CallLog.h"
#include "host/log/HostExport.h"
#include "host/ui/Canvas.h"

#include <functional>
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
    void HostReserved0() override { LogUnexpected(L"ILayerHost", 0); }
    void HostReserved1() override { LogUnexpected(L"ILayerHost", 1); }
    void HostReserved2() override { LogUnexpected(L"ILayerHost", 2); }
    int AddLayer(Kavio::ILayer* layer, int x, int y, int mode) override;
    void HostReserved4() override { LogUnexpected(L"ILayerHost", 4); }
    void HostReserved5() override { LogUnexpected(L"ILayerHost", 5); }
    void HostReserved6() override { LogUnexpected(L"ILayerHost", 6); }
    int MoveLayer(Kavio::ILayer* layer, int x, int y, int invalidate, int flags) override;
    int RemoveLayer(Kavio::ILayer* layer) override;
    void HostReserved9() override { LogUnexpected(L"ILayerHost", 9); }
    void HostReserved10() override { LogUnexpected(L"ILayerHost", 10); }
    void HostReserved11() override { LogUnexpected(L"ILayerHost", 11); }
    void HostReserved12() override { LogUnexpected(L"ILayerHost", 12); }
    int InsertLayerAfter(Kavio::ILayer* after, Kavio::ILayer* layer, int x, int y) override;
    void HostReserved14() override { LogUnexpected(L"ILayerHost", 14); }
    int ReorderLayers(Kavio::ILayer* first, int count, Kavio::ILayer* before) override;
    void HostReserved16() override { LogUnexpected(L"ILayerHost", 16); }
    void HostReserved17() override { LogUnexpected(L"ILayerHost", 17); }
    void HostReserved18() override { LogUnexpected(L"ILayerHost", 18); }
    void HostReserved19() override { LogUnexpected(L"ILayerHost", 19); }
    void HostReserved20() override { LogUnexpected(L"ILayerHost", 20); }
    void HostReserved21() override { LogUnexpected(L"ILayerHost", 21); }
    void HostReserved22() override { LogUnexpected(L"ILayerHost", 22); }
    void HostReserved23() override { LogUnexpected(L"ILayerHost", 23); }
    void HostReserved24() override { LogUnexpected(L"ILayerHost", 24); }
    Kavio::IUIClock* GetClock() override;
    void HostReserved26() override { LogUnexpected(L"ILayerHost", 26); }
    void HostReserved27() override { LogUnexpected(L"ILayerHost", 27); }
    void HostReserved28() override { LogUnexpected(L"ILayerHost", 28); }
    void HostReserved29() override { LogUnexpected(L"ILayerHost", 29); }
    void HostReserved30() override { LogUnexpected(L"ILayerHost", 30); }
    void HostReserved31() override { LogUnexpected(L"ILayerHost", 31); }
    void HostReserved32() override { LogUnexpected(L"ILayerHost", 32); }
    void HostReserved33() override { LogUnexpected(L"ILayerHost", 33); }
    void HostReserved34() override { LogUnexpected(L"ILayerHost", 34); }
    void HostReserved35() override { LogUnexpected(L"ILayerHost", 35); }
    void HostReserved36() override { LogUnexpected(L"ILayerHost", 36); }
    void HostReserved37() override { LogUnexpected(L"ILayerHost", 37); }
    void HostReserved38() override { LogUnexpected(L"ILayerHost", 38); }
    void HostReserved39() override { LogUnexpected(L"ILayerHost", 39); }
    void HostReserved40() override { LogUnexpected(L"ILayerHost", 40); }
    void HostReserved41() override { LogUnexpected(L"ILayerHost", 41); }
    int GetLayerGroup(Kavio::ILayer* layer) override;
    Kavio::ILayer* GetGroupAnchor(int group, int flags) override;
    Kavio::ILayer* GetGroupFirstLayer(int group) override;
    void HostReserved45() override { LogUnexpected(L"ILayerHost", 45); }
    int AddLayerToGroup(int group, Kavio::ILayer* layer, int reserved) override;

    // IUpdateLock
    void Lock() override;
    void LockReserved1() override { LogUnexpected(L"IUpdateLock", 1); }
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
    // Asked at every GetClock; without a source, or when it answers null,
    // the layer host has no clock.
    void SetClockSource(std::function<Kavio::IUIClock*()> source) { m_clockSource = std::move(source); }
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
    std::function<Kavio::IUIClock*()> m_clockSource;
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
