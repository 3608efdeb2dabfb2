// The virtual-list engine on long lists, wheel step by wheel step. Ten
// lists, each 600 x 400 in a window of its own at the top-left of the same
// display:
// - the user list (0x01F0000C, made by the stand-in host from KVLCustom.dll):
//   24-pixel rows, starting with its 10000 rows and grown by AddItem to 10^5
//   and 10^6;
// - the engine itself with this program's adapter: rows of 18 to 120 pixels
//   (seeded), at 10^3, 10^4 and 10^6 rows, as host text rows;
// - the platform's peer: the system's owner-data list view (report view,
//   rows of 24 pixels), at 10^3 to 10^6 rows.
// One step is one wheel notch of 24 pixels sent to the window from the
// middle of the list on, then UpdateWindow: scroll, layout, paint and the
// picture shown. The peer's step is ListView_Scroll by 24 pixels, then
// UpdateWindow. An append is one row more, inside a host batch (so without
// painting). The lists take turns in rounds, each raised before its turn, so
// that the machine's load falls on every list alike. The table gives median
// and p99 of 300 steps, the median append, the views made and alive, the
// bytes of committed memory per row (0 when the rows fit memory the process
// had committed already), and the ratios the targets are stated in.
#include "bench/Measure.h"
#include "chat/list/SimpleList.h"
#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"

#include <kavio/HostControlTypes.h>
#include <kavio/LayerManager.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>
#include <kavio/UserListView.h>
#include <kavio/VScrollBar.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kRowHeight = 24;
constexpr int kStep = 24;
constexpr int kWarmUpSteps = 20;
// RunRounds splits both counts over its 10 rounds by integer division, 30 a round. Keep them
// multiples of 10: a remainder would be dropped, and the row counts in the table, which subtract
// kAppends, would no longer match the lists.
constexpr int kSteps = 300;
constexpr int kAppends = 300;
constexpr int kMinVariable = 18;
constexpr int kMaxVariable = 120;
constexpr unsigned kUserListId = 0x01F0000C;
// Rows added between two drains of the log while the user list is filled; filling up to 100000
// rows adds 90000 and so drains 45 times.
constexpr int kClearEvery = 2000;

using Bench::Committed;
using Bench::Now;
using Bench::Pump;
using Bench::Summary;
using Bench::Times;


// The stand-in's call log grows with every host call; the bench empties it
// often and keeps the counts it needs.
struct LogCounts {
    int made = 0;
    // Counts first, then clears, so that no entry is counted twice. The compared prefix is 24
    // characters long and includes the comma, which keeps a longer number such as 0x1220 from
    // matching.
    void Drain()
    {
        const int size = KavioHost::CallLogSize();
        for (int i = 0; i < size; ++i) {
            if (std::wcsncmp(KavioHost::CallLogEntry(i), L"UILib.CreateChild(0x122,", 24) == 0)
                ++made;
        }
        KavioHost::ClearCallLog();
    }
};

// One list at one row count, with a window of its own at the top-left of the
// display. Its window is raised before each round of steps, so that every
// list paints its whole area.
class Subject {
public:
    // The lists are owned and deleted through pointers to this base.
    virtual ~Subject() = default;
    virtual const char* Name() const = 0;
    virtual HWND Window() const = 0;
    // One wheel notch of 24 pixels down, the window updated; microseconds.
    virtual double Step() = 0;
    // One row more, inside a host batch (no painting); microseconds.
    virtual double Append() = 0;
    // A negative count means that the list cannot tell; PrintRow shows it as a dash.
    virtual int Made() { return -1; }
    virtual int Live() { return -1; }
    // The most rows that can touch the visible area at once. With 8 added it is the limit the live
    // views are held against.
    virtual int ScreenRows() const = 0;

    // The present count, which Append raises; the table takes kAppends off again to name the list
    // by its starting size.
    int rows = 0;
    double bytesPerRow = -1;
    std::vector<double> steps;
    std::vector<double> appends;
};

