// The custom view draws nothing of its own: the demo plugs in a draw
// callback, as a list plugs in its row, which paints a card into the view's
// draw layer.
#include "demo/scenes/Scene.h"

#include <kavio/Canvas.h>
#include <kavio/CustomView.h>

namespace {

const unsigned kCustomView = 0x01F0000E;

class CardDrawer final : public Kavio::IDrawEvt {
public:
    int OnDraw(Kavio::IUICanvas* canvas, int x, int y, BYTE alpha, RECT* clip) override
    {
        if (!canvas || !clip)
            return 0;
        canvas->FillRect(clip, RGB(250, 244, 228), alpha);
        canvas->FrameRect(clip, RGB(200, 150, 60), alpha, clip);
        RECT stripe = {clip->left, clip->top, clip->left + 6, clip->bottom};
        canvas->FillRect(&stripe, RGB(200, 150, 60), alpha);
        canvas->SelectFont(L"Tahoma", 9, Kavio::CANVAS_FONT_BOLD);
        canvas->SetTextColor(RGB(90, 60, 20));
        RECT text = {x + 16, y + 8, clip->right - 8, y + 28};
        canvas->DrawText(L"Drawn by its owner", &text, DT_LEFT | DT_SINGLELINE);
        canvas->SelectFont(L"Tahoma", 8, 0);
        RECT detail = {x + 16, y + 30, clip->right - 8, y + 50};
        canvas->DrawText(L"a draw callback paints the view's layer", &detail, DT_LEFT | DT_SINGLELINE);
        return 0;
    }
    int OnMessage(UINT, WPARAM, LPARAM) override { return 0; }
};

CardDrawer g_card; // outlives the view: the demo destroys its controls first

void Fill(kvldemo::SceneContext& demo, int, Kavio::IControl* control)
{
    if (!control)
        return;
    static_cast<Kavio::ICustomView*>(control)->SetDrawEvt(&g_card);
    control->Invalidate(0);
    demo.note("custom view: a draw callback plugged in");
}

const kvldemo::SceneRegistrar kScene({kCustomView, {300, 64}, nullptr, &Fill, nullptr});

} // namespace
