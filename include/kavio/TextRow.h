// ITextRow: the host's text row (component type 290), an IControl that shows
// one line of text on its background. Its own operations continue the table
// at slot 65.
// Binary contract: declaration order is slot order; no virtual destructor.
// Slot 66 is the host's given position; 65 is reserved and records an
// unexpected call.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct ITextRow : IControl {
    virtual void RowReserved65() = 0;               // 65
    // The row keeps a copy; null clears the text.
    virtual void SetText(const wchar_t* text) = 0;  // 66

protected:
    ~ITextRow() = default;
};

} // namespace Kavio
