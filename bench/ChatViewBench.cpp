// The chat view on a growing history, against the platform's rich edit
// control on the same messages. Both are 600 x 400, each in a window of its
// own at the top-left of the same display, raised before its turn.
//
// The corpus is deterministic: 50 nicknames, each shown as a link in a
// colour of its own; about 40 characters per message, Chinese and English
// words mixed, in one of six colours; every 7th message ends with one of 50
// emoticon pictures the program writes as PNG files first.
//
// One append is the work a host does per message: for the chat view (made
// by the stand-in host from KVLCustom.dll) a chat item, the nickname as a
// link, the text, the picture, then the bar command (to the newest row) and
// UpdateWindow; for the rich edit control (RichEdit 2.0, undo off) the
// caret put at the end (EM_SETSEL -1, -1), per run EM_SETCHARFORMAT (the
// nickname with CFE_LINK) and EM_REPLACESEL, a picture as one placeholder
// character (U+FFFC: the control is given no picture object), then
// WM_VSCROLL SB_BOTTOM and UpdateWindow.
//
// The two take turns growing to 10^3, 10^4 and 10^5 messages; the table
// gives median and p99 of the last 500 appends before each mark and the
// committed bytes per message at each. At 10^5 the chat view is stepped by
// wheel notches of 24 pixels (VScrollBarThumbStep) at the top, the middle
// and the bottom of the history, in rounds, and its live views are counted
// against the rows one screen shows. The ratios the targets are stated in
// close the table.
#include "bench/Measure.h"
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/imaging/ImageFiles.h"

#include <kavio/ChatView.h>
#include <kavio/UILib.h>
#include <kavio/VScrollBar.h>

#include <windows.h>

#include <richedit.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 400;
constexpr int kWheelStep = 24;
constexpr unsigned kChatViewId = 0x01F0000D;
constexpr int kMarks[] = {1000, 10000, 100000};
constexpr int kWindow = 500;
constexpr int kNicknames = 50;
constexpr int kPictures = 50;
constexpr int kPictureEvery = 7;
constexpr int kWheelRounds = 10;
constexpr int kWheelSteps = 30;
constexpr int kUnmeasured = 4;
// Messages before the corpus repeats: a whole number of picture cycles.
constexpr int kCorpus = kPictureEvery * kPictures * 20;

using Bench::Committed;
using Bench::Now;
using Bench::Pump;
using Bench::Summary;
using Bench::Times;

void PlaceWindow(HWND window)
{
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(window);
    Pump();
}

// ---- The corpus

std::uint32_t Hash(std::uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

const wchar_t* const kHanzi[] = {L"今天", L"我们", L"开始", L"比赛", L"大家", L"晚上", L"好的", L"地图",
                                 L"队友", L"加油", L"哈哈", L"谢谢", L"明天", L"游戏", L"朋友", L"一起"};
const wchar_t* const kWords[] = {L"ok", L"team", L"match", L"ready", L"gg", L"map", L"lol", L"next",
                                 L"round", L"nice", L"play", L"win", L"go", L"wait", L"brb", L"yes"};
const COLORREF kTextColours[] = {RGB(40, 40, 40), RGB(0, 100, 160), RGB(170, 40, 40),
                                 RGB(20, 130, 60), RGB(120, 60, 170), RGB(180, 110, 0)};

struct Message {
    std::wstring nick;
    COLORREF nickColour;
    std::wstring text; // begins with ": "
    COLORREF colour;
    int picture; // -1 none
};

std::wstring Nickname(int n)
{
    static const wchar_t* const kStems[] = {L"Kestrel", L"小龙", L"Moon", L"风清", L"Nova", L"阿紫", L"Echo"};
    return kStems[n % 7] + std::to_wstring(n);
}

Message MakeMessage(int n)
{
    Message m;
    const int speaker = static_cast<int>(Hash(static_cast<std::uint32_t>(n) * 2u + 1u) % kNicknames);
    m.nick = Nickname(speaker);
    m.nickColour = RGB(40 + speaker * 4, 90 + (speaker * 37) % 120, 200 - speaker * 3);
    m.text = L": ";
    std::uint32_t h = Hash(static_cast<std::uint32_t>(n));
    while (m.text.size() < 42) {
        h = Hash(h);
        if (h & 1)
            m.text += kHanzi[(h >> 1) % 16];
        else
            m.text += kWords[(h >> 1) % 16];
        m.text += L' ';
    }
    m.colour = kTextColours[h % 6];
    m.picture = n % kPictureEvery == 0 ? static_cast<int>((n / kPictureEvery) % kPictures) : -1;
    return m;
}

// Fifty round faces of 20 x 20 pixels in colours of their own.
std::vector<std::wstring> WritePictures()
{
    std::vector<std::wstring> paths;
    for (int i = 0; i < kPictures; ++i) {
        TestImages::Rgba image{20, 20, std::vector<uint32_t>(400, 0)};
        const uint32_t face = 0xFF000000u | (Hash(static_cast<std::uint32_t>(i) + 77u) & 0x00FFFFFFu);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const int dx = 2 * x - 19, dy = 2 * y - 19;
                const int r2 = dx * dx + dy * dy;
                uint32_t pixel = r2 <= 19 * 19 ? face : 0;
                if ((r2 <= 19 * 19) && ((y == 7 && (x == 6 || x == 13)) || (y == 13 && x > 5 && x < 14)))
                    pixel = 0xFF402010u;
                image.pixels[static_cast<size_t>(y) * 20 + x] = pixel;
            }
        }
        const std::wstring path = TestImages::Scratch((L"chatbench-face-" + std::to_wstring(i) + L".png").c_str());
        TestImages::WriteFile(path, TestImages::EncodePng(image));
        paths.push_back(path);
    }
    return paths;
}

