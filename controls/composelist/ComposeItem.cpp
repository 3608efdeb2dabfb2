/*
 * Builds a title and a panel control from layouts and places them one under the other in the
 * rectangle the owner hands to Layout. Init must come first, since both layout setters do nothing
 * without the library. The panel's full height is kept apart from its height on screen, so the
 * owner can shorten or fold it while scrolling and still count and restore the whole. A click on
 * the title flips the expanded flag, resizes the panel and tells the owner, which then lays out
 * again.
 */
#include "controls/composelist/ComposeItem.h"

#include "controls/common/ListScroll.h"
#include "framework/core/EventCore.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/Control.h>
#include <kavio/ControlTree.h>
#include <kavio/LayerManager.h>
#include <kavio/UILib.h>
#include <kavio/UILibEvent.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace Kavio {

namespace {

constexpr int kTitleEventType = UIEVENT_MESSAGE;

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// top + height, kept inside the int range.
int Below(int top, int height)
{
    // Added in 64 bits, because an int sum could overflow before the clamp sees it: top 2147483000
    // plus height 1000 gives INT_MAX.
    const std::int64_t bottom = std::int64_t{top} + height;
    return bottom > INT_MAX ? INT_MAX : bottom < INT_MIN ? INT_MIN : static_cast<int>(bottom);
}

// Spares the host a Move, and the listeners it may call, when nothing changes; current must be the
// control's rectangle as it is now.
void MoveIfChanged(IControl* control, const RECT& current, RECT next)
{
    if (!EqualRect(&current, &next))
        control->Move(&next);
}

const wchar_t* Text(const wchar_t* text)
{
    return text ? text : L"";
}

} // namespace

CComposeItem::~CComposeItem()
{
    // Without a library neither setter built anything, so there is nothing to destroy.
    if (!m_pUILib)
        return;
    // The title goes first: its subscription ends there, so destroying the panel can no longer
    // lead to a toggle.
    DropTitle();
    DropPanel();
}

// ---- Set-up

void CComposeItem::Init(IUILib* uiLib, ILayerManager* layerManager, IControlTree* tree, IComposeItemEvt* owner,
                        int parentHandle)
{
    m_pUILib = uiLib;
    m_pLayerManager = layerManager;
    m_pTree = tree;
    m_pOwner = owner;
    m_nParentHandle = parentHandle;
}

void CComposeItem::SetIndex(int index)
{
    m_nIndex = index;
}

void CComposeItem::SetTitleLayout(const wchar_t* layout, int supportExpand)
{
    if (!m_pUILib)
        return;
    DropTitle();
    m_bSupportExpand = supportExpand;
    m_nTitleId = m_pUILib->LoadLayout(m_nParentHandle, layout, 1);
    ControlLogFormat(3, L"[SetTitleLayout] lpszLayout(%s).bSupportExpand(%d)", Text(layout), supportExpand);
    // The id stays 0 after a failed load, which is how the owner learns that the item is unusable.
    if (m_nTitleId == 0)
        return;
    m_pTitle = m_pUILib->GetControl(m_nTitleId);
    if (m_bSupportExpand) {
        m_pUILib->AddEventTypeListener(m_nTitleId, kTitleEventType, this);
        m_nListenedTitle = m_nTitleId;
    }
}

void CComposeItem::SetPanelLayout(const wchar_t* layout)
{
    if (!m_pUILib)
        return;
    DropPanel();
    m_nPanelId = m_pUILib->LoadLayout(m_nParentHandle, layout, 1);
    ControlLogFormat(3, L"[SetTitleLayout] lpszLayout(%s).", Text(layout));
    if (m_nPanelId == 0)
        return;
    m_pPanel = m_pUILib->GetControl(m_nPanelId);
    // Measured right after loading, before a Layout can shorten the panel; Toggle later unfolds to
    // this height.
    if (m_pPanel)
        m_nPanelFullHeight = Height(ListScroll::RectOf(m_pPanel));
}

// The subscription first: the title's destruction may still deliver events.
void CComposeItem::DropTitle()
{
    if (m_nListenedTitle != 0) {
        m_pUILib->RemoveEventTypeListener(m_nListenedTitle, kTitleEventType, this);
        m_nListenedTitle = 0;
    }
    if (m_pTitle) {
        m_pUILib->DestroyChild(m_nTitleId);
        m_pTitle = nullptr;
        m_nTitleId = 0;
    }
}

void CComposeItem::DropPanel()
{
    if (m_pPanel) {
        m_pUILib->DestroyChild(m_nPanelId);
        m_pPanel = nullptr;
        m_nPanelId = 0;
        m_nPanelFullHeight = 0;
    }
}

// ---- Placement

void CComposeItem::Layout(const RECT* rect)
{
    if (!rect || !m_pTitle || !m_pPanel)
        return;
    const RECT title = ListScroll::RectOf(m_pTitle);
    const int titleHeight = Height(title);
    MoveIfChanged(m_pTitle, title, RECT{rect->left, rect->top, rect->right, Below(rect->top, titleHeight)});
    // With a title of 30, a rectangle from 0 to 120 puts the title at 0 to 30 and the panel at 30
    // to 120; a rectangle of 30 leaves the panel nothing.
    if (Height(*rect) > titleHeight) {
        MoveIfChanged(m_pPanel, ListScroll::RectOf(m_pPanel),
                      RECT{rect->left, Below(rect->top, titleHeight), rect->right, rect->bottom});
        DoPanelLayout();
    } else if (m_bSupportExpand) {
        RECT folded = ListScroll::RectOf(m_pPanel);
        // Only the height goes to 0; the expanded flag stays, so a taller rectangle brings the
        // panel back.
        folded.bottom = folded.top;
        m_pPanel->Move(&folded);
    }
}

