/*
 * Keeps an ordered list of layers and repaints them, bottom first, onto one canvas. Calls that
 * change the list or a position, and Resize, only set m_dirty; the paint follows when Unlock
 * brings m_lockDepth back to zero, when InvalidateLayer arrives outside a lock, or when Paint is
 * called directly. The interface calls log themselves before they check anything, so a refused
 * call is recorded too. A finished paint invalidates the window, and PaintTo then copies the
 * canvas without drawing any layer again.
 */
#include "host/ui/LayerHost.h"

#include "host/log/CallLog.h"


namespace KavioHost {

namespace {

unsigned Id(const void* p)
{
    // The log prints eight hex digits, so the pointer is cut to its low 32 bits: good for telling
    // layers apart in the log, not for getting the pointer back in a 64-bit build.
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p));
}

} // namespace

// m_lockName and m_canvas are built from m_name, so m_name must stay declared before both: members
// are initialised in declaration order.
LayerHost::LayerHost(const wchar_t* name, int width, int height)
    : m_name(name ? name : L"LayerHost")
    , m_lockName(m_name + L"Lock")
    , m_canvas(width, height, 0xFFFFFFFF, (m_name + L"Canvas").c_str())
{
}

LayerHost::~LayerHost() = default;

int LayerHost::AddLayer(Kavio::ILayer* layer, int x, int y, int mode)
{
    LogCall(m_name.c_str(), L"AddLayer(0x%08X,%d,%d,%d)", Id(layer), x, y, mode);
    // A layer may be listed only once, because Find stops at the first match and the other calls
    // rely on it. The mode is logged and has no other effect.
    if (!layer || Find(layer) >= 0)
        return 0;
    m_layers.push_back({layer, x, y, 0});
    m_dirty = true;
    return 1;
}

// Changes the position, not the paint order. The invalidate and flags arguments are only logged;
// the move waits for the next paint whatever they hold.
int LayerHost::MoveLayer(Kavio::ILayer* layer, int x, int y, int invalidate, int flags)
{
    LogCall(m_name.c_str(), L"MoveLayer(0x%08X,%d,%d,%d,%d)", Id(layer), x, y, invalidate, flags);
    int index = Find(layer);
    if (index < 0)
        return 0;
    m_layers[index].x = x;
    m_layers[index].y = y;
    m_dirty = true;
    return 1;
}

int LayerHost::RemoveLayer(Kavio::ILayer* layer)
{
    LogCall(m_name.c_str(), L"RemoveLayer(0x%08X)", Id(layer));
    int index = Find(layer);
    if (index < 0)
        return 0;
    m_layers.erase(m_layers.begin() + index);
    m_dirty = true;
    return 1;
}

int LayerHost::InsertLayerAfter(Kavio::ILayer* after, Kavio::ILayer* layer, int x, int y)
{
    LogCall(m_name.c_str(), L"InsertLayerAfter(0x%08X,0x%08X,%d,%d)", Id(after), Id(layer), x, y);
    if (!layer || Find(layer) >= 0)
        return 0;
    int index = Find(after) + 1; // unknown or null: the bottom
    m_layers.insert(m_layers.begin() + index, Entry{layer, x, y, 0});
    m_dirty = true;
    return 1;
}

int LayerHost::ReorderLayers(Kavio::ILayer* first, int count, Kavio::ILayer* before)
{
    LogCall(m_name.c_str(), L"ReorderLayers(0x%08X,%d,0x%08X)", Id(first), count, Id(before));
    int start = Find(first);
    if (start < 0 || count <= 0)
        return 0;
    int end = start + count;
    if (end > static_cast<int>(m_layers.size()))
        end = static_cast<int>(m_layers.size());
    int anchor = Find(before);
    if ((before && anchor < 0) || (anchor >= start && anchor < end))
        return 0; // an unknown anchor, or one inside the run
    std::vector<Entry> run(m_layers.begin() + start, m_layers.begin() + end);
    m_layers.erase(m_layers.begin() + start, m_layers.begin() + end);
    // Erasing the run may have shifted the anchor, so it is looked up again. With A B C D E, first
    // B, count 2 and before D, the erase leaves A D E, D is at 1, and inserting at 2 gives A D B C
    // E: the run lands directly above `before`. A null `before` sends it to the bottom.
    int at = before ? Find(before) + 1 : 0;
    m_layers.insert(m_layers.begin() + at, run.begin(), run.end());
    m_dirty = true;
    return 1;
}

Kavio::IUIClock* LayerHost::GetClock()
{
    LogCall(m_name.c_str(), L"GetClock()");
    // Calling an empty std::function throws, hence the test.
    return m_clockSource ? m_clockSource() : nullptr;
}

