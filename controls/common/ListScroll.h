// What the lists that stack item controls one under another and scroll them
// with a vertical scroll bar of their own share: the settings they read alike,
// the items' lookup and hit test, the total height, the offset clamp, the
// scroll bar (its creation, place, range, position and showing again), the
// wheel, the bar's notice, the auto scroll on the host clock and the
// forwarding of the items' mouse messages.
// Each list keeps its own state and applies its own placement, visibility and
// logging on top of these.
//
// Integer arithmetic throughout; every division truncates toward zero. The
// offset is the first item's top relative to the list's top: 0 or negative.
// Nothing here owns or releases a host object.
#pragma once

#include <kavio/UIClock.h>
#include <kavio/UILib.h>
#include <kavio/VScrollBar.h>

#include <windows.h>

#include <string>
#include <vector>

namespace Kavio {

struct IVariableParam;

namespace ListScroll {

// The settings every list reads alike from its property bag.
struct Settings {
    std::wstring itemLayoutPath;  // the items' layout node
    std::wstring scrollBarImages; // the bar's image configuration
    int scrollBarWidth = 15;
    int thumbStep = 1;  // pixels per bar position; never 0
    int wheelStep = 50; // pixels per wheel notch; never 0
};

// Where one list's bag keeps those settings.
struct SettingKeys {
    unsigned itemLayoutPath, scrollBarImages, scrollBarWidth, thumbStep, wheelStep;
};

// Takes the settings the bag has: a text only when it is there and not null,
// the width as given, a thumb step of 0 as 1 and a wheel step of 0 as 50.
void ReadSettings(IVariableParam* bag, const SettingKeys& keys, Settings* settings);

// A control's rectangle in its parent (GetRect kind 0).
RECT RectOf(IControl* control);

// The point of a mouse message's lParam, as signed words.
POINT PointOf(LPARAM lParam);

// Sum of the heights (GetRect kind 0) of the items whose control the library finds.
int TotalHeight(IUILib* lib, const std::vector<int>& ids);

// The id at a position, 0 past the end.
int IdAt(const std::vector<int>& ids, unsigned index);

// The position of an id, -1 when the list does not hold it.
int IndexOf(const std::vector<int>& ids, int id);

// The position of the visible item whose span holds y, the items stacked
// plainly from the offset (those the library does not find take no room);
// the upper item wins on a boundary. -1 when none does.
int HitTest(IUILib* lib, const std::vector<int>& ids, int offset, int y);

// A nonzero offset kept in [min(0, view - total), 0]; 0 stays 0.
int ClampOffset(int offset, int viewHeight, int totalHeight);

// The bar position that shows an offset.
inline int BarPosition(int offset, int thumbStep)
{
    return -(offset / thumbStep);
}

// The pixels one wheel message scrolls: (delta / 120) * wheelStep, with delta
// the signed high word of wParam; logged at level 3 as every list logs it.
int WheelScroll(WPARAM wParam, int wheelStep);

// The new position in a scroll bar's notice: WM_NOTIFY's lParam is a bag of
// event type 0x300C00, and only code (0x300C01) 0 with a SCROLLINFO (0x300C02)
// moves the list. False otherwise, a null bag included.
bool NoticePosition(LPARAM notice, int* position);

// After the pointer left the list (*pending) the bar shows again at the first
// mouse move, while the items do not fit; the mark is then cleared.
void ShowBarAgain(IVScrollBar* bar, bool* pending, int viewHeight, int totalHeight);

enum class BarCreation {
    Created,
    NotCreated, // the library refused the child
    NotFound,   // made, but no scroll bar answers for its handle
};

// The owner's scroll bar as a host child named <owner's name>"VScrollVert":
// type 364, mode 0, the image configuration, kept above its siblings. On
// success *bar is the bar and the owner is marked as the wheel's target.
// Needs the context's library and layer manager and a registered owner.
BarCreation CreateScrollBar(const UILibInfo& host, int owner, const wchar_t* images, IVScrollBar** bar);

// The bar's rectangle in a list of W x H: scroll bar width + margin.left wide
// at the right edge less margin.right, from margin.top down to
// H - margin.top - margin.bottom.
RECT ScrollBarRect(int width, int height, int barWidth, const RECT& margin);

// Hides the bar while everything fits (total <= H) and answers false.
// Otherwise moves it to its rectangle, gives it the range and position and
// brings it to the top; whether it shows is the caller's rule.
bool PlaceScrollBar(IVScrollBar* bar, int width, int height, int totalHeight, int position, int thumbStep,
                    int barWidth, const RECT& margin);

// Whether the host's cursor lies in the control's screen rectangle.
bool CursorInside(const UILibInfo& host, IControl* control);

// A margin text: up to four comma-separated fields, each read as a decimal
// number (no digits: 0), negative values 0, missing fields 0, in the order
// left, top, right, bottom.
RECT ParseMargin(const wchar_t* text);

// Whether a list passes the message on to itself from the controls inside
// it: the mouse messages 0x200 to 0x20E.
bool IsMouseMessage(UINT message);

// Whether the message is a button release on the bar or inside it: that one
// stays with the bar.
bool IsReleaseOnBar(IVScrollBar* bar, UINT message, int source);

// The scroll a list runs on the host clock while a dragged item stands at
// one of its edges. The listener is registered exactly while it scrolls up
// or down. Every tick adds the clock's interval (30 ms without a clock) to
// the time since the last step; a step of 30 pixels is due once more than
// 119 ms have passed.
class AutoScroll {
public:
    bool Up() const { return m_up; }
    bool Down() const { return m_down; }
    bool Active() const { return m_up || m_down; }

    // Scrolls up or down from now on; the listener is registered (with the
    // handle to report) when neither ran before.
    void Start(IUIClock* clock, IUIClockEvent* listener, const int* handle, bool up);
    // Stops either way and takes the listener off the clock.
    void Stop(IUIClock* clock, IUIClockEvent* listener);

    // Counts one tick; true when a step is due.
    bool Tick(IUIClock* clock);
    // The step's change of the offset (+30 up, -30 down); the count restarts.
    int Step();

private:
    unsigned m_elapsed = 0;
    bool m_up = false;
    bool m_down = false;
};

// Sends a mouse message that `source` received (lParam in source's
// coordinates) to `owner`, lParam mapped into owner's coordinates. Needs the
// context's control tree and layer manager.
void ForwardMouse(const UILibInfo& host, int source, int owner, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace ListScroll
} // namespace Kavio
