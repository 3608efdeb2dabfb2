// The tabbed web container's scene: two tabs on the host's tab item layout,
// "Start" and "News", the second current. Their pages are panels of the
// scene's own layout rather than browser controls, which the container
// builds but does not place or show: the scene puts the current tab's page
// below the strip and hides the other, as the container does for browsers.
// The pages are the container's siblings, so the control is made in a holder.
#include "demo/scenes/Scene.h"

#include <kavio/MultiWeb.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>

#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kMultiWeb = 0x01F00009;
constexpr unsigned PROP_TAB_MARGIN_LEFT = 0x1100800;
constexpr unsigned PROP_TAB_MARGIN_RIGHT = 0x1100801;
constexpr unsigned PROP_TAB_HEIGHT = 0x1100803;
constexpr unsigned PROP_TAB_ITEM_DEF_WIDTH = 0x1100804;
constexpr unsigned PROP_TAB_ITEM_LAYOUT = 0x1100806;
constexpr unsigned PROP_WEB_LAYOUT = 0x1100807;

void Configure(SceneContext&, Kavio::IVariableParam* bag)
{
    bag->SetInt(PROP_TAB_MARGIN_LEFT, 8);
    bag->SetInt(PROP_TAB_MARGIN_RIGHT, 8);
    bag->SetInt(PROP_TAB_HEIGHT, 40);
    bag->SetInt(PROP_TAB_ITEM_DEF_WIDTH, 140);
    bag->SetString(PROP_TAB_ITEM_LAYOUT, L"MultiWebTabItem.kvl");
    bag->SetString(PROP_WEB_LAYOUT, L"demo_layouts/MultiWebPage.kvl");
}

void Fill(SceneContext& demo, int, Kavio::IControl* control)
{
    auto* tabs = static_cast<Kavio::IMultiWeb*>(control);
    Kavio::IUILib* lib = demo.host.UILib();
    const struct {
        const wchar_t* title;
        const wchar_t* url;
        const wchar_t* text;
    } pages[] = {
        {L"Start", L"http://start.example/", L"Start: the first tab's page"},
        {L"News", L"http://news.example/", L"News: the current tab's page"},
    };
    int current = 0;
    for (const auto& page : pages) {
        current = tabs->ShowSubWeb(page.title, page.url, false, L"DemoPage", nullptr);
        const int web = tabs->GetWebID(current);
        if (Kavio::IControl* text = lib->GetControl(lib->FindChildByName(L"PageText", web)))
            static_cast<Kavio::ITextRow*>(text)->SetText(page.text);
        if (Kavio::IControl* panel = lib->GetControl(web))
            panel->Show(FALSE);
    }
    RECT own = {};
    control->GetRect(&own, 0);
    RECT below = {own.left, own.top + 40, own.right, own.bottom};
    if (Kavio::IControl* panel = lib->GetControl(tabs->GetWebID(current))) {
        panel->Move(&below);
        panel->Show(TRUE);
    }
    const std::string line = "Tabbed web container: " + std::to_string(tabs->GetTabCount()) +
                             " tabs, \"News\" current";
    demo.note(line.c_str());
}

const SceneRegistrar kScene({kMultiWeb, SIZE{320, 130}, &Configure, &Fill, nullptr, nullptr, true});

} // namespace

} // namespace kvldemo
