// The description helpers a control's DescribeControl uses, bound to that control's
// component id and to the registry they fill. Each builds a zero-filled record, copies
// its texts into the fields and hands it to the registry, which keeps a copy.
//
//     const ControlDescriber describe(0x01F00000);
//     describe.DescribeComponent(L"SampleControl", L"...");
//     describe.DescribeProperty(0x1100000, 1, L"Caption", L"string", nullptr);
//
// Texts longer than their field are cut (63 characters for names and categories, 259
// for type names and default texts) and always terminated; a null text is empty.
#pragma once

#include "framework/core/EventCodes.h"
#include "framework/describe/SelfDescription.h"

namespace Kavio {

enum : unsigned {
    EventItemIdBase = 0x400000, // the item of event n describes string property 0x400000 + n
};

class ControlDescriber {
public:
    explicit ControlDescriber(unsigned componentId,
                              CSelfDescription& registry = *CSelfDescription::GetInstance())
        : m_componentId(componentId), m_registry(registry)
    {
    }

    // Adds the component record, then selects the component, also when the record was a
    // duplicate: items described next join the component first registered under the id.
    void DescribeComponent(const wchar_t* name, const wchar_t* category) const;
    void DescribeProperty(unsigned id, unsigned valueType, const wchar_t* name,
                          const wchar_t* typeName, const wchar_t* defaultText) const;
    void DescribeEvent(unsigned eventCode, const wchar_t* name) const;
    void DescribeLocalizationItem(unsigned id, const wchar_t* name) const;
    // The twelve properties of a control that owns a top-level window, in fixed order.
    void DescribeWindowProperties() const;

private:
    void AddItem(unsigned id, unsigned valueType, const wchar_t* name, unsigned kind,
                 const wchar_t* typeName, const wchar_t* defaultText) const;

    unsigned m_componentId;
    CSelfDescription& m_registry;
};

} // namespace Kavio