int LayerHost::GetLayerGroup(Kavio::ILayer* layer)
{
    LogCall(m_name.c_str(), L"GetLayerGroup(0x%08X)", Id(layer));
    int index = Find(layer);
    return index < 0 ? 0 : m_layers[index].group;
}

// Searches from the top down, so the answer is the topmost layer of the group. Group 0 is what new
// entries start with and means no group.
Kavio::ILayer* LayerHost::GetGroupAnchor(int group, int flags)
{
    LogCall(m_name.c_str(), L"GetGroupAnchor(%d,%d)", group, flags);
    if (group == 0)
        return nullptr;
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it)
        if (it->group == group)
            return it->layer;
    return nullptr;
}

Kavio::ILayer* LayerHost::GetGroupFirstLayer(int group)
{
    LogCall(m_name.c_str(), L"GetGroupFirstLayer(%d)", group);
    if (group == 0)
        return nullptr;
    for (const Entry& e : m_layers)
        if (e.group == group)
            return e.layer;
    return nullptr;
}

int LayerHost::AddLayerToGroup(int group, Kavio::ILayer* layer, int reserved)
{
    LogCall(m_name.c_str(), L"AddLayerToGroup(%d,0x%08X,%d)", group, Id(layer), reserved);
    int index = Find(layer);
    if (index < 0)
        return 0;
    // Order and position stay the same, so no paint is requested. Passing 0 takes the layer out of
    // its group.
    m_layers[index].group = group;
    return 1;
}

void LayerHost::Lock()
{
    LogCall(m_lockName.c_str(), L"Lock()");
    ++m_lockDepth;
}

void LayerHost::InvalidateLayer(Kavio::ILayer* layer)
{
    LogCall(m_lockName.c_str(), L"InvalidateLayer(0x%08X)", Id(layer));
    if (!layer)
        return;
    // Set under a lock and during a paint as well, so the request survives until a later paint
    // picks it up.
    m_dirty = true;
    if (m_lockDepth == 0 && !m_painting)
        Paint();
}

void LayerHost::Unlock()
{
    LogCall(m_lockName.c_str(), L"Unlock()");
    if (m_lockDepth == 0) {
        ++m_unbalancedUnlocks;
        return;
    }
    // Only the outermost Unlock paints: after Lock, Lock the depth is 2, the first Unlock leaves 1
    // and does nothing, the second reaches 0 and paints once if something is dirty.
    if (--m_lockDepth == 0 && m_dirty && !m_painting)
        Paint();
}

Kavio::ILayer* LayerHost::LayerAt(int index) const
{
    return index >= 0 && index < static_cast<int>(m_layers.size()) ? m_layers[index].layer : nullptr;
}

int LayerHost::IndexOf(Kavio::ILayer* layer) const
{
    return Find(layer);
}

// An absent layer also answers (0, 0); IndexOf tells the two cases apart.
POINT LayerHost::PositionOf(Kavio::ILayer* layer) const
{
    int index = Find(layer);
    return index < 0 ? POINT{0, 0} : POINT{m_layers[index].x, m_layers[index].y};
}

void LayerHost::Resize(int width, int height)
{
    m_canvas.Resize(width, height);
    m_dirty = true;
}

// Layers are drawn from a copy of the list, so a layer that changes the host
// from its Draw cannot break the walk; what it invalidates meanwhile is
// painted by the next paint, never by a nested one.
void LayerHost::Paint()
{
    if (m_painting)
        return;
    m_painting = true;
    // Cleared before the drawing, not after it, so an invalidation made from within a Draw stays
    // pending.
    m_dirty = false;
    ++m_paintCount;
    m_canvas.Fill(m_background);
    // The copy holds bare pointers: a layer removed by another layer's Draw is still visited, so
    // it has to stay alive until the walk ends.
    std::vector<Entry> layers = m_layers;
    for (const Entry& e : layers)
        if (e.layer->IsVisible())
            e.layer->Draw(&m_canvas, e.x, e.y);
    // GDI may batch drawing calls; the flush completes them before the canvas pixels are used.
    GdiFlush();
    m_painting = false;
    if (m_window)
        InvalidateRect(m_window, nullptr, FALSE);
}

void LayerHost::PaintTo(HDC target)
{
    m_canvas.BlitTo(target, 0, 0);
}

int LayerHost::Find(Kavio::ILayer* layer) const
{
    if (!layer)
        return -1;
    for (size_t i = 0; i < m_layers.size(); ++i)
        if (m_layers[i].layer == layer)
            return static_cast<int>(i);
    return -1;
}

} // namespace KavioHost
