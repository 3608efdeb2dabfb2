// The factory module: its export, the part it makes for each id, the slot
// layout of every part, the call log of a part's life, the switches and the
// file log settings.
#include "tests/host_parts/FactoryFixture.h"
#include "tests/support/UnexpectedCalls.h"

namespace hostparts {
namespace {

using Factory = FactoryTest;

const PartLayout kLayouts[] = {
    {kWinControl, L"WinControl1", 0, -1},
    {kBackground, L"BGLayer1", 4, 0},
    {kTextLayer, L"TextLayer1", 4, 0},
    {kImageBox, L"ImageBox1", 4, 0},
    {kStateImageBox, L"StateImageBox1", 8, 0},
    {kCursorFactory, L"CursorFactory1", 0, -1},
    {kCustomDraw, L"CustomDrawLayer1", 0, 4},
    {kUIProperty, L"UIProperty1", 0, -1},
};

TEST_F(Factory, ExportAnswersTheFactoryFor361Only)
{
    EXPECT_EQ(s_create(361, 0), m_factory);
    EXPECT_EQ(s_create(299, 0), nullptr);
    EXPECT_EQ(CallSlot<int>(m_factory, kGetComponentID), 361);
    EXPECT_EQ(Log(), (std::vector<std::wstring>{L"KavFact.CreateComponent(361,0)", L"KavFact.CreateComponent(299,0)",
                                                 L"Factory.GetComponentID()"}));
}

TEST_F(Factory, UnknownIdGivesNoPart)
{
    EXPECT_EQ(Create(361), nullptr);
    EXPECT_EQ(Create(0), nullptr);
    EXPECT_EQ(Create(0x01F00000), nullptr);
}

// Each part answers its id through its component table, keeps its host flag
// and, where it is a layer, answers through a layer table at the offset the
// interface's base order gives.
TEST_F(Factory, EveryPartHasItsTablesWhereItsInterfaceSays)
{
    for (const PartLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        void* component = Create(layout.id);
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(CallSlot<int>(component, kGetComponentID), layout.id);
        CallSlot<void>(component, kSetHostFlag, 0);
        EXPECT_EQ(CallSlot<int>(component, kGetHostFlag), 0);
        if (layout.layerOffset >= 0) {
            void* layer = LayerTable(component, layout);
            EXPECT_EQ(CallSlot<BOOL>(layer, kIsVisible), TRUE);
            CallSlot<void>(layer, kSetVisible, FALSE);
            EXPECT_EQ(CallSlot<BOOL>(layer, kIsVisible), FALSE);
            EXPECT_EQ(LogOf(layout.name).back(), std::wstring(layout.name) + L".IsVisible()");
        }
        Release(component);
        EXPECT_EQ(LogOf(layout.name).back(), std::wstring(layout.name) + L".Release(0)");
    }
}

// One own operation per part, called by its slot on the part's first table.
TEST_F(Factory, OwnOperationsSitAtTheirSlots)
{
    struct Row {
        int id;
        int componentOffset;
        void (*call)(void* first);
        const wchar_t* entry;
    };
    const Row rows[] = {
        {kWinControl, 0, [](void* p) { EXPECT_NE(CallSlot<void*>(p, 16), nullptr); }, L"WinControl1.GetLayerHost()"},
        {kWinControl, 0, [](void* p) { EXPECT_NE(CallSlot<void*>(p, 17), nullptr); }, L"WinControl1.GetUpdateLock()"},
        {kWinControl, 0, [](void* p) { EXPECT_EQ(CallSlot<void*>(p, 27), nullptr) << "no host"; },
         L"WinControl1.GetMessageSink()"},
        {kWinControl, 0, [](void* p) { CallSlot<void>(p, 18, 7); }, L"WinControl1.AttachHandle(7)"},
        {kBackground, 4, [](void* p) { CallSlot<void>(p, 27, 3, 4); }, L"BGLayer1.SetSize(3,4)"},
        {kTextLayer, 4, [](void* p) { CallSlot<void>(p, 27, L"abc"); }, L"TextLayer1.SetText(abc)"},
        {kTextLayer, 4, [](void* p) { CallSlot<void>(p, 28, COLORREF(0xFF)); }, L"TextLayer1.SetTextColor(0x0000ff)"},
        {kTextLayer, 4, [](void* p) { CallSlot<void>(p, 29, 40); }, L"TextLayer1.SetLayoutWidth(40)"},
        {kImageBox, 4, [](void* p) { EXPECT_EQ(CallSlot<int>(p, 25, L"none.bmp"), 0); }, L"ImageBox1.SetImage(none.bmp)"},
        {kImageBox, 4, [](void* p) { CallSlot<void>(p, 30, 1, 5, 6); }, L"ImageBox1.SetDisplaySize(1,5,6)"},
        {kImageBox, 4, [](void* p) { EXPECT_EQ(CallSlot<int>(p, 52, 0, 1), 0); }, L"ImageBox1.SetImageEx(null,1)"},
        {kStateImageBox, 8, [](void* p) { CallSlot<void>(static_cast<char*>(p) + 4, 0, 0); },
         L"StateImageBox1.SelectState(0)"},
        {kStateImageBox, 8, [](void* p) { EXPECT_EQ(CallSlot<int>(p, 25, L"x.bmp"), 0); }, L"StateImageBox1.SetImage(x.bmp)"},
        {kCursorFactory, 0, [](void* p) { EXPECT_EQ(CallSlot<int>(p, 8, 7), 1); }, L"CursorFactory1.SetCursor(7)"},
        {kCustomDraw, 0, [](void* p) { EXPECT_EQ(CallSlot<int>(p, 10, 5, 6), 1); }, L"CustomDrawLayer1.SetSize(5,6)"},
        {kUIProperty, 0, [](void* p) { EXPECT_EQ(CallSlot<int>(p, 8, L"Font", L"x", static_cast<void*>(nullptr)), 0); },
         L"UIProperty1.ParseProperty(Font,x)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        s_reset();
        void* component = Create(row.id);
        ASSERT_NE(component, nullptr);
        KavioHost::ClearCallLog();
        row.call(static_cast<char*>(component) - row.componentOffset);
        EXPECT_EQ(Log(), std::vector<std::wstring>{row.entry});
        Release(component);
    }
}

// Each reserved slot, on each table of each part and of the factory,
// records "unexpected call: <interface>, <slot>".
TEST_F(Factory, EveryReservedSlotRecordsAnUnexpectedCall)
{
    const std::vector<int> component = {5, 6, 7};
    const std::vector<int> layer = {0, 4, 5, 8, 13, 14, 15, 16, 17, 18, 20, 22, 23};
    std::vector<int> imageBox = {27, 28, 29};
    for (int slot = 31; slot <= 51; ++slot)
        imageBox.push_back(slot);
    struct Own {
        int id;
        const wchar_t* interfaceName;
        std::vector<int> slots;
    };
    const Own own[] = {
        {kWinControl, L"IWinControl", {15, 20, 25, 26}},
        {kBackground, L"IMultiStateBGLayer", {25}},
        {kImageBox, L"IVornImageBox", imageBox},
    };
    int made = 0;
    auto check = [&made](void* table, const wchar_t* interfaceName, const std::vector<int>& slots) {
        for (int slot : slots) {
            const int before = KavioHost::UnexpectedCallCount();
            CallSlot<void>(table, slot);
            ++made;
            EXPECT_EQ(KavioHost::UnexpectedCallCount(), before + 1) << slot;
            EXPECT_EQ(Log().back(), L"unexpected call: " + std::wstring(interfaceName) + L", " + std::to_wstring(slot));
        }
    };
    for (const PartLayout& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        void* part = Create(layout.id);
        ASSERT_NE(part, nullptr);
        check(part, L"IComponent", component);
        if (layout.layerOffset >= 0)
            check(LayerTable(part, layout), L"ILayer", layer);
        for (const Own& row : own)
            if (row.id == layout.id)
                check(FirstTable(part, layout), row.interfaceName, row.slots);
        Release(part);
    }
    check(m_factory, L"IComponent", component);
    check(m_factory, L"IKavioComponentFactory", {10, 11, 12, 13, 14, 15, 16, 18});
    kvltest::ExpectUnexpectedCalls(made);
}

// The cursor ids the controls pass: 1 arrow, 7 hand, 0 the default (the
// arrow); another id is refused and the cursor stays.
TEST_F(Factory, CursorFactoryShowsTheSystemCursorOfEachId)
{
    void* cursors = Create(kCursorFactory);
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW), hand = LoadCursorW(nullptr, IDC_HAND);
    const struct {
        int id;
        int answer;
        HCURSOR shown;
    } rows[] = {{7, 1, hand}, {1, 1, arrow}, {7, 1, hand}, {0, 1, arrow}, {7, 1, hand}, {32512, 0, hand}, {2, 0, hand}};
    for (const auto& row : rows) {
        EXPECT_EQ(CallSlot<int>(cursors, 8, row.id), row.answer) << row.id;
        EXPECT_EQ(GetCursor(), row.shown) << row.id;
    }
    Release(cursors);
}

// The life of a part as a holder runs it: create, host flag 0, keep-check,
// release; two parts of a kind are told apart by their number.
TEST_F(Factory, PartLifeIsRecordedInOrder)
{
    void* first = Create(kTextLayer, L"a.ini");
    void* second = Create(kTextLayer, nullptr);
    CallSlot<void>(first, kSetHostFlag, 0);
    EXPECT_EQ(CallSlot<int>(m_factory, 17, second), 0);
    Release(second);
    Release(first);
    EXPECT_EQ(Log(), (std::vector<std::wstring>{
                         L"Factory.CreateComponent(16777221,a.ini)",
                         L"Factory.CreateComponent(16777221,null)",
                         L"TextLayer1.SetHostFlag(0)",
                         L"Factory.IsManagedComponent(part)",
                         L"TextLayer2.Release(0)",
                         L"TextLayer1.Release(0)",
                     }));
}

TEST_F(Factory, SwitchesTurnOnTheFailureModes)
{
    s_setSwitch(1, 1);
    EXPECT_EQ(s_create(361, 0), nullptr);
    s_setSwitch(1, 0);
    EXPECT_EQ(s_create(361, 0), m_factory);

    s_setSwitch(2, 1);
    EXPECT_EQ(Create(kBackground), nullptr);
    s_setSwitch(2, 0);
    void* part = Create(kBackground);
    ASSERT_NE(part, nullptr);

    EXPECT_EQ(CallSlot<int>(m_factory, 17, part), 0);
    Release(part);

    // A part the factory keeps is the factory's to release, at its reset.
    void* kept = Create(kBackground);
    s_setSwitch(3, 1);
    EXPECT_EQ(CallSlot<int>(m_factory, 17, kept), 1);
    EXPECT_EQ(CallSlot<int>(m_factory, 17, kept), 1);
    EXPECT_EQ(s_liveParts(), 1);
    s_reset();
    EXPECT_EQ(s_liveParts(), 0);
    EXPECT_EQ(LogOf(L"BGLayer2.Release"), std::vector<std::wstring>{L"BGLayer2.Release(0)"});

    s_setSwitch(4, 1);
    EXPECT_EQ(CallSlot<HANDLE>(m_factory, 19), INVALID_HANDLE_VALUE);
}

struct LogSettings {
    CRITICAL_SECTION* lock;
    HANDLE file;
    DWORD maxSize;
};

std::wstring TempLogPath(const wchar_t* name)
{
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name + std::to_wstring(GetCurrentProcessId());
}

TEST_F(Factory, WithoutFileLogTheQueryAnswersNoFile)
{
    int fileOutput = 7;
    LogSettings* settings = reinterpret_cast<LogSettings*>(1);
    CallSlot<void>(m_factory, 9, L"", 0x01F00003, static_cast<void*>(&fileOutput), &fileOutput, &settings);
    EXPECT_EQ(fileOutput, 0);
    EXPECT_EQ(settings, nullptr);
    EXPECT_EQ(CallSlot<HANDLE>(m_factory, 19), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Log(), (std::vector<std::wstring>{L"Factory.QueryLogSettings(,32505859)", L"Factory.RenewLogFile()"}));
}

// The file handed out stays writable after a renewal, which opens a new file.
TEST_F(Factory, FileLogIsHandedOutAndRenewed)
{
    const std::wstring path = TempLogPath(L"kavfact_log_");
    DeleteFileW(path.c_str());
    DeleteFileW((path + L".1").c_str());
    ASSERT_EQ(s_enableFileLog(path.c_str(), 1000), 1);

    int fileOutput = 0;
    LogSettings* settings = nullptr;
    CallSlot<void>(m_factory, 9, L"", 0x01F00003, static_cast<void*>(&fileOutput), &fileOutput, &settings);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(fileOutput, 1);
    EXPECT_NE(settings->lock, nullptr);
    EXPECT_EQ(settings->maxSize, 1000u);
    const HANDLE first = settings->file;
    ASSERT_NE(first, INVALID_HANDLE_VALUE);

    const HANDLE renewed = CallSlot<HANDLE>(m_factory, 19);
    ASSERT_NE(renewed, INVALID_HANDLE_VALUE);
    EXPECT_NE(renewed, first);
    EXPECT_EQ(GetFileAttributesW((path + L".1").c_str()) != INVALID_FILE_ATTRIBUTES, true);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(first, "a", 1, &written, nullptr));
    EXPECT_TRUE(WriteFile(renewed, "b", 1, &written, nullptr));

    s_reset();
    EXPECT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_TRUE(DeleteFileW((path + L".1").c_str()));
}

} // namespace
} // namespace hostparts