void PlaceWindow(HWND window)
{
    // The zero width and height are ignored because of SWP_NOSIZE. Painting and pending messages
    // are dealt with here, so that they do not fall into the first timed step.
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(window);
    Pump();
}

// A host window over a list that fills it: the wheel goes to the window's
// centre, as the user's would.
class HostSubject : public Subject {
public:
    HostSubject(const wchar_t* title) : m_host(kWidth, kHeight)
    {
        m_window = m_host.CreateRootWindow(title);
        if (m_window)
            PlaceWindow(m_window);
        // WM_MOUSEWHEEL carries screen coordinates. They are worked out once and stay right
        // because PlaceWindow puts the window back at the same spot every time.
        POINT center = {kWidth / 2, kHeight / 2};
        ClientToScreen(m_window, &center);
        m_wheel = MAKELPARAM(center.x, center.y);
    }
    HWND Window() const override { return m_window; }
    double Step() override
    {
        // SendMessageW returns after the wheel has been handled, UpdateWindow paints at once
        // instead of waiting for the message loop, and GdiFlush completes the batched drawing.
        // Without the last two, part of the work would escape the clock.
        const double start = Now();
        // A negative delta scrolls down. It travels as the high word: -120 becomes 0xFF88.
        SendMessageW(m_window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), m_wheel);
        UpdateWindow(m_window);
        GdiFlush();
        return Now() - start;
    }

protected:
    // The path is looked up below the parent handle and must lead to a vertical scroll bar, since
    // the cast does not check the type.
    Kavio::IVScrollBar* BarIn(int parent, const wchar_t* path)
    {
        const int bar = m_host.UILib()->FindChildByName(path, parent);
        return static_cast<Kavio::IVScrollBar*>(m_host.UILib()->GetControl(bar));
    }

    // Held in the base class, so it outlives the members and the destructor bodies of the derived
    // lists, which still need the host to take their controls down.
    KavioHost::Host m_host;
    HWND m_window = nullptr;
    LPARAM m_wheel = 0;
};

// ---- The user list, from KVLCustom.dll

