// CImageComboBox: a windowless control of three parts that the host builds
// from layouts as its children at WM_CREATE: an edit part, a button part and
// a drop-down list part, each at its own offset. The list part counts only
// when its root is an image list (0x01F00006); it starts hidden, a release on
// the button opens or closes it, and it closes again when the user selects an
// item (reported as the combo box's OnItemSelect) or when it loses the focus.
// The list operations of IImageComboBox go to that image list. The combo box
// never destroys its parts; it writes no log.
//
// The part sink listens on the button and on the list. Liveness: the sink
// holds the combo box (CoreHold); after a call-out it goes on only while the
// host still has it and no release waits for the hold.
//
// Where the combo box departs from a plain reading of its rules, on purpose:
// - InsertDefaultItem inserts one item of the list's own item layout (the
//   list's InsertDefaultItem), not the list part's whole layout;
// - the button's release closes a list that was open when the click began,
//   also when the press moved the focus to the button and the list closed
//   on losing it meanwhile (it would open again otherwise);
// - finalisation removes the part sink from the button and the list, by
//   handle (the host may have destroyed the parts already);
// - the list's events count only from the list itself, the button's release
//   only from the button; WM_CREATE builds the parts once;
// - a part the host destroyed meanwhile counts as missing.
#pragma once

#include "controls/imagecombobox/ImageComboBoxRegistration.h"
#include "framework/core/EventCore.h"
#include "framework/scaffold/CustomImpl.h"
#include "framework/scaffold/EventSinks.h"

#include <kavio/ImageComboBox.h>
#include <kavio/ImageList.h>

#include <string>

namespace Kavio {

class CImageComboBox final : public TCustomImpl<IImageComboBox, CImageComboBox, CEventCore, ImageComboBoxId, 1>,
                             public TUIEventSink<CImageComboBox> { // the part sink
public:
    CImageComboBox() = default;
    ~CImageComboBox() = default;

    // IImageComboBox
    void SetItemCount(unsigned count) override;                         // 65
    int GetItemCount() override;                                        // 66
    int GetItemID(unsigned index) override;                             // 67
    int GetItemIndex(int id) override;                                  // 68
    int GetEditID() override;                                           // 69
    int GetButtonID() override;                                         // 70
    int InsertItem(unsigned index, const wchar_t* layoutPath) override; // 71
    int InsertDefaultItem(unsigned index) override;                     // 72
    bool RemoveItem(unsigned index) override;                           // 73
    bool Reserved74(int value) override;                                // 74
    int GetSelectedIndex() override;                                    // 75

    // Handlers (see TCustomImpl)
    void ControlSetProperty(IVariableParam* bag);                       // IControl 10
    void ControlDraw(IUICanvas* surface, int x, int y);                 // IControl 17
    void ControlFinalize();                                             // primary 76, core 62
    BOOL CoreHitTest(int x, int y, int reserved);                       // core 4
    BOOL CoreHandleMessage(IVariableParam* message);                    // core 5
    void CoreInitLayers(RECT* rect);                                    // core 6
    void CoreShowLayers(BOOL show, int fadeMs);                         // core 8
    void CoreOnRectChanged(const RECT* oldRect, const RECT* newRect);   // core 22

    // The part sink (EventSinks.h)
    void HandleUIEvent(int handle, IVariableParam* bag);

private:
    // One part: its layout, its place, and what the host built from it.
    struct Part {
        std::wstring layoutPath;
        POINT offset = {0, 0};
        int handle = 0;              // 0 until built
        IControl* control = nullptr; // the host's child; null when left out
        bool listened = false;       // the part sink is subscribed on it
    };

    void OnCreate();
    int LoadPart(const std::wstring& layoutPath);
    void Place(Part& part);
    void Listen(Part& part);
    void OnButtonPress();
    void OnButtonRelease();
    void OnListSelect(int itemId);
    void OnListLostFocus();
    IControl* Live(const Part& part) const;
    IImageList* List() const;
    IUILib* Lib() const { return m_pUILibInfo ? m_pUILibInfo->UILib : nullptr; }
    bool StillHosted();

    Part m_edit;
    Part m_button;
    Part m_list; // its control is set only for an image list
    bool m_bCreated = false;
    // The click on the button: whether the list was open when it began, and
    // whether the focus moving to the button closed the list meanwhile.
    bool m_bButtonPressed = false;
    bool m_bOpenAtPress = false;
    bool m_bClosedByButtonFocus = false;
};

} // namespace Kavio
