/*
 * Turns mouse input on a CRichText into caret moves, selection, an active picture and
 * notifications to m_sink. Points go through HitTest, which walks the line records left by Layout;
 * handlers act on a cell only when the hit kind is OnCell. OnLButtonDown stores the anchor and the
 * pressed cell, OnMouseMove drags the end, and OnLButtonUp settles the selection or reports a
 * click, so they rely on that order. Members are updated before a click, tooltip or cursor
 * notification goes out.
 */
#include "chat/richtext/RichText.h"

#include "chat/richtext/RichTextEvent.h"

#include <algorithm>
#include <new>
#include <string>

namespace {

// A copy of a link for a notification: the listener may clear the document,
// and the registry's record with it, while it runs.
struct LinkCall {
    // Set as the last step of Take, so a copy that ran out of memory halfway is not reported as a
    // click.
    bool armed = false;
    int32_t type = 0;
    std::wstring text;
    int32_t param1 = 0;
    int32_t param2 = 0;
    std::wstring data;
    int32_t linkId = 0;

    // Accepts null, so the result of LinkOfCell can be passed straight in; false then means there
    // is no link to report.
    bool Take(const RichLinkInfo* link, int32_t cellLinkId)
    {
        if (!link)
            return false;
        // Only the two strings can throw. They are copied first, and a failure leaves the numbers
        // and armed untouched.
        try {
            text = link->text;
            data = link->data;
        } catch (const std::bad_alloc&) {
            return false;
        }
        type = link->type;
        param1 = link->param1;
        param2 = link->param2;
        linkId = cellLinkId;
        armed = true;
        return true;
    }
};

} // namespace

// Hit testing ---------------------------------------------------------------

RichHit CRichText::HitTest(POINT pt) const
{
    RichHit hit;
    const int lines = m_lines.Count();
    const int count = m_cells.Count();
    if (lines == 0 || count == 0)
        return hit;
    // Above the text the caret goes to the start, but no kind is set, so callers testing for
    // OnCell find no cell here.
    if (pt.y < m_margins.top) {
        hit.line = 0;
        hit.index = 0;
        hit.cell = 0;
        return hit;
    }
    if (pt.y > m_contentHeight + m_margins.top + m_margins.bottom) {
        hit.line = lines - 1;
        hit.cell = count - 1;
        return hit;
    }
    int top = m_margins.top;
    const RichLineRecord* line = nullptr;
    int indent = m_firstIndent;
    for (int i = 0; i < lines; ++i) {
        const RichLineRecord* candidate = m_lines.At(i);
        // Both edges count, so a point exactly on the border of two lines belongs to the upper
        // one.
        if (top <= pt.y && pt.y <= top + candidate->height) {
            line = candidate;
            hit.line = i;
            break;
        }
        top += candidate->height;
        // The first line has its own indent and later lines share another, as in Layout;
        // LineStartX needs the matching one to find where the line is drawn.
        indent = m_otherIndent;
    }
    if (!line)
        return hit;

    // The line records may be older than the cells while the layout waits
    // (update lock, no width): positions past the last cell become -1.
    int b = LineStartX(*line, indent, 0, m_layoutWidth);
    if (pt.x < b) {
        hit.kind = RichHit::BeforeLine;
        hit.index = EndPosition(line->firstCell);
        hit.cell = hit.index;
        return hit;
    }
    // An endCell of -1 marks the last line, which runs to the end of the cells. The bound by count
    // keeps At(i) valid when the record is older than the cells.
    const int end = line->endCell == -1 ? count : std::min(line->endCell, count);
    if (pt.x < b + line->width) {
        for (int i = line->firstCell; i >= 0 && i < end; ++i) {
            const TRICHOBJTEX& cell = *m_cells.At(i);
            int width = cell.width;
            int next = i + 1;
            if (PairsWithNext(i)) {
                // No caret between the two halves of a pair.
                width += m_cells.At(i + 1)->width;
                next = i + 2;
            }
            if (b <= pt.x && pt.x < b + width) {
                hit.kind = RichHit::OnCell;
                hit.cell = i;
                // The left half puts the caret before the cell, the right half after it. For a
                // cell 10 wide starting at 20, x = 24 gives i and x = 25 gives the next position.
                hit.index = pt.x < b + width / 2 ? i : EndPosition(next);
                return hit;
            }
            b += width;
            // The loop's own increment then lands on next, which skips the low half of a pair.
            i = next - 1;
        }
        hit.index = EndPosition(line->endCell);
        return hit;
    }
    // Right of the text the caret stands at the line's end cell. After a hard break that is the CR
    // cell itself, so the caret stays in front of the break.
    hit.kind = RichHit::AfterLine;
    hit.index = EndPosition(line->endCell);
    hit.cell = hit.index == -1 ? count - 1 : hit.index;
    return hit;
}

