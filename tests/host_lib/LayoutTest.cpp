// Layouts: ".kvl" files built into controls through IUILib's LoadLayout,
// RestoreFromXMLNode and ReloadLayout, with the node syntax, the property
// names, and the failures that build nothing.
#include "HostLib.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"

#include <cstdio>
#include <string>
#include <vector>

using hostlib::HostLibTest;
using hostlib::SameRect;

namespace {

const wchar_t kPanel[] = L"host_lib_layouts/Panel.kvl";

class LayoutTest : public HostLibTest {
protected:
    int Find(const wchar_t* name, int parent) { return lib->FindChildByName(name, parent); }
    int PropertyOf(int handle, unsigned id)
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        Kavio::IControl* control = lib->GetControl(handle);
        return control && control->GetProperty(bag.get()) ? bag->GetInt(id, -999) : -999;
    }
    std::wstring StringOf(int handle, unsigned id)
    {
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        Kavio::IControl* control = lib->GetControl(handle);
        const wchar_t* text = control && control->GetProperty(bag.get()) ? bag->GetStringPtr(id) : nullptr;
        return text ? text : L"<none>";
    }
    // Nodes in the tree: a failed build leaves none behind.
    int Nodes()
    {
        int count = 0;
        for (int h = host.Tree()->GetRoot(); h != -1; h = host.Tree()->GetNextSibling(h))
            count += 1 + CountBelow(h);
        return count;
    }
    int CountBelow(int h)
    {
        int count = 0;
        for (int c = host.Tree()->GetFirstChild(h); c != -1; c = host.Tree()->GetNextSibling(c))
            count += 1 + CountBelow(c);
        return count;
    }
};

} // namespace

TEST_F(LayoutTest, AFileBuildsItsFirstObjectWithNamesPropertiesAndChildren)
{
    const int parent = Make(Kavio::CTYPE_CONTAINER, L"host", 0, RECT{0, 0, 200, 150});
    KavioHost::ClearCallLog();
    const int panel = lib->LoadLayout(parent, kPanel, 1);
    ASSERT_GT(panel, 0);
    EXPECT_EQ(host.Tree()->GetParent(panel), parent);
    EXPECT_TRUE(SameRect(RectOf(panel), RECT{5, 6, 125, 86}));
    EXPECT_EQ(StringOf(panel, 0x100010), L"COLOR:RGB:0,0,255;");
    EXPECT_EQ(PixelAt(100, 70), 0x0000FFu) << "the panel draws its background";

    const int tab = Find(L"Tab", panel);
    const int title = Find(L"Tab\\Title", panel);
    EXPECT_EQ(lib->GetControl(tab)->GetTypeID(), static_cast<unsigned>(Kavio::CTYPE_TAB_ITEM));
    EXPECT_EQ(StringOf(tab, 0x100021), L"First");
    EXPECT_EQ(PropertyOf(tab, 0x100202), 1) << "Selected=\"true\"";
    EXPECT_EQ(host.Tree()->GetParent(title), tab);
    EXPECT_EQ(StringOf(title, 0x101A02), L"First");

    const int inner = Find(L"Inner", panel);
    EXPECT_EQ(PropertyOf(inner, 0x100005), 0) << "Visible=\"0\"";
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    lib->GetControl(inner)->GetProperty(bag.get());
    EXPECT_EQ(bag->GetBool(0x100007, 0), 128) << "Alpha as the byte of the bag";
    EXPECT_GT(Find(L"Inner\\Deep", panel), 0);

    // The component of the module, by the names of its description.
    const int fake = Find(L"Fake", panel);
    EXPECT_EQ(lib->GetControl(fake)->GetTypeID(), hostlib::kRegisters);
    EXPECT_EQ(kvltest::CallLogEntries({L"FakeControl.Described", L"FakeControl.SetProperty"}),
              (std::vector<std::wstring>{
                  L"FakeControl.SetProperty(Fake," + std::to_wstring(panel) + L",x=3)",
                  L"FakeControl.Described(Text=hello,Count=16,Level=200,Flag=1,Number=-2,OnPing=on_ping,scripts=1)",
              }));
    // Parents come first: each object sees its parent's handle.
    EXPECT_EQ(kvltest::CallLogEntries({L"UILib.CreateChild"}),
              (std::vector<std::wstring>{
                  L"UILib.CreateChild(0x159,Panel," + std::to_wstring(parent) + L")",
                  L"UILib.CreateChild(0x152,Tab," + std::to_wstring(panel) + L")",
                  L"UILib.CreateChild(0x153,Title," + std::to_wstring(tab) + L")",
                  L"UILib.CreateChild(0x7F000001,Fake," + std::to_wstring(panel) + L")",
                  L"UILib.CreateChild(0x159,Inner," + std::to_wstring(panel) + L")",
                  L"UILib.CreateChild(0x159,Deep," + std::to_wstring(inner) + L")",
              }));
}

