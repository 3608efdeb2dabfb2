/*
 * Provides the scrolling arithmetic and scroll-bar handling for a list of item controls known by
 * their handles. The offset is the top of the first item within the view, so it is zero or
 * negative once ClampOffset has run. CreateScrollBar makes the bar, PlaceScrollBar fits or hides
 * it, and NoticePosition reads its messages. The caller keeps ids, offset and settings; AutoScroll
 * keeps only direction and elapsed time, and is driven by Start, repeated Tick, Step when Tick
 * answers true, then Stop.
 */
#include "controls/common/ListScroll.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/core/EventCodes.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/HostControlTypes.h>
#include <kavio/VariableParam.h>

#include <windowsx.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace Kavio {
namespace ListScroll {

namespace {

constexpr int kNameChars = 64;
const wchar_t kBarSuffix[] = L"VScrollVert";
constexpr UINT kFirstMouseMessage = 0x200, kLastMouseMessage = 0x20E;
constexpr unsigned kAutoScrollDelayMs = 119; // a step when more has passed
constexpr int kAutoScrollStep = 30;
constexpr int kIntervalWithoutClock = 30;

int HeightOf(IControl* control)
{
    const RECT r = RectOf(control);
    return r.bottom - r.top;
}

} // namespace

// A key the bag does not carry leaves its setting as it was, so a partial bag is fine. A step of 0
// would never move anything and is replaced, by 1 for the thumb and 50 for the wheel.
void ReadSettings(IVariableParam* bag, const SettingKeys& keys, Settings* settings)
{
    if (bag->HasString(keys.itemLayoutPath)) {
        if (const wchar_t* text = bag->GetStringPtr(keys.itemLayoutPath))
            settings->itemLayoutPath = text;
    }
    if (bag->HasString(keys.scrollBarImages)) {
        if (const wchar_t* text = bag->GetStringPtr(keys.scrollBarImages))
            settings->scrollBarImages = text;
    }
    if (bag->HasDword(keys.scrollBarWidth))
        settings->scrollBarWidth = static_cast<int>(bag->GetDword(keys.scrollBarWidth, 1));
    if (bag->HasDword(keys.thumbStep)) {
        const int step = static_cast<int>(bag->GetDword(keys.thumbStep, 1));
        settings->thumbStep = step == 0 ? 1 : step;
    }
    if (bag->HasDword(keys.wheelStep)) {
        const int step = static_cast<int>(bag->GetDword(keys.wheelStep, 1));
        settings->wheelStep = step == 0 ? 50 : step;
    }
}

RECT RectOf(IControl* control)
{
    RECT r = {};
    control->GetRect(&r, 0);
    return r;
}

// The macros sign-extend, so a point left of or above the control stays negative; x = -1 would
// otherwise read as 65535.
POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

// Ids whose control is gone add nothing, while hidden items still count, which matches the way
// HitTest advances.
int TotalHeight(IUILib* lib, const std::vector<int>& ids)
{
    if (!lib)
        return 0;
    int total = 0;
    for (int id : ids) {
        if (IControl* item = lib->GetControl(id))
            total += HeightOf(item);
    }
    return total;
}

// The unsigned index turns the -1 of IndexOf or HitTest into a huge value, so "not found" yields
// 0, the handle of no control.
int IdAt(const std::vector<int>& ids, unsigned index)
{
    return index < ids.size() ? ids[index] : 0;
}

int IndexOf(const std::vector<int>& ids, int id)
{
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Returns a position in ids, with missing controls counted. With offset -30 and heights 20 and 40
// the items span -30 to -10 and -10 to 30, so y = 5 gives 1. The shared edge y = -10 gives 0, as
// the upper item wins.
int HitTest(IUILib* lib, const std::vector<int>& ids, int offset, int y)
{
    if (!lib)
        return -1;
    int top = offset;
    for (size_t i = 0; i < ids.size(); ++i) {
        IControl* item = lib->GetControl(ids[i]);
        if (!item)
            continue;
        const int h = HeightOf(item);
        // A hidden item cannot be hit but still takes up its height.
        if (item->IsVisible() && y >= top && y <= top + h)
            return static_cast<int>(i);
        top += h;
    }
    return -1;
}

int ClampOffset(int offset, int viewHeight, int totalHeight)
{
    if (offset == 0)
        return 0;
    // The lower limit shows the last item at the bottom: view 200, total 600 and offset -500 give
    // -400. Shorter content makes this limit positive, so the upper limit of 0 must be applied
    // afterwards.
    offset = std::max(offset, viewHeight - totalHeight);
    return std::min(offset, 0);
}

int WheelScroll(WPARAM wParam, int wheelStep)
{
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // Counts whole notches only: a delta of 240 with wheelStep 50 gives 100.
    const int step = (delta / WHEEL_DELTA) * wheelStep;
    ControlLogFormat(3, L"[CDraggableList] OnMouseWheel, delta=%d, offsetY=%d", delta, step);
    return step;
}

// Writes position only when it returns true, so the caller's value survives other notices.
bool NoticePosition(LPARAM notice, int* position)
{
    auto* bag = reinterpret_cast<IVariableParam*>(notice);
    if (!bag || bag->GetInt(EVENTKEY_TYPE, 0) != HostEvent::ScrollPos)
        return false;
    const int code = bag->GetInt(HostEvent::ScrollCode, 0);
    const DWORD info = bag->GetDword(HostEvent::ScrollInfo, 0);
    if (code != 0 || info == 0)
        return false;
    *position = reinterpret_cast<const SCROLLINFO*>(static_cast<UINT_PTR>(info))->nPos;
    return true;
}

// The request is spent once a hidden bar has been looked at, even if the content fits and the bar
// stays hidden. With no bar, or one already visible, it stays pending.
void ShowBarAgain(IVScrollBar* bar, bool* pending, int viewHeight, int totalHeight)
{
    if (!*pending || !bar || bar->IsVisible())
        return;
    if (viewHeight < totalHeight)
        bar->Show(TRUE);
    *pending = false;
}

BarCreation CreateScrollBar(const UILibInfo& host, int owner, const wchar_t* images, IVScrollBar** bar)
{
    *bar = nullptr;
    // The name is fetched with a limit of 64 characters; the 16 extra leave room for the 11 of the
    // suffix and the terminator.
    wchar_t name[kNameChars + 16] = {};
    host.LayerManager->GetName(owner, name, kNameChars);
    wcscat(name, kBarSuffix);
    VariableParamHolder bag;
    if (!bag)
        return BarCreation::NotCreated;
    bag->SetDword(HostProp::ComponentType, CTYPE_VSCROLLBAR);
    bag->SetInt(HostProp::ScrollBarMode, 0);
    bag->SetString(HostProp::ScrollBarImages, images ? images : L"");
    bag->SetInt(HostProp::AlwaysOnTop, 1);
    const int handle = host.UILib->CreateChild(bag, name, owner);
    if (handle == 0)
        return BarCreation::NotCreated;
    IControl* control = host.UILib->GetControl(handle);
    // A host control is reached through its interface pointer; only the
    // host's scroll bar type has the bar's operations.
    if (!control || control->GetTypeID() != CTYPE_VSCROLLBAR)
        return BarCreation::NotFound;
    *bar = static_cast<IVScrollBar*>(control);
    // The owner becomes scrollable only once a usable bar exists; *bar stays null on every earlier
    // return.
    host.LayerManager->SetScrollable(owner, 1);
    return BarCreation::Created;
}

RECT ScrollBarRect(int width, int height, int barWidth, const RECT& margin)
{
    return RECT{width - barWidth - margin.left - margin.right, margin.top, width - margin.right,
                height - margin.top - margin.bottom};
}

// Needs a non-null bar. False means the content fits and the bar was hidden; true means it was
// placed but not shown, which is left to ShowBarAgain or the caller.
bool PlaceScrollBar(IVScrollBar* bar, int width, int height, int totalHeight, int position, int thumbStep,
                    int barWidth, const RECT& margin)
{
    if (totalHeight <= height) {
        bar->Show(FALSE);
        return false;
    }
    RECT rect = ScrollBarRect(width, height, barWidth, margin);
    bar->Move(&rect);
    bar->SetScrollInfo(totalHeight, height, thumbStep, position, TRUE);
    bar->BringToTop();
    return true;
}

bool CursorInside(const UILibInfo& host, IControl* control)
{
    POINT cursor = {};
    if (!host.UILib || !control || !host.UILib->GetCursorPos(&cursor))
        return false;
    RECT screen = {};
    // Asks for the rectangle with 1, unlike RectOf, so that it can be compared with the cursor
    // position.
    control->GetRect(&screen, 1);
    return PtInRect(&screen, cursor) != 0;
}

// Reads left, top, right, bottom. Absent fields and negative numbers become 0, so "4,-2" gives 4,
// 0, 0, 0, and null gives all zeros.
RECT ParseMargin(const wchar_t* text)
{
    int fields[4] = {};
    for (int i = 0; i < 4 && text; ++i) {
        fields[i] = std::max(_wtoi(text), 0);
        text = wcschr(text, L',');
        if (text)
            ++text;
    }
    return RECT{fields[0], fields[1], fields[2], fields[3]};
}

bool IsMouseMessage(UINT message)
{
    return message >= kFirstMouseMessage && message <= kLastMouseMessage;
}

// The source may be the bar itself or a control inside it.
bool IsReleaseOnBar(IVScrollBar* bar, UINT message, int source)
{
    return message == WM_LBUTTONUP && bar && (source == bar->GetHandle() || bar->IsAncestorOf(source));
}

// The listener is added only when scrolling begins; a call while active merely changes direction,
// which avoids a second registration.
void AutoScroll::Start(IUIClock* clock, IUIClockEvent* listener, const int* handle, bool up)
{
    if (!Active() && clock)
        clock->AddClockListener(listener, handle);
    m_up = up;
    m_down = !up;
}

void AutoScroll::Stop(IUIClock* clock, IUIClockEvent* listener)
{
    if (!Active())
        return;
    if (clock)
        clock->RemoveClockListener(listener);
    m_up = m_down = false;
}

// Adds up intervals until more than 119 ms have passed: at 30 ms a tick, the fourth (120) is the
// first to answer true. It keeps answering true until Step resets the sum.
bool AutoScroll::Tick(IUIClock* clock)
{
    m_elapsed += static_cast<unsigned>(clock ? clock->GetInterval() : kIntervalWithoutClock);
    return m_elapsed > kAutoScrollDelayMs;
}

// Scrolling up raises the offset towards 0, hence the positive step.
int AutoScroll::Step()
{
    m_elapsed = 0;
    return m_up ? kAutoScrollStep : -kAutoScrollStep;
}

// The point arrives in the source's coordinates and must be mapped to the owner's before it is
// packed again.
void ForwardMouse(const UILibInfo& host, int source, int owner, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!host.Tree || !host.LayerManager)
        return;
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    host.Tree->MapPoint(source, owner, &point);
    LRESULT result = 0;
    host.LayerManager->SendMessage(message, wParam, MAKELPARAM(point.x, point.y), &result, owner);
}

} // namespace ListScroll
} // namespace Kavio
