// The image combo box's scene: an edit showing the chosen colour, the button,
// and the drop-down image list of five colours, opened by a release on the
// button as the user's click does.
#include "demo/scenes/Scene.h"

#include "host/ui/HostBag.h"

#include <kavio/ImageComboBox.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>

#include <windows.h>

#include <iterator>

namespace kvldemo {

namespace {

constexpr unsigned kImageComboBox = 0x01F00005;
constexpr unsigned PROP_EDIT_LAYOUT_PATH = 0x1100500, PROP_BUTTON_LAYOUT_PATH = 0x1100501,
                   PROP_LIST_LAYOUT_PATH = 0x1100502;
constexpr unsigned PROP_BUTTON_X_OFFSET = 0x1100505, PROP_LIST_Y_OFFSET = 0x1100508;
constexpr unsigned PROP_BACKGROUND = 0x100010;
constexpr unsigned PROP_BACKGROUND_MODE = 0x200000;  // the background layer's: 1 a colour
constexpr unsigned PROP_BACKGROUND_COLOR = 0x20000a; // COLORREF

const struct {
    const wchar_t* name;
    const wchar_t* colour;
} kChoices[] = {
    {L"Ocean blue", L"COLOR:RGB:30,110,190;"}, {L"Forest green", L"COLOR:RGB:40,140,70;"},
    {L"Sunset orange", L"COLOR:RGB:240,130,40;"}, {L"Berry red", L"COLOR:RGB:190,40,80;"},
    {L"Slate grey", L"COLOR:RGB:100,110,130;"},
};

void Configure(SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetString(PROP_EDIT_LAYOUT_PATH, L"demo_layouts/ImageComboEdit.kvl");
    bag->SetString(PROP_BUTTON_LAYOUT_PATH, L"demo_layouts/ImageComboButton.kvl");
    bag->SetString(PROP_LIST_LAYOUT_PATH, L"demo_layouts/ImageComboList.kvl");
    bag->SetDword(PROP_BUTTON_X_OFFSET, 194);
    bag->SetDword(PROP_LIST_Y_OFFSET, 28);
}

void SetColour(Kavio::IControl* control, const wchar_t* colour)
{
    if (!control)
        return;
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetString(PROP_BACKGROUND, colour);
    control->SetProperty(bag.get());
}

void SetText(Kavio::IControl* control, const wchar_t* text)
{
    if (control)
        static_cast<Kavio::ITextRow*>(control)->SetText(text);
}

void Fill(SceneContext& demo, int handle, Kavio::IControl* control)
{
    if (!control)
        return;
    auto* combo = static_cast<Kavio::IImageComboBox*>(control);
    Kavio::IUILib* lib = demo.host.UILib();
    for (int i = 0; i < combo->GetItemCount() && i < static_cast<int>(std::size(kChoices)); ++i) {
        const int item = combo->GetItemID(static_cast<unsigned>(i));
        SetColour(lib->GetControl(lib->FindChildByName(L"Swatch", item)), kChoices[i].colour);
        SetText(lib->GetControl(lib->FindChildByName(L"Name", item)), kChoices[i].name);
    }
    const int edit = combo->GetEditID();
    SetText(lib->GetControl(lib->FindChildByName(L"Text", edit)), kChoices[0].name);
    SetText(lib->GetControl(lib->FindChildByName(L"Glyph", combo->GetButtonID())), L"v");
    if (Kavio::IControl* list = lib->GetControl(lib->FindChildByName(L"DropList", handle))) {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetInt(PROP_BACKGROUND_MODE, 1);
        bag->SetDword(PROP_BACKGROUND_COLOR, RGB(250, 251, 253));
        list->SetProperty(bag.get());
    }
}

// The button's release drops the list down, and the list takes the focus.
// The focus then goes on to the first colour, as the keyboard leaves it: the
// list keeps it inside and stays open when a later scene's control takes the
// focus from there.
void Pose(SceneContext& demo, int handle, Kavio::IControl* control)
{
    if (!control)
        return;
    auto* combo = static_cast<Kavio::IImageComboBox*>(control);
    LRESULT result = 0;
    demo.host.LayerManager()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10), &result, combo->GetButtonID());
    if (const int first = combo->GetItemID(0))
        demo.host.LayerManager()->SetFocus(first);
    const int list = demo.host.UILib()->FindChildByName(L"DropList", handle);
    demo.note(list && demo.host.Tree()->IsVisible(list) ? "image combo box: its list of five colours dropped down"
                                                         : "image combo box: the list did not drop down");
}

const SceneRegistrar kScene({kImageComboBox, SIZE{220, 180}, &Configure, &Fill, &Pose});

} // namespace

} // namespace kvldemo
