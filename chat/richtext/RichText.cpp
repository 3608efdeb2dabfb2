#include "chat/richtext/RichText.h"

#include "chat/canvas/MeasureCanvas.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {

// Documents alive in the process; the last one to go releases the shared
// canvas's surface and font (a later document makes them again on first use).
int g_liveDocuments = 0;

// The wide reference character: its extent in the own font is used for every
// wide character of a document.
const wchar_t kWideReference[] = L"\u554A";

constexpr int32_t kPictureLinkType = 5;

bool IsHighSurrogate(uint32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Characters that become a space before anything else.
bool MapsToSpace(uint32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x202B && c <= 0x202D) || c == 0x206E;
}

// Characters that take the wide-character size without being measured.
bool IsWide(uint32_t c)
{
    return c == 0x3000 || (c >= 0x4E01 && c <= 0x9FA5) || (c >= 0xF901 && c <= 0xFA2C);
}

bool Positive(SIZE size)
{
    return size.cx > 0 && size.cy > 0;
}

} // namespace

CRichText::CRichText() : m_doubleClickTime(::GetDoubleClickTime())
{
    m_ownFont.pointSize = 9;
    m_ownFont.style = 0;
    RichFontCache::CopyFace(m_ownFont.face, L"\u5B8B\u4F53");
    m_cells.SetListener(this);
    ++g_liveDocuments;
}

CRichText::~CRichText()
{
    if (--g_liveDocuments == 0)
        SharedMeasureCanvas().Resize(0, 0);
    // Every cell is reported removed, so links and entries leave the caches.
    m_cells.Clear(true);
    m_lines.Clear(true);
}

// Attributes ----------------------------------------------------------------

void CRichText::SetCaches(RichFontCache* fonts, CLinkMgrEx* links, RichImageCache* images)
{
    m_fonts = fonts;
    m_links = links;
    m_images = images;
}

void CRichText::SetMargins(const RECT* margins)
{
    if (margins)
        m_margins = *margins;
}

void CRichText::SetLinkUnderline(BOOL always)
{
    m_alwaysUnderline = always;
    m_underlineHovered = !always;
}

void CRichText::SetIndents(int firstLine, int otherLines)
{
    m_firstIndent = firstLine;
    m_otherIndent = otherLines;
}

BOOL CRichText::SetAlignment(int alignment)
{
    if (alignment == m_alignment)
        return FALSE;
    m_alignment = alignment;
    return TRUE;
}

void CRichText::SetVerticalAlignment(int alignment)
{
    m_verticalAlignment = alignment;
    const UINT vertical = alignment == 0 ? DT_TOP : alignment == 2 ? DT_VCENTER : DT_BOTTOM;
    m_textDrawFlags = vertical | DT_SINGLELINE | DT_NOPREFIX;
}

void CRichText::SetSelectionColors(COLORREF focusedFill, COLORREF selectedText,
                                   COLORREF unfocusedFill)
{
    if (focusedFill != RichCell::NoColor)
        m_selectionFillFocused = focusedFill & 0xFFFFFF;
    if (selectedText != RichCell::NoColor)
        m_selectedTextColor = selectedText & 0xFFFFFF;
    if (unfocusedFill != RichCell::NoColor)
        m_selectionFillUnfocused = unfocusedFill & 0xFFFFFF;
}

void CRichText::GetColors(COLORREF* text, COLORREF* background) const
{
    if (text)
        *text = m_textColor;
    if (background)
        *background = m_backColor;
}

void CRichText::SetFont(const wchar_t* face, int pointSize, int32_t style)
{
    RichFontEntry font = {pointSize, style, {}};
    RichFontCache::CopyFace(font.face, face);
    if (font.pointSize == m_ownFont.pointSize && font.style == m_ownFont.style &&
        ::lstrcmpW(font.face, m_ownFont.face) == 0)
        return;
    m_ownFont = font;
    m_wideSize = SIZE{0, 0};
    EnsureWideSize();
}

