// The chat view's ids and registration, apart from the class so that the
// description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    ChatViewId = 0x01F0000D,
    PROP_CHAT_SCROLLBAR_IMAGES = 0x1100A00,   // string: the bar's image configuration
    PROP_CHAT_SCROLLBAR_WIDTH = 0x1100A01,    // pixels
    PROP_CHAT_SCROLLBAR_STEP = 0x1100A02,     // pixels per wheel notch
    PROP_CHAT_SCROLLBAR_FLOATING = 0x1100A03, // nonzero: the bar floats over the rows
};

// The chat view's own event codes (described; the view fires none of them).
enum ChatViewEventCode : unsigned {
    OnCreateItem = 42,
    OnUpdateItem = 43,
    OnDestroyItem = 44,
    OnDeleteItem = 45,
};

// What a bag without the scroll-bar numbers sets.
constexpr int kChatScrollBarWidth = 12;
constexpr int kChatWheelStep = 1;

// Adds the chat view's records to the self-description registry.
void DescribeChatView();
// Enters the chat view's creator, then its description (one line of the
// module's ordered registration list).
void RegisterChatView();

} // namespace Kavio