// ---- The two subjects

class Subject {
public:
    virtual ~Subject() = default;
    virtual const char* Name() const = 0;
    virtual HWND Window() const = 0;
    // One message appended, shown at the bottom and painted; microseconds.
    virtual double Append(const Message& message, int key) = 0;

    // Appends up to `count` messages, timing the last kWindow of them; the
    // committed memory they add counts towards the subject's bytes.
    void GrowTo(int count, const std::vector<Message>& corpus)
    {
        PlaceWindow(Window());
        std::vector<double> window;
        const long long before = Committed();
        for (; messages < count; ++messages) {
            const double time = Append(corpus[static_cast<size_t>(messages) % corpus.size()], messages + 1);
            if (messages >= count - kWindow)
                window.push_back(time);
            KavioHost::ClearCallLog();
        }
        Pump();
        committed += Committed() - before;
        marks.push_back(Mark{count, Summary(window), static_cast<double>(committed) / count});
        const Mark& mark = marks.back();
        std::fprintf(stderr, "chat_view_bench: %s at %d messages: append %.1f us (p99 %.1f), %.1f bytes/message\n",
                     Name(), count, mark.append.median, mark.append.p99, mark.bytesPerMessage);
    }

    struct Mark {
        int messages;
        Times append;
        double bytesPerMessage;
    };
    int messages = 0;
    long long committed = 0;
    std::vector<Mark> marks;
};

class ChatSubject final : public Subject {
public:
    ChatSubject(const std::vector<std::wstring>& pictures) : m_host(kWidth, kHeight), m_pictures(pictures)
    {
        m_window = m_host.CreateRootWindow(L"chat view");
        if (!m_window || !m_host.LoadControlModule(L"KVLCustom.dll"))
            return;
        PlaceWindow(m_window);
        POINT center = {kWidth / 2, kHeight / 2};
        ClientToScreen(m_window, &center);
        m_wheel = MAKELPARAM(center.x, center.y);
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(0x100000, kChatViewId);
        bag->SetInt(0x100003, kWidth);
        bag->SetInt(0x100004, kHeight);
        bag->SetDword(0x1100A01, 12);
        bag->SetDword(0x1100A02, kWheelStep);
        bag->SetInt(0x1100A03, 0);
        m_handle = m_host.UILib()->CreateChild(bag.get(), L"chat", 0);
        m_chat = static_cast<Kavio::IChatView*>(m_host.UILib()->GetControl(m_handle));
        KavioHost::ClearCallLog();
    }
    ~ChatSubject() override
    {
        if (m_handle)
            m_host.UILib()->DestroyChild(m_handle);
    }
    bool Ready() const { return m_chat != nullptr; }
    const char* Name() const override { return "chat view"; }
    HWND Window() const override { return m_window; }

    double Append(const Message& m, int key) override
    {
        const double start = Now();
        m_chat->AddChatItem(0, key, 0, 0);
        m_chat->SetTextColor(m.nickColour);
        m_chat->AppendText(m.nick.c_str(), Kavio::CHAT_TEXT_LINK, nullptr);
        m_chat->SetTextColor(m.colour);
        m_chat->AppendText(m.text.c_str(), 0, nullptr);
        if (m.picture >= 0)
            m_chat->AppendImage(m_pictures[static_cast<size_t>(m.picture)].c_str(), L"[face]",
                                Kavio::CHAT_IMAGE_FACE, key, 0, 0, nullptr);
        m_chat->ScrollBarCommand();
        UpdateWindow(m_window);
        GdiFlush();
        return Now() - start;
    }