bool CRichText::GetCell(int index, TRICHOBJTEX* out) const
{
    const TRICHOBJTEX* cell = m_cells.At(index);
    if (!cell || !out)
        return false;
    *out = *cell;
    return true;
}

bool CRichText::EnumerateCells(int* index, RichCellInfo* out) const
{
    if (!index)
        return false;
    const TRICHOBJTEX* cell = m_cells.At(*index);
    if (!cell || !out) {
        *index = -1;
        return false;
    }
    const RichFontEntry& font = cell->font ? *cell->font : m_ownFont;
    try {
        out->type = cell->type;
        out->size = SIZE{cell->width, cell->height};
        out->value = cell->value;
        out->textColor = cell->textColor;
        out->background = cell->background;
        out->face = font.face;
        out->pointSize = font.pointSize;
        out->linkDataOrPath.clear();
        if (RichCell::IsPicture(cell->type)) {
            const RichImageEntry* entry = m_images ? m_images->Find(cell->value) : nullptr;
            if (entry && entry->picture)
                out->linkDataOrPath = entry->picture->Path();
        } else if ((cell->flags & RichCell::FlagLink) && m_links) {
            if (const RichLinkInfo* link = m_links->Find(cell->linkId))
                out->linkDataOrPath = link->data;
        }
    } catch (const std::bad_alloc&) {
        *index = -1;
        return false;
    }
    *index = EndPosition(*index + 1);
    return true;
}

BOOL CRichText::ClearActivePicture()
{
    if (m_activePicture < 0)
        return FALSE;
    m_activePicture = -1;
    return TRUE;
}

// Operations: content -------------------------------------------------------

int CRichText::AppendText(const wchar_t* text, BOOL useBackground)
{
    const TRICHOBJTEX cell = TextTemplate(OwnFontEntry(m_ownFont.style), m_textColor,
                                          useBackground ? m_backColor : RichCell::NoColor);
    m_caret = m_anchor = m_end = -1;
    return InsertRun(text, cell);
}

int32_t CRichText::AppendLink(int32_t type, const wchar_t* text, int32_t param1, int32_t param2,
                              const wchar_t* data, COLORREF color)
{
    if (!m_links)
        return 0;
    const int32_t underline = m_alwaysUnderline ? int32_t{MeasureCanvas::StyleUnderline} : 0;
    const int32_t style = m_ownFont.style | underline;
    RichLinkInfo* link = m_links->Add(type, text, param1, param2, data);
    if (!link)
        return 0;
    const int32_t id = link->id;
    TRICHOBJTEX cell = TextTemplate(OwnFontEntry(style),
                                    color == RichCell::NoColor ? RichCell::DefaultLinkColor : color,
                                    m_backColor);
    cell.flags = RichCell::FlagLink | RichCell::FlagTextLink;
    cell.linkId = id;
    m_caret = m_anchor = m_end = -1;
    if (InsertRun(text, cell) > 0)
        return id;
    // No cell refers to the link: it would stay in the registry for good.
    m_links->Remove(id);
    return 0;
}

int32_t CRichText::AppendImage(const wchar_t* path, int32_t key1, int32_t key2, BOOL asLink,
                               const wchar_t* faceIndex, int32_t* linkIdOut, int kind)
{
    TRICHOBJTEX cell;
    const int32_t id = MakePictureCell(path, key1, key2, asLink, faceIndex, linkIdOut, kind, &cell);
    if (!id)
        return 0;
    m_caret = m_anchor = m_end = -1;
    if (!InsertPictureCell(-1, cell))
        return 0;
    Layout();
    return id;
}

int CRichText::InsertText(const wchar_t* text)
{
    m_anchor = m_end = m_caret;
    return InsertRun(text, StyleOf(m_caret));
}

