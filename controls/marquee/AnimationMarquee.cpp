#include "controls/marquee/AnimationMarquee.h"

#include "framework/component/Registrars.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/UIClock.h>
#include <kavio/VariableParam.h>

#include <algorithm>
#include <cstring>

namespace Kavio {

namespace {

// Copies what fits of a terminated UTF-8 text, reading no further than the
// field holds: a text too long is cut before the character that would not
// fit whole.
template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
    size_t count = strnlen(text, N);
    if (count == N) {
        count = N - 1;
        while (count > 0 && (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80)
            --count;
    }
    std::memcpy(field, text, count);
    field[count] = '\0';
}

} // namespace

// ---- The batch

void CAnimationMarquee::SetItemCount(int count, int seconds)
{
    m_expectedCount = count;
    m_stagedSeconds = seconds;
    m_stagedPosition = 0;
}

void CAnimationMarquee::AddItem(int id, const char* text, const char* key)
{
    Fenced(ReportSite(), L"AddItem", [&] {
        if (!text || !key || !*text || m_stagedPosition >= kMaxItems)
            return;
        MarqueeItem& item = m_stagedItems[m_stagedPosition++];
        item.id = id;
        CopyText(item.text, text);
        item.keyTooLong = strnlen(key, kKeyBytes) == static_cast<size_t>(kKeyBytes);
        if (item.keyTooLong)
            item.key[0] = '\0';
        else
            CopyText(item.key, key);
        if (m_stagedPosition != m_expectedCount)
            return;
        m_currentIndex = 0;
        CommitItems();
        m_stagedPosition = 0;
    });
}

// All twenty slots are copied: those past the count are never shown.
void CAnimationMarquee::CommitItems()
{
    Fenced(ReportSite(), L"CommitItems", [&] {
        m_liveCount = std::clamp(m_expectedCount, 0, kMaxItems);
        if (m_liveCount == 0)
            return;
        std::copy(std::begin(m_stagedItems), std::end(m_stagedItems), std::begin(m_items));
        if (m_stagedSeconds != 0)
            m_displaySeconds = m_stagedSeconds;
        ShowNextItem();
        if (!m_clockRegistered && m_pClock) {
            m_pClock->AddClockListener(static_cast<IUIClockEvent*>(this), &m_nHandle);
            m_clockRegistered = true;
        }
    });
}

// The item at the current index, then the index moves on, wrapping; an item
// whose key did not fit is passed over.
void CAnimationMarquee::ShowNextItem()
{
    if (m_currentIndex >= m_liveCount)
        return;
    const MarqueeItem& item = m_items[m_currentIndex];
    if (!item.keyTooLong) {
        m_currentText = Utf8ToWide(item.text, -1);
        m_currentKey = item.key;
        if (ILayer* layer = TextLayer()) {
            m_pTextLayer->SetText(m_currentText.c_str());
            PlaceAtRest();
            MoveLayer(layer, m_textX, m_textY);
            InvalidateLayer(layer);
        }
    }
    if (++m_currentIndex >= m_liveCount)
        m_currentIndex = 0;
}

void CAnimationMarquee::SetAlignment(int alignment)
{
    m_alignment = alignment;
}

// ---- Properties and finalisation

void CAnimationMarquee::ControlSetProperty(IVariableParam* bag)
{
    if (!bag)
        return;
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    if (bag->HasString(PROP_AM_CAPTION))
        SetText(bag->GetStringPtr(PROP_AM_CAPTION));
    if (bag->HasDword(PROP_AM_TEXT_COLOR)) {
        m_textColor = bag->GetDword(PROP_AM_TEXT_COLOR, 1);
        SetTextColor(m_textColor);
    }
    if (bag->HasDword(PROP_AM_HOVER_COLOR))
        m_hoverColor = bag->GetDword(PROP_AM_HOVER_COLOR, 1);
    if (bag->HasInt(PROP_AM_ANIMATION_FRAMES))
        m_frames = bag->GetInt(PROP_AM_ANIMATION_FRAMES, 1);
    if (m_pTextLayer)
        m_pTextLayer->SetProperties(bag);
}

// Off the clock, and the text layer out of the layer host before the part is
// given back.
void CAnimationMarquee::ControlFinalize()
{
    if (m_clockRegistered && m_pClock)
        m_pClock->RemoveClockListener(static_cast<IUIClockEvent*>(this));
    m_clockRegistered = false;
    TCustomImpl::ControlFinalize();
}

// ---- Registration

void RegisterAnimationMarquee()
{
    RegisterComponent(AnimationMarqueeId, &CreateInstance<CAnimationMarquee>, &DescribeAnimationMarquee);
}

} // namespace Kavio
