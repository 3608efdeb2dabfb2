#pragma once
// The rich-text document behind one chat item: a flat sequence of cells, each
// one UTF-16 code unit of text or one picture, with its own colours, font and
// link. The document measures text once, when it is inserted (on the shared
// MeasureCanvas), and lays its cells out into lines for a width; the line
// records and the placed pictures are the layout's output.
//
// Positions are cell indexes. -1 stands for the position after the last cell
// and, compared as unsigned values, is the largest index; an operation that
// would leave a position at the count stores -1 instead.
//
// No cell pointer outlives a change: the cell buffer moves when it grows and
// shifts on every insertion and erase, and the layout that rebuilds the placed
// pictures may be deferred (update lock, no width yet). What the document keeps
// about a cell (the active picture, the placed pictures) is a cell index that
// every insertion and erase keeps in step.
//
// The font cache, the link registry and the image cache are shared by every
// document of one chat view (SetCaches, once, before any content) and must
// outlive the document: every cell that leaves the document removes its link
// and its image entry from them. UI thread only.

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "chat/richtext/LinkRegistry.h"
#include "chat/richtext/RichFontCache.h"
#include "chat/richtext/RichImageCache.h"
#include "chat/richtext/RichRecordArray.h"

class IRichTextEvent;
namespace Kavio {
struct IUICanvas;
}

namespace RichCell {

// Cell types; the three picture types are drawn and hit-tested alike.
enum : int32_t {
    Text = 0,
    Picture = 1,      // AppendImage kinds other than 4 and 5, and InsertImage
    PictureKind5 = 2,
    PictureKind4 = 3,
};

enum : uint32_t {
    FlagLink = 1,        // linkId names a link of the registry
    FlagBackground = 2,  // the cell draws its background colour
    FlagTextLink = 4,    // a cell of a text link (sets it apart when runs are grouped)
};

constexpr COLORREF NoColor = 0xFFFFFFFFu;
constexpr COLORREF DefaultLinkColor = 0xCA7B00;
constexpr uint32_t HardBreak = 13;  // a CR cell: width 0, height BreakHeight
constexpr int32_t BreakHeight = 9;

inline bool IsPicture(int32_t type)
{
    return type >= Picture && type <= PictureKind4;
}

} // namespace RichCell

// One cell; ten 32-bit fields.
struct TRICHOBJTEX {
    int32_t type;
    int32_t width;
    int32_t height;
    uint32_t flags;
    COLORREF background;  // RichCell::NoColor for none
    COLORREF textColor;
    RichFontEntry* font;  // an entry of the shared font cache; null = the document's own font
    uint32_t value;       // the character, zero-extended, or the image entry id of a picture
    int32_t linkId;       // 0 = none
    int32_t linkValue;    // 0 for links; an unlinked picture keeps its caller's two keys in
                          // linkId and linkValue
};
static_assert(sizeof(TRICHOBJTEX) == 40, "a cell is ten 32-bit fields");

// One line; seven 32-bit fields.
struct RichLineRecord {
    int32_t index;      // 0 for the first line
    int32_t top;        // pixels from the document top
    int32_t height;     // tallest cell plus the line spacing
    int32_t width;      // pixels of the line's cells
    BOOL hardBreak;     // the line ends with a CR cell
    int32_t firstCell;
    int32_t endCell;    // exclusive; -1 = up to the last cell
};
static_assert(sizeof(RichLineRecord) == 28, "a line is seven 32-bit fields");

// What a point hits (CRichText::HitTest).
struct RichHit {
    enum Kind : int {
        None = -1,        // above, below or beside every line, or no lines
        BeforeLine = 0,   // left of the line's start
        AfterLine = 1,    // right of the line's end
        OnCell = 2,       // on a cell
    };
    int line = -1;    // line record index, -1 for none
    int index = -1;   // caret position for the point
    int kind = None;
    int cell = -1;    // the cell under or nearest to the point, -1 for none
};

// What EnumerateCells reports of one cell.
struct RichCellInfo {
    int32_t type = 0;
    SIZE size = {0, 0};
    uint32_t value = 0;  // character or image entry id
    COLORREF textColor = 0;
    COLORREF background = RichCell::NoColor;
    std::wstring face;
    int32_t pointSize = 0;
    std::wstring linkDataOrPath;  // the link's data, or the picture's path
};

class CRichText final : public IObjtEvent<TRICHOBJTEX> {
public:
    CRichText();
    ~CRichText();
    CRichText(const CRichText&) = delete;
    CRichText& operator=(const CRichText&) = delete;

