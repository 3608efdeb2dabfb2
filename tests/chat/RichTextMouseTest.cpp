// Hit testing, mouse selection, links and pictures under the mouse, and the
// listener interface through which a document reports them. The listener here
// stands in for the chat item manager; its pressed flag plays the row view's,
// which is set after a press is handed on and cleared after the release is.
#include "chat/richtext/RichText.h"

#include "chat/richtext/RichTextEvent.h"
#include "tests/chat/RichTextFixture.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace richtest;

namespace {

class RecordingSink final : public IRichTextEvent {
public:
    void OnLinkClick(CRichText*, int32_t type, const wchar_t* text, int32_t param1, int32_t param2,
                     const wchar_t* data, int32_t linkId) override
    {
        Record(L"click", type, text, param1, param2, data, linkId);
        if (onClick)
            onClick();
    }
    void OnLinkRightClick(CRichText*, int32_t type, const wchar_t* text, int32_t param1,
                          int32_t param2, const wchar_t* data, int32_t linkId) override
    {
        Record(L"rclick", type, text, param1, param2, data, linkId);
    }
    void OnSetCursor(CRichText*, int kind) override
    {
        log.push_back(L"cursor " + std::to_wstring(kind));
        if (onCursor)
            onCursor();
    }
    void Reserved3(CRichText*, int first, int second) override
    {
        log.push_back(L"reserved3 " + std::to_wstring(first) + L" " + std::to_wstring(second));
    }
    BOOL IsMousePressed(CRichText*) override { return pressed; }
    BOOL IsFocused(CRichText*) override { return focused; }
    void OnImageDblClick(CRichText*, int32_t cellType, int32_t entryId, int32_t linkId,
                         int32_t linkValue, const wchar_t* path) override
    {
        log.push_back(L"dblclk " + std::to_wstring(cellType) + L" " + std::to_wstring(entryId) + L" " +
                      std::to_wstring(linkId) + L" " + std::to_wstring(linkValue) + L" " + path);
    }
    void OnToolTip(CRichText*, const wchar_t* text) override { log.push_back(L"tip " + std::wstring(text)); }
    void OnAnimationFrame(CRichText*, void*, HDC, const RECT* frame, const RECT* target, int flags) override
    {
        log.push_back(L"frame " + std::to_wstring(frame->left) + L" " + std::to_wstring(target->left) +
                      L" " + std::to_wstring(flags));
    }

    std::vector<std::wstring> log;
    BOOL pressed = FALSE;
    BOOL focused = TRUE;
    std::function<void()> onClick;
    std::function<void()> onCursor;

private:
    void Record(const wchar_t* what, int32_t type, const wchar_t* text, int32_t param1,
                int32_t param2, const wchar_t* data, int32_t linkId)
    {
        log.push_back(std::wstring(what) + L" " + std::to_wstring(type) + L" " + text + L" " +
                      std::to_wstring(param1) + L" " + std::to_wstring(param2) + L" " + data + L" " +
                      std::to_wstring(linkId));
    }
};

using Log = std::vector<std::wstring>;

// A one-line document, no margins, left aligned: the point a quarter (or three
// quarters) into cell i, in the middle of the line.
POINT Into(const CRichText& doc, int index, bool rightHalf = false)
{
    const TRICHOBJTEX cell = CellAt(doc, index);
    const int x = WidthOf(doc, 0, index) + (rightHalf ? cell.width * 3 / 4 : cell.width / 4);
    RichLineRecord line = {};
    doc.GetLine(0, &line);
    return POINT{x, line.height / 2};
}

// "ab", the link "link" (cells 2-5), "cd".
struct LinkDocument : Document {
    RecordingSink sink;
    int32_t link = 0;

    LinkDocument()
    {
        text.SetEventSink(&sink);
        text.AppendText(L"ab", FALSE);
        link = text.AppendLink(3, L"link", 7, 8, L"data", RichCell::NoColor);
        text.AppendText(L"cd", FALSE);
        text.SetLayoutWidth(1000);
    }

    std::wstring Click() const
    {
        return L"click 3 link 7 8 data " + std::to_wstring(link);
    }

    // Press at a, drag through the points with the button held, release at b.
    void Drag(POINT a, std::vector<POINT> through, POINT b)
    {
        text.OnLButtonDown(a);
        sink.pressed = TRUE;
        for (POINT p : through)
            text.OnMouseMove(p);
        text.OnLButtonUp(b);
        sink.pressed = FALSE;
    }
};

} // namespace

