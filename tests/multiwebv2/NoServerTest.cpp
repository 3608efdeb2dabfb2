// The mini-browser window where no server is (bin/NoMiniBrowser/): it is
// made, reports its window step and answers as the host expects, and sends
// nothing anywhere.
#include "tests/support/ModuleHostTest.h"

namespace {

using WindowWithoutServer = kvltest::ModuleHostTest;

} // namespace

TEST_F(WindowWithoutServer, CreateBrowserStillAnswersOneAndReportsItsStep)
{
    const int handle = Make(0x01F00011, L"MiniWindow", RECT{0, 0, 100, 50});
    ASSERT_NE(handle, 0);
    Kavio::IControl* window = lib->GetControl(handle);
    TakeScripts();
    EXPECT_EQ(kvltest::CallSlot<int>(window, 65, L"Title", L"http://site.test/"), 1);
    const std::vector<std::string> scripts = TakeScripts();
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].rfind("base_utility.lua_qos_str('", 0), 0u);
    EXPECT_NE(scripts[0].find("\"int_val\":[7,1,"), std::string::npos) << scripts[0];
    EXPECT_NE(scripts[0].find(",0],"), std::string::npos) << "no engine, no engine state: " << scripts[0];

    kvltest::CallSlot<void>(window, 67);
    kvltest::CallSlot<void>(window, 66, 1, L"", L"var a = 1;");
    EXPECT_EQ(TakeLog(L"[CMultiWebV2]ExcecuteJSEx"),
              (std::vector<std::wstring>{L"1 [CMultiWebV2]ExcecuteJSEx,tab_id=1,var a = 1;"}));
    EXPECT_EQ(GetModuleHandleW(L"minibrowser_shell.dll"), nullptr);
    lib->DestroyChild(handle);
    EXPECT_EQ(TakeLog(L"ComponentFinalize"), (std::vector<std::wstring>{L"1 [CMultiWebV2]ComponentFinalize"}));
}
