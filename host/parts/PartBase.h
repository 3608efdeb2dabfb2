// Shared behaviour of every host part: the component slots, the layer slots
// and the call log. Each part logs every call it receives as
// "<Kind><n>.<Operation>(<arguments>)", n counting the parts of that kind in
// creation order from 1, so a test can tell two text layers apart.
#pragma once

#include <kavio/HostParts.h>

#include "host/log/CallLog.h"

#include <string>

namespace KavioHost {

// "<kind><n>" for the next part of that kind.
std::wstring NextPartName(const wchar_t* kind);
// Starts every kind's count again at 1.
void ResetPartNames();
// Parts constructed and not yet destroyed.
int LivePartCount();
void CountPart(int delta);

// The part's rectangle on a surface, cut by its clip rectangle and by the
// surface itself; empty when nothing of it shows.
RECT VisibleArea(Kavio::IUICanvas* canvas, int x, int y, int width, int height, const RECT* clip);

template <class I>
class TComponentPart : public I {
public:
    TComponentPart(int id, const wchar_t* kind) : m_id(id), m_name(NextPartName(kind)) { CountPart(1); }
    virtual ~TComponentPart() { CountPart(-1); }
    TComponentPart(const TComponentPart&) = delete;
    TComponentPart& operator=(const TComponentPart&) = delete;

    int GetComponentID() override
    {
        Log(L"GetComponentID()");
        return m_id;
    }
    int GetVersion() override
    {
        Log(L"GetVersion()");
        return 1;
    }
    // Every part is the caller's to release, whatever `force` says.
    void Release(int force) override
    {
        LogCall(m_name.c_str(), L"Release(%d)", force);
        delete this;
    }
    int GetHostFlag() override
    {
        Log(L"GetHostFlag()");
        return m_hostFlag;
    }
    void SetHostFlag(int value) override
    {
        LogCall(m_name.c_str(), L"SetHostFlag(%d)", value);
        m_hostFlag = value;
    }
    void Reserved5() override { LogUnexpected(L"IComponent", 5); }
    void Reserved6() override { LogUnexpected(L"IComponent", 6); }
    void Reserved7() override { LogUnexpected(L"IComponent", 7); }

    const wchar_t* Name() const { return m_name.c_str(); }

protected:
    void Log(const wchar_t* text) const { LogCall(m_name.c_str(), L"%ls", text); }

private:
    int m_id;
    int m_hostFlag = 1;
    std::wstring m_name;
};

// A part that is also a layer. Width and height are the part's own; the
// host places it. A hidden layer draws nothing.
template <class I>
class TLayerPart : public TComponentPart<I> {
public:
    using TComponentPart<I>::TComponentPart;

    void LayerReserved0() override { LogUnexpected(L"ILayer", 0); }
    void Draw(Kavio::IUICanvas* surface, int x, int y) override
    {
        LogCall(this->Name(), L"Draw(%d,%d)", x, y);
        if (!surface || !m_visible)
            return;
        const RECT area = VisibleArea(surface, x, y, m_width, m_height, m_hasClip ? &m_clip : nullptr);
        if (!IsRectEmpty(&area))
            DrawContent(surface, x, y, area);
    }
    int GetWidth() override
    {
        this->Log(L"GetWidth()");
        return m_width;
    }
    int GetHeight() override
    {
        this->Log(L"GetHeight()");
        return m_height;
    }
    void LayerReserved4() override { LogUnexpected(L"ILayer", 4); }
    void LayerReserved5() override { LogUnexpected(L"ILayer", 5); }
    void SetAlpha(BYTE alpha) override
    {
        LogCall(this->Name(), L"SetAlpha(%d)", alpha);
        m_alpha = alpha;
    }
    BOOL IsVisible() override
    {
        this->Log(L"IsVisible()");
        return m_visible;
    }
    void LayerReserved8() override { LogUnexpected(L"ILayer", 8); }
    void SetVisible(BOOL show) override
    {
        LogCall(this->Name(), L"SetVisible(%d)", show);
        m_visible = show ? TRUE : FALSE;
    }
    int HitTest(int x, int y) override
    {
        LogCall(this->Name(), L"HitTest(%d,%d)", x, y);
        return m_visible && x >= 0 && y >= 0 && x < m_width && y < m_height ? 1 : 0;
    }
    void SetOwner(int owner, int reserved) override { LogCall(this->Name(), L"SetOwner(%d,%d)", owner, reserved); }
    void SetClipRect(const RECT* clip) override
    {
        if (!clip) {
            this->Log(L"SetClipRect(null)");
            m_hasClip = false;
            return;
        }
        LogCall(this->Name(), L"SetClipRect(%d,%d,%d,%d)", clip->left, clip->top, clip->right, clip->bottom);
        m_clip = *clip;
        m_hasClip = true;
    }
    void LayerReserved13() override { LogUnexpected(L"ILayer", 13); }
    void LayerReserved14() override { LogUnexpected(L"ILayer", 14); }
    void LayerReserved15() override { LogUnexpected(L"ILayer", 15); }
    void LayerReserved16() override { LogUnexpected(L"ILayer", 16); }
    void LayerReserved17() override { LogUnexpected(L"ILayer", 17); }
    void LayerReserved18() override { LogUnexpected(L"ILayer", 18); }
    int GetOrderFlags() override
    {
        this->Log(L"GetOrderFlags()");
        return 0;
    }
    void LayerReserved20() override { LogUnexpected(L"ILayer", 20); }
    int GetOrderFlags2() override
    {
        this->Log(L"GetOrderFlags2()");
        return 0;
    }
    void LayerReserved22() override { LogUnexpected(L"ILayer", 22); }
    void LayerReserved23() override { LogUnexpected(L"ILayer", 23); }
    void SetOwnerCore(Kavio::IControlCore* core) override { this->Log(core ? L"SetOwnerCore(core)" : L"SetOwnerCore(null)"); }

protected:
    // Paints the part with its top-left at (x, y); `area` is the part of the
    // surface that may be touched (never empty).
    virtual void DrawContent(Kavio::IUICanvas* surface, int x, int y, const RECT& area) = 0;

    void SetSizeOf(int width, int height)
    {
        m_width = width > 0 ? width : 0;
        m_height = height > 0 ? height : 0;
    }
    BYTE Alpha() const { return m_alpha; }

private:
    int m_width = 0;
    int m_height = 0;
    BYTE m_alpha = 255;
    BOOL m_visible = TRUE;
    bool m_hasClip = false;
    RECT m_clip{};
};

} // namespace KavioHost
