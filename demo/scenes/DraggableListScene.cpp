// The draggable list's scene: six items of the demo's item layout, a bar that
// stays, and the second item lifted half-way through a drag, floating above
// the mask over the gap that opened at the third position.
#include "demo/scenes/Scene.h"

#include "host/ui/HostBag.h"

#include <kavio/DraggableList.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>

#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kDraggableList = 0x01F00003;
constexpr unsigned PROP_ITEM_LAYOUT_PATH = 0x1100300;
constexpr unsigned PROP_DRAG_MASK_BG = 0x1100302;
constexpr unsigned PROP_DRAG_MASK_ALPHA = 0x1100303;
constexpr unsigned PROP_SCROLLBAR_STAYS = 0x1100308;
constexpr unsigned PROP_BACKGROUND = 0x100010;
constexpr int kItemHeight = 36;

const wchar_t* const kCaptions[] = {L"Morning playlist", L"Road trip", L"Focus", L"Evening jazz", L"Workout",
                                    L"Sleep sounds"};
const wchar_t* const kBadges[] = {L"COLOR:RGB:90,130,200;", L"COLOR:RGB:220,120,60;", L"COLOR:RGB:80,170,110;",
                                  L"COLOR:RGB:150,100,190;", L"COLOR:RGB:200,80,100;", L"COLOR:RGB:70,160,170;"};

void Configure(SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetString(PROP_ITEM_LAYOUT_PATH, L"demo_layouts/DraggableListItem.kvl");
    bag->SetString(PROP_DRAG_MASK_BG, L"COLOR:RGB:40,44,60;");
    bag->SetBool(PROP_DRAG_MASK_ALPHA, 96);
    bag->SetDword(PROP_SCROLLBAR_STAYS, 1);
}

void Fill(SceneContext& demo, int, Kavio::IControl* control)
{
    if (!control)
        return;
    auto* list = static_cast<Kavio::IDraggableList*>(control);
    list->SetItemCount(6);
    Kavio::IUILib* lib = demo.host.UILib();
    for (int i = 0; i < list->GetItemCount() && i < 6; ++i) {
        const int item = list->GetItemID(static_cast<unsigned>(i));
        if (Kavio::IControl* caption = lib->GetControl(lib->FindChildByName(L"Caption", item)))
            static_cast<Kavio::ITextRow*>(caption)->SetText(kCaptions[i]);
        if (Kavio::IControl* badge = lib->GetControl(lib->FindChildByName(L"Badge", item))) {
            KavioHost::UniqueBag colour(KavioHost::NewBag());
            colour->SetString(PROP_BACKGROUND, kBadges[i]);
            badge->SetProperty(colour.get());
        }
    }
}

// The press on the second item and a move of 42 pixels, as the host delivers
// them: the drag starts and the drop position is the third place.
void Pose(SceneContext& demo, int handle, Kavio::IControl* control)
{
    if (!control)
        return;
    Kavio::ILayerManager* manager = demo.host.LayerManager();
    LRESULT result = 0;
    const int x = 60, from = kItemHeight + kItemHeight / 2, to = from + 42;
    manager->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, from), &result, handle);
    manager->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, from + 20), &result, handle);
    manager->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, to), &result, handle);
    const bool dragging = static_cast<Kavio::IDraggableList*>(control)->IsDragging();
    demo.note(dragging ? "draggable list: \"Road trip\" lifted over the gap at the third place"
                       : "draggable list: the drag did not start");
}

const SceneRegistrar kScene({kDraggableList, SIZE{300, 200}, &Configure, &Fill, &Pose});

} // namespace

} // namespace kvldemo
