// The user list: its 10000 rows in a docked list, scrolled part-way by real
// wheel notches posted to the host window over it, so that the picture
// catches a row cut at the top.
#include "demo/scenes/Scene.h"

#include <kavio/LayerManager.h>
#include <kavio/UILib.h>
#include <kavio/VScrollBar.h>

#include <cstdio>

namespace {

const unsigned kUserList = 0x01F0000C;
const unsigned PROP_SCROLLBAR_WIDTH = 0x1100901, PROP_SCROLLBAR_STEP = 0x1100902, PROP_SCROLLBAR_FLOATING = 0x1100903;
const int kRowHeight = 24;
const int kStartRow = 4196;
const int kNotches = 4;
// Not a multiple of the row height, so steps leave the row boundaries: four make 108, four and a
// half rows of 24.
const int kStep = 27;

void Configure(kvldemo::SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetDword(PROP_SCROLLBAR_WIDTH, 12);
    bag->SetDword(PROP_SCROLLBAR_STEP, kStep);
    bag->SetDword(PROP_SCROLLBAR_FLOATING, 0);
}

void Pose(kvldemo::SceneContext& demo, int handle, Kavio::IControl*)
{
    Kavio::IUILib* lib = demo.host.UILib();
    auto* bar = static_cast<Kavio::IVScrollBar*>(
        lib->GetControl(lib->FindChildByName(L"HostView\\HostViewVScrollVert", handle)));
    const HWND window = demo.host.RootWindow();
    if (!bar || !window) {
        demo.note("user list: not scrolled (no bar or no window)");
        return;
    }
    // Starts exactly on a row boundary, 4196 * 24 = 100704; the notches then move on from there.
    bar->SetScrollPos(kStartRow * kRowHeight, 1);
    RECT screen = {};
    demo.host.LayerManager()->GetScreenRect(&screen, handle);
    // WM_MOUSEWHEEL carries screen coordinates, not client ones, hence the screen rectangle's
    // centre.
    const LPARAM point = MAKELPARAM((screen.left + screen.right) / 2, (screen.top + screen.bottom) / 2);
    // A negative delta turns the wheel towards the user, and the WORD cast keeps its sign bits in
    // the high word. SendMessageW returns only once the window has handled the notch, so the
    // position is read afterwards.
    for (int i = 0; i < kNotches; ++i)
        SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), point);
    char line[128];
    const int pos = bar->GetScrollPos();
    // The division drops the part row: position 100812 would give row 4200, cut by 12.
    std::snprintf(line, sizeof line, "user list: 10000 rows, %d wheel notches from row %d to position %d (row %d)",
                  kNotches, kStartRow, pos, pos / kRowHeight);
    demo.note(line);
}

const kvldemo::SceneRegistrar kScene({kUserList, {300, 170}, &Configure, nullptr, &Pose});

} // namespace
