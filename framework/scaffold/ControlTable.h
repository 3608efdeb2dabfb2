// The controls of the library: component id, N (the slot of ComponentFinalize in
// the primary table: the control interface's slot count; GetDLLRegistry and
// MoveEx follow at N+1 and N+2) and the interface name GetInterfaceName answers.
// A control's scaffolding reads its interface name from its row at compile time;
// a control's tests reach slots N to N+2 through the row's N.
#pragma once

namespace Kavio {

struct ControlInfo {
    unsigned id;
    int slotCount;
    const wchar_t* interfaceName;
};

inline constexpr ControlInfo kControlTable[] = {
    {0x01F00000, 67, L"ISampleControl"},
    {0x01F00001, 78, L"IZRTridentWebBrowser"},
    {0x01F00002, 67, L"IExtendList"},
    {0x01F00003, 81, L"IDraggableList"},
    {0x01F00004, 68, L"IAnimationMarquee"},
    {0x01F00005, 76, L"IImageComboBox"},
    {0x01F00006, 74, L"IImageList"},
    {0x01F00007, 77, L"IWinMenu"},
    {0x01F00008, 72, L"IImageBox"},
    {0x01F00009, 70, L"IMultiWeb"},
    {0x01F0000A, 79, L"IZRlinkWebBrowser"},
    {0x01F0000B, 68, L"IWaterProgress"},
    {0x01F0000C, 66, L"IUserListView"},
    {0x01F0000D, 80, L"IChatView"},
    {0x01F0000E, 69, L"ICustomView"},
    {0x01F0000F, 74, L"IComposeList"},
    {0x01F00011, 68, L"IMultiWebV2"},
    {0x01F00012, 79, L"IMultiWebBrowser"},
};

// The row of a component id; specialise for a component outside the table
// (test controls).
template <unsigned ID>
struct ControlRow {
    static constexpr ControlInfo Find()
    {
        for (const ControlInfo& row : kControlTable) {
            if (row.id == ID)
                return row;
        }
        return ControlInfo{0, 0, nullptr};
    }
    static constexpr ControlInfo value = Find();
    static_assert(value.id == ID, "the component id has no row in the control table");
};

} // namespace Kavio
