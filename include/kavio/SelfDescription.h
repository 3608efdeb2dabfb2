// ISelfDescription: what the library tells the host about its controls.
// Binary contract: declaration order is slot order; no virtual destructor. The host
// reads the records in place through the returned pointers, so their layout is fixed
// byte for byte (little-endian integers, UTF-16 texts, zero-terminated and zero-padded).
#pragma once

#include <cstddef>

namespace Kavio {

enum : unsigned {
    ComponentDescRecordSize = 264,
    ItemDescRecordSize = 1184,
    DescNameLength = 64,  // name and category fields, in UTF-16 units (63 characters + 0)
    DescTextLength = 260, // type name and default text fields (259 characters + 0)
};

// Kind of an item record.
enum : unsigned {
    ItemKindProperty = 0,
    ItemKindEvent = 1,
    ItemKindLocalization = 3,
};

struct ComponentDescRecord {
    unsigned size;        // always ComponentDescRecordSize
    unsigned componentId;
    wchar_t name[DescNameLength];
    wchar_t category[DescNameLength];
};

struct ItemDescRecord {
    unsigned size;      // always ItemDescRecordSize
    unsigned id;        // property id; for an event 0x400000 + event code
    unsigned valueType; // value-type code, passed on to the host uninterpreted
    wchar_t name[DescNameLength];
    unsigned kind;      // ItemKindProperty, ItemKindEvent or ItemKindLocalization
    wchar_t typeName[DescTextLength];
    wchar_t defaultText[DescTextLength];
};

static_assert(sizeof(wchar_t) == 2, "texts are UTF-16");
static_assert(offsetof(ComponentDescRecord, size) == 0, "ComponentDescRecord layout");
static_assert(offsetof(ComponentDescRecord, componentId) == 4, "ComponentDescRecord layout");
static_assert(offsetof(ComponentDescRecord, name) == 8, "ComponentDescRecord layout");
static_assert(offsetof(ComponentDescRecord, category) == 136, "ComponentDescRecord layout");
static_assert(sizeof(ComponentDescRecord) == ComponentDescRecordSize, "ComponentDescRecord size");
static_assert(offsetof(ItemDescRecord, size) == 0, "ItemDescRecord layout");
static_assert(offsetof(ItemDescRecord, id) == 4, "ItemDescRecord layout");
static_assert(offsetof(ItemDescRecord, valueType) == 8, "ItemDescRecord layout");
static_assert(offsetof(ItemDescRecord, name) == 12, "ItemDescRecord layout");
static_assert(offsetof(ItemDescRecord, kind) == 140, "ItemDescRecord layout");
static_assert(offsetof(ItemDescRecord, typeName) == 144, "ItemDescRecord layout");
static_assert(offsetof(ItemDescRecord, defaultText) == 664, "ItemDescRecord layout");
static_assert(sizeof(ItemDescRecord) == ItemDescRecordSize, "ItemDescRecord size");

struct ISelfDescription {
    virtual int GetComponentCount() = 0;                                  // 0
    // Null when index is not below the count.
    virtual const ComponentDescRecord* GetComponent(unsigned index) = 0;  // 1
    // Selects that component's items; an unknown id leaves no selection.
    virtual void SelectComponent(unsigned componentId) = 0;               // 2
    virtual void ClearSelection() = 0;                                    // 3
    // 0 when nothing is selected.
    virtual int GetItemCount() = 0;                                       // 4
    // Null when nothing is selected or index is not below the count.
    virtual const ItemDescRecord* GetItem(unsigned index) = 0;            // 5

protected:
    ~ISelfDescription() = default; // the registry lives as long as the module
};

} // namespace Kavio
