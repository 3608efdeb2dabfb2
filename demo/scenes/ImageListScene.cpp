// The image list's scene: six items, each with a picture the scene generates
// (a sunset, the sea, a forest, a night sky, dunes, a meadow) drawn as a
// mosaic of host containers in the item's picture frame, since the host's
// own controls show colours, not picture files; the list's bar shows the
// rest of the items.
#include "demo/scenes/Scene.h"

#include "host/ui/HostBag.h"

#include <kavio/ImageList.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace kvldemo {

namespace {

constexpr unsigned kImageList = 0x01F00006;
constexpr unsigned PROP_ITEM_LAYOUT_PATH = 0x1100400;
constexpr unsigned PROP_SCROLLBAR_WIDTH = 0x1100307;
constexpr unsigned PROP_COMPONENT_TYPE = 0x100000;
constexpr unsigned PROP_X = 0x100001, PROP_Y = 0x100002, PROP_WIDTH = 0x100003, PROP_HEIGHT = 0x100004;
constexpr unsigned PROP_BACKGROUND = 0x100010;
constexpr unsigned PROP_BACKGROUND_MODE = 0x200000;  // the background layer's: 1 a colour
constexpr unsigned PROP_BACKGROUND_COLOR = 0x20000a; // COLORREF
constexpr unsigned kContainer = 345;

// The picture frame of the item layout, in blocks of kBlock pixels.
constexpr int kBlock = 4;
constexpr int kColumns = 14, kRows = 9;

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The colour of the block at (x, y) of picture `kind`, both in [0, 1).
Rgb Pixel(int kind, double x, double y)
{
    switch (kind) {
    case 0: { // sunset over the sea
        if (y > 0.68)
            return Mix(Rgb{40, 40, 90}, Rgb{20, 20, 50}, (y - 0.68) * 3);
        const double sun = std::hypot(x - 0.5, (y - 0.55) * 1.4);
        if (sun < 0.16)
            return Rgb{255, 230, 120};
        return Mix(Rgb{250, 150, 60}, Rgb{120, 60, 140}, 1.0 - y * 1.3);
    }
    case 1: { // the sea with waves
        const double wave = std::sin(x * 12.0 + y * 20.0);
        return Mix(Rgb{90, 170, 230}, Rgb{10, 60, 130}, y + wave * 0.12);
    }
    case 2: { // a forest of fir trees
        const double tree = std::fabs(std::fmod(x * 4.0, 1.0) - 0.5);
        if (y > 0.85)
            return Rgb{90, 60, 30};
        if (y > 0.25 && tree < (y - 0.25) * 0.7)
            return Mix(Rgb{40, 130, 60}, Rgb{20, 80, 40}, y);
        return Mix(Rgb{200, 230, 250}, Rgb{150, 200, 240}, y);
    }
    case 3: { // a night sky with the moon and stars
        if (std::hypot(x - 0.75, (y - 0.3) * 1.1) < 0.17)
            return Rgb{240, 240, 210};
        const int star = static_cast<int>(x * kColumns) * 7 + static_cast<int>(y * kRows) * 13;
        if (star % 17 == 3)
            return Rgb{250, 240, 150};
        return Mix(Rgb{10, 15, 50}, Rgb{40, 50, 110}, y);
    }
    case 4: { // dunes under the sun
        const double dune = 0.55 + 0.12 * std::sin(x * 7.0);
        if (y > dune)
            return Mix(Rgb{230, 190, 120}, Rgb{190, 140, 80}, (y - dune) * 2.5);
        if (std::hypot(x - 0.25, (y - 0.25) * 1.4) < 0.12)
            return Rgb{255, 250, 200};
        return Mix(Rgb{150, 210, 250}, Rgb{240, 220, 190}, y * 1.6);
    }
    default: { // a meadow with flowers
        if (y < 0.4)
            return Mix(Rgb{130, 190, 250}, Rgb{200, 230, 250}, y * 2.5);
        const int flower = static_cast<int>(x * kColumns) * 5 + static_cast<int>(y * kRows) * 3;
        if (flower % 7 == 2)
            return flower % 2 ? Rgb{250, 90, 120} : Rgb{250, 230, 90};
        return Mix(Rgb{110, 190, 80}, Rgb{50, 130, 50}, y);
    }
    }
}

const wchar_t* const kCaptions[] = {L"Sunset", L"Open sea", L"Forest", L"Night sky", L"Dunes", L"Meadow"};

// Fills the picture frame with the mosaic of picture `kind`.
void DrawPicture(Kavio::IUILib* lib, int frame, int kind)
{
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const Rgb c = Pixel(kind, (column + 0.5) / kColumns, (row + 0.5) / kRows);
            wchar_t colour[48];
            swprintf(colour, 48, L"COLOR:RGB:%d,%d,%d;", static_cast<int>(c.r), static_cast<int>(c.g),
                     static_cast<int>(c.b));
            KavioHost::UniqueBag bag(KavioHost::NewBag());
            bag->SetDword(PROP_COMPONENT_TYPE, kContainer);
            bag->SetInt(PROP_X, column * kBlock);
            bag->SetInt(PROP_Y, row * kBlock);
            bag->SetInt(PROP_WIDTH, kBlock);
            bag->SetInt(PROP_HEIGHT, kBlock);
            bag->SetString(PROP_BACKGROUND, colour);
            lib->CreateChild(bag.get(), L"Pixel", frame);
        }
    }
}

void Configure(SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetString(PROP_ITEM_LAYOUT_PATH, L"demo_layouts/ImageListItem.kvl");
    bag->SetDword(PROP_SCROLLBAR_WIDTH, 12);
    bag->SetInt(PROP_BACKGROUND_MODE, 1);
    bag->SetDword(PROP_BACKGROUND_COLOR, RGB(232, 236, 244));
}

void Fill(SceneContext& demo, int, Kavio::IControl* control)
{
    if (!control)
        return;
    auto* list = static_cast<Kavio::IImageList*>(control);
    list->SetItemCount(static_cast<unsigned>(std::size(kCaptions)));
    Kavio::IUILib* lib = demo.host.UILib();
    for (int i = 0; i < list->GetItemCount() && i < static_cast<int>(std::size(kCaptions)); ++i) {
        const int item = list->GetItemID(static_cast<unsigned>(i));
        if (const int frame = lib->FindChildByName(L"Picture", item))
            DrawPicture(lib, frame, i);
        if (Kavio::IControl* caption = lib->GetControl(lib->FindChildByName(L"Caption", item)))
            static_cast<Kavio::ITextRow*>(caption)->SetText(kCaptions[i]);
    }
    demo.note(list->GetItemCount() == static_cast<int>(std::size(kCaptions))
                  ? "image list: six generated pictures, the bar beside them"
                  : "image list: not every item was built");
}

const SceneRegistrar kScene({kImageList, SIZE{300, 200}, &Configure, &Fill, nullptr});

} // namespace

} // namespace kvldemo
