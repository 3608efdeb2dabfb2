// CComposeItem: the compose list's item (IComposeItem.h). Not a component: no
// id, no description, no core. The owner makes it with new, then Init,
// SetTitleLayout and SetPanelLayout, and deletes it; the item owns its title
// and panel controls and destroys them, with its subscription on the title,
// before it goes.
//
// The title sink hears the title's message events (0x300010); a left-button
// release whose source is the title itself toggles the panel: an expanded
// item folds to height 0, a folded one unfolds to its full height, then the
// owner is told. The item
// stacks the panel's visible children against the panel's bottom edge
// whenever it lays the panel out, so a panel shortened from above (the list
// scrolled) keeps its lower children in view.
//
// Re-entrancy: the owner may delete the item while it is told of a toggle;
// the item touches nothing of itself after that call. The host objects a
// call reaches (Move, Show, layouts) may call into the owner, which must not
// delete the item meanwhile.
//
// Where this differs from a plain reading of the item's rules, on purpose:
// - a title or a panel set again replaces the earlier one: its subscription
//   is removed and its control destroyed first (it would otherwise be owned
//   by nobody and keep calling into the item after it is gone);
// - the item removes exactly the subscription it made, whatever the
//   expanding flag says later;
// - a toggle folds an expanded item and unfolds a folded one by the expanded
//   flag, not by the panel's height at that moment, and Expand unfolds a
//   folded item: the owner's scrolling folds the panel of an expanded item
//   (a rectangle no taller than the title), which must still fold on a
//   release instead of unfolding again;
// - heights added to a top are clamped to the int range.
#pragma once

#include "controls/composelist/IComposeItem.h"
#include "framework/scaffold/EventSinks.h"

namespace Kavio {

struct IControl;

class CComposeItem final : public IComposeItem, public TUIEventSink2<CComposeItem> {
public:
    CComposeItem() = default;
    ~CComposeItem();
    CComposeItem(const CComposeItem&) = delete;
    CComposeItem& operator=(const CComposeItem&) = delete;

    // IComposeItem
    void Init(IUILib* uiLib, ILayerManager* layerManager, IControlTree* tree, IComposeItemEvt* owner,
              int parentHandle) override;
    void SetIndex(int index) override;
    void Layout(const RECT* rect) override;
    void Show(bool show) override;
    void SetTitleLayout(const wchar_t* layout, int supportExpand) override;
    void SetPanelLayout(const wchar_t* layout) override;
    int GetHeight() override;
    int GetTitleID() override;
    int GetPanelID() override;
    int GetTitleHeight() override;
    int GetPanelHeight() override;
    int IsExpanded() override;
    void SetPanelHeight(int height) override;
    int IsSupportExpand() override;
    void Expand() override;

    // The title sink (TUIEventSink2)
    void HandleUIEvent(int handle, int eventType, IVariableParam* bag);
    // Reports of the sink's fence name the owner.
    FenceSite ReportSite() const { return FenceSite{m_pLayerManager, m_nParentHandle}; }

private:
    void Toggle();
    void DoPanelLayout();
    void DropTitle();
    void DropPanel();

    IUILib* m_pUILib = nullptr;
    ILayerManager* m_pLayerManager = nullptr;
    IControlTree* m_pTree = nullptr;
    IComposeItemEvt* m_pOwner = nullptr;
    int m_nParentHandle = 0;
    IControl* m_pTitle = nullptr;
    IControl* m_pPanel = nullptr;
    int m_nTitleId = 0;
    int m_nPanelId = 0;
    int m_nIndex = -1;
    int m_nPanelFullHeight = 0;
    int m_bExpanded = 1;
    int m_bSupportExpand = 0;
    int m_nListenedTitle = 0; // the title the sink is subscribed on, 0 for none
};

} // namespace Kavio
