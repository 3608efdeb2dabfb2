// The marquee's scene: three news lines that rest for a second each, caught
// while the first one scrolls up out of view.
#include "demo/scenes/Scene.h"

#include <kavio/AnimationMarquee.h>
#include <kavio/ControlCore.h>
#include <kavio/LayerManager.h>

namespace kvldemo {

namespace {

constexpr unsigned kMarqueeId = 0x01F00004;
constexpr unsigned kTextColor = 0x101A00;
constexpr unsigned kTextFont = 0x101A03;
constexpr unsigned kHoverColor = 0x1100400;
constexpr int kMaxTicks = 400;

void Configure(SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetDword(kTextColor, RGB(20, 60, 140));
    bag->SetDword(kHoverColor, RGB(200, 40, 40));
    bag->SetString(kTextFont, L"Tahoma,-16,700");
}

void Fill(SceneContext&, int, Kavio::IControl* control)
{
    auto* marquee = static_cast<Kavio::IAnimationMarquee*>(control);
    marquee->SetItemCount(3, 1);
    marquee->AddItem(1, "Nightly build 42 passed every test", "build-42");
    marquee->AddItem(2, "Three new messages in the team channel", "inbox");
    marquee->AddItem(3, "Maintenance window tonight at 22:00", "maintenance");
}

// Host clock time passes until a line rests, then until the control's top
// edge cuts off a third of it: the line is on its way up and out.
void Pose(SceneContext& demo, int handle, Kavio::IControl*)
{
    Kavio::IControlCore* core = demo.host.LayerManager()->GetCore(handle);
    Kavio::ILayer* text = core ? core->GetFirstLayer() : nullptr;
    RECT rect = {};
    if (!text || !demo.host.Tree()->GetRect(handle, 0, &rect))
        return;
    KavioHost::LayerHost& layers = demo.host.RootLayerHost();
    const int height = text->GetHeight();
    const int rest = rect.top + (rect.bottom - rect.top - height) / 2;
    int tick = 0;
    for (; tick < kMaxTicks && layers.PositionOf(text).y != rest; ++tick)
        demo.host.Clock().Step();
    for (; tick < kMaxTicks && layers.PositionOf(text).y > rect.top - height / 3; ++tick)
        demo.host.Clock().Step();
    demo.note("marquee: a line on its way up, a third of it past the top edge");
}

const SceneRegistrar g_scene({kMarqueeId, SIZE{300, 36}, &Configure, &Fill, &Pose});

} // namespace

} // namespace kvldemo