    // Attributes
    // None of these pointers is owned; the caches must outlive the document.
    void SetCaches(RichFontCache* fonts, CLinkMgrEx* links, RichImageCache* images);
    void SetEventSink(IRichTextEvent* sink) { m_sink = sink; }
    void SetOwnerData(void* data) { m_ownerData = data; }
    void* GetOwnerData() const { return m_ownerData; }
    void SetMargins(const RECT* margins);
    void SetLineSpacing(int spacing) { m_lineSpacing = spacing; }
    void SetHoverUnderline(BOOL on) { m_underlineHovered = on; }
    // Always underline links, or only the hovered one.
    void SetLinkUnderline(BOOL always);
    void SetImageHoverFrame(BOOL on) { m_pictureHoverFrame = on; }
    void SetIndents(int firstLine, int otherLines);
    // 0 left, 1 centre, any other value right; whether it changed.
    BOOL SetAlignment(int alignment);
    // Of cells inside a line: 0 top, 2 centre, any other value bottom.
    void SetVerticalAlignment(int alignment);
    // -1 keeps a colour; the others are masked to 24 bits.
    void SetSelectionColors(COLORREF focusedFill, COLORREF selectedText, COLORREF unfocusedFill);
    // Colours of text appended later (NoColor: no background).
    void SetCurrentTextColor(COLORREF color) { m_textColor = color; }
    void SetCurrentBackColor(COLORREF color) { m_backColor = color; }
    void GetColors(COLORREF* text, COLORREF* background) const;
    // The document's own font; a change measures the wide-character size again
    // (cells already inserted keep their sizes).
    void SetFont(const wchar_t* face, int pointSize, int32_t style);

    int CellCount() const { return m_cells.Count(); }
    bool IsEmpty() const { return m_cells.Count() == 0; }
    // A copy of the cell; false outside [0, count).
    bool GetCell(int index, TRICHOBJTEX* out) const;
    // Reports the cell at index and advances it; index becomes -1 after the
    // last cell, and a bad index gives false and -1.
    bool EnumerateCells(int* index, RichCellInfo* out) const;
    int GetContentHeight() const { return m_contentHeight; }
    int GetContentWidth() const { return m_contentWidth; }
    int GetWidestLineAfterFirst() const { return m_widestAfterFirst; }
    int GetAnimatedCount() const { return m_animatedCount; }
    // Pictures the document has placed (every picture cell).
    int GetImageCount() const { return static_cast<int>(m_placed.size()); }
    // Whether a picture was active.
    BOOL ClearActivePicture();

    // Operations: content. Each change lays the document out again, or only
    // marks the layout pending under the update lock.
    // Cells added; text appended with the own font and the current colours.
    int AppendText(const wchar_t* text, BOOL useBackground);
    // The new link id, 0 when nothing was inserted (no link is left behind).
    int32_t AppendLink(int32_t type, const wchar_t* text, int32_t param1, int32_t param2,
                       const wchar_t* data, COLORREF color);
    // The new image entry id, 0 on failure (no cell, entry or link is left
    // behind). Kind 4 makes a PictureKind4 cell, 5 a PictureKind5 cell, any
    // other kind a Picture cell. linkIdOut (may be null) receives the link id.
    int32_t AppendImage(const wchar_t* path, int32_t key1, int32_t key2, BOOL asLink,
                        const wchar_t* faceIndex, int32_t* linkIdOut, int kind);
    // At the caret, in the look of the cell there (the last cell at -1); cells inserted.
    int InsertText(const wchar_t* text);
    // In the look of the selection's first cell (the last cell when it reaches the end).
    int ReplaceSelection(const wchar_t* text);
    // Cells removed; the caret goes where the selection began.
    int DeleteSelection();
    // A Picture cell at the caret; the caret then follows it. Same results as AppendImage.
    int32_t InsertImage(const wchar_t* path, int32_t key1, int32_t key2, BOOL asLink,
                        const wchar_t* faceIndex, int32_t* linkIdOut);
    // The cell showing the placed entry takes a new entry for path; the new
    // entry id, or 0 with the cell unchanged.
    int32_t ReplaceImage(int32_t placedEntryId, const wchar_t* path, int32_t key1, int32_t key2,
                         const wchar_t* faceIndex, BOOL asLink, int32_t* linkIdOut, int kind);
    // The picture cached under oldPath loads newPath; this document's cells
    // that show it take its new size. False when no picture has that path.
    BOOL ReplaceImagePath(const wchar_t* oldPath, const wchar_t* newPath, const wchar_t* faceIndex);
    // Operations on the consecutive cells of a link (the first such run).
    // The new link id (same type, parameters and data), 0 when nothing was inserted.
    int32_t ReplaceLinkText(int32_t linkId, const wchar_t* text, COLORREF color, COLORREF background);
    BOOL Unlink(int32_t linkId);
    BOOL DeleteLink(int32_t linkId);
    void Clear();
    // The cell and line buffers give back the room beyond what they hold
    // (for a document that is not expected to grow soon); nothing else changes.
    void Compact();

