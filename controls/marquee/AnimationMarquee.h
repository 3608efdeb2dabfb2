// CAnimationMarquee: the text marquee. A windowless control with one host text
// layer that shows the items of the last complete batch in turn: each rests
// for the display seconds, then scrolls up out of the control in
// AnimationFrames steps of about 1000 / AnimationFrames ms of host clock time,
// and the next one appears at its rest position. A click on the shown text
// hands the item's key to the host script.
//
// Items live in two fixed arrays of twenty: the batch being filled and the
// list being shown. Host strings are copied into them with their bounds: a
// text that does not fit is shortened at a character boundary; a key that
// does not fit is never cut, its item is passed over when its turn comes.
//
// Deliberate choices:
// - SetItemCount starts the batch at its first slot, so that a batch that
//   never completed cannot keep every later one from completing;
// - drawing puts the text at its rest position only between scrolls, so a
//   paint during a scroll does not pull the text back;
// - a commit takes at most twenty items, whatever count was announced;
// - the text layer is attached at the rest position, not at (0, 0);
// - finalisation also takes the text layer out of the layer host.
#pragma once

#include "controls/marquee/MarqueeRegistration.h"

#include "framework/core/EventCore.h"
#include "framework/hostaccess/KavioPtr.h"
#include "framework/scaffold/CustomImpl.h"
#include "framework/scaffold/EventSinks.h"

#include <kavio/AnimationMarquee.h>

#include <string>

namespace Kavio {

struct IUIClock;

class CAnimationMarquee final
    : public TCustomImpl<IAnimationMarquee, CAnimationMarquee, CEventCore, AnimationMarqueeId, 1>,
      public TClockSink<CAnimationMarquee> {
public:
    static constexpr int kMaxItems = 20;
    static constexpr int kTextBytes = 128; // with the terminating zero
    static constexpr int kKeyBytes = 2048; // with the terminating zero

    CAnimationMarquee() = default;
    ~CAnimationMarquee() = default;

    // IAnimationMarquee
    void SetItemCount(int count, int seconds) override;             // 65
    void AddItem(int id, const char* text, const char* key) override; // 66
    void SetAlignment(int alignment) override;                      // 67

    // The class's own operations, after MoveEx (70).
    virtual void SetText(const wchar_t* text);   // 71: null changes nothing
    virtual void SetTextColor(COLORREF color);   // 72: 0 changes nothing
    virtual void ScrollStep();                   // 73
    virtual void CommitItems();                  // 74

    // Handlers (see TCustomImpl, TClockSink)
    void ControlSetProperty(IVariableParam* bag);        // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);  // IControl 17
    void ControlFinalize();                              // primary 68, core 62
    BOOL CoreHitTest(int x, int y, int reserved);        // core 4
    BOOL CoreHandleMessage(IVariableParam* message);     // core 5
    void CoreInitLayers(RECT* rect);                     // core 6
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect); // core 22
    void CoreInitDefaults();                             // core 109
    void HandleClockTick() {}
    void HandleClock(int reserved, int handle);

private:
    struct MarqueeItem {
        int id;
        char text[kTextBytes]; // UTF-8, terminated
        char key[kKeyBytes];   // UTF-8, terminated; empty when it did not fit
        bool keyTooLong;       // the item is never shown
    };

    ILayer* TextLayer() const;
    void ShowNextItem();
    void PlaceAtRest();
    int RestX(int width) const;
    void Click();

    TKavioPtr<IOneLineTextLayer, 1> m_pTextLayer;
    int m_alignment = 0;
    COLORREF m_textColor = 0;
    COLORREF m_hoverColor = 0;
    int m_frames = 16;
    int m_textX = 0;
    int m_textY = 0;
    int m_travel = 0; // text y + text height at rest: how far a scroll goes
    int m_margin = 5;
    bool m_clockRegistered = false;
    int m_stagedPosition = 0;
    int m_currentIndex = 0;
    IUIClock* m_pClock = nullptr; // the layer host's, not owned
    unsigned m_stepTime = 0;      // ms of clock time
    unsigned m_holdTime = 0;
    bool m_scrolling = false;
    int m_stepCount = 0;
    MarqueeItem m_items[kMaxItems] = {};
    int m_liveCount = 0;
    int m_displaySeconds = 5;
    std::wstring m_currentText;
    std::string m_currentKey; // UTF-8
    int m_expectedCount = 0;
    MarqueeItem m_stagedItems[kMaxItems] = {};
    int m_stagedSeconds = 0;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace Kavio