// The listener's operations by slot number, as a document built by another
// compiler would call them.
TEST(RichTextEvent, SlotsAreInContractOrder)
{
    RecordingSink sink;
    CRichText* doc = nullptr;
    sink.pressed = 7;
    sink.focused = 9;
    const RECT frame = {1, 2, 3, 4};
    const RECT target = {5, 6, 7, 8};
    kvltest::CallSlot<void>(&sink, 0, doc, 3, L"t", 4, 5, L"d", 6);
    kvltest::CallSlot<void>(&sink, 1, doc, 13, L"u", 14, 15, L"e", 16);
    kvltest::CallSlot<void>(&sink, 2, doc, 1);
    kvltest::CallSlot<void>(&sink, 3, doc, 21, 22);
    EXPECT_EQ(7, kvltest::CallSlot<BOOL>(&sink, 4, doc));
    EXPECT_EQ(9, kvltest::CallSlot<BOOL>(&sink, 5, doc));
    kvltest::CallSlot<void>(&sink, 6, doc, 1, 2, 3, 4, L"p");
    kvltest::CallSlot<void>(&sink, 7, doc, L"tip");
    kvltest::CallSlot<void>(&sink, 8, doc, static_cast<void*>(nullptr), static_cast<HDC>(nullptr),
                            &frame, &target, 1);
    EXPECT_EQ(0, kvltest::CallSlot<int>(&sink, 9));
    EXPECT_EQ((Log{L"click 3 t 4 5 d 6", L"rclick 13 u 14 15 e 16", L"cursor 1", L"reserved3 21 22",
                   L"dblclk 1 2 3 4 p", L"tip tip", L"frame 1 5 1"}),
              sink.log);
}

