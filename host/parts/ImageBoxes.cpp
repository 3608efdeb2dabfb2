// The image box (a picture at its own size or at a display size) and the
// multi-state image box (a picture with a selected state). Pictures come
// from the imaging kit: any format it reads, drawn with their transparency.
#include "host/parts/Paint.h"
#include "host/parts/PartBase.h"
#include "host/parts/Parts.h"

#include "platform/imaging/Picture.h"

namespace KavioHost {

namespace {

// Draws the picture stretched to `target`, touching only `area`.
void DrawPicture(const Imaging::Picture& picture, HDC dc, const RECT& target, const RECT& area)
{
    if (!picture.IsValid() || !dc)
        return;
    ScopedClip clip(dc, area);
    picture.Draw(dc, target);
}

// Loads, or empties the picture when `path` names no readable picture.
bool LoadPicture(Imaging::Picture& picture, const wchar_t* path)
{
    if (path && *path && picture.Load(path))
        return true;
    picture.Destroy();
    return false;
}

class CImageBox final : public TLayerPart<Kavio::IVornImageBox> {
public:
    CImageBox() : TLayerPart(Kavio::CID_VORN_IMAGE_BOX, L"ImageBox") {}

    // A new picture shows at its own size, as SetImageEx with b = 0.
    int SetImage(const wchar_t* path) override
    {
        LogCall(Name(), L"SetImage(%ls)", path ? path : L"null");
        m_stretch = false;
        return Load(path);
    }
    void SetProperties(Kavio::IVariableParam* bag) override
    {
        Log(bag ? L"SetProperties(bag)" : L"SetProperties(null)");
        if (bag && bag->HasString(Kavio::PROP_IMAGE))
            Load(bag->GetStringPtr(Kavio::PROP_IMAGE));
    }
    void Reserved27() override { LogUnexpected(L"IVornImageBox", 27); }
    void Reserved28() override { LogUnexpected(L"IVornImageBox", 28); }
    void Reserved29() override { LogUnexpected(L"IVornImageBox", 29); }
    void SetDisplaySize(int mode, int width, int height) override
    {
        LogCall(Name(), L"SetDisplaySize(%d,%d,%d)", mode, width, height);
        m_stretch = mode == 1;
        m_displayWidth = width;
        m_displayHeight = height;
        Resize();
    }
    void Reserved31() override { LogUnexpected(L"IVornImageBox", 31); }
    void Reserved32() override { LogUnexpected(L"IVornImageBox", 32); }
    void Reserved33() override { LogUnexpected(L"IVornImageBox", 33); }
    void Reserved34() override { LogUnexpected(L"IVornImageBox", 34); }
    void Reserved35() override { LogUnexpected(L"IVornImageBox", 35); }
    void Reserved36() override { LogUnexpected(L"IVornImageBox", 36); }
    void Reserved37() override { LogUnexpected(L"IVornImageBox", 37); }
    void Reserved38() override { LogUnexpected(L"IVornImageBox", 38); }
    void Reserved39() override { LogUnexpected(L"IVornImageBox", 39); }
    void Reserved40() override { LogUnexpected(L"IVornImageBox", 40); }
    void Reserved41() override { LogUnexpected(L"IVornImageBox", 41); }
    void Reserved42() override { LogUnexpected(L"IVornImageBox", 42); }
    void Reserved43() override { LogUnexpected(L"IVornImageBox", 43); }
    void Reserved44() override { LogUnexpected(L"IVornImageBox", 44); }
    void Reserved45() override { LogUnexpected(L"IVornImageBox", 45); }
    void Reserved46() override { LogUnexpected(L"IVornImageBox", 46); }
    void Reserved47() override { LogUnexpected(L"IVornImageBox", 47); }
    void Reserved48() override { LogUnexpected(L"IVornImageBox", 48); }
    void Reserved49() override { LogUnexpected(L"IVornImageBox", 49); }
    void Reserved50() override { LogUnexpected(L"IVornImageBox", 50); }
    void Reserved51() override { LogUnexpected(L"IVornImageBox", 51); }
    int SetImageEx(int a, int b) override
    {
        const auto* path = reinterpret_cast<const wchar_t*>(static_cast<INT_PTR>(a));
        LogCall(Name(), L"SetImageEx(%ls,%d)", path ? path : L"null", b);
        if (!b)
            m_stretch = false;
        return Load(path);
    }

private:
    int Load(const wchar_t* path)
    {
        const bool loaded = LoadPicture(m_picture, path);
        Resize();
        return loaded ? 1 : 0;
    }
    void Resize()
    {
        if (m_stretch)
            SetSizeOf(m_displayWidth, m_displayHeight);
        else
            SetSizeOf(m_picture.Width(), m_picture.Height());
    }
    void DrawContent(Kavio::IUICanvas* surface, int x, int y, const RECT& area) override
    {
        DrawPicture(m_picture, surface->GetDC(), RECT{x, y, x + DisplayWidth(), y + DisplayHeight()}, area);
    }
    int DisplayWidth() const { return m_stretch ? m_displayWidth : m_picture.Width(); }
    int DisplayHeight() const { return m_stretch ? m_displayHeight : m_picture.Height(); }

    Imaging::Picture m_picture;
    bool m_stretch = false;
    int m_displayWidth = 0;
    int m_displayHeight = 0;
};

class CStateImageBox final : public TLayerPart<Kavio::IMultiStateImageBox> {
public:
    CStateImageBox() : TLayerPart(Kavio::CID_MULTISTATE_IMAGE_BOX, L"StateImageBox") {}

    // This stand-in draws the whole picture in every state.
    void SelectState(int state) override { LogCall(Name(), L"SelectState(%d)", state); }
    int SetImage(const wchar_t* path) override
    {
        LogCall(Name(), L"SetImage(%ls)", path ? path : L"null");
        return Load(path);
    }
    void SetProperties(Kavio::IVariableParam* bag) override
    {
        Log(bag ? L"SetProperties(bag)" : L"SetProperties(null)");
        if (bag && bag->HasString(Kavio::PROP_IMAGE))
            Load(bag->GetStringPtr(Kavio::PROP_IMAGE));
    }

private:
    int Load(const wchar_t* path)
    {
        const bool loaded = LoadPicture(m_picture, path);
        SetSizeOf(m_picture.Width(), m_picture.Height());
        return loaded ? 1 : 0;
    }
    void DrawContent(Kavio::IUICanvas* surface, int x, int y, const RECT& area) override
    {
        DrawPicture(m_picture, surface->GetDC(), RECT{x, y, x + m_picture.Width(), y + m_picture.Height()}, area);
    }

    Imaging::Picture m_picture;
};

} // namespace

Kavio::IComponent* CreateImageBox()
{
    return static_cast<Kavio::IVornImageBox*>(new CImageBox);
}

Kavio::IComponent* CreateStateImageBox()
{
    return static_cast<Kavio::IMultiStateImageBox*>(new CStateImageBox);
}

} // namespace KavioHost
