#include "chat/richtext/RichText.h"

#include <algorithm>
#include <new>

namespace {

bool IsHighSurrogate(uint32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool IsHardBreak(const TRICHOBJTEX& cell)
{
    return cell.type == RichCell::Text && cell.value == RichCell::HardBreak;
}

} // namespace

int CRichText::SetLayoutWidth(int width)
{
    if (width == m_layoutWidth)
        return 0;
    m_layoutWidth = width;
    if (m_cells.Count() == 0 || LinesStillFit())
        return 0;
    Layout();
    return 1;
}

bool CRichText::GetLine(int index, RichLineRecord* out) const
{
    const RichLineRecord* line = m_lines.At(index);
    if (!line || !out)
        return false;
    *out = *line;
    return true;
}

// Every change of the cells ends here. Under the update lock the layout is
// only marked pending (EndUpdate runs it).
//
// A line closes before a cell that does not fit, or at a CR cell, which
// belongs to no line unless it opens one (an empty line). A cell that cannot
// fit even on a line of its own forms a line alone, whose recorded width is
// the available width less the indent; that holds as well for such a cell
// after a closed line, which a single pass would otherwise leave at the head
// of a line with the cells after it. A surrogate pair is one unit: its low
// cell (width 0) stays with its high cell.
void CRichText::Layout()
{
    if (m_updateLock) {
        m_layoutPending = TRUE;
        return;
    }
    if (m_layoutWidth <= 0 || !m_images)
        return;
    m_layoutPending = FALSE;
    m_contentWidth = 0;
    m_widestAfterFirst = 0;
    m_contentHeight = 0;
    m_lines.Clear(false);

    // The placed pictures are made anew and taken only when complete; the map
    // kept in step with every insertion and erase stays when memory runs out.
    std::map<int32_t, int> placed;
    bool placing = true;

    const int count = m_cells.Count();
    const int left = m_margins.left;
    const int rightLimit = m_layoutWidth - m_margins.right;
    const int available = rightLimit - left;
    int indent = m_firstIndent;
    int lineIndex = 0;
    int x = left + indent;
    int lineStart = 0;
    int lineHeight = RichCell::BreakHeight;
    if (const TRICHOBJTEX* first = m_cells.At(0))
        lineHeight = std::max(lineHeight, first->height);

    auto place = [&](int index, const TRICHOBJTEX& cell, int px, int py, int line) {
        if (!RichCell::IsPicture(cell.type))
            return;
        if (RichImageEntry* entry = m_images->Find(static_cast<int32_t>(cell.value))) {
            entry->x = px;
            entry->y = py;
            entry->line = line;
            entry->cell = index;
        }
        if (!placing)
            return;
        try {
            placed[static_cast<int32_t>(cell.value)] = index;
        } catch (const std::bad_alloc&) {
            placing = false;
        }
    };
    auto closeLine = [&](int firstCell, int endCell, int height, int width, BOOL hardBreak) {
        const RichLineRecord record = {lineIndex,  m_contentHeight + m_margins.top, height, width,
                                       hardBreak, firstCell, endCell};
        m_contentWidth = std::max(m_contentWidth, width + indent);
        if (lineIndex > 0)
            m_widestAfterFirst = std::max(m_widestAfterFirst, width + indent);
        m_lines.Append(record);
        m_contentHeight += height;
        indent = m_otherIndent;
        ++lineIndex;
    };
    auto openLine = [&](int firstCell, int height) {
        x = left + indent;
        lineStart = firstCell;
        lineHeight = height;
    };

    for (int j = 0; j < count;) {
        const TRICHOBJTEX& cell = *m_cells.At(j);
        const int units = PairsWithNext(j) ? 2 : 1;
        int width = cell.width;
        int height = cell.height;
        if (units == 2) {
            const TRICHOBJTEX& low = *m_cells.At(j + 1);
            width += low.width;
            height = std::max(height, low.height);
        }
        const bool hardBreak = IsHardBreak(cell);
        auto alone = [&]() {
            place(j, cell, x, m_contentHeight, lineIndex);
            closeLine(j, EndPosition(j + units), height + m_lineSpacing, available - indent,
                      hardBreak);
            openLine(j + units, RichCell::BreakHeight);
        };

        if (!hardBreak && x + width <= rightLimit) {
            place(j, cell, x, m_contentHeight, lineIndex);
            x += width;
            lineHeight = std::max(lineHeight, height);
        } else if (lineStart == j) {
            alone();
        } else {
            closeLine(lineStart, j, lineHeight + m_lineSpacing, x - left - indent, hardBreak);
            if (hardBreak) {
                openLine(j + 1, RichCell::BreakHeight);
            } else {
                openLine(j, height);
                if (x + width > rightLimit) {
                    alone();
                } else {
                    place(j, cell, x, m_contentHeight, lineIndex);
                    x += width;
                }
            }
        }
        j += units;
    }
    if (lineStart < count)
        closeLine(lineStart, -1, lineHeight + m_lineSpacing, x - indent - left, FALSE);
    m_contentHeight += m_margins.top + m_margins.bottom;
    m_contentWidth += m_margins.left + m_margins.right;
    if (placing)
        m_placed.swap(placed);
}

// Whether a layout at the current width would break the lines as they are:
// every line ends with a CR and still fits between the margins. (A line that
// fits the width but not the width less the margins must be broken anew.)
bool CRichText::LinesStillFit() const
{
    const int count = m_lines.Count();
    if (count == 0)
        return false;
    const int rightLimit = m_layoutWidth - m_margins.right;
    for (int i = 0; i < count; ++i) {
        const RichLineRecord& line = *m_lines.At(i);
        const int indent = i == 0 ? m_firstIndent : m_otherIndent;
        if (!line.hardBreak || m_margins.left + indent + line.width > rightLimit)
            return false;
    }
    return true;
}

bool CRichText::PairsWithNext(int index) const
{
    const TRICHOBJTEX* high = m_cells.At(index);
    const TRICHOBJTEX* low = m_cells.At(index + 1);
    return high && low && high->type == RichCell::Text && low->type == RichCell::Text &&
           IsHighSurrogate(high->value) && IsLowSurrogate(low->value);
}

// Hit testing asks with the view's own span [0, layout width), so that a point
// hits the cell drawn under it in every alignment.
int CRichText::LineStartX(const RichLineRecord& line, int indent, int left, int right) const
{
    if (m_alignment == 0)
        return left + m_margins.left + indent;
    if (m_alignment == 1)
        return left + (m_layoutWidth - line.width) / 2;
    if (line.index == 0)
        return right - line.width - indent - m_margins.right;
    return right + m_margins.left - m_widestAfterFirst - indent;
}
