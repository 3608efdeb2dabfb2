// The module's self-description registry: filled by each control's description at
// static initialisation, read by the host afterwards. No lock: one thread fills it,
// the host's UI thread reads it.
#pragma once

#include <kavio/SelfDescription.h>

#include <deque>
#include <map>

namespace Kavio {

class CSelfDescription : public ISelfDescription {
public:
    // Tests build their own instances; the module uses GetInstance only.
    CSelfDescription() = default;
    CSelfDescription(const CSelfDescription&) = delete;
    CSelfDescription& operator=(const CSelfDescription&) = delete;

    // The module's one registry: created on first use, never destroyed.
    static CSelfDescription* GetInstance();

    // Keeps a copy; a null record or an id already present is dropped (the first record
    // stays). The selection is not changed.
    void AddComponent(const ComponentDescRecord* record);
    // Appends a copy to the selected component's items. Dropped when null, when nothing is
    // selected, or when an earlier item has the same id (a localization item may join one
    // property or event of its id, but not another localization item).
    void AddItem(const ItemDescRecord* record);

    int GetComponentCount() override;
    const ComponentDescRecord* GetComponent(unsigned index) override;
    void SelectComponent(unsigned componentId) override;
    void ClearSelection() override;
    int GetItemCount() override;
    const ItemDescRecord* GetItem(unsigned index) override;

private:
    // deque: records handed out by pointer stay where they are when more are added.
    using ItemList = std::deque<ItemDescRecord>;

    std::deque<ComponentDescRecord> m_components;
    std::map<unsigned, ItemList> m_items;
    ItemList* m_selection = nullptr;
};

} // namespace Kavio
