// KVLCustom.dll as the host's control module: a layout builds one of its
// controls by the names of its self-description, and the message event of
// its creation reaches a host listener above it.
#include "HostLib.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/ControlModule.h"

#include <string>
#include <vector>

using hostlib::Heard;
using hostlib::UIRecorder;

namespace {

const unsigned kSampleControl = 0x01F00000;

} // namespace

TEST(LibraryModuleTest, ALayoutBuildsALibraryControlThatTellsTheHostOfItsCreation)
{
    HMODULE factory = LoadLibraryW(L"KavFact.dll"); // stays: the library keeps its factory
    ASSERT_NE(factory, nullptr);
    KavioHost::Host host(400, 200);
    ASSERT_TRUE(host.LoadControlModule(L"KVLCustom.dll"));
    ASSERT_TRUE(kvltest::HandOverFactory(host.ControlModule(), factory));

    Kavio::IUILib* lib = host.UILib();
    const int window =
        lib->CreateChild(hostlib::TypeBag(Kavio::CTYPE_CONTAINER, RECT{0, 0, 400, 200}).get(), L"window", 0);
    UIRecorder heard;
    std::vector<int> created;
    heard.onEvent = [&](int handle, Kavio::IVariableParam* bag) {
        if (bag->GetInt(4, 0) == 0x300010 && bag->GetInt(0, 0) == WM_CREATE)
            created.push_back(handle);
    };
    lib->AddUIEventListener(window, &heard);
    KavioHost::ClearCallLog();
    const int card = lib->LoadLayout(window, L"host_lib_layouts/Sample.kvl", 1);
    ASSERT_GT(card, 0);
    const int sample = lib->FindChildByName(L"Sample", card);
    ASSERT_GT(sample, 0);
    Kavio::IControl* control = lib->GetControl(sample);
    EXPECT_EQ(control->GetTypeID(), kSampleControl);
    EXPECT_EQ(host.Tree()->GetParent(sample), card);
    RECT rect = {};
    control->GetRect(&rect, 0);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.right, 310);
    EXPECT_EQ(created, (std::vector<int>{card, sample})) << "WM_CREATE reached each, as a message event";
    bool text = false;
    for (const std::wstring& entry : kvltest::CallLogEntries({L"TextLayer"}))
        text = text || entry.find(L"SetText(hello)") != std::wstring::npos;
    EXPECT_TRUE(text) << "the Text attribute is the sample's described Text property";
    lib->DestroyChild(window);
    EXPECT_EQ(lib->GetControl(sample), nullptr);
}
