// Children through IUILib: the control module's components and the host's
// own controls by the type in the bag, their destruction, and the search by
// name and path.
#include "HostLib.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"

#include <string>
#include <vector>

using hostlib::HostLibTest;
using hostlib::kNeverRegisters;
using hostlib::kRegisters;
using hostlib::TypeBag;

namespace {

std::wstring N(int handle)
{
    return std::to_wstring(handle);
}

} // namespace

TEST_F(HostLibTest, ComponentGetsACopyOfTheBagWithContextThenCreateThenWmCreate)
{
    KavioHost::UniqueBag props = TypeBag(kRegisters);
    props->SetInt(0x100001, 12);
    KavioHost::ClearCallLog();
    const int panel = lib->CreateChild(props.get(), L"panel", 0);
    ASSERT_GT(panel, 0);
    // The order is the contract: the control gets its name and properties before Create, where its
    // handle first appears in the log. The message 0x1 is WM_CREATE, and its event follows once
    // the control has handled it.
    EXPECT_EQ(kvltest::CallLogEntries({L"FakeControl.", L"FakeModule."}),
              (std::vector<std::wstring>{
                  L"FakeModule.CreateComponent(0x7F000001,0)",
                  L"FakeControl.SetHostFlag(1)",
                  L"FakeControl.SetProperty(panel,0,x=12)",
                  L"FakeControl.Create(" + N(panel) + L",0,0x00000000)",
                  L"FakeControl.HandleMessage(" + N(panel) + L",0x1)",
                  L"FakeControl.DispatchMessageEvent(" + N(panel) + L",0x1)",
              }));
    EXPECT_FALSE(props->HasDword(0x300009)) << "the caller's bag is not touched";
    EXPECT_EQ(lib->GetControl(panel)->GetTypeID(), kRegisters);
    wchar_t name[64];
    host.LayerManager()->GetName(panel, name, 64);
    EXPECT_STREQ(name, L"panel");

    const int button = Make(kRegisters, L"button", panel);
    EXPECT_EQ(host.Tree()->GetParent(button), panel);
    EXPECT_EQ(Make(kRegisters, nullptr, panel) > 0, true) << "a null name is the empty name";
}

TEST_F(HostLibTest, HostControlsGetWmCreateToo)
{
    const int container = Make(Kavio::CTYPE_CONTAINER, L"box", 0);
    ASSERT_GT(container, 0);
    // Cleared after the outer container is made, so that only the message for the inner one is
    // left to compare.
    KavioHost::ClearCallLog();
    const int inner = Make(Kavio::CTYPE_CONTAINER, L"inner", container);
    EXPECT_EQ(kvltest::CallLogEntries({L"LayerManager.SendMessage"}),
              (std::vector<std::wstring>{L"LayerManager.SendMessage(0x0001,0,0," + N(inner) + L")"}));
    EXPECT_EQ(lib->GetControl(inner)->GetTypeID(), static_cast<unsigned>(Kavio::CTYPE_CONTAINER));
}

TEST_F(HostLibTest, CreateChildRefusals)
{
    KavioHost::UniqueBag untyped(KavioHost::NewBag());
    untyped->SetInt(0x100000, 345); // an int, not the dword the contract names
    // The table's bags are raw pointers given up by their owners with release(), so the loop below
    // has to release them. Only untyped still belongs to its UniqueBag.
    const struct {
        const char* why;
        Kavio::IVariableParam* bag;
        int parent;
    } refused[] = {
        {"no bag", nullptr, 0},
        {"no dword type", untyped.get(), 0},
        {"unknown parent", TypeBag(Kavio::CTYPE_CONTAINER).release(), 999},
        {"no such component", TypeBag(0x7F0000FF).release(), 0},
        {"never registered", TypeBag(kNeverRegisters).release(), 0},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(lib->CreateChild(c.bag, L"x", c.parent), 0) << c.why;
        // Releasing untyped here would release it a second time when its owner goes out of scope.
        if (c.bag && c.bag != untyped.get())
            c.bag->Release(0);
    }
    // Of the five refusals only the last got as far as a control that needs releasing. It never
    // had a handle, hence the 0.
    EXPECT_EQ(kvltest::CallLogEntries({L"FakeControl.Release"}),
              (std::vector<std::wstring>{L"FakeControl.Release(0,0)"}))
        << "the control that did not register is released";

    KavioHost::Host bare(10, 10);
    EXPECT_EQ(bare.UILib()->CreateChild(TypeBag(kRegisters).get(), L"x", 0), 0) << "no module";
    EXPECT_GT(bare.UILib()->CreateChild(TypeBag(Kavio::CTYPE_CONTAINER).get(), L"x", 0), 0)
        << "host controls need no module";
    EXPECT_FALSE(host.LoadControlModule(L"host_lib_controls.dll")) << "one module per host";
    EXPECT_FALSE(bare.LoadControlModule(L"no_such_module.dll"));
}

