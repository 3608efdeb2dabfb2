// The image box's layer and size: the host part is the control's one layer,
// and the control takes the part's size.
#include "controls/imagebox/ImageBox.h"

namespace Kavio {

void CImageBox::CoreInitLayers(RECT* rect)
{
    CEventCore::InitLayers(rect);
    if (ILayer* layer = ImageLayer())
        AddLayerOnTop(layer, 0, 0);
}

void CImageBox::ControlDraw(IUICanvas* surface, int x, int y)
{
    TCustomImpl::ControlDraw(surface, x, y);
    if (ILayer* layer = ImageLayer())
        layer->Draw(surface, x, y);
}

// The move below comes back here through OnRectChanged once; that pass asks
// for the rectangle the control already has, and an unchanged move does
// nothing.
void CImageBox::SizeToImage()
{
    ILayer* layer = ImageLayer();
    if (!layer)
        return;
    const int width = layer->GetWidth();
    const int height = layer->GetHeight();
    m_pImageBox->SetDisplaySize(1, width, height);
    RECT rect = {};
    GetRect(&rect, 0);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    MoveEx(&rect, 0);
    InvalidateLayer(layer);
}

void CImageBox::CoreOnRectChanged(const RECT* oldRect, const RECT* newRect)
{
    CEventCore::OnRectChanged(oldRect, newRect);
    SizeToImage();
}

// The layer core's test runs; the image box itself never takes the pointer.
BOOL CImageBox::CoreHitTest(int x, int y, int reserved)
{
    CEventCore::HitTest(x, y, reserved);
    return 0;
}

} // namespace Kavio
