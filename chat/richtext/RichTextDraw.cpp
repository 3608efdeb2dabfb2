/*
 * Paints the laid-out document by walking the line records down the band between the margins and
 * turning the cells of each visible line into output. Neighbouring text cells of one look collect
 * in a buffer that DrawRun paints in one go, while each picture is painted on its own. Drawing
 * runs no layout and changes no document state: it depends on the records of the last layout and
 * reads the selection, the hovered link and the active picture as they stand.
 */
#include "chat/richtext/RichText.h"

#include "chat/richtext/RichTextEvent.h"

#include <kavio/Canvas.h>

namespace {

// A run's text buffer, its terminator included; longer runs of one look are
// drawn in pieces, each starting where the one before ended.
constexpr int kRunBuffer = 1024;
constexpr int kRunChars = kRunBuffer - 1;

// DrawText gets this much more room on the right than the cells' widths, so
// that a glyph wider than its measured cell is not cut.
constexpr int kRunSlack = 10;

// Cell size is left out, so characters of different widths share a run. Link ids count only under
// the link flag; they keep two adjacent links in separate runs, so that the hover underline covers
// just one.
bool SameLook(const TRICHOBJTEX& a, const TRICHOBJTEX& style)
{
    if (a.type != style.type || a.flags != style.flags || a.textColor != style.textColor ||
        a.background != style.background || a.font != style.font)
        return false;
    return !(style.flags & RichCell::FlagLink) ||
           (a.linkId == style.linkId && a.linkValue == style.linkValue);
}

} // namespace

int CRichText::Draw(Kavio::IUICanvas* canvas, const RECT* rect)
{
    const int count = m_cells.Count();
    if (!canvas || !rect || count == 0 || !m_images)
        return 0;
    const int bandTop = rect->top + m_margins.top;
    const int bandBottom = rect->bottom - m_margins.bottom;
    int y = bandTop;
    int indent = m_firstIndent;
    wchar_t text[kRunBuffer];
    for (int l = 0; l < m_lines.Count(); ++l, indent = m_otherIndent) {
        const RichLineRecord line = *m_lines.At(l);
        // Records older than the cells (the layout waits) end the drawing.
        if (line.firstCell < 0 || (line.endCell != -1 && line.endCell >= count))
            break;
        // A line that starts inside the band is drawn whole: with bandBottom 100, a line at y 95
        // of height 20 still paints down to 115.
        if (y + line.height < bandTop || y >= bandBottom) {
            y += line.height;
            continue;
        }

        int runX = LineStartX(line, indent, rect->left, rect->right);
        int runWidth = 0;
        int length = 0;
        // Starting each line without a style keeps a run from spanning two lines.
        int styleIndex = -1;
        bool runSelected = false;
        // Moves runX on by the width drawn: from x 100, runs of 30 and 20 pixels cover 100 to 130
        // and 130 to 150.
        auto flush = [&]() {
            if (length > 0) {
                text[length] = 0;
                const RECT runRect = {runX, y, runX + runWidth, y + line.height};
                DrawRun(canvas, text, runRect, *m_cells.At(styleIndex), runSelected);
            }
            runX += runWidth;
            runWidth = 0;
            length = 0;
        };

        const int end = line.endCell == -1 ? count : line.endCell;
        for (int i = line.firstCell; i < end; ++i) {
            const TRICHOBJTEX& cell = *m_cells.At(i);
            // The CR of an empty line has no width and no glyph.
            if (cell.type == RichCell::Text && cell.value == RichCell::HardBreak)
                continue;
            const bool selected = IsSelected(i) != FALSE;
            // The low cell of a pair goes with its high cell, whatever its look.
            const bool lowHalf = i > line.firstCell && PairsWithNext(i - 1);
            if (!lowHalf && (styleIndex < 0 || selected != runSelected ||
                             !SameLook(cell, *m_cells.At(styleIndex)))) {
                // The flush comes before the new style is stored, because it draws the collected
                // text with the old styleIndex and runSelected.
                flush();
                styleIndex = i;
                runSelected = selected;
            }
            if (RichCell::IsPicture(cell.type)) {
                RECT box = {runX + runWidth, 0, runX + runWidth + cell.width, 0};
                // With y 100, a line height of 40 and a picture height of 20, centre gives 110 to
                // 130, top 100 to 120 and bottom 120 to 140.
                if (m_verticalAlignment == 2) {
                    box.top = y + (line.height - cell.height) / 2;
                    box.bottom = box.top + cell.height;
                } else if (m_verticalAlignment == 0) {
                    box.top = y;
                    box.bottom = y + cell.height;
                } else {
                    box.bottom = y + line.height;
                    box.top = box.bottom - cell.height;
                }
                // A picture whose entry is gone keeps its place, as in the layout.
                if (const RichImageEntry* entry = EntryOfCell(cell)) {
                    entry->picture->Draw(canvas->GetDC(), box);
                    if (selected)
                        canvas->InvertRect(&box);
                    else if (m_pictureHoverFrame && m_activePicture == i && m_anchor == m_end)
                        canvas->FrameRect(&box, 0, 255, &box);
                }
                runX = box.right;
                runWidth = 0;
                continue;
            }
            // A pair needs room for both halves, or it would be split between two pieces: at
            // length 1022 a high surrogate flushes first, while a single character still fits.
            if (length + (PairsWithNext(i) ? 2 : 1) > kRunChars)
                flush();
            text[length++] = static_cast<wchar_t>(cell.value);
            runWidth += cell.width;
        }
        // The last run must go out before y advances, since flush reads y by reference.
        if (styleIndex >= 0 && m_cells.At(styleIndex)->type == RichCell::Text)
            flush();
        y += line.height;
    }
    return 1;
}

void CRichText::DrawRun(Kavio::IUICanvas* canvas, const wchar_t* text, const RECT& rect,
                        const TRICHOBJTEX& style, bool selected)
{
    COLORREF color = style.textColor;
    if (selected) {
        // Without a sink the selection gets the focused fill.
        const BOOL focused = !m_sink || m_sink->IsFocused(this);
        canvas->FillRect(&rect, focused ? m_selectionFillFocused : m_selectionFillUnfocused, 255);
        color = m_selectedTextColor;
    } else if (style.flags & RichCell::FlagBackground) {
        canvas->FillRect(&rect, style.background, 255);
    }
    canvas->SetTextColor(color);
    if (style.font) {
        // The underline is added to a local copy, as the font entry is shared with other
        // documents.
        int bits = style.font->style;
        if (m_underlineHovered && (style.flags & RichCell::FlagLink) && style.linkId == m_hoveredLink &&
            style.linkValue == 0)
            bits |= Kavio::CANVAS_FONT_UNDERLINE;
        canvas->SelectFont(style.font->face, style.font->pointSize, bits);
    } else {
        canvas->SelectFont(m_ownFont.face, m_ownFont.pointSize, m_ownFont.style);
    }
    // Only the text rectangle is widened, after the fills, so a background ends exactly where the
    // next run begins.
    RECT textRect = rect;
    textRect.right += kRunSlack;
    canvas->DrawText(text, &textRect, m_textDrawFlags);
}