class UserListSubject final : public HostSubject {
public:
    // An early return leaves m_list null, which Ready reports as false.
    explicit UserListSubject(int count) : HostSubject(L"user list")
    {
        if (!m_window || !m_host.LoadControlModule(L"KVLCustom.dll"))
            return;
        KavioHost::ClearCallLog();
        // Read before the control exists, so the bytes per row include the control and its first
        // 10000 rows as well as those added below.
        const long long base = Committed();
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(0x100000, kUserListId);
        bag->SetInt(0x100003, kWidth);
        bag->SetInt(0x100004, kHeight);
        bag->SetDword(0x1100901, 12);
        bag->SetDword(0x1100902, kStep);
        bag->SetDword(0x1100903, 0);
        m_handle = m_host.UILib()->CreateChild(bag.get(), L"users", 0);
        m_list = static_cast<Kavio::IUserListView*>(m_host.UILib()->GetControl(m_handle));
        if (!m_list)
            return;
        // The control is taken to start with this many rows, and only the difference is added:
        // none for a count of 10000. Each new row's text is its zero-based index.
        rows = 10000;
        m_host.UILib()->BeginBatch();
        for (int n = 1; rows < count; ++n) {
            m_list->AddItem(0, 0, std::to_wstring(rows).c_str());
            ++rows;
            if (n % kClearEvery == 0)
                m_counts.Drain();
        }
        m_host.UILib()->EndBatch();
        // The last log entries go before memory is read again, so that they are not charged to the
        // rows.
        m_counts.Drain();
        bytesPerRow = static_cast<double>(Committed() - base) / rows;
        // Half the content height in pixels. At 10^6 rows the product is 24000000, well inside an
        // int, which would overflow beyond some 89 million rows.
        BarIn(m_handle, L"HostView\\HostViewVScrollVert")->SetScrollPos(rows * kRowHeight / 2, 1);
    }
    ~UserListSubject() override
    {
        if (m_handle)
            m_host.UILib()->DestroyChild(m_handle);
    }
    bool Ready() const { return m_list != nullptr; }
    const char* Name() const override { return "user list"; }
    double Step() override
    {
        // The time is taken before the log is drained, so counting never shows up in a sample.
        const double time = HostSubject::Step();
        if (++m_stepsSinceDrain == 50) {
            m_stepsSinceDrain = 0;
            m_counts.Drain();
        }
        return time;
    }
    double Append() override
    {
        // The text is built and the batch opened before the clock starts, and the batch is closed
        // after it stops: the sample holds AddItem alone.
        const std::wstring text = std::to_wstring(rows);
        m_host.UILib()->BeginBatch();
        const double start = Now();
        m_list->AddItem(0, 0, text.c_str());
        const double time = Now() - start;
        m_host.UILib()->EndBatch();
        ++rows;
        return time;
    }
    int Made() override
    {
        m_counts.Drain();
        return m_counts.made;
    }
    int Live() override
    {
        // Counts the children of the host view as they stand now, where Made adds up creations
        // over the whole run. Starting from -1 takes the scroll bar off: 21 children give 20
        // views.
        const int hostView = m_host.UILib()->FindChildByName(L"HostView", m_handle);
        int views = -1; // the bar
        for (Kavio::IControl* c = m_host.UILib()->GetControl(hostView)->GetFirstChild(); c; c = c->GetNextSibling())
            ++views;
        return views;
    }
    // 400 / 24 gives 16 whole rows; the 16 pixels left over can be split between a cut row at the
    // top and one at the bottom, which makes 18.
    int ScreenRows() const override { return kHeight / kRowHeight + 2; }

private:
    int m_handle = 0;
    Kavio::IUserListView* m_list = nullptr;
    LogCounts m_counts;
    int m_stepsSinceDrain = 0;
};

// ---- The engine with rows of their own heights

// Heights from a seeded hash of the row; views are host text rows.
class VariableAdapter final : public Kavio::IListAdapter {
public:
    // The difference of the two counters is the number of views alive, so each creation and each
    // release has to pass through this adapter.
    int made = 0;
    int released = 0;

    // Depends on the row alone, so the list gets the same answer whenever it asks and each run has
    // the same layout. The arithmetic is unsigned, where wrapping is well defined. The remainder
    // of a division by 103 is 0 to 102, which gives heights of 18 to 120, both ends included.
    static int HeightOf(int row)
    {
        std::uint32_t x = static_cast<std::uint32_t>(row) * 2654435761u ^ 0x5bd1e995u;
        x ^= x >> 15;
        x *= 0x2c1b3c6du;
        x ^= x >> 12;
        return kMinVariable + static_cast<int>(x % (kMaxVariable - kMinVariable + 1));
    }

    Kavio::IControl* GetView(int index, int host, Kavio::IControl* recycled, Kavio::IUILib* lib) override
    {
        // A recycled view only gets new text and keeps the colour it was created with. That spares
        // a host call for each reuse, and a view is counted as made only once its creation has
        // succeeded.
        Kavio::IControl* view = recycled;
        if (!view) {
            KavioHost::UniqueBag bag(KavioHost::NewBag());
            bag->SetDword(0x100000, Kavio::CTYPE_TEXT_ROW);
            bag->SetString(0x100010, index % 2 ? L"COLOR:RGB:255,255,255;" : L"COLOR:RGB:200,220,240;");
            view = lib->GetControl(lib->CreateChild(bag.get(), L"", host));
            if (!view)
                return nullptr;
            ++made;
        }
        static_cast<Kavio::ITextRow*>(view)->SetText(std::to_wstring(index).c_str());
        return view;
    }
    int GetItemHeight(int index, int) override { return HeightOf(index); }
    void ReleaseView(Kavio::IControl* view, Kavio::IUILib* lib) override
    {
        ++released;
        lib->DestroyChild(view->GetHandle());
    }
    void OnItemHoverEnter(int, Kavio::IControl*) override {}
    void OnItemHoverLeave(int, Kavio::IControl*) override {}
    void OnItemClick(int, Kavio::IControl*) override {}
    void OnBeginLayout() override {}
    void OnEndLayout() override {}
};

