// The water progress's scene: green water at 42.37 % with a wave the demo
// draws on its surface.
#include "demo/PngFile.h"
#include "demo/scenes/Scene.h"

#include "host/ui/Canvas.h"
#include "platform/gdi/GdiHandles.h"

#include <kavio/WaterProgress.h>

#include <cmath>
#include <string>
#include <vector>

namespace kvldemo {

namespace {

constexpr unsigned kWaterProgressId = 0x01F0000B;
constexpr unsigned kTextColor = 0x101A00;
constexpr unsigned kImage = 0x100A00;
constexpr unsigned kAlpha = 0x100007;
constexpr unsigned kBackgroundMode = 0x200000;
constexpr unsigned kBackgroundColor = 0x20000A;
constexpr SIZE kSize = {120, 120};
constexpr int kWaveHeight = 10;
// The described Background, COLOR:0x10AD4B;, as the host hands it to parts.
constexpr COLORREF kWater = RGB(0x10, 0xAD, 0x4B);
constexpr COLORREF kCrest = RGB(0x7C, 0xD6, 0x9A);

// Two crests across the width above the water's colour; white above them, as
// the cell behind the control.
bool DrawWave(const std::wstring& path, std::string* error)
{
    KavioHost::Canvas canvas(kSize.cx, kWaveHeight, 0xFFFFFFFF, L"DemoWave");
    HDC dc = canvas.GetDC();
    std::vector<POINT> outline;
    for (int x = 0; x <= kSize.cx; ++x) {
        const double phase = 2.0 * 3.14159265358979 * 2.0 * x / kSize.cx;
        outline.push_back(POINT{x, static_cast<LONG>(4.5 + 4.0 * std::sin(phase))});
    }
    outline.push_back(POINT{kSize.cx, kWaveHeight});
    outline.push_back(POINT{0, kWaveHeight});
    Gdi::UniqueBrush crest(CreateSolidBrush(kCrest));
    {
        Gdi::ScopedSelect pen(dc, GetStockObject(NULL_PEN));
        Gdi::ScopedSelect brush(dc, crest.get());
        Polygon(dc, outline.data(), static_cast<int>(outline.size()));
    }
    GdiFlush();
    return WritePng(canvas, path, error);
}

void Configure(SceneContext& demo, Kavio::IVariableParam* bag)
{
    bag->SetInt(kBackgroundMode, 1);
    bag->SetDword(kBackgroundColor, kWater);
    bag->SetBool(kAlpha, 230);
    // The texts stand above the water as well: dark, not the default white.
    bag->SetDword(kTextColor, RGB(30, 50, 70));
    const std::wstring path = demo.dataFolder + L"\\waterprogress-wave.png";
    std::string error;
    if (DrawWave(path, &error))
        bag->SetString(kImage, path.c_str());
    else
        demo.note(("water progress: no wave picture (" + error + ")").c_str());
}

void Fill(SceneContext&, int, Kavio::IControl* control)
{
    static_cast<Kavio::IWaterProgress*>(control)->SetPercent(42.37f);
}

const SceneRegistrar g_scene({kWaterProgressId, kSize, &Configure, &Fill, nullptr});

} // namespace

} // namespace kvldemo
