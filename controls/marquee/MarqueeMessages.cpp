// The text marquee's messages and clock: the hand cursor, hover colours, the
// click, and the rest-and-scroll cycle.
#include "controls/marquee/AnimationMarquee.h"

#include "framework/bag/VariableParamHolder.h"

#include <kavio/UIClock.h>
#include <kavio/VariableParam.h>

namespace Kavio {

namespace {

constexpr int kIntervalWithoutClock = 30;
constexpr int kHandCursor = 7;
constexpr int kArrowCursor = 0;

} // namespace

// The message keys are taken out of the bag: the marquee's messages are its own.
BOOL CAnimationMarquee::CoreHandleMessage(IVariableParam* message)
{
    if (!message)
        return 0;
    const UINT id = static_cast<UINT>(message->GetInt(MSGKEY_MESSAGE, 1));
    message->GetDword(MSGKEY_WPARAM, 1);
    message->GetDword(MSGKEY_LPARAM, 1);
    switch (id) {
    case WM_SETCURSOR:
        SetCursor(kHandCursor);
        return 1;
    case WM_LBUTTONDOWN:
        m_pressed = true;
        return 1;
    case WM_LBUTTONUP:
        if (m_hovered && m_pressed)
            Click();
        return 1;
    case WM_MOUSEHOVER:
        if (ILayer* layer = TextLayer()) {
            m_pTextLayer->SetTextColor(m_hoverColor);
            InvalidateLayer(layer);
        }
        m_hovered = true;
        return 1;
    case WM_MOUSELEAVE:
        SetCursor(kArrowCursor);
        if (ILayer* layer = TextLayer()) {
            m_pTextLayer->SetTextColor(m_textColor);
            InvalidateLayer(layer);
        }
        m_hovered = false;
        return 1;
    default:
        return 0;
    }
}

// The key of the item shown, handed to the script as it was added.
void CAnimationMarquee::Click()
{
    CoreHold hold(m_pLifetime);
    const std::string key = m_currentKey;
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_AM_CLICK_DOWN);
    FireEvent(UIEVENT_AM_CLICK_DOWN, bag, OnAMClickDown, L"ois", ScriptObject(), m_nHandle, key.c_str());
    m_pressed = false;
}

// Clock time accumulates in whole intervals: the item rests for the display
// seconds, then takes a step each 1000 / frames ms; after the last step the
// next item shows at its rest position.
void CAnimationMarquee::HandleClock(int, int handle)
{
    if (handle != m_nHandle)
        return;
    const unsigned interval = static_cast<unsigned>(m_pClock ? m_pClock->GetInterval() : kIntervalWithoutClock);
    m_stepTime += interval;
    m_holdTime += interval;
    if (m_holdTime >= static_cast<unsigned>(m_displaySeconds) * 1000u) {
        m_scrolling = true;
        m_holdTime = 0;
        m_stepTime = 0;
    }
    if (!m_scrolling || m_frames < 1 || m_stepTime < static_cast<unsigned>(1000 / m_frames))
        return;
    ScrollStep();
    m_stepTime = 0;
    if (++m_stepCount < m_frames)
        return;
    m_holdTime = 0;
    m_scrolling = false;
    m_stepCount = 0;
    ShowNextItem();
}

} // namespace Kavio