// The visible children, last first, each keeping its height and horizontal
// place, stacked up from the panel's bottom edge; what does not fit is cut
// off at the panel's top.
void CComposeItem::DoPanelLayout()
{
    RECT panel = {};
    if (!m_pPanel || m_nPanelId == 0 || !m_pTree || !m_pTree->GetRect(m_nPanelId, 0, &panel))
        return;
    struct Child {
        int handle;
        RECT rect;
        int height;
    };
    // All children are gathered before the first Move, so listeners called by a move cannot
    // disturb the sibling walk.
    std::vector<Child> children;
    for (int child = m_pTree->GetLastChild(m_nPanelId); child > 0; child = m_pTree->GetPrevSibling(child)) {
        if (!m_pTree->IsSelfVisible(child))
            continue;
        RECT r = {};
        // An unreadable rectangle counts as height 0 and takes no room in the stack.
        if (!m_pTree->GetRect(child, 0, &r))
            r = RECT{};
        children.push_back(Child{child, r, Height(r)});
    }
    // Children are placed relative to the panel, so the stack starts at its height, not at
    // panel.bottom. In a panel of 100, a last child of 40 gets 40 to 100 reduced to 60 to 100, and
    // one of 80 above it gets -20 to 60.
    int bottom = Height(panel);
    for (const Child& child : children) {
        IControl* control = m_pLayerManager ? m_pLayerManager->GetControl(child.handle) : nullptr;
        if (!control) {
            ControlLogFormat(3, L"[CompseItem][DoPanelLayout] pChild is NULL.");
        } else {
            const RECT next = {child.rect.left, bottom - child.height, child.rect.right, bottom};
            MoveIfChanged(control, child.rect, next);
        }
        // A child without a control still uses up its height, so those above it keep their places.
        bottom -= child.height;
    }
}

void CComposeItem::Show(bool show)
{
    if (!m_pTitle || !m_pPanel)
        return;
    m_pTitle->Show(show);
    m_pPanel->Show(show);
}

void CComposeItem::SetPanelHeight(int height)
{
    if (!m_pPanel)
        return;
    RECT r = ListScroll::RectOf(m_pPanel);
    r.bottom = Below(r.top, height);
    m_nPanelFullHeight = height;
    m_pPanel->Move(&r);
}

// ---- Queries

int CComposeItem::GetHeight()
{
    if (!m_pTitle || !m_pPanel)
        return 0;
    // The heights as they stand now, so a folded or scrolled panel counts less than GetPanelHeight
    // reports.
    return Height(ListScroll::RectOf(m_pTitle)) + Height(ListScroll::RectOf(m_pPanel));
}

int CComposeItem::GetTitleID()
{
    return m_nTitleId;
}

int CComposeItem::GetPanelID()
{
    return m_nPanelId;
}

int CComposeItem::GetTitleHeight()
{
    return m_pTitle ? Height(ListScroll::RectOf(m_pTitle)) : 0;
}

int CComposeItem::GetPanelHeight()
{
    // Stays the same while the panel is folded or shortened; the list's total height, and with it
    // the scroll range, relies on that.
    return m_nPanelFullHeight;
}

int CComposeItem::IsExpanded()
{
    return m_bExpanded;
}

int CComposeItem::IsSupportExpand()
{
    return m_bSupportExpand;
}

// ---- Folding

void CComposeItem::Expand()
{
    if (m_pPanel && !m_bExpanded)
        Toggle();
}

// By the flag, not by the panel's height now: Layout folds the panel of an
// expanded item whose panel the owner scrolled away, and a release must
// still collapse it. The owner is told last, with what was read before the
// move: the move's listeners or the owner may delete the item.
void CComposeItem::Toggle()
{
    if (!m_bSupportExpand)
        return;
    IComposeItemEvt* const owner = m_pOwner;
    const int index = m_nIndex;
    const int titleId = m_nTitleId;
    if (m_pPanel) {
        RECT r = ListScroll::RectOf(m_pPanel);
        const bool folding = m_bExpanded != 0;
        r.bottom = folding ? r.top : Below(r.top, m_nPanelFullHeight);
        // Set before the move, so a listener that asks during it already gets the new state.
        m_bExpanded = folding ? 0 : 1;
        m_pPanel->Move(&r);
    }
    if (owner)
        owner->OnItemExpandChanged(index, titleId);
}

void CComposeItem::HandleUIEvent(int handle, int eventType, IVariableParam* bag)
{
    if (handle == 0 || !bag || eventType != kTitleEventType)
        return;
    // Zeroed first, so a message that is not filled in matches no button release.
    WindowMessage message = {};
    ReadWindowMessage(bag, &message);
    // Toggle comes last because the owner may delete the item during it.
    if (message.message == WM_LBUTTONUP && handle == m_nTitleId)
        Toggle();
}

} // namespace Kavio