int CRichText::ReplaceSelection(const wchar_t* text)
{
    // Without a selection, the cell at the anchor gives the look.
    int first = m_anchor;
    int last = 0;
    if (SelectionReachesEnd())
        first = -1;
    else
        SelectionRange(&first, &last);
    return InsertRun(text, StyleOf(first));
}

int CRichText::DeleteSelection()
{
    int first = 0;
    int last = 0;
    if (!SelectionRange(&first, &last) || first == last)
        return 0;
    const int removed = last - first;
    m_cells.EraseRange(first, removed);
    CellsErased(first, removed);
    m_caret = m_anchor = m_end = EndPosition(first);
    Layout();
    return removed;
}

int32_t CRichText::InsertImage(const wchar_t* path, int32_t key1, int32_t key2, BOOL asLink,
                               const wchar_t* faceIndex, int32_t* linkIdOut)
{
    TRICHOBJTEX cell;
    const int plainKind = 0;  // a Picture cell
    const int32_t id = MakePictureCell(path, key1, key2, asLink, faceIndex, linkIdOut, plainKind, &cell);
    if (!id)
        return 0;
    const TRICHOBJTEX look = StyleOf(m_caret);
    cell.background = look.background;
    cell.textColor = look.textColor;
    cell.font = look.font;
    const int at = EndPosition(m_caret);
    if (!InsertPictureCell(at, cell))
        return 0;
    m_caret = m_anchor = m_end = at == -1 ? -1 : EndPosition(at + 1);
    Layout();
    return id;
}

int32_t CRichText::ReplaceImage(int32_t placedEntryId, const wchar_t* path, int32_t key1,
                                int32_t key2, const wchar_t* faceIndex, BOOL asLink,
                                int32_t* linkIdOut, int kind)
{
    const int index = FindPictureCell(placedEntryId);
    if (index < 0)
        return 0;
    const TRICHOBJTEX old = *m_cells.At(index);
    TRICHOBJTEX cell;
    const int32_t id = MakePictureCell(path, key1, key2, asLink, faceIndex, linkIdOut, kind, &cell);
    if (!id)
        return 0;
    try {
        m_placed[id] = index;
    } catch (const std::bad_alloc&) {
        DropPicture(cell);
        return 0;
    }
    // The new entry stands where the old one was laid out until the next layout.
    RichImageEntry* fresh = m_images->Find(id);
    if (const RichImageEntry* previous = m_images->Find(placedEntryId)) {
        fresh->x = previous->x;
        fresh->y = previous->y;
        fresh->line = previous->line;
        fresh->cell = previous->cell;
    }
    // The old cell is reported removed: its entry (and link) leave the caches.
    m_cells.ReplaceAt(index, cell);
    if (IsAnimatedPicture(cell))
        ++m_animatedCount;
    if (cell.width != old.width || cell.height != old.height)
        Layout();
    return id;
}

