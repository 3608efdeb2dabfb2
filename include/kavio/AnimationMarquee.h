// IAnimationMarquee: the interface of the text marquee (component 0x01F00004),
// a windowless control that shows up to twenty one-line texts in turn, each
// resting for some seconds before it scrolls up out of view.
// Binary contract: IControl's slots 0-64, then the three below.
//
// The list is filled in one batch: SetItemCount announces it, AddItem delivers
// its items, and the last item replaces the shown list.
#pragma once

#include <kavio/Control.h>

namespace Kavio {

struct IAnimationMarquee : IControl {
    // Starts a new batch of `count` items (1-20); a non-zero `seconds` becomes
    // each item's resting time when the batch is complete.
    virtual void SetItemCount(int count, int seconds) = 0;                      // 65
    // One item of the batch: its text and the key that a click hands to the
    // host script, both UTF-8 and copied. Null texts or keys and empty texts
    // are ignored; a text longer than 127 bytes is shortened at a character
    // boundary; an item whose key is 2048 bytes or longer is never shown.
    virtual void AddItem(int id, const char* text, const char* key) = 0;       // 66
    // 1: left-aligned at the margin; any other value: centred.
    virtual void SetAlignment(int alignment) = 0;                               // 67

protected:
    ~IAnimationMarquee() = default;
};

} // namespace Kavio
