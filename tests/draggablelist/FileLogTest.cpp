// The per-control file log: the draggable list writes to the file the factory
// hands out when it cannot make its scroll bar or its mask (here the host
// destroys them while they are being made); a list that makes both writes
// nothing.
#include "tests/draggablelist/ListFixture.h"

#include "host/factory/KavFactControl.h"
#include "tests/support/FactoryExport.h"

#include <cstdio>
#include <string>

namespace dltest {

namespace {

std::wstring ReadUtf16(const std::wstring& path)
{
    std::wstring text;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file)
        return text;
    wchar_t c = 0;
    while (fread(&c, sizeof c, 1, file) == 1)
        text += c;
    fclose(file);
    return text;
}

// "<n>\t<hh:mm:ss>\t[P<pid>][T<tid>][M32505859][Error]<message>\n" with the
// line number and the time left out.
std::vector<std::wstring> Messages(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find(L'\n', from);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring line = text.substr(from, end - from);
        const size_t second = line.find(L'\t', line.find(L'\t') + 1);
        lines.push_back(std::to_wstring(std::stoi(line)) + L"|" + line.substr(second + 1));
        from = end + 1;
    }
    return lines;
}

} // namespace

class FileLogTest : public ListTest {
protected:
    FileLogTest()
    {
        wchar_t folder[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, folder);
        path = std::wstring(folder) + L"kvl_draggable_list_" + std::to_wstring(GetCurrentProcessId()) + L".log";
        DeleteFileW(path.c_str());
        auto enable = kvltest::FactoryExport<KavFactEnableFileLogProc>("KavFactEnableFileLog");
        EXPECT_TRUE(enable && enable(path.c_str(), 0x100000) == 1);
    }
    ~FileLogTest() override
    {
        if (auto reset = kvltest::FactoryExport<KavFactResetProc>("KavFactReset"))
            reset();
        DeleteFileW(path.c_str());
    }
    std::wstring Prefix()
    {
        return L"[P" + std::to_wstring(GetCurrentProcessId()) + L"][T" + std::to_wstring(GetCurrentThreadId())
               + L"][M32505859][Error]";
    }

    std::wstring path;
};

TEST_F(FileLogTest, ChildrenTheListCannotMakeAreWrittenToItsFile)
{
    listEvents.onEvent = [&](int source, Kavio::IVariableParam* bag) {
        wchar_t name[64] = L"";
        host.LayerManager()->GetName(source, name, 64);
        const std::wstring text = name;
        if (bag->GetInt(4, 0) == 0x300010 && bag->GetInt(0, 0) == WM_CREATE
            && (text == L"ListVScrollVert" || text == L"List_MaskCtn"))
            lib->DestroyChild(source);
    };
    ASSERT_GT(MakeList(), 0);
    EXPECT_EQ(Bar(), 0);
    EXPECT_EQ(Mask(), 0);
    EXPECT_EQ(Messages(ReadUtf16(path)),
              (std::vector<std::wstring>{L"0|" + Prefix() + L"创建DraggableList滚动条失败！",
                                         L"1|" + Prefix() + L"创建DraggableList MaskCtn失败。"}));

    // Without its bar and mask the list still works: no wheel, no mask.
    listEvents.onEvent = nullptr;
    Call<void>(kSetItemCount, 8u);
    Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_TRUE(SameRect(RectOf(Ids()[0]), RECT{0, 0, 200, 30}));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 15));
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(10, 75));
    EXPECT_TRUE(Call<bool>(kIsDragging));
    Send(WM_LBUTTONUP, 0, MAKELPARAM(10, 75));
    EXPECT_EQ(Call<int>(kGetItemIndex, Ids()[2]), 2);
}

TEST_F(FileLogTest, AListThatMakesItsChildrenWritesNothing)
{
    ASSERT_GT(MakeList(), 0);
    EXPECT_NE(Bar(), 0);
    EXPECT_TRUE(ReadUtf16(path).empty());
}

} // namespace dltest