TEST_F(HostLibTest, DestroyTakesTheChildrenMadeBelowFirstAndDropsNodesAndListeners)
{
    // The chain is panel, box, a, b, each below the one before, with other as a second root that
    // must survive.
    const int panel = Make(kRegisters, L"panel", 0);
    const int box = Make(Kavio::CTYPE_CONTAINER, L"box", panel);
    const int a = Make(kRegisters, L"a", box);
    const int b = Make(kRegisters, L"b", a);
    const int other = Make(kRegisters, L"other", 0);
    hostlib::UIRecorder sink;
    lib->AddUIEventListener(b, &sink);
    KavioHost::ClearCallLog();
    lib->DestroyChild(panel);
    // Destroying a dead handle and handle 0 must do nothing; any release they caused would show up
    // in the list below.
    lib->DestroyChild(panel);
    lib->DestroyChild(0);
    // The deepest goes first: b, a, panel. The box between a and panel is the host's own control
    // and so writes no FakeControl entry, but its handle must be dead all the same.
    EXPECT_EQ(kvltest::CallLogEntries({L"FakeControl.Release"}),
              (std::vector<std::wstring>{
                  L"FakeControl.Release(" + N(b) + L",0)",
                  L"FakeControl.Release(" + N(a) + L",0)",
                  L"FakeControl.Release(" + N(panel) + L",0)",
              }));
    for (int h : {panel, box, a, b})
        EXPECT_EQ(lib->GetControl(h), nullptr) << h;
    // The panel was the first root. With its node gone, the remaining one takes that place.
    EXPECT_EQ(host.Tree()->GetRoot(), other);
    EXPECT_EQ(host.RootLayerHost().LayerCount(), 0) << "the container's layer is gone";
    // Fires for the dead handle: the listener's registration must have gone with b, or sink would
    // still hear it.
    Fire(b, 0x1300001);
    EXPECT_TRUE(sink.heard.empty());
}

TEST_F(HostLibTest, FindChildByNameSearchesDepthFirstAndFollowsPaths)
{
    // Siblings are searched in the order they are made here, so first comes before twin below
    // panel, and the deeper twin is met before the direct child.
    const int panel = Make(kRegisters, L"panel", 0);
    const int first = Make(Kavio::CTYPE_CONTAINER, L"first", panel);
    const int deep = Make(kRegisters, L"twin", first);
    const int twin = Make(kRegisters, L"twin", panel);
    const int under = Make(Kavio::CTYPE_CONTAINER, L"leaf", twin);
    const int second = Make(kRegisters, L"second", 0);

    // Parent 0 searches from the roots. In a path each name may lie at any depth below the one
    // before: "panel\\leaf" finds the leaf under twin, while "first\\leaf" fails because that leaf
    // is not below first. An empty name at either end makes the whole path fail.
    const struct {
        const wchar_t* name;
        int parent;
        int found;
    } cases[] = {
        {L"twin", panel, deep}, // depth first: first's child before panel's second child
        {L"second", 0, second},
        {L"panel", 0, panel},
        {L"panel", panel, 0}, // below the parent only
        {L"second", first, 0},
        {L"first\\twin", panel, deep},
        {L"panel\\twin", 0, deep}, // each name depth first below the one before
        {L"panel\\leaf", 0, under},
        {L"first\\leaf", panel, 0},
        {L"first\\", panel, 0},
        {L"\\twin", panel, 0},
        {L"", panel, 0},
        {nullptr, panel, 0},
        {L"twin", 999, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lib->FindChildByName(c.name, c.parent), c.found) << (c.name ? c.name : L"null") << " " << c.parent;
}

TEST(HostLibLifetime, HostReleasesRemainingChildren)
{
    KavioHost::ClearCallLog();
    {
        // The inner block ends the host's life before the log is read, and nothing is destroyed by
        // hand.
        KavioHost::Host host(10, 10);
        ASSERT_TRUE(host.LoadControlModule(L"host_lib_controls.dll"));
        const int panel = host.UILib()->CreateChild(TypeBag(kRegisters).get(), L"panel", 0);
        host.UILib()->CreateChild(TypeBag(Kavio::CTYPE_VSCROLLBAR).get(), L"bar", panel);
        host.UILib()->CreateChild(TypeBag(kRegisters).get(), L"child", panel);
    }
    // Three children were left, but the scroll bar is the host's own control and logs no
    // FakeControl entry. The child below panel must be released once, not again along with its
    // parent.
    EXPECT_EQ(kvltest::CallLogEntries({L"FakeControl.Release"}).size(), 2u);
}
