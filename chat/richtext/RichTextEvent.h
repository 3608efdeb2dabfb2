#pragma once
// IRichTextEvent: what a rich-text document reports to its owner (the chat
// item manager) and asks of it. Declaration order is slot order; no virtual
// destructor.
//
// Every call may run host script, which can clear or reuse the document: the
// document calls a notification last in a handler and touches nothing of its
// own afterwards. Strings are valid for the call only.

#include <windows.h>

#include <cstdint>

class CRichText;

class IRichTextEvent {
public:
    // 0, 1: a click on a link, with the registry's record of it and the cell's link id.
    virtual void OnLinkClick(CRichText* document, int32_t type, const wchar_t* text, int32_t param1,
                             int32_t param2, const wchar_t* data, int32_t linkId) = 0;
    virtual void OnLinkRightClick(CRichText* document, int32_t type, const wchar_t* text,
                                  int32_t param1, int32_t param2, const wchar_t* data,
                                  int32_t linkId) = 0;
    // 2: kind 1 the hand (over a link), 2 the arrow.
    virtual void OnSetCursor(CRichText* document, int kind) = 0;
    // 3: kept for its place; the document never calls it.
    virtual void Reserved3(CRichText* document, int first, int second) = 0;
    // 4: the left button is held on this document's view (a drag selects).
    virtual BOOL IsMousePressed(CRichText* document) = 0;
    // 5: the selection is drawn with the focused fill.
    virtual BOOL IsFocused(CRichText* document) = 0;
    // 6: a double click on a still picture.
    virtual void OnImageDblClick(CRichText* document, int32_t cellType, int32_t entryId,
                                 int32_t linkId, int32_t linkValue, const wchar_t* path) = 0;
    // 7: the tooltip for a linked picture (its face index) or a text link (its data).
    virtual void OnToolTip(CRichText* document, const wchar_t* text) = 0;
    // 8: a frame of an animated picture; nothing in this library advances frames.
    virtual void OnAnimationFrame(CRichText* document, void* ownerData, HDC dc, const RECT* frame,
                                  const RECT* target, int flags) = 0;
    // 9: kept for its place.
    virtual int Reserved9() { return 0; }

protected:
    ~IRichTextEvent() = default;
};
