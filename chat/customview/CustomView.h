// CCustomView: a windowless control that draws nothing of its own. It owns a
// host custom draw layer whose paint requests go to the draw callback its
// owner plugs in (IDrawEvt::OnDraw), and hands its window messages to the
// same callback (IDrawEvt::OnMessage), whose answer decides whether the view
// is redrawn. It shows the cursor its owner chose and records whether the
// left button is held down on it. A list uses one per row and rebinds it
// (callback, item index, cursor) whenever the row changes.
//
// Differences from what a plain reading of the view's contract gives:
// - the message keys are read in place, not taken out of the bag: the event
//   core dispatches the same bag afterwards, and the engine that listens to
//   a row's message events reads them there;
// - finalisation also runs the core's, which takes the draw layer out of the
//   layer host before the destructor releases it.
#pragma once

#include "chat/customview/CustomViewRegistration.h"
#include "framework/component/Fence.h"
#include "framework/core/EventCore.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/scaffold/CustomImpl.h"

#include <kavio/CustomView.h>
#include <kavio/HostParts.h>
#include <kavio/UILibEvent.h>

namespace Kavio {

// ICustomView's own slots, fenced, each handing on to the control's View...
// handler. SetCursor (67) shares name and signature with the core's SetCursor
// (99): a body declared in the control would take both slots, so the slots
// get their bodies here. It adds no slot.
template <class C>
class TCustomViewSlots : public ICustomView {
public:
    void SetDrawEvt(IDrawEvt* callback) final // 65
    {
        Fenced(Self().ReportSite(), L"SetDrawEvt", [&] { Self().ViewSetDrawEvt(callback); });
    }
    void SetItemIndex(int index) final // 66
    {
        Fenced(Self().ReportSite(), L"SetItemIndex", [&] { Self().ViewSetItemIndex(index); });
    }
    void SetCursor(int cursorId) final // 67
    {
        Fenced(Self().ReportSite(), L"SetCursor", [&] { Self().ViewSetCursor(cursorId); });
    }
    BOOL IsPressed() final // 68
    {
        return Fenced(Self().ReportSite(), L"IsPressed", [&] { return Self().ViewIsPressed(); });
    }

protected:
    TCustomViewSlots() = default;
    ~TCustomViewSlots() = default;

private:
    C& Self() { return static_cast<C&>(*this); }
};

class CCustomView final : public TCustomImpl<TCustomViewSlots<CCustomView>, CCustomView, CEventCore, CustomViewId, 1>,
                          public IEventImpl<ICustomDrawLayerEvent, 1> {
public:
    CCustomView();
    ~CCustomView() = default;

    // ICustomView (65-68), through TCustomViewSlots
    void ViewSetDrawEvt(IDrawEvt* callback);
    void ViewSetItemIndex(int index);
    void ViewSetCursor(int cursorId);
    BOOL ViewIsPressed();

    // ICustomDrawLayerEvent (1, 2): the draw layer's paint requests
    int OnDraw(IUICanvas* canvas, int x, int y, BYTE alpha, RECT clip) final;
    int OnDraw2(IUICanvas* canvas, int x, int y, BYTE alpha, RECT clip) final;

    // Handlers (see TCustomImpl)
    void ControlFinalize();                                           // primary 69, core 62
    BOOL CoreHandleMessage(IVariableParam* message);                  // core 5
    void CoreInitLayers(RECT* rect);                                  // core 6
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22

    int ItemIndex() const { return m_nItemIndex; }
    int CursorId() const { return m_nCursorId; }

private:
    ILayer* DrawLayer() const;
    void ApplyCursor();

    IDrawEvt* m_pDrawEvt = nullptr; // not owned
    int m_nItemIndex = -1;
    int m_nCursorId = CURSOR_FACTORY_ARROW;
    BOOL m_bPressed = 0;
    // Released in reverse order: the cursor factory, then the draw layer.
    TKavioPtr<ICustomDrawLayer, 1> m_pDrawLayer;
    TKavioPtr<ICursorFactory, 1> m_pCursorFactory;
};

} // namespace Kavio