// An index of -1 means the end of the text. Cast to unsigned it becomes the largest value, so
// anchor 3 with end -1 selects cell 3 and everything after it, whichever of the two ends is -1.
BOOL CRichText::IsSelected(int index) const
{
    if (m_anchor == m_end)
        return FALSE;
    const uint32_t a = static_cast<uint32_t>(m_anchor);
    const uint32_t e = static_cast<uint32_t>(m_end);
    const uint32_t i = static_cast<uint32_t>(index);
    return i >= std::min(a, e) && i < std::max(a, e);
}

// Compares before assigning, since the result tells whether a selection or an active picture was
// really dropped.
BOOL CRichText::CollapseSelection()
{
    const BOOL changed = m_anchor != m_caret || m_end != m_caret || m_activePicture != -1;
    m_anchor = m_end = m_caret;
    m_activePicture = -1;
    return changed;
}

// A flagged cell whose linkId and linkValue are both zero counts as no link. The pointer leads
// into the registry, so callers that notify a listener copy the record through LinkCall first.
const RichLinkInfo* CRichText::LinkOfCell(const TRICHOBJTEX& cell) const
{
    if (!(cell.flags & RichCell::FlagLink) || (cell.linkId == 0 && cell.linkValue == 0) || !m_links)
        return nullptr;
    return m_links->Find(cell.linkId);
}

// Yields an entry only when its picture is present, so callers may use entry->picture without
// another check.
const RichImageEntry* CRichText::EntryOfCell(const TRICHOBJTEX& cell) const
{
    if (!RichCell::IsPicture(cell.type) || !m_images)
        return nullptr;
    const RichImageEntry* entry = m_images->Find(static_cast<int32_t>(cell.value));
    return entry && entry->picture ? entry : nullptr;
}

// Mouse ---------------------------------------------------------------------

BOOL CRichText::OnLButtonDown(POINT pt)
{
    const RichHit hit = HitTest(pt);
    const TRICHOBJTEX* cell = hit.kind == RichHit::OnCell ? m_cells.At(hit.cell) : nullptr;
    const int active = cell && RichCell::IsPicture(cell->type) ? hit.cell : -1;
    // Must be worked out before the members below are overwritten.
    const BOOL changed = active != m_activePicture || m_anchor != hit.index ||
                         m_end != hit.index || m_caret != hit.index;
    m_activePicture = active;
    m_caret = m_anchor = m_end = hit.index;
    // Remembered for OnLButtonUp, which fires a link only when the release hits this same cell.
    m_pressedCell = cell ? hit.cell : -1;
    return changed;
}

// A release on the cell that was pressed is a click: a link fires and no
// selection is left. Which half of the cell the press and the release hit
// (and so their caret positions) does not matter.
BOOL CRichText::OnLButtonUp(POINT pt)
{
    if (!m_sink)
        return FALSE;
    const RichHit hit = HitTest(pt);
    const int pressed = m_pressedCell;
    m_pressedCell = -1;
    const TRICHOBJTEX* cell = hit.kind == RichHit::OnCell ? m_cells.At(hit.cell) : nullptr;
    const DWORD now = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it is
    // 32.
    if (now - m_lastClickTick > m_doubleClickTime) {
        m_lastClickTick = now;
        const int anchor = m_anchor, end = m_end, caret = m_caret;
        LinkCall click;
        // With no press reported by the sink, the release just places the caret and leaves no
        // selection.
        if (!m_sink->IsMousePressed(this)) {
            m_caret = m_anchor = m_end = hit.index;
        } else if (cell && hit.cell == pressed && click.Take(LinkOfCell(*cell), cell->linkId)) {
            // Brings the end back to the anchor, so the small movement within a clicked cell
            // selects nothing.
            m_caret = m_end = m_anchor;
        } else {
            m_caret = m_end = hit.index;
        }
        // Taken before the notification, because the listener may change these members; nothing of
        // the object is read after the call.
        const BOOL changed = anchor != m_anchor || end != m_end || caret != m_caret;
        if (click.armed)
            m_sink->OnLinkClick(this, click.type, click.text.c_str(), click.param1, click.param2,
                                click.data.c_str(), click.linkId);
        return changed;
    }
    // Within the double-click time of the last single click; the tick is not
    // renewed, so every further release within that time counts as well.
    const RichImageEntry* entry = cell ? EntryOfCell(*cell) : nullptr;
    // An animated picture sends no notification, yet the release still returns TRUE.
    if (entry && !entry->picture->IsAnimated()) {
        std::wstring path;
        try {
            path = entry->picture->Path();
        } catch (const std::bad_alloc&) {
            return TRUE;
        }
        m_sink->OnImageDblClick(this, cell->type, entry->id, cell->linkId, cell->linkValue,
                                path.c_str());
    }
    return TRUE;
}

