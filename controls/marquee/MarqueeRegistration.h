// The text marquee's ids, event and registration, apart from the class so that
// the description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    AnimationMarqueeId = 0x01F00004,
    PROP_AM_CAPTION = 0x101A02,          // string: the text while no item is shown
    PROP_AM_TEXT_COLOR = 0x101A00,       // dword COLORREF
    PROP_AM_TEXT_FONT = 0x101A03,        // string, read by the text layer
    PROP_AM_HOVER_COLOR = 0x1100400,     // dword COLORREF
    PROP_AM_ANIMATION_FRAMES = 0x1100401, // int: scroll steps per item
};

// The click's UI event type (it lies in the control's property block, not in
// an event block) and the event codes.
constexpr int UIEVENT_AM_CLICK_DOWN = 0x1100402; // "ois": script object, marquee, key (UTF-8)
constexpr int OnAMClickDown = 42;
constexpr int OnAMClickOn = 43; // described only

// Adds the marquee's records to the self-description registry.
void DescribeAnimationMarquee();
// Enters the marquee's creator, then its description (one line of the
// module's ordered registration list).
void RegisterAnimationMarquee();

} // namespace Kavio
