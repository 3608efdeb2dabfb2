// IChatView: the interface of the chat view (component 0x01F0000D), a
// windowless, virtualised chat history. The host adds items one at a time (a
// chat item holds rich text; a custom item is built from a layout node) and
// appends text, links and pictures to the item it added last, the current
// item. Only the visible rows have views.
// Binary contract: IControl's slots 0-64, then the fifteen below; the
// scaffolding's ComponentFinalize (80), GetDLLRegistry (81) and MoveEx (82)
// follow, then the control's own Reserved83 (83, answers 1) and ApplyCursor
// (84, the cursor factory's answer, 0 without one). No virtual destructor.
//
// Slots 77 and 78 are the list's update batch. IControl has BeginUpdate and
// EndUpdate of the same signature (28, 29): declared under those names here
// they would take IControl's slots instead of slots of their own.
#pragma once

#include <windows.h>

#include <kavio/Control.h>

namespace Kavio {

// Flags of AddCustomItem and AddChatItem.
enum ChatItemFlag : unsigned {
    CHAT_ITEM_AT_TOP = 1,    // the item becomes the top row, else the bottom one
    CHAT_ITEM_PROTECTED = 2, // a trim never drops it
};

// Flags of AppendText.
enum ChatTextFlag : unsigned {
    CHAT_TEXT_LINK = 1,       // a link of the text; its id goes to the out pointer
    CHAT_TEXT_BACKGROUND = 2, // plain text over the current background colour
};

// Flags of AppendImage: 4 a picture cell (kind 3), else 1 a face cell
// (kind 4), else a picture cell (kind 2). Every picture is a link whose
// parameters are the two keys.
enum ChatImageFlag : unsigned {
    CHAT_IMAGE_FACE = 1,
    CHAT_IMAGE_PICTURE = 4,
};

// The item type that makes a custom item.
constexpr int CHAT_ITEM_TYPE_CUSTOM = 5;

struct IChatView : IControl {
    // TRUE when the item was added; it becomes the current item.
    virtual BOOL AddCustomItem(const wchar_t* layoutNode, int key1, int key2, unsigned flags) = 0; // 65
    // Type 5 makes a custom item without a layout node.
    virtual BOOL AddChatItem(int type, int key1, int key2, unsigned flags) = 0;                    // 66
    // The first item from the top with both keys; TRUE when one was removed.
    virtual BOOL RemoveItem(int key1, int key2) = 0;                                                // 67
    // Answers null: the library's documents are not the host's to reach.
    virtual void* GetCurrentRichText(int reserved) = 0;                                             // 68
    // The colours of what is appended to the current chat item next.
    virtual void SetTextColor(COLORREF color) = 0;                                                  // 69
    virtual void SetBackColor(COLORREF color) = 0;                                                  // 70
    // 1 when the current chat item took the text (or link), 0 when there is
    // none or nothing was appended. linkId (may be null) receives a link's id.
    virtual int AppendText(const wchar_t* text, unsigned flags, int* linkId) = 0;                   // 71
    // 1 when the current chat item took the picture, 0 when there is none or
    // the picture cannot be shown. `ignored` is not read.
    virtual int AppendImage(const wchar_t* path, const wchar_t* faceIndex, unsigned flags, int key1, int key2,
                            int ignored, int* linkId) = 0;                                          // 72
    virtual void Reserved73(int, int, int, int, int, int, int) = 0;                                 // 73
    virtual void Reserved74(int, int, int, int, int, int, int, int) = 0;                            // 74
    virtual BOOL Reserved75(int) = 0;                                                               // 75: FALSE
    // Removes every item; answers 1.
    virtual int Clear() = 0;                                                                        // 76
    // Layouts and redraws asked for meanwhile run once, at the end; not counted.
    virtual void BeginItemUpdate() = 0;                                                             // 77
    virtual void EndItemUpdate() = 0;                                                               // 78
    // Has the host's scroll bar run its external command (the stand-in host's
    // bar scrolls to the bottom: the newest row).
    virtual void ScrollBarCommand() = 0;                                                            // 79

protected:
    ~IChatView() = default;
};

// UI events of the chat view, fired with key 4 = the type, code 0 and no
// argument format: they reach the event hub, the layer manager and the
// native listeners of the type, and no script function.
enum ChatViewEvent : int {
    // A row view was obtained for a row: keys CHAT_KEY_VIEW_HANDLE, CHAT_KEY_KEY1.
    UIEVENT_CHAT_ITEM_VIEW = 0x1300A02,
    // A custom item's height is needed: key CHAT_KEY_KEY1; a listener writes
    // CHAT_KEY_HEIGHT into the bag (no answer: height 0).
    UIEVENT_CHAT_ITEM_HEIGHT = 0x1300A03,
};

enum ChatViewEventKey : unsigned {
    CHAT_KEY_KEY1 = 0x1300A00,        // dword: the item's key1
    CHAT_KEY_VIEW_HANDLE = 0x1300A01, // dword: the row view's handle
    CHAT_KEY_HEIGHT = 0x1300A04,      // dword: pixels
};

} // namespace Kavio
