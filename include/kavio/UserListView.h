// IUserListView: the interface of the user list (component 0x01F0000C), a
// windowless list of one-line text rows of one fixed height.
// Binary contract: IControl's slots 0-64, then the one below; the
// scaffolding's ComponentFinalize (66), GetDLLRegistry (67) and MoveEx (68)
// follow. No virtual destructor.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IUserListView : IControl {
    // Appends a copy of `text` as the last row (null: an empty row). The first
    // two words are the host's and are not read.
    virtual void AddItem(int reserved1, int reserved2, const wchar_t* text) = 0; // 65

protected:
    ~IUserListView() = default;
};

} // namespace Kavio
