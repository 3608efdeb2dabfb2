// The Blink browser control as KVLCustom.dll describes it to a host: the
// component record and its items, read through the registry's slots and the
// records' byte offsets, compared with the control's table row by row.
#include "tests/support/DescriptionCheck.h"
#include "tests/support/Process.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<kvltest::DescribedRow> kRows = {
    {0x10020C, 1, L"init_url_", 0, L"string", L""},
    {0x1100100, 5, L"have_menu_", 0, L"bool", L"false"},
    {0x1100101, 5, L"have_scroll_", 0, L"bool", L"false"},
    {0x1100102, 5, L"enable_f5_", 0, L"bool", L"false"},
    {0x1100103, 5, L"enable_select_all_", 0, L"bool", L"false"},
    {0x1100106, 5, L"win_mode", 0, L"bool", L"true"},
    {0x1100105, 1, L"background_color_", 0, L"color", L"RGB:28,30,34"},
    {0x1100108, 5, L"multi_process", 0, L"bool", L"true"},
    {0x1100107, 0, L"force_group_id", 0, L"int", L"0"},
    {0x400000 + 42, 1, L"OnBeforeNavigate", 1, L"string", L""},
    {0x400000 + 43, 1, L"OnNavigateFailed", 1, L"string", L""},
    {0x400000 + 44, 1, L"OnNavigateComplete", 1, L"string", L""},
    {0x400000 + 46, 1, L"OnDocumentComplete", 1, L"string", L""},
    {0x400000 + 47, 1, L"OnTitleChanged", 1, L"string", L""},
    {0x400000 + 48, 1, L"OnJsCallback", 1, L"string", L""},
    {0x400000 + 49, 1, L"OnCrash", 1, L"string", L""},
    {0x400000 + 51, 1, L"OnBeforeDownload", 1, L"string", L""},
    {0x400000 + 52, 1, L"OnDownloadCompleted", 1, L"string", L""},
    {0x400000 + 50, 1, L"OnCommandStateChange", 1, L"string", L""},
};

} // namespace

TEST(BrowserDescription, TheModuleDescribesTheControlAsItsTableSays)
{
    HMODULE module = LoadLibraryW((kvltest::ExeDirectory() + L"\\KVLCustom.dll").c_str());
    ASSERT_NE(module, nullptr);
    kvltest::ExpectRawDescription(module, 0x01F0000A, L"ZRlinkWebBrowser", L"ZRlink浏览器组件", kRows);
    FreeLibrary(module);
}