// Reports a still picture of type Picture; a double click on anything else selects the whole text.
// Without a sink, a still picture neither notifies nor selects.
BOOL CRichText::OnLButtonDblClk(POINT pt)
{
    const RichHit hit = HitTest(pt);
    const TRICHOBJTEX* cell = hit.kind == RichHit::OnCell ? m_cells.At(hit.cell) : nullptr;
    const RichImageEntry* entry =
        cell && cell->type == RichCell::Picture ? EntryOfCell(*cell) : nullptr;
    if (!entry || entry->picture->IsAnimated())
        return SelectAll();
    if (m_sink) {
        std::wstring path;
        try {
            path = entry->picture->Path();
        } catch (const std::bad_alloc&) {
            return TRUE;
        }
        m_sink->OnImageDblClick(this, cell->type, entry->id, cell->linkId, cell->linkValue,
                                path.c_str());
    }
    return TRUE;
}

// Moves only the active picture. Caret and selection stay, so a right click does not disturb what
// is selected.
BOOL CRichText::OnRButtonUp(POINT pt)
{
    if (!m_sink)
        return FALSE;
    const RichHit hit = HitTest(pt);
    const TRICHOBJTEX* cell = hit.kind == RichHit::OnCell ? m_cells.At(hit.cell) : nullptr;
    const int active = cell && RichCell::IsPicture(cell->type) ? hit.cell : -1;
    const BOOL changed = active != m_activePicture;
    m_activePicture = active;
    LinkCall click;
    if (cell && click.Take(LinkOfCell(*cell), cell->linkId))
        m_sink->OnLinkRightClick(this, click.type, click.text.c_str(), click.param1, click.param2,
                                 click.data.c_str(), click.linkId);
    return changed;
}

BOOL CRichText::OnMouseMove(POINT pt)
{
    if (!m_sink)
        return FALSE;
    const int32_t hovered = m_hoveredLink;
    const int anchor = m_anchor, end = m_end, caret = m_caret;
    // Cleared first, so a drag or a point off every link ends the hover; it is set again below
    // only over a flagged cell.
    m_hoveredLink = 0;
    if (m_sink->IsMousePressed(this)) {
        // While the button is down only the end follows the pointer and the anchor stays. The
        // cursor is not reported during a drag.
        m_caret = m_end = CaretIndexAt(pt);
        return hovered != m_hoveredLink || anchor != m_anchor || end != m_end || caret != m_caret;
    }
    const RichHit hit = HitTest(pt);
    const TRICHOBJTEX* cell = hit.kind == RichHit::OnCell ? m_cells.At(hit.cell) : nullptr;
    int cursor = 2;
    if (cell && (cell->flags & RichCell::FlagLink)) {
        m_hoveredLink = cell->linkId;
        cursor = 1;
    }
    const BOOL changed = hovered != m_hoveredLink;
    m_sink->OnSetCursor(this, cursor);
    return changed;
}

// A text link shows its data and a linked picture its face index; other cells give no tip. The
// text is copied into tip before the sink is called.
void CRichText::OnMouseHover(POINT pt)
{
    if (m_cells.Count() == 0 || !m_sink || !m_images)
        return;
    const RichHit hit = HitTest(pt);
    const TRICHOBJTEX* cell = hit.kind == RichHit::OnCell ? m_cells.At(hit.cell) : nullptr;
    if (!cell)
        return;
    std::wstring tip;
    try {
        if (cell->type == RichCell::Picture) {
            const RichImageEntry* entry = EntryOfCell(*cell);
            if (!(cell->flags & RichCell::FlagLink) || !entry)
                return;
            tip = entry->picture->FaceIndex();
        } else if (cell->type == RichCell::Text) {
            const RichLinkInfo* link = LinkOfCell(*cell);
            if (!link)
                return;
            tip = link->data;
        } else {
            return;
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    m_sink->OnToolTip(this, tip.c_str());
}

BOOL CRichText::OnMouseLeave()
{
    const BOOL changed = m_hoveredLink != 0;
    m_hoveredLink = 0;
    return changed;
}

// Changes no state. Both outputs are optional and are set before the hit test, so they hold a
// valid answer even when -1 reports that no cell was hit. If copying the path fails, it is left
// empty and the cell type is still returned.
int CRichText::QueryAt(POINT pt, BOOL* hasSelection, std::wstring* picturePath) const
{
    if (hasSelection)
        *hasSelection = m_anchor != m_end;
    if (picturePath)
        picturePath->clear();
    const RichHit hit = HitTest(pt);
    const TRICHOBJTEX* cell = hit.kind == RichHit::OnCell ? m_cells.At(hit.cell) : nullptr;
    if (!cell)
        return -1;
    if (picturePath) {
        if (const RichImageEntry* entry = EntryOfCell(*cell)) {
            try {
                *picturePath = entry->picture->Path();
            } catch (const std::bad_alloc&) {
                picturePath->clear();
            }
        }
    }
    return cell->type;
}