    enum class Place { Top, Middle, Bottom };
    // Puts the list at the place; the steps go down from the top and the
    // middle and up from the bottom.
    void GoTo(Place place)
    {
        m_down = place != Place::Bottom;
        m_chat->ScrollBarCommand();
        Kavio::IVScrollBar* bar = Bar();
        if (bar && place != Place::Bottom)
            bar->SetScrollPos(place == Place::Top ? 0 : bar->GetScrollPos() / 2, 1);
        UpdateWindow(m_window);
        Pump();
        KavioHost::ClearCallLog();
    }
    double WheelStep()
    {
        const double start = Now();
        const WORD delta = static_cast<WORD>(m_down ? -WHEEL_DELTA : WHEEL_DELTA);
        SendMessageW(m_window, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), m_wheel);
        UpdateWindow(m_window);
        GdiFlush();
        const double time = Now() - start;
        KavioHost::ClearCallLog();
        return time;
    }

    // The row views alive, and those of them inside the list's area.
    void CountViews(int* live, int* onScreen)
    {
        *live = 0;
        *onScreen = 0;
        Kavio::IUILib* lib = m_host.UILib();
        Kavio::IControl* hostView = lib->GetControl(lib->FindChildByName(L"HostView", m_handle));
        for (Kavio::IControl* c = hostView ? hostView->GetFirstChild() : nullptr; c; c = c->GetNextSibling()) {
            if (c == static_cast<Kavio::IControl*>(Bar()))
                continue;
            ++*live;
            RECT r = {};
            c->GetRect(&r, 0);
            if (c->IsVisible() && r.bottom > 0 && r.top < kHeight)
                ++*onScreen;
        }
    }

private:
    Kavio::IVScrollBar* Bar() const
    {
        Kavio::IUILib* lib = const_cast<KavioHost::Host&>(m_host).UILib();
        const int bar = lib->FindChildByName(L"HostView\\HostViewVScrollVert", m_handle);
        return static_cast<Kavio::IVScrollBar*>(lib->GetControl(bar));
    }

    KavioHost::Host m_host;
    const std::vector<std::wstring>& m_pictures;
    HWND m_window = nullptr;
    LPARAM m_wheel = 0;
    int m_handle = 0;
    Kavio::IChatView* m_chat = nullptr;
    bool m_down = true;
};

class RichEditSubject final : public Subject {
public:
    RichEditSubject()
    {
        m_module = LoadLibraryW(L"riched20.dll");
        RECT frame = {0, 0, kWidth, kHeight};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
        m_frame = CreateWindowW(L"STATIC", L"rich edit", WS_OVERLAPPEDWINDOW, 0, 0, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!m_module || !m_frame)
            return;
        m_edit = CreateWindowExW(0, RICHEDIT_CLASSW, L"",
                                 WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, kWidth,
                                 kHeight, m_frame, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!m_edit)
            return;
        SendMessageW(m_edit, EM_SETUNDOLIMIT, 0, 0);
        PlaceWindow(m_frame);
    }
    ~RichEditSubject() override
    {
        if (m_frame)
            DestroyWindow(m_frame);
    }
    bool Ready() const { return m_edit != nullptr; }
    const char* Name() const override { return "rich edit"; }
    HWND Window() const override { return m_frame; }

