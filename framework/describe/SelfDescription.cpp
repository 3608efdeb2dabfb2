#include "framework/describe/SelfDescription.h"

namespace Kavio {

CSelfDescription* CSelfDescription::GetInstance()
{
    // Never destroyed: the host may read records until the module is gone.
    static CSelfDescription* const instance = new CSelfDescription;
    return instance;
}

void CSelfDescription::AddComponent(const ComponentDescRecord* record)
{
    if (!record)
        return;
    for (const ComponentDescRecord& existing : m_components)
        if (existing.componentId == record->componentId)
            return;
    m_components.push_back(*record);
    m_items[record->componentId];
}

void CSelfDescription::AddItem(const ItemDescRecord* record)
{
    if (!record || !m_selection)
        return;
    for (const ItemDescRecord& existing : *m_selection) {
        if (existing.id != record->id)
            continue;
        if (record->kind != ItemKindLocalization || existing.kind == ItemKindLocalization)
            return;
    }
    m_selection->push_back(*record);
}

int CSelfDescription::GetComponentCount() { return static_cast<int>(m_components.size()); }

const ComponentDescRecord* CSelfDescription::GetComponent(unsigned index)
{
    return index < m_components.size() ? &m_components[index] : nullptr;
}

void CSelfDescription::SelectComponent(unsigned componentId)
{
    auto it = m_items.find(componentId);
    m_selection = it == m_items.end() ? nullptr : &it->second;
}

void CSelfDescription::ClearSelection() { m_selection = nullptr; }

int CSelfDescription::GetItemCount() { return m_selection ? static_cast<int>(m_selection->size()) : 0; }

const ItemDescRecord* CSelfDescription::GetItem(unsigned index)
{
    return m_selection && index < m_selection->size() ? &(*m_selection)[index] : nullptr;
}

} // namespace Kavio
