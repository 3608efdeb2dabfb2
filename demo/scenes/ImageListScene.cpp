// The image list's scene: six items, each with a picture the scene draws and
// writes to the demo's data folder (a sunset, the sea, a forest, a night sky,
// dunes, a meadow), shown by an image box in the item; the list's bar shows
// the rest of the items.
#include "demo/PngFile.h"
#include "demo/scenes/Scene.h"

#include "host/ui/Canvas.h"

#include <kavio/ImageBox.h>
#include <kavio/ImageList.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kImageList = 0x01F00006;
constexpr unsigned PROP_ITEM_LAYOUT_PATH = 0x1100400;
constexpr unsigned PROP_SCROLLBAR_WIDTH = 0x1100307;
constexpr unsigned PROP_BACKGROUND_MODE = 0x200000;  // the background layer's: 1 a colour
constexpr unsigned PROP_BACKGROUND_COLOR = 0x20000a; // COLORREF
constexpr SIZE kPicture = {56, 36};

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// The colour of picture `kind` at pixel (px, py); x and y are the pixel's
// place in [0, 1).
Rgb Pixel(int kind, int px, int py)
{
    const double x = (px + 0.5) / kPicture.cx;
    const double y = (py + 0.5) / kPicture.cy;
    const unsigned hash = static_cast<unsigned>(px) * 73856093u ^ static_cast<unsigned>(py) * 19349663u;
    switch (kind) {
    case 0: { // sunset over the sea
        if (y > 0.68)
            return Mix(Rgb{40, 40, 90}, Rgb{20, 20, 50}, (y - 0.68) * 3);
        if (std::hypot(x - 0.5, (y - 0.55) * 0.65) < 0.12)
            return Rgb{255, 230, 120};
        return Mix(Rgb{250, 150, 60}, Rgb{120, 60, 140}, 1.0 - y * 1.3);
    }
    case 1: { // the sea with waves
        const double wave = std::sin(x * 14.0 + y * 24.0);
        return Mix(Rgb{90, 170, 230}, Rgb{10, 60, 130}, y + wave * 0.1);
    }
    case 2: { // a forest of fir trees
        const double tree = std::fabs(std::fmod(x * 4.0, 1.0) - 0.5);
        if (y > 0.85)
            return Rgb{90, 60, 30};
        if (y > 0.2 && tree < (y - 0.2) * 0.6)
            return Mix(Rgb{40, 130, 60}, Rgb{20, 80, 40}, y);
        return Mix(Rgb{200, 230, 250}, Rgb{150, 200, 240}, y);
    }
    case 3: { // a night sky with the moon and stars
        if (std::hypot(x - 0.75, (y - 0.3) * 0.65) < 0.1)
            return Rgb{240, 240, 210};
        if (hash % 61 == 0)
            return Rgb{250, 240, 150};
        return Mix(Rgb{10, 15, 50}, Rgb{40, 50, 110}, y);
    }
    case 4: { // dunes under the sun
        const double dune = 0.55 + 0.12 * std::sin(x * 7.0);
        if (y > dune)
            return Mix(Rgb{230, 190, 120}, Rgb{190, 140, 80}, (y - dune) * 2.5);
        if (std::hypot(x - 0.25, (y - 0.25) * 0.65) < 0.09)
            return Rgb{255, 250, 200};
        return Mix(Rgb{150, 210, 250}, Rgb{240, 220, 190}, y * 1.6);
    }
    default: { // a meadow with flowers
        if (y < 0.4)
            return Mix(Rgb{130, 190, 250}, Rgb{200, 230, 250}, y * 2.5);
        if (hash % 23 == 0)
            return hash % 2 ? Rgb{250, 90, 120} : Rgb{250, 230, 90};
        return Mix(Rgb{110, 190, 80}, Rgb{50, 130, 50}, y);
    }
    }
}

const wchar_t* const kCaptions[] = {L"Sunset", L"Open sea", L"Forest", L"Night sky", L"Dunes", L"Meadow"};

// Draws picture `kind` and writes it as a PNG file at `path`.
bool WritePicture(int kind, const std::wstring& path, std::string* error)
{
    KavioHost::Canvas canvas(kPicture.cx, kPicture.cy, 0xFFFFFFFF, L"ImageListPicture");
    HDC dc = canvas.GetDC();
    for (int py = 0; py < kPicture.cy; ++py) {
        for (int px = 0; px < kPicture.cx; ++px) {
            const Rgb c = Pixel(kind, px, py);
            SetPixelV(dc, px, py, RGB(static_cast<int>(c.r), static_cast<int>(c.g), static_cast<int>(c.b)));
        }
    }
    GdiFlush();
    return WritePng(canvas, path, error);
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
    int shown = 0;
    for (int i = 0; i < list->GetItemCount() && i < static_cast<int>(std::size(kCaptions)); ++i) {
        const int item = list->GetItemID(static_cast<unsigned>(i));
        const std::wstring path = demo.dataFolder + L"\\imagelist-" + std::to_wstring(i) + L".png";
        std::string error;
        Kavio::IControl* picture = lib->GetControl(lib->FindChildByName(L"Picture", item));
        if (picture && WritePicture(i, path, &error) && static_cast<Kavio::IImageBox*>(picture)->SetImage(path.c_str()))
            ++shown;
        if (Kavio::IControl* caption = lib->GetControl(lib->FindChildByName(L"Caption", item)))
            static_cast<Kavio::ITextRow*>(caption)->SetText(kCaptions[i]);
    }
    demo.note(shown == static_cast<int>(std::size(kCaptions))
                  ? "image list: six pictures of the demo's own, the bar beside them"
                  : "image list: not every picture was shown");
}

const SceneRegistrar kScene({kImageList, SIZE{300, 200}, &Configure, &Fill, nullptr});

} // namespace

} // namespace kvldemo
