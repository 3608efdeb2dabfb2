// Child controls by component type, from a control module.
#include "Fakes.h"

#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/support/CallLogTools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const unsigned kRegisters = 0x7F000001;
const unsigned kNeverRegisters = 0x7F000002;

class ChildControlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.LoadControlModule(L"host_ui_controls.dll")); }

    KavioHost::Host host{100, 100};
};

} // namespace

TEST_F(ChildControlTest, ChildGetsOneBagWithContextThenCreate)
{
    Kavio::IVariableParam* props = KavioHost::NewBag();
    props->SetInt(0x100001, 12);
    KavioHost::ClearCallLog();
    int panel = host.CreateChild(kRegisters, props, L"panel", 0);
    props->Release(0);
    ASSERT_GT(panel, 0);
    EXPECT_EQ(kvltest::CallLogEntries({L"FakeControl."}), (std::vector<std::wstring>{
                                               L"FakeControl.SetHostFlag(1)",
                                               L"FakeControl.SetProperty(panel,0,x=12)",
                                               L"FakeControl.Create(1,0,0x00000000)",
                                           }));
    EXPECT_EQ(host.Tree()->GetParent(panel), -1);
    wchar_t name[64];
    host.LayerManager()->GetName(panel, name, 64);
    EXPECT_STREQ(name, L"panel");

    int button = host.CreateChild(kRegisters, nullptr, L"button", panel);
    EXPECT_EQ(host.Tree()->GetParent(button), panel);
}

TEST_F(ChildControlTest, FailuresAnswerZeroAndReleaseWhatWasMade)
{
    KavioHost::ClearCallLog();
    EXPECT_EQ(host.CreateChild(0x7F0000FF, nullptr, L"x", 0), 0) << "no such component";
    EXPECT_EQ(host.CreateChild(kNeverRegisters, nullptr, L"x", 0), 0) << "never registered";
    EXPECT_EQ(kvltest::CallLogEntries({L"FakeControl."}), (std::vector<std::wstring>{
                                               L"FakeControl.SetHostFlag(1)",
                                               L"FakeControl.SetProperty(x,0,x=0)",
                                               L"FakeControl.Release(0,0)",
                                           }));

    KavioHost::Host bare(10, 10);
    EXPECT_EQ(bare.CreateChild(kRegisters, nullptr, L"x", 0), 0) << "no module";
    EXPECT_FALSE(host.LoadControlModule(L"host_ui_controls.dll")) << "one module per host";
    EXPECT_FALSE(bare.LoadControlModule(L"no_such_module.dll"));
}

TEST_F(ChildControlTest, DestroyReleasesChildrenFirstAndDropsNodes)
{
    int panel = host.CreateChild(kRegisters, nullptr, L"panel", 0);
    int a = host.CreateChild(kRegisters, nullptr, L"a", panel);
    int b = host.CreateChild(kRegisters, nullptr, L"b", a);
    int other = host.CreateChild(kRegisters, nullptr, L"other", 0);
    KavioHost::ClearCallLog();
    host.DestroyChild(panel);
    host.DestroyChild(panel);
    std::vector<std::wstring> released = kvltest::CallLogEntries({L"FakeControl.Release"});
    EXPECT_EQ(released, (std::vector<std::wstring>{
                            L"FakeControl.Release(" + std::to_wstring(b) + L",0)",
                            L"FakeControl.Release(" + std::to_wstring(a) + L",0)",
                            L"FakeControl.Release(" + std::to_wstring(panel) + L",0)",
                        }));
    EXPECT_EQ(host.LayerManager()->GetControl(a), nullptr);
    EXPECT_EQ(host.Tree()->GetRoot(), other);
}

TEST_F(ChildControlTest, FindChildByNameSearchesDepthFirst)
{
    int panel = host.CreateChild(kRegisters, nullptr, L"panel", 0);
    int first = host.CreateChild(kRegisters, nullptr, L"first", panel);
    int deep = host.CreateChild(kRegisters, nullptr, L"twin", first);
    host.CreateChild(kRegisters, nullptr, L"twin", panel);
    int second = host.CreateChild(kRegisters, nullptr, L"second", 0);

    EXPECT_EQ(host.FindChildByName(panel, L"twin"), deep);
    EXPECT_EQ(host.FindChildByName(0, L"second"), second);
    EXPECT_EQ(host.FindChildByName(0, L"panel"), panel);
    EXPECT_EQ(host.FindChildByName(panel, L"panel"), 0) << "below the parent only";
    EXPECT_EQ(host.FindChildByName(first, L"second"), 0);
    EXPECT_EQ(host.FindChildByName(panel, nullptr), 0);
}

TEST(ChildControlLifetime, HostReleasesRemainingChildren)
{
    KavioHost::ClearCallLog();
    {
        KavioHost::Host host(10, 10);
        ASSERT_TRUE(host.LoadControlModule(L"host_ui_controls.dll"));
        int panel = host.CreateChild(kRegisters, nullptr, L"panel", 0);
        host.CreateChild(kRegisters, nullptr, L"child", panel);
    }
    EXPECT_EQ(kvltest::CallLogEntries({L"FakeControl.Release"}).size(), 2u);
}