    // Operations: update lock. EndUpdate runs a layout left pending.
    void BeginUpdate() { m_updateLock = TRUE; }
    void EndUpdate();
    BOOL IsUpdating() const { return m_updateLock; }

    // Operations: selection. The caret, the anchor and the selection end.
    // Cells selected, 0 when both values are the current ones.
    int SetSelection(int anchor, int end);
    void GetSelection(int* anchor, int* end) const;
    int GetSelectionLength() const;
    int GetCaret() const { return m_caret; }
    BOOL SelectAll();
    // The new caret; from -1 only a backward move is taken (a forward one answers -1).
    int MoveCaret(int delta);

    // Export of the selection. Both answer 1 when the selection reaches the end
    // of the document, else 0 (and 0 with an empty out string when memory runs out).
    // Text cells give their character, a CR cell "\r\n", a picture " ".
    int GetSelectedText(std::wstring& out) const;
    // EditElement elements: text runs (type 0) in CDATA and pictures with a
    // face index (type 2). See ExportSelectionXml in RichTextExport.cpp for the
    // escaping rules.
    int ExportSelectionXml(std::wstring& out) const;

    // Layout (RichTextLayout.cpp). Lines break between any two cells (there is
    // no word wrap) but never inside a surrogate pair; a CR cell ends its line.
    // Without a width above 0 or without an image cache nothing is laid out.
    // 1 when a layout ran or was left pending; 0 for the same width, no cells,
    // or lines that all end with a CR and still fit.
    int SetLayoutWidth(int width);
    int GetLayoutWidth() const { return m_layoutWidth; }
    void Layout();
    int LineCount() const { return m_lines.Count(); }
    // A copy of the line record; false outside [0, count).
    bool GetLine(int index, RichLineRecord* out) const;

    // Drawing (RichTextDraw.cpp). rect is the item in canvas coordinates: the
    // document's top-left corner goes to its top-left, and only the lines that
    // meet it (less the margins) are drawn, in runs of one look. Pictures draw
    // into the canvas's DC. 1 when drawn, 0 without cells, image cache or canvas.
    int Draw(Kavio::IUICanvas* canvas, const RECT* rect);

    // Hit testing, selection and the mouse (RichTextMouse.cpp). Points are in
    // pixels from the top-left corner of the view that shows the document.
    // The handlers answer whether the document must be drawn again. Centred
    // and right-aligned lines are hit where Draw puts them in a view as wide
    // as the layout width.
    RichHit HitTest(POINT pt) const;
    int CaretIndexAt(POINT pt) const { return HitTest(pt).index; }
    BOOL IsSelected(int index) const;
    // The anchor and the end go to the caret; no picture stays active.
    BOOL CollapseSelection();
    BOOL OnLButtonDown(POINT pt);
    BOOL OnLButtonUp(POINT pt);
    BOOL OnRButtonUp(POINT pt);
    BOOL OnMouseMove(POINT pt);
    void OnMouseHover(POINT pt);
    BOOL OnMouseLeave();
    BOOL OnLButtonDblClk(POINT pt);
    // The type of the cell under the point (-1 off every cell); picturePath
    // (may be null) receives a picture's path, hasSelection whether there is one.
    int QueryAt(POINT pt, BOOL* hasSelection, std::wstring* picturePath) const;
    int GetActivePicture() const { return m_activePicture; }
    int32_t GetHoveredLink() const { return m_hoveredLink; }

private:
    // Implementation
    // The array's removal listener: the cell's link and image entry leave the
    // shared caches, and the document forgets the cell.
    void OnRemove(TRICHOBJTEX*& cell) override;