// Drives the list engine directly from this program, inside a plain container that serves as its
// owner, instead of through a control of the DLL.
class VariableSubject final : public HostSubject {
public:
    explicit VariableSubject(int count) : HostSubject(L"variable rows")
    {
        if (!m_window)
            return;
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(0x100000, Kavio::CTYPE_CONTAINER);
        bag->SetInt(0x100003, kWidth);
        bag->SetInt(0x100004, kHeight);
        const int owner = m_host.UILib()->CreateChild(bag.get(), L"owner", 0);
        m_list.SetHost(m_host.UILib(), m_host.LayerManager(), &m_adapter);
        m_list.SetScrollBarConfig(nullptr, 12, kStep);
        if (!m_list.Attach(owner))
            return;
        const RECT rect = {0, 0, kWidth, kHeight};
        m_list.SetRect(&rect);
        // Host view, bar and owner exist by now, so the memory difference covers SetCount alone.
        // The log is cleared before both readings to keep its entries out of the figure.
        KavioHost::ClearCallLog();
        const long long base = Committed();
        m_list.SetCount(count);
        KavioHost::ClearCallLog();
        rows = count;
        bytesPerRow = static_cast<double>(Committed() - base) / rows;
        // Rows differ in height, so the middle comes from the engine's own content height and not
        // from a row count times a fixed height.
        BarIn(m_list.GetHostViewHandle(), L"HostViewVScrollVert")->SetScrollPos(m_list.GetContentHeight() / 2, 1);
        m_list.RefreshPositions();
        // Set at the very end, so every early return above leaves Ready false.
        m_ready = true;
    }
    // Detaches while the adapter and the host are both still alive.
    ~VariableSubject() override { m_list.Detach(); }
    bool Ready() const { return m_ready; }
    const char* Name() const override { return "variable rows"; }
    double Step() override
    {
        // The adapter counts the views itself, so the log can be thrown away after each step,
        // outside the measured time.
        const double time = HostSubject::Step();
        KavioHost::ClearCallLog();
        return time;
    }
    double Append() override
    {
        m_host.UILib()->BeginBatch();
        const double start = Now();
        // The engine has no call for a single row here; an append is the whole count set one
        // higher, and that is what the sample measures.
        m_list.SetCount(m_list.GetCount() + 1);
        const double time = Now() - start;
        m_host.UILib()->EndBatch();
        KavioHost::ClearCallLog();
        ++rows;
        return time;
    }
    int Made() override { return m_adapter.made; }
    int Live() override { return m_adapter.made - m_adapter.released; }
    // The worst case is a screen full of the lowest rows: 400 / 18 rounded up is 23, and one more
    // for a cut row makes 24.
    int ScreenRows() const override { return (kHeight + kMinVariable - 1) / kMinVariable + 1; }

private:
    // The list holds a pointer to the adapter. Members are destroyed in reverse order, so the
    // adapter must stay declared before the list to outlive it.
    VariableAdapter m_adapter;
    Kavio::CSimpleList m_list;
    bool m_ready = false;
};

// ---- The platform's owner-data list view