// Margins left 5, top 4; width 45. Line 0: pictures of 10, 20 and 10 pixels
// (x 5-45, y 4-20); line 1: one of 10 (x 5-15, y 20-30). Content height 30.
TEST(RichTextHitTest, PointsGiveLineCaretKindAndCell)
{
    const std::wstring p10 = SolidPicture(L"hit10.png", 10, 10);
    const std::wstring p20 = SolidPicture(L"hit20.png", 20, 16);
    Document doc;
    const RECT margins = {5, 4, 0, 0};
    doc.text.SetMargins(&margins);
    for (const std::wstring* path : {&p10, &p20, &p10, &p10})
        doc.text.AppendImage(path->c_str(), 0, 0, FALSE, L"", nullptr, 0);
    doc.text.SetLayoutWidth(45);
    ASSERT_EQ(2, doc.text.LineCount());
    ASSERT_EQ(30, doc.text.GetContentHeight());

    const int N = RichHit::None, B = RichHit::BeforeLine, A = RichHit::AfterLine, C = RichHit::OnCell;
    struct Case {
        POINT p;
        int line, index, kind, cell;
    } cases[] = {
        {{10, 0}, 0, 0, N, 0},     // above the top margin
        {{10, 100}, 1, -1, N, 3},  // below the document
        {{2, 10}, 0, 0, B, 0},     // left of the line's start
        {{6, 10}, 0, 0, C, 0},     // left half of a cell: the caret before it
        {{12, 10}, 0, 1, C, 0},    // right half: after it
        {{15, 10}, 0, 1, C, 1},
        {{30, 10}, 0, 2, C, 1},
        {{44, 10}, 0, 3, C, 2},
        {{46, 10}, 0, 3, A, 3},    // right of the end: the line's end cell
        {{20, 20}, 0, 1, C, 1},    // a line's bottom row belongs to it
        {{8, 25}, 1, 3, C, 3},
        {{13, 25}, 1, -1, C, 3},   // after the last cell
        {{20, 25}, 1, -1, A, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        const RichHit hit = doc.text.HitTest(c.p);
        EXPECT_EQ(c.line, hit.line);
        EXPECT_EQ(c.index, hit.index);
        EXPECT_EQ(c.kind, hit.kind);
        EXPECT_EQ(c.cell, hit.cell);
        EXPECT_EQ(c.index, doc.text.CaretIndexAt(c.p));
    }

    Document empty;
    const RichHit none = empty.text.HitTest(POINT{1, 1});
    EXPECT_EQ(-1, none.line);
    EXPECT_EQ(-1, none.index);
    EXPECT_EQ(RichHit::None, none.kind);
    EXPECT_EQ(-1, none.cell);
}

// The caret never falls between the two cells of a surrogate pair.
TEST(RichTextHitTest, APairIsOnePlaceForTheCaret)
{
    Document doc;
    doc.text.AppendText(L"a\xD83D\xDE00" L"b", FALSE);
    doc.text.SetLayoutWidth(500);
    EXPECT_EQ(1, doc.text.HitTest(Into(doc.text, 1)).index);
    const RichHit right = doc.text.HitTest(Into(doc.text, 1, true));
    EXPECT_EQ(3, right.index);
    EXPECT_EQ(1, right.cell);
}

TEST(RichTextMouse, ClickingALinkFiresOnceAndSelectsNothing)
{
    struct Case {
        const char* name;
        int pressAt;
        bool pressRight;
        int releaseAt;
        bool releaseRight;
        bool fires;
        int selected;
    } cases[] = {
        {"same cell, same half", 3, false, 3, false, true, 0},
        // The two halves of one cell give two caret positions; still a click.
        {"same cell, left then right half", 3, false, 3, true, true, 0},
        {"same cell, right then left half", 4, true, 4, false, true, 0},
        {"another cell of the link", 2, false, 4, false, false, 2},
        {"plain text", 0, false, 0, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LinkDocument doc;
        const POINT release = Into(doc.text, c.releaseAt, c.releaseRight);
        doc.Drag(Into(doc.text, c.pressAt, c.pressRight), {release}, release);
        EXPECT_EQ(c.fires ? Log{doc.Click()} : Log{}, doc.sink.log);
        EXPECT_EQ(c.selected, doc.text.GetSelectionLength());
    }
}

TEST(RichTextMouse, DraggingSelectsAndAReleaseWithoutPressMovesTheCaret)
{
    LinkDocument doc;
    EXPECT_TRUE(doc.text.OnLButtonDown(Into(doc.text, 1)));
    EXPECT_EQ(1, doc.text.GetCaret());
    doc.sink.pressed = TRUE;
    EXPECT_TRUE(doc.text.OnMouseMove(Into(doc.text, 5, true)));
    EXPECT_FALSE(doc.text.OnMouseMove(Into(doc.text, 5, true)));
    int anchor = 0, end = 0;
    doc.text.GetSelection(&anchor, &end);
    EXPECT_EQ(1, anchor);
    EXPECT_EQ(6, end);
    EXPECT_TRUE(doc.text.IsSelected(1));
    EXPECT_TRUE(doc.text.IsSelected(5));
    EXPECT_FALSE(doc.text.IsSelected(6));
    EXPECT_FALSE(doc.text.OnLButtonUp(Into(doc.text, 5, true)));
    doc.sink.pressed = FALSE;
    EXPECT_EQ(5, doc.text.GetSelectionLength());
    EXPECT_EQ(Log{}, doc.sink.log);  // no cursor change while dragging

    // A release that no press on this view preceded only places the caret.
    LinkDocument other;
    EXPECT_TRUE(other.text.OnLButtonUp(Into(other.text, 3)));
    EXPECT_EQ(3, other.text.GetCaret());
    EXPECT_EQ(0, other.text.GetSelectionLength());
    EXPECT_EQ(Log{}, other.sink.log);
}

// The document remembers the pressed cell by index and keeps it in step with
// cells inserted before it; a pressed cell that is removed clicks nothing.
TEST(RichTextMouse, ThePressedCellFollowsInsertionsAndGoesWithItsCell)
{
    for (bool erase : {false, true}) {
        SCOPED_TRACE(erase);
        LinkDocument doc;
        doc.text.OnLButtonDown(Into(doc.text, 3));
        doc.sink.pressed = TRUE;
        doc.text.SetSelection(0, 0);
        if (erase) {
            doc.text.SetSelection(2, 6);
            doc.text.ReplaceSelection(L"zzzz");  // the link's cells are replaced
        } else {
            doc.text.InsertText(L"xy");  // the link moves right by two
        }
        doc.text.OnLButtonUp(Into(doc.text, 5));
        EXPECT_EQ(erase ? Log{} : Log{doc.Click()}, doc.sink.log);
    }
}

TEST(RichTextMouse, MovesSetTheCursorAndTheHoveredLink)
{
    LinkDocument doc;
    EXPECT_TRUE(doc.text.OnMouseMove(Into(doc.text, 3)));
    EXPECT_EQ(doc.link, doc.text.GetHoveredLink());
    EXPECT_FALSE(doc.text.OnMouseMove(Into(doc.text, 4)));
    EXPECT_TRUE(doc.text.OnMouseMove(Into(doc.text, 0)));
    EXPECT_EQ(0, doc.text.GetHoveredLink());
    EXPECT_FALSE(doc.text.OnMouseMove(POINT{5000, 5}));
    EXPECT_EQ((Log{L"cursor 1", L"cursor 1", L"cursor 2", L"cursor 2"}), doc.sink.log);

    doc.text.OnMouseMove(Into(doc.text, 3));
    EXPECT_TRUE(doc.text.OnMouseLeave());
    EXPECT_FALSE(doc.text.OnMouseLeave());
    EXPECT_EQ(0, doc.text.GetHoveredLink());
}

TEST(RichTextMouse, RightClicksAndTooltips)
{
    const std::wstring still = SolidPicture(L"tip.png", 12, 12);
    LinkDocument doc;
    int32_t pictureLink = 0;
    const int32_t entry =
        doc.text.AppendImage(still.c_str(), 1, 2, TRUE, L"12", &pictureLink, 0);  // cell 8
    doc.text.AppendImage(still.c_str(), 1, 2, TRUE, L"13", nullptr, 4);           // cell 9, type 3
    ASSERT_NE(0, entry);

    EXPECT_FALSE(doc.text.OnRButtonUp(Into(doc.text, 2)));
    EXPECT_TRUE(doc.text.OnRButtonUp(Into(doc.text, 8)));  // the picture becomes active
    EXPECT_EQ(8, doc.text.GetActivePicture());
    EXPECT_FALSE(doc.text.OnRButtonUp(Into(doc.text, 8)));
    EXPECT_TRUE(doc.text.OnRButtonUp(Into(doc.text, 0)));
    EXPECT_EQ(-1, doc.text.GetActivePicture());

    for (int cell : {3, 8, 9, 0})
        doc.text.OnMouseHover(Into(doc.text, cell));
    EXPECT_EQ((Log{L"rclick 3 link 7 8 data " + std::to_wstring(doc.link),
                   L"rclick 5  1 2  " + std::to_wstring(pictureLink),
                   L"rclick 5  1 2  " + std::to_wstring(pictureLink),
                   L"tip data", L"tip 12"}),
              doc.sink.log);
}

// Releases within the double-click time of a single click open a still
// picture; a GIF counts as animated and opens nothing.
TEST(RichTextMouse, ADoubleClickOpensAStillPicture)
{
    const std::wstring still = SolidPicture(L"still.png", 12, 12);
    const std::wstring gif = GifPicture(L"moving.gif", 12, 12);
    LinkDocument doc;
    const int32_t stillId = doc.text.AppendImage(still.c_str(), 11, 12, FALSE, L"", nullptr, 0);
    doc.text.AppendImage(gif.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    const POINT onStill = Into(doc.text, 8);
    const POINT onGif = Into(doc.text, 9);

    doc.Drag(onStill, {}, onStill);
    EXPECT_EQ(Log{}, doc.sink.log);
    doc.Drag(onStill, {}, onStill);
    doc.Drag(onGif, {}, onGif);
    doc.Drag(onStill, {}, onStill);  // the tick is not renewed: a third release counts too
    const std::wstring open = L"dblclk 1 " + std::to_wstring(stillId) + L" 11 12 " + still;
    EXPECT_EQ((Log{open, open}), doc.sink.log);

    ::Sleep(::GetDoubleClickTime() + 50);
    doc.sink.log.clear();
    doc.Drag(Into(doc.text, 3), {}, Into(doc.text, 3));  // a single click again
    EXPECT_EQ(Log{doc.Click()}, doc.sink.log);

    // The double-click message itself: a still picture opens, elsewhere all is selected.
    doc.sink.log.clear();
    EXPECT_TRUE(doc.text.OnLButtonDblClk(onStill));
    EXPECT_EQ(Log{open}, doc.sink.log);
    EXPECT_TRUE(doc.text.OnLButtonDblClk(onGif));
    EXPECT_EQ(-1, doc.text.GetCaret());
    EXPECT_EQ(doc.text.CellCount(), doc.text.GetSelectionLength());
    EXPECT_FALSE(doc.text.OnLButtonDblClk(Into(doc.text, 0)));
}

TEST(RichTextMouse, PressingAPictureMakesItActiveByIndex)
{
    const std::wstring still = SolidPicture(L"active.png", 12, 12);
    LinkDocument doc;
    doc.text.AppendImage(still.c_str(), 0, 0, FALSE, L"", nullptr, 0);  // cell 8
    EXPECT_TRUE(doc.text.OnLButtonDown(Into(doc.text, 8)));
    EXPECT_EQ(8, doc.text.GetActivePicture());
    doc.text.SetSelection(0, 0);
    doc.text.InsertText(L"xyz");
    EXPECT_EQ(11, doc.text.GetActivePicture());
    doc.text.SetSelection(11, -1);
    doc.text.DeleteSelection();
    EXPECT_EQ(-1, doc.text.GetActivePicture());

    doc.text.AppendImage(still.c_str(), 0, 0, FALSE, L"", nullptr, 0);
    const int last = doc.text.CellCount() - 1;
    doc.text.OnLButtonDown(Into(doc.text, last));
    EXPECT_EQ(last, doc.text.GetActivePicture());
    EXPECT_TRUE(doc.text.ClearActivePicture());
    EXPECT_FALSE(doc.text.ClearActivePicture());
    doc.text.OnLButtonDown(Into(doc.text, last));
    doc.text.SetSelection(1, 3);
    EXPECT_TRUE(doc.text.CollapseSelection());
    EXPECT_EQ(-1, doc.text.GetActivePicture());
    EXPECT_EQ(0, doc.text.GetSelectionLength());
    EXPECT_FALSE(doc.text.CollapseSelection());
}

TEST(RichTextMouse, QueryAtNamesTheCellUnderThePoint)
{
    const std::wstring still = SolidPicture(L"query.png", 12, 12);
    LinkDocument doc;
    doc.text.AppendImage(still.c_str(), 0, 0, FALSE, L"", nullptr, 4);  // cell 8, type 3
    BOOL selection = TRUE;
    std::wstring path = L"stale";
    EXPECT_EQ(RichCell::PictureKind4, doc.text.QueryAt(Into(doc.text, 8), &selection, &path));
    EXPECT_EQ(still, path);
    EXPECT_FALSE(selection);
    doc.text.SetSelection(0, 2);
    EXPECT_EQ(RichCell::Text, doc.text.QueryAt(Into(doc.text, 1), &selection, &path));
    EXPECT_EQ(L"", path);
    EXPECT_TRUE(selection);
    EXPECT_EQ(-1, doc.text.QueryAt(POINT{5000, 5}, nullptr, nullptr));
}

// Without a listener the handlers that report do nothing.
TEST(RichTextMouse, NoListenerNoReports)
{
    LinkDocument doc;
    doc.text.SetEventSink(nullptr);
    doc.text.OnLButtonDown(Into(doc.text, 3));
    EXPECT_FALSE(doc.text.OnLButtonUp(Into(doc.text, 5)));
    EXPECT_FALSE(doc.text.OnMouseMove(Into(doc.text, 3)));
    EXPECT_FALSE(doc.text.OnRButtonUp(Into(doc.text, 3)));
    doc.text.OnMouseHover(Into(doc.text, 3));
    EXPECT_EQ(3, doc.text.GetCaret());
    EXPECT_EQ(0, doc.text.GetHoveredLink());
    EXPECT_EQ(Log{}, doc.sink.log);
}

// A listener may clear or destroy the document from inside a notification,
// as a host script that handles a link click can.
TEST(RichTextMouse, AListenerMayDropTheDocumentWhileItIsTold)
{
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy);
        auto doc = std::make_unique<LinkDocument>();
        RecordingSink sink;
        doc->text.SetEventSink(&sink);
        sink.onClick = [&] {
            if (destroy)
                doc.reset();
            else
                doc->text.Clear();
        };
        const POINT p = Into(doc->text, 3);
        doc->text.OnLButtonDown(p);
        sink.pressed = TRUE;
        EXPECT_FALSE(doc->text.OnLButtonUp(p));
        EXPECT_EQ(1u, sink.log.size());
        if (!destroy) {
            EXPECT_EQ(0, doc->text.CellCount());
        }
    }
    LinkDocument doc;
    doc.sink.onCursor = [&] { doc.text.Clear(); };
    EXPECT_TRUE(doc.text.OnMouseMove(Into(doc.text, 3)));
    EXPECT_EQ(0, doc.text.CellCount());
}