BOOL CRichText::ReplaceImagePath(const wchar_t* oldPath, const wchar_t* newPath,
                                 const wchar_t* faceIndex)
{
    if (!m_images || !oldPath)
        return FALSE;
    RichImage* picture = m_images->FindPicture(oldPath);
    if (!picture)
        return FALSE;
    const bool wasAnimated = picture->IsAnimated();
    try {
        picture->SetPath(newPath, faceIndex);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    const SIZE size = picture->GetDisplaySize();
    const int animatedChange = (picture->IsAnimated() ? 1 : 0) - (wasAnimated ? 1 : 0);
    for (int i = 0; i < m_cells.Count(); ++i) {
        TRICHOBJTEX* cell = m_cells.At(i);
        if (!RichCell::IsPicture(cell->type))
            continue;
        const RichImageEntry* entry = m_images->Find(cell->value);
        if (!entry || entry->picture != picture)
            continue;
        m_animatedCount = std::max(0, m_animatedCount + animatedChange);
        // A picture that no longer loads keeps its place.
        if (Positive(size)) {
            cell->width = size.cx;
            cell->height = size.cy;
        }
    }
    Layout();
    return TRUE;
}

int32_t CRichText::ReplaceLinkText(int32_t linkId, const wchar_t* text, COLORREF color,
                                   COLORREF background)
{
    int first = 0;
    int count = 0;
    if (!m_links || !FindLinkRun(linkId, &first, &count))
        return 0;
    const RichLinkInfo* old = m_links->Find(linkId);
    if (!old)
        return 0;
    RichLinkInfo* link = nullptr;
    try {
        const std::wstring data = old->data;
        link = m_links->Add(old->type, text, old->param1, old->param2, data.c_str());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (!link)
        return 0;
    const int32_t id = link->id;
    TRICHOBJTEX cell = *m_cells.At(first);
    cell.flags = RichCell::FlagLink | RichCell::FlagTextLink;
    cell.textColor = color == RichCell::NoColor ? RichCell::DefaultLinkColor : color;
    cell.background = background;
    cell.linkId = id;
    cell.linkValue = 0;
    // The old cells are reported removed, which removes the old link.
    if (ReplaceRange(first, count, text, cell) > 0)
        return id;
    m_links->Remove(id);
    return 0;
}

BOOL CRichText::Unlink(int32_t linkId)
{
    int first = 0;
    int count = 0;
    if (!m_links || !FindLinkRun(linkId, &first, &count))
        return FALSE;
    for (int i = first; i < first + count; ++i)
        m_cells.At(i)->flags &= ~RichCell::FlagLink;
    m_links->Remove(linkId);
    return TRUE;
}

BOOL CRichText::DeleteLink(int32_t linkId)
{
    int first = 0;
    int count = 0;
    if (!FindLinkRun(linkId, &first, &count))
        return FALSE;
    ReplaceRange(first, count, L"", *m_cells.At(first));
    return TRUE;
}

void CRichText::Compact()
{
    m_cells.Compact();
    m_lines.Compact();
}

void CRichText::Clear()
{
    m_cells.Clear(false);
    m_lines.Clear(false);
    m_placed.clear();
    m_contentHeight = 0;
    m_contentWidth = 0;
    m_widestAfterFirst = 0;
    m_updateLock = FALSE;
    m_layoutPending = FALSE;
    m_activePicture = -1;
    m_pressedCell = -1;
    m_hoveredLink = 0;
    m_animatedCount = 0;
    m_caret = m_anchor = m_end = -1;
}

void CRichText::EndUpdate()
{
    m_updateLock = FALSE;
    if (m_layoutPending)
        Layout();
}

// Operations: selection -----------------------------------------------------

int CRichText::SetSelection(int anchor, int end)
{
    if (anchor == m_anchor && end == m_end)
        return 0;
    const int count = m_cells.Count();
    auto normalize = [count](int index) {
        if (count == 0 || index == -1 || index >= count)
            return -1;
        return index < 0 ? 0 : index;
    };
    m_anchor = normalize(anchor);
    m_end = normalize(end);
    m_caret = m_end;
    return GetSelectionLength();
}

void CRichText::GetSelection(int* anchor, int* end) const
{
    if (anchor)
        *anchor = m_anchor;
    if (end)
        *end = m_end;
}

int CRichText::GetSelectionLength() const
{
    int first = 0;
    int last = 0;
    return SelectionRange(&first, &last) ? last - first : 0;
}

BOOL CRichText::SelectAll()
{
    const BOOL changed = m_anchor != 0 || m_end != -1 || m_caret != -1;
    m_anchor = 0;
    m_end = m_caret = -1;
    return changed;
}

int CRichText::MoveCaret(int delta)
{
    const int64_t count = m_cells.Count();
    int64_t caret;
    if (m_caret == -1) {
        if (delta >= 0)
            return -1;
        caret = std::max<int64_t>(0, count + delta);
    } else {
        caret = std::max<int64_t>(0, static_cast<int64_t>(m_caret) + delta);
    }
    m_caret = caret >= count ? -1 : static_cast<int>(caret);
    m_anchor = m_end = m_caret;
    return m_caret;
}

// Implementation -------------------------------------------------------------

void CRichText::OnRemove(TRICHOBJTEX*& cell)
{
    if (!cell)
        return;
    const int index = static_cast<int>(cell - m_cells.First());
    if (index == m_pressedCell)
        m_pressedCell = -1;
    if ((cell->flags & RichCell::FlagLink) && m_links)
        m_links->Remove(cell->linkId);
    if (!RichCell::IsPicture(cell->type))
        return;
    if (index == m_activePicture)
        m_activePicture = -1;
    m_placed.erase(static_cast<int32_t>(cell->value));
    if (!m_images)
        return;
    if (IsAnimatedPicture(*cell) && m_animatedCount > 0)
        --m_animatedCount;
    m_images->Remove(static_cast<int32_t>(cell->value));
}

int CRichText::InsertRun(const wchar_t* text, TRICHOBJTEX cell)
{
    if (!text)
        return 0;
    if (cell.background != RichCell::NoColor)
        cell.flags |= RichCell::FlagBackground;

    int target = EndPosition(m_anchor);
    int toReplace = 0;
    int first = 0;
    int last = 0;
    if (m_anchor != m_end && SelectionRange(&first, &last)) {
        target = first;
        toReplace = last - first;
    }

    // Measuring selects fonts on the shared canvas (their face strings may
    // allocate); nothing has changed yet when that fails.
    try {
        EnsureWideSize();
        const RichFontEntry& font = cell.font ? *cell.font : m_ownFont;
        SharedMeasureCanvas().SetFont(font.face, font.pointSize, static_cast<uint32_t>(font.style));
    } catch (const std::bad_alloc&) {
        return 0;
    }

    int written = 0;
    int at = target;
    int insertedFrom = -1;
    int inserted = 0;
    for (const wchar_t* p = text; *p;) {
        TRICHOBJTEX made[2];
        int madeCount = 0;
        p += MakeTextCells(p, cell, made, &madeCount);
        bool stored = true;
        for (int k = 0; k < madeCount && stored; ++k) {
            if (toReplace > 0) {
                m_cells.ReplaceAt(at, made[k]);
                --toReplace;
            } else if (m_cells.InsertAt(at, made[k])) {
                if (insertedFrom < 0)
                    insertedFrom = at;
                ++inserted;
            } else {
                stored = false;  // the array cannot grow; what is in stays
                break;
            }
            ++written;
            if (at != -1)
                ++at;
        }
        if (!stored)
            break;
    }
    if (inserted > 0 && insertedFrom >= 0)
        CellsInserted(insertedFrom, inserted);
    if (toReplace > 0) {
        m_cells.EraseRange(at, toReplace);
        CellsErased(at, toReplace);
    }
    m_caret = m_anchor = m_end = at == -1 ? -1 : EndPosition(at);
    Layout();
    return written;
}

int CRichText::ReplaceRange(int first, int count, const wchar_t* text, const TRICHOBJTEX& cell)
{
    m_anchor = first;
    m_end = EndPosition(first + count);
    return InsertRun(text, cell);
}

int CRichText::MakeTextCells(const wchar_t* text, TRICHOBJTEX cell, TRICHOBJTEX (&out)[2],
                             int* made)
{
    MeasureCanvas& canvas = SharedMeasureCanvas();
    uint32_t c = static_cast<uint16_t>(text[0]);
    *made = 1;
    if (c == RichCell::HardBreak) {
        cell.width = 0;
        cell.height = RichCell::BreakHeight;
        cell.value = c;
        out[0] = cell;
        return 1;
    }
    // A surrogate pair is one glyph: measured together, its width on the high
    // cell and 0 on the low one, so the pair's cells add up to what is drawn.
    if (IsHighSurrogate(c) && IsLowSurrogate(static_cast<uint16_t>(text[1]))) {
        const SIZE pair = canvas.GetTextExtent(text, 2);
        if (Positive(pair)) {
            cell.width = pair.cx;
            cell.height = pair.cy;
            cell.value = c;
            out[0] = cell;
            cell.width = 0;
            cell.value = static_cast<uint16_t>(text[1]);
            out[1] = cell;
            *made = 2;
            return 2;
        }
    }
    if (MapsToSpace(c))
        c = 0x20;
    SIZE size = m_wideSize;
    if (c == 0x0336) {
        c = 0x3000;
    } else if (!IsWide(c)) {
        const wchar_t unit = static_cast<wchar_t>(c);
        size = canvas.GetTextExtent(&unit, 1);
        if (!Positive(size)) {
            c = 0x3000;
            size = m_wideSize;
        }
    }
    cell.width = size.cx;
    cell.height = size.cy;
    cell.value = c;
    out[0] = cell;
    return 1;
}

void CRichText::EnsureWideSize()
{
    if (m_wideSize.cx >= 1 && m_wideSize.cy >= 1)
        return;
    MeasureCanvas& canvas = SharedMeasureCanvas();
    canvas.SetFont(m_ownFont.face, m_ownFont.pointSize, static_cast<uint32_t>(m_ownFont.style));
    m_wideSize = canvas.GetTextExtent(kWideReference, 1);
}

RichFontEntry* CRichText::OwnFontEntry(int32_t style) const
{
    return m_fonts ? m_fonts->FindOrAdd(m_ownFont.face, m_ownFont.pointSize, style) : nullptr;
}

TRICHOBJTEX CRichText::TextTemplate(RichFontEntry* font, COLORREF text, COLORREF background) const
{
    TRICHOBJTEX cell = {};
    cell.type = RichCell::Text;
    cell.background = background;
    cell.textColor = text;
    cell.font = font;
    return cell;
}

TRICHOBJTEX CRichText::StyleOf(int index) const
{
    const TRICHOBJTEX* source = m_cells.At(index);
    if (!source)
        source = m_cells.Last();
    if (!source)
        return TextTemplate(OwnFontEntry(m_ownFont.style), m_textColor, m_backColor);
    TRICHOBJTEX cell = *source;
    cell.width = cell.height = 0;
    cell.value = 0;
    if (RichCell::IsPicture(source->type)) {
        // A picture lends its colours and font only: its link fields hold its
        // caller's keys or a picture link.
        cell.type = RichCell::Text;
        cell.flags = 0;
        cell.linkId = cell.linkValue = 0;
    }
    return cell;
}

int32_t CRichText::MakePictureCell(const wchar_t* path, int32_t key1, int32_t key2, BOOL asLink,
                                   const wchar_t* faceIndex, int32_t* linkIdOut, int kind,
                                   TRICHOBJTEX* out)
{
    if (!m_images || (asLink && !m_links))
        return 0;
    int32_t linkId = 0;
    if (asLink) {
        RichLinkInfo* link = m_links->Add(kPictureLinkType, L"", key1, key2, L"");
        if (!link)
            return 0;
        linkId = link->id;
        if (linkIdOut)
            *linkIdOut = linkId;
    }
    RichImageEntry* entry = m_images->Add(path, faceIndex, m_ownerData);
    const SIZE size = entry && entry->picture ? entry->picture->GetDisplaySize() : SIZE{0, 0};
    if (!Positive(size)) {
        if (entry)
            m_images->Remove(entry->id);
        if (linkId)
            m_links->Remove(linkId);
        return 0;
    }
    TRICHOBJTEX cell = {};
    cell.type = kind == 4 ? RichCell::PictureKind4 : kind == 5 ? RichCell::PictureKind5
                                                               : RichCell::Picture;
    cell.width = size.cx;
    cell.height = size.cy;
    cell.flags = asLink ? uint32_t{RichCell::FlagLink} : 0u;
    cell.background = m_backColor;
    cell.textColor = m_textColor;
    cell.font = OwnFontEntry(m_ownFont.style);
    cell.value = static_cast<uint32_t>(entry->id);
    cell.linkId = asLink ? linkId : key1;
    cell.linkValue = asLink ? 0 : key2;
    *out = cell;
    return entry->id;
}

void CRichText::DropPicture(const TRICHOBJTEX& cell)
{
    if ((cell.flags & RichCell::FlagLink) && m_links)
        m_links->Remove(cell.linkId);
    if (m_images)
        m_images->Remove(static_cast<int32_t>(cell.value));
}

bool CRichText::IsAnimatedPicture(const TRICHOBJTEX& cell) const
{
    const RichImageEntry* entry = m_images ? m_images->Find(static_cast<int32_t>(cell.value)) : nullptr;
    return entry && entry->picture && entry->picture->IsAnimated();
}

bool CRichText::InsertPictureCell(int index, const TRICHOBJTEX& cell)
{
    const int at = index == -1 ? m_cells.Count() : index;
    // The map entry is made first, so that running out of memory leaves
    // nothing behind; its index -1 keeps it out of the shift below.
    std::map<int32_t, int>::iterator placed;
    try {
        placed = m_placed.emplace(static_cast<int32_t>(cell.value), -1).first;
    } catch (const std::bad_alloc&) {
        DropPicture(cell);
        return false;
    }
    if (!m_cells.InsertAt(index, cell)) {
        m_placed.erase(placed);
        DropPicture(cell);
        return false;
    }
    CellsInserted(at, 1);
    placed->second = at;
    if (IsAnimatedPicture(cell))
        ++m_animatedCount;
    return true;
}

int CRichText::FindPictureCell(int32_t entryId) const
{
    const auto it = m_placed.find(entryId);
    return it == m_placed.end() ? -1 : it->second;
}

bool CRichText::FindLinkRun(int32_t linkId, int* first, int* count) const
{
    if (linkId == 0)
        return false;
    const int cells = m_cells.Count();
    auto inLink = [&](int i) {
        const TRICHOBJTEX* cell = m_cells.At(i);
        return (cell->flags & RichCell::FlagLink) && cell->linkId == linkId;
    };
    int i = 0;
    while (i < cells && !inLink(i))
        ++i;
    if (i == cells)
        return false;
    int j = i;
    while (j < cells && inLink(j))
        ++j;
    *first = i;
    *count = j - i;
    return true;
}

int CRichText::EndPosition(int index) const
{
    return index < 0 || index >= m_cells.Count() ? -1 : index;
}

bool CRichText::SelectionRange(int* first, int* last) const
{
    if (m_anchor == m_end)
        return false;
    const uint32_t count = static_cast<uint32_t>(m_cells.Count());
    const uint32_t a = std::min(static_cast<uint32_t>(m_anchor), count);
    const uint32_t e = std::min(static_cast<uint32_t>(m_end), count);
    *first = static_cast<int>(std::min(a, e));
    *last = static_cast<int>(std::max(a, e));
    return true;
}

void CRichText::CellsInserted(int at, int count)
{
    if (m_activePicture >= at)
        m_activePicture += count;
    if (m_pressedCell >= at)
        m_pressedCell += count;
    for (auto& placed : m_placed)
        if (placed.second >= at)
            placed.second += count;
}

void CRichText::CellsErased(int at, int count)
{
    if (m_activePicture >= at + count)
        m_activePicture -= count;
    if (m_pressedCell >= at + count)
        m_pressedCell -= count;
    for (auto& placed : m_placed)
        if (placed.second >= at + count)
            placed.second -= count;
}