LRESULT CALLBACK PeerFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // An owner-data view stores no text and asks its parent for it whenever it draws a row, so
        // this formatting is part of the peer's step time.
        if (header->code == LVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
            if (info->item.mask & LVIF_TEXT)
                _snwprintf(info->item.pszText, static_cast<size_t>(info->item.cchTextMax), L"%d", info->item.iItem);
            return 0;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class PeerSubject final : public Subject {
public:
    explicit PeerSubject(int count)
    {
        // A window class name can be registered only once per module, while several of these lists
        // are made; the static runs the registration for the first one alone.
        static const bool registered = [] {
            INITCOMMONCONTROLSEX init = {sizeof init, ICC_LISTVIEW_CLASSES};
            InitCommonControlsEx(&init);
            WNDCLASSW frameClass = {};
            frameClass.lpfnWndProc = PeerFrameProc;
            frameClass.hInstance = GetModuleHandleW(nullptr);
            frameClass.lpszClassName = L"VirtualListBenchPeer";
            return RegisterClassW(&frameClass) != 0;
        }();
        (void)registered;
        // Enlarges the frame by its borders and caption, so that the client area is 600 x 400 like
        // that of the other lists.
        RECT frame = {0, 0, kWidth, kHeight};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        m_frame = CreateWindowW(L"VirtualListBenchPeer", L"owner-data list view", WS_OVERLAPPEDWINDOW, 0, 0,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        m_view = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                 WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_NOCOLUMNHEADER |
                                     LVS_SINGLESEL,
                                 0, 0, kWidth, kHeight, m_frame, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!m_frame || !m_view)
            return;
        // Report view shows rows only when it has a column. The 30 pixels left free make room for
        // the vertical scroll bar, so that no horizontal one appears and takes height from the
        // rows.
        LVCOLUMNW column = {};
        column.mask = LVCF_WIDTH;
        column.cx = kWidth - 30;
        ListView_InsertColumn(m_view, 0, &column);
        PlaceWindow(m_frame);
        const long long base = Committed();
        ListView_SetItemCountEx(m_view, count, LVSICF_NOINVALIDATEALL);
        rows = count;
        bytesPerRow = static_cast<double>(Committed() - base) / rows;
        // Rows of 24 pixels: a small-image list as tall as that, or as near
        // as the view's own padding allows.
        for (int imageHeight = kRowHeight; imageHeight > 8 && RowHeight() != kRowHeight; --imageHeight) {
            if (m_images)
                ImageList_Destroy(m_images);
            m_images = ImageList_Create(1, imageHeight, ILC_COLOR32, 1, 1);
            ListView_SetImageList(m_view, m_images, LVSIL_SMALL);
        }
        // Dividing first keeps the start on a row edge: 1000 rows give 500 * 24 = 12000 pixels.
        ListView_Scroll(m_view, 0, count / 2 * kRowHeight);
        UpdateWindow(m_view);
        Pump();
    }
    ~PeerSubject() override
    {
        if (m_frame)
            DestroyWindow(m_frame);
        if (m_images)
            ImageList_Destroy(m_images);
    }
    bool Ready() { return m_view && RowHeight() == kRowHeight; }
    const char* Name() const override { return "peer list view"; }
    HWND Window() const override { return m_frame; }
    double Step() override
    {
        const double start = Now();
        // A wheel notch would move a list view by the system's lines-per-notch setting, commonly
        // three rows or 72 pixels. The scroll message keeps the distance equal to that of the
        // other lists.
        ListView_Scroll(m_view, 0, kStep);
        UpdateWindow(m_view);
        GdiFlush();
        return Now() - start;
    }
    double Append() override
    {
        const double start = Now();
        // The flags keep the scroll position and avoid repainting the whole view, so the list
        // stays where the steps left it.
        ListView_SetItemCountEx(m_view, rows + 1, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
        const double time = Now() - start;
        ++rows;
        return time;
    }
    int ScreenRows() const override { return kHeight / kRowHeight + 2; }

private:
    int RowHeight()
    {
        RECT item = {};
        // On input the left field tells which part of the item is wanted; the call then overwrites
        // the rectangle. If it fails, top and bottom stay 0 and the height of 0 counts as not
        // ready.
        item.left = LVIR_BOUNDS;
        SendMessageW(m_view, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        return item.bottom - item.top;
    }

    HWND m_frame = nullptr;
    HWND m_view = nullptr;
    HIMAGELIST m_images = nullptr;
};

// Rounds over every list in turn, so that the machine's load falls on each
// alike: its window raised, a few unmeasured steps, then measured ones.
void RunRounds(const std::vector<Subject*>& subjects)
{
    constexpr int kRounds = 10;
    // These steps absorb the cost of the window having just come to the front.
    constexpr int kUnmeasured = 4;
    // With the warm-up a list takes 20 + 10 * 34 = 360 steps, or 8640 pixels. The peer with 1000
    // rows starts at 12000 of 24000 pixels and so does not reach its end, where steps would no
    // longer scroll anything.
    for (Subject* subject : subjects) {
        PlaceWindow(subject->Window());
        for (int i = 0; i < kWarmUpSteps; ++i)
            subject->Step();
    }
    for (int round = 0; round < kRounds; ++round) {
        for (Subject* subject : subjects) {
            PlaceWindow(subject->Window());
            for (int i = 0; i < kUnmeasured; ++i)
                subject->Step();
            for (int i = 0; i < kSteps / kRounds; ++i)
                subject->steps.push_back(subject->Step());
            for (int i = 0; i < kAppends / kRounds; ++i)
                subject->appends.push_back(subject->Append());
        }
    }
}

struct Row {
    std::string list;
    int rows;
    Times step;
    Times append;
    int made;
    int live;
    int screenRows;
    double bytesPerRow;
};

void PrintRow(const Row& row)
{
    // The dashes stay wherever a value is negative, which for bytes per row also covers committed
    // memory that shrank during the filling.
    char made[16] = "-", live[16] = "-", bytes[16] = "-";
    if (row.made >= 0)
        std::snprintf(made, sizeof made, "%d", row.made);
    if (row.live >= 0)
        std::snprintf(live, sizeof live, "%d/%d", row.live, row.screenRows + 8);
    if (row.bytesPerRow >= 0)
        std::snprintf(bytes, sizeof bytes, "%.1f", row.bytesPerRow);
    std::printf("%-15s %8d %10.1f %10.1f %10.1f %8s %9s %10s\n", row.list.c_str(), row.rows, row.step.median,
                row.step.p99, row.append.median, made, live, bytes);
}

// Compares the name by content and the count exactly. The pointer leads into the vector and holds
// only while that is not changed.
const Row* Find(const std::vector<Row>& rows, const char* list, int count)
{
    for (const Row& row : rows) {
        if (row.list == list && row.rows == count)
            return &row;
    }
    return nullptr;
}

void PrintRatio(const char* what, double value, double target)
{
    // A value equal to the target is met. A median of 0 as divisor gives infinity or no number at
    // all, and both print as MISSED.
    std::printf("%-58s %8.3f   target <= %.2f   %s\n", what, value, target, value <= target ? "met" : "MISSED");
}

} // namespace

int wmain()
{
    HMODULE factory = LoadLibraryW(L"KavFact.dll");
    HMODULE library = LoadLibraryW(L"KVLCustom.dll");
    using SetFactoryHandleFn = HMODULE (*)(HMODULE);
    using SetDllSafeFn = int (*)(int);
    auto setFactory = library ? reinterpret_cast<SetFactoryHandleFn>(
                                    reinterpret_cast<void*>(GetProcAddress(library, "SetFactoryHandle")))
                              : nullptr;
    auto setSafe = library ? reinterpret_cast<SetDllSafeFn>(
                                 reinterpret_cast<void*>(GetProcAddress(library, "KavioSetDllSafe")))
                           : nullptr;
    if (!factory || !setFactory || !setSafe) {
        std::printf("virtual_list_bench: KavFact.dll or KVLCustom.dll could not be loaded\n");
        return 1;
    }
    // Both calls come before the first list is created.
    setFactory(factory);
    setSafe(1);

    std::vector<std::unique_ptr<Subject>> subjects;
    for (int count : {10000, 100000, 1000000}) {
        auto subject = std::make_unique<UserListSubject>(count);
        if (!subject->Ready()) {
            std::printf("virtual_list_bench: the user list could not be made (no display?)\n");
            return 1;
        }
        subjects.push_back(std::move(subject));
    }
    for (int count : {1000, 10000, 1000000}) {
        auto subject = std::make_unique<VariableSubject>(count);
        if (!subject->Ready()) {
            std::printf("virtual_list_bench: the variable-height list could not be made\n");
            return 1;
        }
        subjects.push_back(std::move(subject));
    }
    for (int count : {1000, 10000, 100000, 1000000}) {
        auto subject = std::make_unique<PeerSubject>(count);
        if (!subject->Ready()) {
            std::printf("virtual_list_bench: the list view's rows could not be made %d pixels high\n", kRowHeight);
            return 1;
        }
        subjects.push_back(std::move(subject));
    }
    // Borrowed pointers; the lists stay owned by subjects, and all are alive together because the
    // rounds switch between them.
    std::vector<Subject*> order;
    for (auto& subject : subjects)
        order.push_back(subject.get());
    RunRounds(order);

    std::vector<Row> rows;
    for (auto& subject : subjects) {
        // A list begun with 10000 rows has 10300 after the rounds and is reported, and later
        // found, as 10000.
        rows.push_back(Row{subject->Name(), subject->rows - kAppends, Summary(subject->steps),
                           Summary(subject->appends), subject->Made(), subject->Live(), subject->ScreenRows(),
                           subject->bytesPerRow});
    }
    std::printf("virtual_list_bench: %d x %d, wheel step %d px from the middle; %d measured steps per list (after "
                "%d unmeasured) and %d single appends (no paint), in rounds over all lists\n",
                kWidth, kHeight, kStep, kSteps, kWarmUpSteps, kAppends);
    std::printf("%-15s %8s %10s %10s %10s %8s %9s %10s\n", "list", "rows", "step us", "step p99", "append us",
                "made", "live/max", "bytes/row");
    for (const Row& row : rows)
        PrintRow(row);

    // The results are used without a null check, so every name and count asked for here must be
    // among the lists made above; change both together.
    const Row* user4 = Find(rows, "user list", 10000);
    const Row* user6 = Find(rows, "user list", 1000000);
    const Row* var3 = Find(rows, "variable rows", 1000);
    const Row* var6 = Find(rows, "variable rows", 1000000);
    const Row* peer6 = Find(rows, "peer list view", 1000000);
    std::printf("ratios (medians of this run):\n");
    // Across a hundredfold growth in rows a step may become at most a tenth slower.
    PrintRatio("user list step, 10^6 rows / 10^4 rows", user6->step.median / user4->step.median, 1.10);
    PrintRatio("variable rows step, 10^6 rows / 10^3 rows", var6->step.median / var3->step.median, 1.10);
    PrintRatio("user list step / peer step, 10^6 rows", user6->step.median / peer6->step.median, 0.5);
    PrintRatio("variable rows step / peer step, 10^6 rows", var6->step.median / peer6->step.median, 0.5);
    PrintRatio("user list append, 10^6 rows / 10^4 rows", user6->append.median / user4->append.median, 1.10);
    PrintRatio("variable rows append, 10^6 rows / 10^3 rows", var6->append.median / var3->append.median, 1.10);
    PrintRatio("user list live views at 10^6 rows / (screen rows + 8)",
               static_cast<double>(user6->live) / (user6->screenRows + 8), 1.0);
    PrintRatio("variable rows live views at 10^6 rows / (screen rows + 8)",
               static_cast<double>(var6->live) / (var6->screenRows + 8), 1.0);
    // The target is 64 bytes per row, scaled to 1: 48 bytes would print as 0.750.
    PrintRatio("variable rows committed bytes per row at 10^6 rows / 64", var6->bytesPerRow / 64, 1.0);
    subjects.clear();
    return 0;
}
