#include "framework/describe/ControlDescriber.h"

#include <cstring>

namespace Kavio {

namespace {

// The field is zero-filled by the caller; at most N - 1 characters are copied, so the
// text always ends inside the field.
template <unsigned N> void CopyText(wchar_t (&field)[N], const wchar_t* text)
{
    if (!text)
        return;
    for (unsigned i = 0; i + 1 < N && text[i]; ++i)
        field[i] = text[i];
}

struct WindowProperty {
    unsigned id;
    unsigned valueType;
    const wchar_t* name;
    const wchar_t* typeName;
    const wchar_t* defaultText;
};

const WindowProperty windowProperties[] = {
    {0x100010, 7, L"Background", L"imageset", L"COLOR:0xc0c0c0;"},
    {0x10010B, 5, L"LayeredWindow", L"bool", L"false"},
    {0x100108, 1, L"RegionSet", L"string", L""},
    {0x100015, 15, L"TransColor", L"color", L""},
    {0x100100, 5, L"SizeBox", L"bool", L"false"},
    {0x10011F, 5, L"EnableMaxiForSizeBox", L"bool", L"true"},
    {0x10010D, 5, L"TaskMenu", L"bool", L"false"},
    {0x100101, 5, L"AlwaysOnTop", L"bool", L"false"},
    {0x10011B, 5, L"AlwaysOnBottom", L"bool", L"false"},
    {0x100103, 0, L"CaptionHeight", L"int", L"0"},
    {0x101A02, 1, L"Caption", L"string", L""},
    {0x100109, 1, L"Icon", L"resfile", L""},
};

} // namespace

void ControlDescriber::DescribeComponent(const wchar_t* name, const wchar_t* category) const
{
    ComponentDescRecord record;
    std::memset(&record, 0, sizeof record);
    record.size = ComponentDescRecordSize;
    record.componentId = m_componentId;
    CopyText(record.name, name);
    CopyText(record.category, category);
    m_registry.AddComponent(&record);
    m_registry.SelectComponent(m_componentId);
}

void ControlDescriber::DescribeProperty(unsigned id, unsigned valueType, const wchar_t* name,
                                        const wchar_t* typeName, const wchar_t* defaultText) const
{
    AddItem(id, valueType, name, ItemKindProperty, typeName, defaultText);
}

void ControlDescriber::DescribeEvent(unsigned eventCode, const wchar_t* name) const
{
    AddItem(EventItemIdBase + eventCode, 1, name, ItemKindEvent, L"string", nullptr);
}

void ControlDescriber::DescribeLocalizationItem(unsigned id, const wchar_t* name) const
{
    AddItem(id, 18, name, ItemKindLocalization, L"LocalizationID", nullptr);
}

void ControlDescriber::DescribeWindowProperties() const
{
    for (const WindowProperty& property : windowProperties)
        DescribeProperty(property.id, property.valueType, property.name, property.typeName,
                         property.defaultText);
}

void ControlDescriber::AddItem(unsigned id, unsigned valueType, const wchar_t* name, unsigned kind,
                               const wchar_t* typeName, const wchar_t* defaultText) const
{
    ItemDescRecord record;
    std::memset(&record, 0, sizeof record);
    record.size = ItemDescRecordSize;
    record.id = id;
    record.valueType = valueType;
    record.kind = kind;
    CopyText(record.name, name);
    CopyText(record.typeName, typeName);
    CopyText(record.defaultText, defaultText);
    m_registry.AddItem(&record);
}

} // namespace Kavio
