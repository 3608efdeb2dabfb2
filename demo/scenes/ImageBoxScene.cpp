// The image box's scene: a picture the demo draws itself, which the box shows
// at its own size.
#include "demo/PngFile.h"
#include "demo/scenes/Scene.h"

#include "host/ui/Canvas.h"
#include "platform/gdi/GdiHandles.h"

#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kImageBoxId = 0x01F00008;
constexpr unsigned kImagePath = 0x1100700;
// Used for the canvas and for the scene's size, so the two stay equal.
constexpr SIZE kPicture = {200, 64};

// A sky-to-sea gradient with a sun and three hills.
bool DrawPicture(const std::wstring& path, std::string* error)
{
    KavioHost::Canvas canvas(kPicture.cx, kPicture.cy, 0xFFFFFFFF, L"DemoPicture");
    HDC dc = canvas.GetDC();
    for (int y = 0; y < kPicture.cy; ++y) {
        // The shade runs from 0 at the top to 251 on row 63 (63 * 255 / 64), which takes the
        // colour from (90, 150, 230) to (173, 212, 147).
        const int shade = y * 255 / kPicture.cy;
        Gdi::UniqueBrush band(CreateSolidBrush(RGB(90 + shade / 3, 150 + shade / 4, 230 - shade / 3)));
        RECT row = {0, y, kPicture.cx, y + 1};
        FillRect(dc, &row, band.get());
    }
    Gdi::UniqueBrush sun(CreateSolidBrush(RGB(255, 210, 60)));
    Gdi::UniqueBrush hill(CreateSolidBrush(RGB(40, 140, 70)));
    {
        // Without the null pen, Ellipse would also draw an outline.
        Gdi::ScopedSelect pen(dc, GetStockObject(NULL_PEN));
        Gdi::ScopedSelect brush(dc, sun.get());
        Ellipse(dc, 150, 8, 178, 36);
    }
    {
        Gdi::ScopedSelect pen(dc, GetStockObject(NULL_PEN));
        Gdi::ScopedSelect brush(dc, hill.get());
        // The ellipses reach below the 64-pixel picture, to 110 and 120, so just their tops show
        // as hills; the outer two also run past its sides.
        Ellipse(dc, -30, 40, 90, 110);
        Ellipse(dc, 60, 46, 170, 120);
        Ellipse(dc, 140, 42, 240, 110);
    }
    GdiFlush();
    return WritePng(canvas, path, error);
}

void Configure(SceneContext& demo, Kavio::IVariableParam* bag)
{
    const std::wstring path = demo.dataFolder + L"\\imagebox-picture.png";
    std::string error;
    // The path goes into the bag only after the file is written; on failure the property stays
    // unset and the note carries the reason.
    if (!DrawPicture(path, &error)) {
        demo.note(("image box: no picture (" + error + ")").c_str());
        return;
    }
    bag->SetString(kImagePath, path.c_str());
}

const SceneRegistrar g_scene({kImageBoxId, kPicture, &Configure, nullptr, nullptr});

} // namespace

} // namespace kvldemo