    double Append(const Message& m, int key) override
    {
        const double start = Now();
        SendMessageW(m_edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        if (key > 1)
            Insert(L"\r", m.colour, 0);
        Insert(m.nick.c_str(), m.nickColour, CFE_LINK);
        Insert(m.text.c_str(), m.colour, 0);
        if (m.picture >= 0)
            Insert(L"\uFFFC", m.colour, 0);
        SendMessageW(m_edit, WM_VSCROLL, SB_BOTTOM, 0);
        UpdateWindow(m_frame);
        GdiFlush();
        return Now() - start;
    }
    // The characters the control holds (checks that every append landed).
    int Length() const { return GetWindowTextLengthW(m_edit); }

private:
    void Insert(const wchar_t* text, COLORREF colour, DWORD effects)
    {
        CHARFORMAT2W format = {};
        format.cbSize = sizeof format;
        format.dwMask = CFM_COLOR | CFM_LINK;
        format.dwEffects = effects;
        format.crTextColor = colour;
        SendMessageW(m_edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        SendMessageW(m_edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
    }

    HMODULE m_module = nullptr;
    HWND m_frame = nullptr;
    HWND m_edit = nullptr;
};

const Subject::Mark* MarkAt(const Subject& subject, int messages)
{
    for (const Subject::Mark& mark : subject.marks) {
        if (mark.messages == messages)
            return &mark;
    }
    return nullptr;
}

void PrintRatio(const char* what, double value, double target)
{
    std::printf("%-58s %8.3f   target <= %.2f   %s\n", what, value, target, value <= target ? "met" : "MISSED");
}

} // namespace

// An argument caps the history (10^3 or 10^4 for a quick run); the ratios
// at 10^5 are then left out.
int wmain(int argc, wchar_t** argv)
{
    const int largest = argc > 1 ? std::max(_wtoi(argv[1]), kMarks[0]) : kMarks[2];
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
        std::printf("chat_view_bench: KavFact.dll or KVLCustom.dll could not be loaded\n");
        return 1;
    }
    setFactory(factory);
    setSafe(1);

    const std::vector<std::wstring> pictures = WritePictures();
    std::vector<Message> corpus;
    for (int n = 1; n <= kCorpus; ++n)
        corpus.push_back(MakeMessage(n));
    int characters = 0;
    for (const Message& m : corpus)
        characters += static_cast<int>(m.nick.size() + m.text.size());

    auto chat = std::make_unique<ChatSubject>(pictures);
    if (!chat->Ready()) {
        std::printf("chat_view_bench: the chat view could not be made (no display?)\n");
        return 1;
    }
    auto peer = std::make_unique<RichEditSubject>();
    if (!peer->Ready()) {
        std::printf("chat_view_bench: the rich edit control could not be made\n");
        return 1;
    }
    for (int mark : kMarks) {
        if (mark > largest)
            break;
        chat->GrowTo(mark, corpus);
        peer->GrowTo(mark, corpus);
    }

    // Wheel steps on the longest history, in rounds over the three places.
    std::vector<double> steps[3];
    PlaceWindow(chat->Window());
    for (int round = 0; round < kWheelRounds; ++round) {
        for (int place = 0; place < 3; ++place) {
            chat->GoTo(static_cast<ChatSubject::Place>(place));
            for (int i = 0; i < kUnmeasured; ++i)
                chat->WheelStep();
            for (int i = 0; i < kWheelSteps; ++i)
                steps[place].push_back(chat->WheelStep());
        }
    }
    int live = 0, onScreen = 0;
    chat->CountViews(&live, &onScreen);

    std::printf("chat_view_bench: %d x %d; %d nicknames as links, %.1f characters per message, a picture every "
                "%d messages from %d files; each append followed by scroll-to-bottom and paint; the last %d "
                "appends before each mark timed; the rich edit control gets a picture as one placeholder "
                "character\n",
                kWidth, kHeight, kNicknames, static_cast<double>(characters) / static_cast<double>(corpus.size()),
                kPictureEvery, kPictures, kWindow);
    std::printf("%-10s %8s %11s %11s %12s\n", "control", "messages", "append us", "append p99", "bytes/msg");
    for (const Subject* subject : {static_cast<const Subject*>(chat.get()), static_cast<const Subject*>(peer.get())}) {
        for (const Subject::Mark& mark : subject->marks)
            std::printf("%-10s %8d %11.1f %11.1f %12.1f\n", subject->Name(), mark.messages, mark.append.median,
                        mark.append.p99, mark.bytesPerMessage);
    }
    const char* const places[] = {"top", "middle", "bottom"};
    Times wheel[3];
    for (int place = 0; place < 3; ++place) {
        wheel[place] = Summary(steps[place]);
        std::printf("chat view wheel step (%d px) at the %-6s of %d messages: median %.1f us, p99 %.1f us\n",
                    kWheelStep, places[place], chat->messages, wheel[place].median, wheel[place].p99);
    }
    std::printf("chat view row views alive: %d, rows on the screen: %d; rich edit characters: %d\n", live, onScreen,
                peer->Length());

    const Subject::Mark* chat3 = MarkAt(*chat, 1000);
    const Subject::Mark* chat5 = MarkAt(*chat, 100000);
    const Subject::Mark* peer5 = MarkAt(*peer, 100000);
    std::printf("ratios (medians of this run):\n");
    if (chat5 && peer5) {
        PrintRatio("chat view append, 10^5 messages / 10^3 messages", chat5->append.median / chat3->append.median,
                   1.25);
        PrintRatio("chat view append / rich edit append, 10^5 messages",
                   chat5->append.median / peer5->append.median, 0.2);
        PrintRatio("chat view bytes per message / rich edit's, 10^5 messages",
                   chat5->bytesPerMessage / peer5->bytesPerMessage, 0.25);
    }
    PrintRatio("chat view wheel step, bottom / top", wheel[2].median / wheel[0].median, 1.10);
    PrintRatio("chat view live views / (rows on the screen + 8)", static_cast<double>(live) / (onScreen + 8), 1.0);
    peer.reset();
    chat.reset();
    return 0;
}