    // Inserts the text as cells made from the template at the selection
    // (replacing it) or at the anchor; the number of cells written.
    int InsertRun(const wchar_t* text, TRICHOBJTEX cell);
    int ReplaceRange(int first, int count, const wchar_t* text, const TRICHOBJTEX& cell);
    // One or two cells from the code unit at text[i] (two for a surrogate pair);
    // the number of code units used.
    int MakeTextCells(const wchar_t* text, TRICHOBJTEX cell, TRICHOBJTEX (&out)[2], int* made);
    void EnsureWideSize();
    RichFontEntry* OwnFontEntry(int32_t style) const;
    TRICHOBJTEX TextTemplate(RichFontEntry* font, COLORREF text, COLORREF background) const;
    // The look of the cell at index (the last cell when there is none) for new text.
    TRICHOBJTEX StyleOf(int index) const;
    // Registers the link, adds the image entry and builds the cell; 0 and
    // nothing left behind when the picture cannot be shown.
    int32_t MakePictureCell(const wchar_t* path, int32_t key1, int32_t key2, BOOL asLink,
                            const wchar_t* faceIndex, int32_t* linkIdOut, int kind,
                            TRICHOBJTEX* out);
    void DropPicture(const TRICHOBJTEX& cell);
    bool IsAnimatedPicture(const TRICHOBJTEX& cell) const;
    // Inserts one picture cell at index (-1 appends) and places it.
    bool InsertPictureCell(int index, const TRICHOBJTEX& cell);
    int FindPictureCell(int32_t entryId) const;
    bool FindLinkRun(int32_t linkId, int* first, int* count) const;

    // Layout and drawing.
    bool LinesStillFit() const;
    // A high-surrogate text cell at index directly followed by its low cell.
    bool PairsWithNext(int index) const;
    // Where the line's first cell starts in a view spanning [left, right).
    int LineStartX(const RichLineRecord& line, int indent, int left, int right) const;
    void DrawRun(Kavio::IUICanvas* canvas, const wchar_t* text, const RECT& rect,
                 const TRICHOBJTEX& style, bool selected);

    // The link a cell opens: a cell with the link bit and a link id or value,
    // whose link the registry holds; null otherwise.
    const RichLinkInfo* LinkOfCell(const TRICHOBJTEX& cell) const;
    // A picture cell's entry when both it and its picture exist; null otherwise.
    const RichImageEntry* EntryOfCell(const TRICHOBJTEX& cell) const;

    // Positions after a change: the count becomes -1.
    int EndPosition(int index) const;
    // [first, last) of the selection with -1 as the count; false without one.
    bool SelectionRange(int* first, int* last) const;
    bool SelectionReachesEnd() const { return m_anchor == -1 || m_end == -1; }
    // Keep the remembered cell indexes in step with an insertion or an erase
    // (erased cells have already been forgotten by OnRemove).
    void CellsInserted(int at, int count);
    void CellsErased(int at, int count);

    // Layout output.
    int m_contentHeight = 9;
    int m_layoutWidth = 0;
    int m_contentWidth = 0;
    int m_lineSpacing = 0;
    RECT m_margins = {0, 0, 0, 0};
    BOOL m_updateLock = FALSE;
    BOOL m_layoutPending = FALSE;
    SIZE m_wideSize = {0, 0};  // of U+554A in the own font, for every wide character

    // Mouse state.
    DWORD m_lastClickTick = 0;
    DWORD m_doubleClickTime;
    int m_activePicture = -1;  // cell index of the picture last pressed
    int m_pressedCell = -1;    // cell index under the last left-button press

    int m_alignment = 0;
    int m_verticalAlignment = 1;
    UINT m_textDrawFlags = DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX;
    BOOL m_pictureHoverFrame = TRUE;

    int m_caret = -1;
    int m_anchor = -1;
    int m_end = -1;

    COLORREF m_textColor = 0;
    COLORREF m_backColor = RichCell::NoColor;
    COLORREF m_selectionFillFocused = 0x6A240A;
    COLORREF m_selectionFillUnfocused = 0x7E7E7E;
    COLORREF m_selectedTextColor = 0xFFFFFF;
    RichFontEntry m_ownFont;

    IRichTextEvent* m_sink = nullptr;
    void* m_ownerData = nullptr;
    BOOL m_underlineHovered = TRUE;
    BOOL m_alwaysUnderline = FALSE;
    int32_t m_hoveredLink = 0;
    int m_animatedCount = 0;
    int m_firstIndent = 0;
    int m_otherIndent = 0;
    int m_widestAfterFirst = 0;

    RichRecordArray<RichLineRecord> m_lines;
    RichRecordArray<TRICHOBJTEX> m_cells;
    // Image entry id -> index of the cell that shows it.
    std::map<int32_t, int> m_placed;

    RichFontCache* m_fonts = nullptr;
    CLinkMgrEx* m_links = nullptr;
    RichImageCache* m_images = nullptr;
};
