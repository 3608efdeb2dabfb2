// The popup menu's scene: four items built from a layout the demo writes, a
// submenu (another popup menu from a layout) on the second item, and the
// pointer resting on that item, so that the submenu stands open beside it.
#include "demo/scenes/Scene.h"

#include <kavio/TextRow.h>
#include <kavio/UILib.h>
#include <kavio/WinMenu.h>

#include <cstdio>
#include <string>

namespace kvldemo {

namespace {

constexpr unsigned kWinMenuId = 0x01F00007;
constexpr unsigned kItemLayout = 0x1100600;
constexpr unsigned kSubMenuSpace = 0x1100602;
constexpr unsigned kLeftSpace = 0x1100603;
constexpr unsigned kRightSpace = 0x1100604;
constexpr unsigned kTopSpace = 0x1100605;
constexpr unsigned kBottomSpace = 0x1100606;
constexpr unsigned kItemSpace = 0x1100607;
constexpr int kSubMenuItem = 1;

const wchar_t* const kItems[] = {L"New window", L"Open recent", L"Save as\x2026", L"Quit"};
const wchar_t* const kSubItems[] = {L"report-2024.kvl", L"notes.txt", L"holiday.png"};

std::wstring ItemLayout(const SceneContext& demo)
{
    return demo.dataFolder + L"\\winmenu-item.kvl";
}

std::wstring SubMenuLayout(const SceneContext& demo)
{
    return demo.dataFolder + L"\\winmenu-submenu.kvl";
}

bool WriteText(const std::wstring& path, const std::wstring& text)
{
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out)
        return false;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(bytes > 0 ? bytes - 1 : 0, '\0');
    if (bytes > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &utf8[0], bytes, nullptr, nullptr);
    const bool written = fwrite(utf8.data(), 1, utf8.size(), out) == utf8.size();
    return fclose(out) == 0 && written;
}

// An item is a light row with a text row inside; the submenu is a popup menu
// of three such items.
bool WriteLayouts(const SceneContext& demo)
{
    const std::wstring item = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KavioUILayout>\n"
                              L"  <UIObject type=\"345\" name=\"Item\" Width=\"132\" Height=\"22\""
                              L" Background=\"COLOR:RGB:250,250,250;\">\n"
                              L"    <UIObject type=\"290\" name=\"Label\" X=\"6\" Width=\"124\" Height=\"22\"/>\n"
                              L"  </UIObject>\n</KavioUILayout>\n";
    const std::wstring submenu = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<KavioUILayout>\n"
                                 L"  <UIObject type=\"0x01F00007\" name=\"Recent\" ItemLayout=\""
                                 + ItemLayout(demo)
                                 + L"\" InitItemCount=\"3\" LeftSpace=\"3\" RightSpace=\"3\" TopSpace=\"3\""
                                   L" BottomSpace=\"3\" ItemSpace=\"1\"/>\n</KavioUILayout>\n";
    return WriteText(ItemLayout(demo), item) && WriteText(SubMenuLayout(demo), submenu);
}

void Configure(SceneContext& demo, Kavio::IVariableParam* bag)
{
    if (!WriteLayouts(demo)) {
        demo.note("popup menu: the item layouts could not be written");
        return;
    }
    bag->SetString(kItemLayout, ItemLayout(demo).c_str());
    for (unsigned id : {kLeftSpace, kRightSpace, kTopSpace, kBottomSpace})
        bag->SetInt(id, 3);
    bag->SetInt(kItemSpace, 1);
    bag->SetInt(kSubMenuSpace, 2);
}

// The items' texts go into their text rows, as a host fills a menu it built.
void Label(Kavio::IUILib* lib, Kavio::IWinMenu* menu, const wchar_t* const* texts, int count)
{
    for (int i = 0; i < count && i < menu->GetItemCount(); ++i) {
        const int label = lib->FindChildByName(L"Label", menu->GetSubRootIDByIndex(static_cast<unsigned>(i)));
        if (Kavio::IControl* row = label ? lib->GetControl(label) : nullptr)
            static_cast<Kavio::ITextRow*>(row)->SetText(texts[i]);
    }
}

void Fill(SceneContext& demo, int, Kavio::IControl* control)
{
    auto* menu = static_cast<Kavio::IWinMenu*>(control);
    Kavio::IUILib* lib = demo.host.UILib();
    for (int i = 0; i < 4; ++i)
        menu->InsertDefaultItem();
    Label(lib, menu, kItems, 4);
    Kavio::IControl* submenu = menu->AppendSubMenu(kSubMenuItem, SubMenuLayout(demo).c_str(), 1);
    if (!submenu) {
        demo.note("popup menu: the submenu was not built");
        return;
    }
    Label(lib, static_cast<Kavio::IWinMenu*>(submenu), kSubItems, 3);
}

// The menu is shown (it takes the focus), and the pointer comes to rest on
// the item with the submenu: the host's hover opens it.
void Pose(SceneContext& demo, int, Kavio::IControl* control)
{
    auto* menu = static_cast<Kavio::IWinMenu*>(control);
    Kavio::IControl* item = demo.host.UILib()->GetControl(menu->GetSubRootIDByIndex(kSubMenuItem));
    HWND window = control->GetHWND();
    if (!item || !window)
        return;
    control->Show(TRUE);
    RECT rect = {};
    item->GetRect(&rect, 0);
    LRESULT result = 0;
    demo.host.RouteInput(window, WM_MOUSEMOVE, 0, MAKELPARAM(rect.left + 40, (rect.top + rect.bottom) / 2), &result);
    Kavio::IControl* submenu = menu->GetSubMenu(kSubMenuItem);
    demo.note(submenu && submenu->IsVisible() ? "popup menu: open, the pointer on \"Open recent\", its submenu beside it"
                                              : "popup menu: the submenu did not open");
}

const SceneRegistrar g_scene({kWinMenuId, SIZE{300, 104}, &Configure, &Fill, &Pose});

} // namespace

} // namespace kvldemo