TEST_F(LayoutTest, NodePathsPickTheObject)
{
    const struct {
        const wchar_t* node;
        const wchar_t* builds; // the name of the object built, null: nothing
    } cases[] = {
        {L"host_lib_layouts/Panel.kvl", L"Panel"},
        {L"host_lib_layouts/Panel.KVL", L"Panel"}, // the extension in any case
        {L"host_lib_layouts\\Panel.kvl", L"Panel"},
        {L"host_lib_layouts/Panel.kvl/KavioUILayout/UIObject", L"Panel"},
        {L"host_lib_layouts/Panel.kvl/KavioUILayout/UIObject?Container_1", L"Container_1"},
        {L"host_lib_layouts/Panel.kvl/KavioUILayout/UIObject?Panel/UIObject?Inner", L"Inner"},
        {L"host_lib_layouts/Panel.kvl/KavioUILayout/UIObject?Panel/UIObject?Inner/UIObject?Deep", L"Deep"},
        {L"host_lib_layouts/Panel.kvl/KavioUILayout/UIObject?Nobody", nullptr},
        {L"host_lib_layouts/Panel.kvl/KavioUILayout", nullptr}, // not an object
        {L"host_lib_layouts/Panel.kvl/Layout/UIObject", nullptr},
        {L"host_lib_layouts/Panel.kvl/KavioUILayout/Item", nullptr},
        {L"host_lib_layouts/Panel.kvl/", nullptr},
        {L"host_lib_layouts/Panel.kvlx", nullptr},
        {L"host_lib_layouts/Missing.kvl", nullptr},
        {L"host_lib_layouts/Broken.kvl", nullptr},
        {L"host_lib_layouts/Other.kvl", nullptr}, // not a KavioUILayout document
        {L"host_lib_layouts/Entity.kvl", nullptr}, // DTDs are refused: no outside entity is read
        {L"", nullptr},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const int built = lib->LoadLayout(0, c.node, 1);
        const wchar_t* node = c.node ? c.node : L"null";
        if (!c.builds) {
            EXPECT_EQ(built, 0) << node;
            continue;
        }
        ASSERT_GT(built, 0) << node;
        wchar_t name[64] = L"";
        host.LayerManager()->GetName(built, name, 64);
        EXPECT_STREQ(name, c.builds) << node;
        lib->DestroyChild(built);
    }
    EXPECT_EQ(Nodes(), 0);
}

TEST_F(LayoutTest, FaultsBuildNothingAndSayWhy)
{
    const int parent = Make(Kavio::CTYPE_CONTAINER, L"host", 0);
    const int layers = host.RootLayerHost().LayerCount();
    const struct {
        const wchar_t* object;
        const wchar_t* says;
    } faults[] = {
        {L"UnknownProperty", L"unknown property Colour"},
        {L"NotANumber", L"Width is not a number: wide"},
        {L"AlphaTooBig", L"Alpha is not 0-255: 300"},
        {L"NoType", L"no component type"},
        {L"StrayElement", L"unknown element Property"},
        {L"ChildRefused", L"a control was not made"},
        {L"NoSuchComponent", L"a control was not made"},
    };
    for (const auto& f : faults) {
        const std::wstring node = L"host_lib_layouts/Faulty.kvl/KavioUILayout/UIObject?" + std::wstring(f.object);
        KavioHost::ClearCallLog();
        EXPECT_EQ(lib->RestoreFromXMLNode(parent, node.c_str(), 0, 1), 0) << f.object;
        bool said = false;
        for (const std::wstring& entry : kvltest::CallLogEntries({L"UILib.layout"}))
            said = said || entry.find(f.says) != std::wstring::npos;
        EXPECT_TRUE(said) << f.object;
        EXPECT_EQ(Nodes(), 1) << f.object << ": what was made is taken back";
        EXPECT_EQ(host.RootLayerHost().LayerCount(), layers) << f.object;
    }
    EXPECT_EQ(lib->LoadLayout(999, kPanel, 1), 0) << "no such parent";
}

