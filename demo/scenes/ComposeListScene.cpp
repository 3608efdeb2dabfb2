// The compose list's scene: three groups under sticky titles. The first holds
// a draggable list of three games in its panel, which the list sized to it;
// the second is folded; the third is open with three rows.
#include "demo/scenes/Scene.h"

#include "host/ui/HostBag.h"

#include <kavio/ComposeList.h>
#include <kavio/DraggableList.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>

#include <windows.h>

namespace kvldemo {

namespace {

constexpr unsigned kComposeList = 0x01F0000F;
constexpr unsigned PROP_BACKGROUND = 0x100010;
constexpr unsigned PROP_BACKGROUND_MODE = 0x200000;  // the background layer's: 1 a colour
constexpr unsigned PROP_BACKGROUND_COLOR = 0x20000a; // COLORREF
const wchar_t kTitle[] = L"demo_layouts/ComposeListTitle.kvl";
const wchar_t kPanel[] = L"demo_layouts/ComposeListPanel.kvl";
const wchar_t kHolderPanel[] = L"demo_layouts/ComposeListHolderPanel.kvl";

const wchar_t* const kGames[] = {L"Chess", L"Go", L"Mahjong"};
const wchar_t* const kBadges[] = {L"COLOR:RGB:90,130,200;", L"COLOR:RGB:80,170,110;", L"COLOR:RGB:220,120,60;"};

void SetText(Kavio::IUILib* lib, int handle, const wchar_t* name, const wchar_t* text)
{
    if (Kavio::IControl* row = lib->GetControl(lib->FindChildByName(name, handle)))
        static_cast<Kavio::ITextRow*>(row)->SetText(text);
}

void Configure(SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetInt(PROP_BACKGROUND_MODE, 1);
    bag->SetDword(PROP_BACKGROUND_COLOR, RGB(246, 248, 252));
}

// Adds a group with its caption and its rows; its title's handle.
int AddGroup(Kavio::IUILib* lib, Kavio::IComposeList* list, const wchar_t* caption, const wchar_t* panel, int holds,
             const wchar_t* const (&rows)[3])
{
    const int title = list->AddItem(kTitle, panel, 1, holds);
    if (title == 0)
        return 0;
    SetText(lib, title, L"Caption", caption);
    const int panelId = list->GetPanelID(static_cast<unsigned>(list->GetIndexByTitleID(title)));
    const wchar_t* const names[] = {L"Row1", L"Row2", L"Row3"};
    for (int i = 0; i < 3; ++i)
        SetText(lib, panelId, names[i], rows[i]);
    return title;
}

void Fill(SceneContext& demo, int, Kavio::IControl* control)
{
    if (!control)
        return;
    auto* list = static_cast<Kavio::IComposeList*>(control);
    Kavio::IUILib* lib = demo.host.UILib();
    const wchar_t* const none[] = {L"", L"", L""};
    const int games = AddGroup(lib, list, L"Favourite games", kHolderPanel, 1, none);
    const int friends = AddGroup(lib, list, L"Friends (folded)", kPanel, 0, {L"Ada", L"Grace", L"Linus"});
    const int groups = AddGroup(lib, list, L"Groups", kPanel, 0, {L"Book club", L"Climbing", L"Photography"});

    // The holder's draggable list: its height becomes the holder's panel.
    const int child = games ? lib->FindChildByName(L"GameList", list->GetPanelID(0)) : 0;
    if (Kavio::IControl* childList = lib->GetControl(child)) {
        auto* draggable = static_cast<Kavio::IDraggableList*>(childList);
        draggable->SetItemCount(3);
        for (int i = 0; i < draggable->GetItemCount() && i < 3; ++i) {
            const int item = draggable->GetItemID(static_cast<unsigned>(i));
            SetText(lib, item, L"Caption", kGames[i]);
            if (Kavio::IControl* badge = lib->GetControl(lib->FindChildByName(L"Badge", item))) {
                KavioHost::UniqueBag colour(KavioHost::NewBag());
                colour->SetString(PROP_BACKGROUND, kBadges[i]);
                badge->SetProperty(colour.get());
            }
        }
    }
    // A release on the second title folds it, as the user's click does.
    if (friends != 0) {
        LRESULT result = 0;
        demo.host.LayerManager()->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 10), &result, friends);
    }
    demo.note(games && friends && groups && child
                  ? "compose list: a holder with its draggable list open, a group folded, a group open"
                  : "compose list: not every group was built");
}

const SceneRegistrar kScene({kComposeList, SIZE{300, 250}, &Configure, &Fill, nullptr});

} // namespace

} // namespace kvldemo
