#include "framework/core/LayerCore.h"

#include <kavio/LayerHost.h>

namespace Kavio {

// A covering visible layer that answers 0 makes the answer 0; the layers'
// answers are read as true or false.
BOOL CLayerCore::HitTest(int x, int y, int)
{
    for (const LayerEntry& entry : m_lstLayers) {
        ILayer* layer = entry.layer;
        if (!layer->IsVisible())
            continue;
        const int width = layer->GetWidth();
        const int height = layer->GetHeight();
        if (x < entry.x || x >= entry.x + width || y < entry.y || y >= entry.y + height)
            continue;
        if (!layer->HitTest(x - entry.x, y - entry.y))
            return 0;
    }
    return 1;
}

void CLayerCore::MoveLayers(const POINT* origin)
{
    if (!m_pLayerHost || !m_pUpdateLock || !origin)
        return;
    m_pUpdateLock->Lock();
    for (const LayerEntry& entry : m_lstLayers)
        m_pLayerHost->MoveLayer(entry.layer, origin->x + entry.x, origin->y + entry.y, 1, 1);
    m_pUpdateLock->Unlock();
}

void CLayerCore::ShowLayers(BOOL show, int)
{
    if (!m_pUpdateLock)
        return;
    m_pUpdateLock->Lock();
    ApplyVisibility(show, 1);
    m_pUpdateLock->Unlock();
}

void CLayerCore::SetLayersVisible(BOOL show, BOOL invalidate)
{
    ApplyVisibility(show, invalidate);
}

void CLayerCore::ApplyVisibility(BOOL show, BOOL invalidate)
{
    for (const LayerEntry& entry : m_lstLayers) {
        const bool before = entry.layer->IsVisible() != 0;
        entry.layer->SetVisible(show);
        const bool after = entry.layer->IsVisible() != 0;
        if (invalidate && before != after && m_pUpdateLock)
            m_pUpdateLock->InvalidateLayer(entry.layer);
    }
}

// Layers leave the layer host whenever there is one; the lock only brackets
// the repaint when it is there.
void CLayerCore::RemoveAllLayers()
{
    if (!m_pLayerHost)
        return;
    if (m_pUpdateLock)
        m_pUpdateLock->Lock();
    for (const LayerEntry& entry : m_lstLayers) {
        entry.layer->SetOwner(0, 0);
        m_pLayerHost->RemoveLayer(entry.layer);
    }
    m_lstLayers.clear();
    if (m_pUpdateLock)
        m_pUpdateLock->Unlock();
}

int CLayerCore::GetLayerCount()
{
    return static_cast<int>(m_lstLayers.size());
}

ILayer* CLayerCore::GetFirstLayer()
{
    return m_lstLayers.empty() ? nullptr : m_lstLayers.front().layer;
}

ILayer* CLayerCore::GetLastLayer()
{
    return m_lstLayers.empty() ? nullptr : m_lstLayers.back().layer;
}

void CLayerCore::UpdateClipRect()
{
    CTinyCore::UpdateClipRect();
    if (!m_pLayerHost || !m_pUpdateLock)
        return;
    m_pUpdateLock->Lock();
    for (const LayerEntry& entry : m_lstLayers) {
        RECT clip = ClipRect();
        OffsetRect(&clip, -entry.x, -entry.y);
        entry.layer->SetClipRect(&clip);
    }
    m_pUpdateLock->Unlock();
}

void CLayerCore::SetLayersAlpha(BYTE alpha)
{
    if (!m_pUpdateLock)
        return;
    m_pUpdateLock->Lock();
    for (const LayerEntry& entry : m_lstLayers) {
        entry.layer->SetAlpha(alpha);
        m_pUpdateLock->InvalidateLayer(entry.layer);
    }
    m_pUpdateLock->Unlock();
}

void CLayerCore::CopyLayerList(LayerList* out)
{
    CoreWork::AppendToHostList(out, m_lstLayers);
}

void CLayerCore::ComponentFinalize()
{
    CTinyCore::ComponentFinalize();
    RemoveAllLayers();
}

// The entry is made first: a layer that could not be listed is never placed,
// so no placed layer escapes RemoveAllLayers.
void CLayerCore::AddLayer(ILayer* after, ILayer* layer, int x, int y)
{
    if (!layer)
        return;
    try {
        m_lstLayers.push_back(LayerEntry{layer, x, y});
    } catch (...) {
        return;
    }
    CTinyCore::AddLayer(after, layer, x, y);
}

void CLayerCore::MoveLayer(ILayer* layer, int x, int y)
{
    if (!layer)
        return;
    for (LayerEntry& entry : m_lstLayers) {
        if (entry.layer == layer) {
            entry.x = x;
            entry.y = y;
            break;
        }
    }
    CTinyCore::MoveLayer(layer, x, y);
}

void CLayerCore::Redraw()
{
    if (!m_pUpdateLock)
        return;
    m_pUpdateLock->Lock();
    for (const LayerEntry& entry : m_lstLayers) {
        if (entry.layer->IsVisible())
            m_pUpdateLock->InvalidateLayer(entry.layer);
    }
    m_pUpdateLock->Unlock();
}

void CLayerCore::AddLayerOnTop(ILayer* layer, int x, int y)
{
    AddLayer(m_lstLayers.empty() ? nullptr : m_lstLayers.back().layer, layer, x, y);
}

} // namespace Kavio