TEST_F(LayoutTest, EveryBuildOfANodeIsATreeOfItsOwn)
{
    const int parent = Make(Kavio::CTYPE_CONTAINER, L"list", 0);
    const wchar_t node[] = L"host_lib_layouts/Panel.kvl/KavioUILayout/UIObject?Container_1";
    const int first = lib->RestoreFromXMLNode(parent, node, 0, 1);
    const int second = lib->RestoreFromXMLNode(parent, node, 1, 1);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    const int innerFirst = Find(L"Container_2", first);
    const int innerSecond = Find(L"Container_2", second);
    EXPECT_EQ(host.Tree()->GetParent(innerFirst), first);
    EXPECT_EQ(host.Tree()->GetParent(innerSecond), second);
    lib->DestroyChild(first);
    EXPECT_EQ(lib->GetControl(innerFirst), nullptr);
    EXPECT_NE(lib->GetControl(innerSecond), nullptr);
}

TEST_F(LayoutTest, FilesAreReadOnceAndAgainOnReload)
{
    // An absolute path, in the folder of the fixtures.
    wchar_t exe[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring file(exe);
    file = file.substr(0, file.find_last_of(L'\\')) + L"\\host_lib_layouts\\Changing.kvl";
    auto write = [&](const char* width) {
        FILE* out = _wfopen(file.c_str(), L"wb");
        ASSERT_NE(out, nullptr);
        fprintf(out, "<KavioUILayout><UIObject type=\"345\" name=\"Box\" Width=\"%s\" Height=\"5\"/></KavioUILayout>",
                width);
        fclose(out);
    };
    auto widthOf = [&](int handle) { return PropertyOf(handle, 0x100003); };
    write("10");
    EXPECT_EQ(widthOf(lib->LoadLayout(0, file.c_str(), 1)), 10);
    write("20");
    EXPECT_EQ(widthOf(lib->LoadLayout(0, file.c_str(), 1)), 10) << "kept from the first read";
    EXPECT_EQ(widthOf(lib->RestoreFromXMLNode(0, file.c_str(), 3, 1)), 10);
    EXPECT_EQ(widthOf(lib->ReloadLayout(0, file.c_str(), 1)), 20);
    EXPECT_EQ(widthOf(lib->LoadLayout(0, file.c_str(), 1)), 20);
    write("<");
    EXPECT_EQ(lib->ReloadLayout(0, file.c_str(), 1), 0) << "a file that went bad";
    EXPECT_EQ(lib->LoadLayout(0, file.c_str(), 1), 0) << "is not served from the old read";
    _wremove(file.c_str());
}

TEST_F(LayoutTest, TheGridListsOwnLayoutIsTheHosts)
{
    const int list = Make(Kavio::CTYPE_CONTAINER, L"grid", 0, RECT{0, 0, 320, 200});
    const int root = lib->ReloadLayout(list, L"ExtendList.kvl/KavioUILayout/UIObject?Container_1", 1);
    ASSERT_GT(root, 0);
    const int view = Find(L"ScrollView_1", root);
    const int cells = Find(L"ScrollView_1\\Container_2", root);
    ASSERT_GT(view, 0);
    ASSERT_GT(cells, 0);
    EXPECT_EQ(lib->GetControl(view)->GetTypeID(), static_cast<unsigned>(Kavio::CTYPE_SCROLL_VIEW));
    EXPECT_EQ(host.Tree()->GetParent(cells), view);

    // The list sizes them as a host control's properties: get, change, set.
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    ASSERT_EQ(lib->GetControl(view)->GetProperty(bag.get()), 1);
    bag->SetInt(0x100004, 120);
    lib->GetControl(view)->SetProperty(bag.get());
    EXPECT_TRUE(SameRect(RectOf(view), RECT{0, 0, 315, 120}));
}
