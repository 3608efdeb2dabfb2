// The grid list: eight cells of one layout in three columns, each tile in a
// colour of its own with its name below it.
#include "demo/scenes/Scene.h"

#include <kavio/ExtendList.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>

#include "host/ui/HostBag.h"

#include <iterator>

namespace {

const unsigned kGridList = 0x01F00002;
const unsigned PROP_CHILD_KVL_FILE = 0x1100200, PROP_COLUMN_COUNT = 0x1100201, PROP_CHILD_WIDTH = 0x1100202,
               PROP_CHILD_HEIGHT = 0x1100203, PROP_LIST_HEIGHT = 0x1100204;
const unsigned PROP_BACKGROUND = 0x100010;

const struct {
    const wchar_t* name;
    const wchar_t* colour;
} kCells[] = {
    {L"Photos", L"COLOR:RGB:70,130,180;"}, {L"Music", L"COLOR:RGB:220,80,60;"},
    {L"Mail", L"COLOR:RGB:60,160,90;"},    {L"Maps", L"COLOR:RGB:230,170,40;"},
    {L"Notes", L"COLOR:RGB:150,90,190;"},  {L"Clock", L"COLOR:RGB:40,150,160;"},
    {L"Games", L"COLOR:RGB:200,60,130;"},  {L"Files", L"COLOR:RGB:110,110,120;"},
};

// Cells are 100 wide and 56 high: eight in three columns need three rows, and 3 * 56 gives the
// list height 168, which the scene's size at the end repeats. A change to the cells or columns has
// to carry through to both, and to the note in Fill.
void Configure(kvldemo::SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetString(PROP_CHILD_KVL_FILE, L"demo_layouts/ExtendListCell.kvl");
    bag->SetInt(PROP_COLUMN_COUNT, 3);
    bag->SetInt(PROP_CHILD_WIDTH, 100);
    bag->SetInt(PROP_CHILD_HEIGHT, 56);
    bag->SetInt(PROP_LIST_HEIGHT, 168);
}

void Fill(kvldemo::SceneContext& demo, int, Kavio::IControl* control)
{
    if (!control)
        return;
    auto* list = static_cast<Kavio::IExtendList*>(control);
    Kavio::IUILib* lib = demo.host.UILib();
    int built = 0;
    for (const auto& cell : kCells) {
        const int child = list->AddChild();
        // A zero handle means no cell was added; skipping it leaves `built` short, which selects
        // the other note at the end.
        if (child == 0)
            continue;
        ++built;
        // Tile and Label are looked up within this child, as the cells share one layout and its
        // names. A cell without one of them still counts as built.
        if (Kavio::IControl* tile = lib->GetControl(lib->FindChildByName(L"Tile", child))) {
            KavioHost::UniqueBag bag(KavioHost::NewBag());
            bag->SetString(PROP_BACKGROUND, cell.colour);
            tile->SetProperty(bag.get());
        }
        if (Kavio::IControl* label = lib->GetControl(lib->FindChildByName(L"Label", child)))
            static_cast<Kavio::ITextRow*>(label)->SetText(cell.name);
    }
    demo.note(built == static_cast<int>(std::size(kCells)) ? "grid list: 8 cells in 3 columns of 100x56"
                                                          : "grid list: not every cell was built");
}

// The last slot, where some scenes pass a Pose function, stays null: Configure and Fill do all the
// work.
const kvldemo::SceneRegistrar kScene({kGridList, {315, 168}, &Configure, &Fill, nullptr});

} // namespace
