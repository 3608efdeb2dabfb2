// The control's life and its host operations: properties, the IZRWebBrowser
// slots, Close and finalisation, TerminateRender, the working-set trim on the
// clock, the event sink's own slots, and releases from inside notifications.
#include "tests/blink_browser/BrowserFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/PublishedServices.h"
#include "web/blink/ZRlinkWebBrowser.h"

#include <kavio/Canvas.h>

#include <thread>

using blinktest::AllMatch;
using blinktest::Browser;
using blinktest::BrowserOptions;
using blinktest::BrowserTest;
using Calls = std::vector<std::wstring>;

namespace {

const wchar_t kPage[] = L"<title>A</title>";

// A canvas that records the frames and bitmaps drawn on it.
class RecordingCanvas final : public Kavio::IUICanvas {
public:
    // One text per call, in drawing order, so that a single comparison checks the calls, their
    // arguments and that nothing else was drawn.
    std::vector<std::wstring> calls;

    int GetType() override { return Kavio::CANVAS_TYPE_GDI; }
    HDC GetDC() override { return nullptr; }
    void FillRect(const RECT*, COLORREF, BYTE) override { calls.push_back(L"FillRect"); }
    void FrameRect(const RECT* rect, COLORREF color, BYTE alpha, const RECT* clip) override
    {
        calls.push_back(L"FrameRect(" + Rect(rect) + L"," + std::to_wstring(color) + L"," + std::to_wstring(alpha) +
                        L"," + Rect(clip) + L")");
    }
    void InvertRect(const RECT*) override { calls.push_back(L"InvertRect"); }
    COLORREF SetTextColor(COLORREF) override { return 0; }
    BOOL SelectFont(const wchar_t*, int, int) override { return 0; }
    int DrawText(const wchar_t*, RECT*, UINT) override { return 0; }
    int DrawBitmap(const BITMAP* bitmap, const RECT* source, const RECT* clip, BYTE alpha) override
    {
        // A null bitmap is recorded as -1x-1 rather than read, so it shows up as a mismatch in the
        // test and not as a crash.
        calls.push_back(L"DrawBitmap(" + std::to_wstring(bitmap ? bitmap->bmWidth : -1) + L"x" +
                        std::to_wstring(bitmap ? bitmap->bmHeight : -1) + L"," + Rect(source) + L"," + Rect(clip) +
                        L"," + std::to_wstring(alpha) + L")");
        return 1;
    }
    int GetWidth() override { return 640; }
    int GetHeight() override { return 480; }
    void* GetBits() override { return nullptr; }
    int GetStride() override { return 0; }

    static std::wstring Rect(const RECT* r)
    {
        return r ? L"(" + std::to_wstring(r->left) + L"," + std::to_wstring(r->top) + L"," + std::to_wstring(r->right) +
                       L"," + std::to_wstring(r->bottom) + L")"
                 : L"null";
    }
};

// The control's engine sink, as the engine received it from Advise.
void* SinkOf(const Calls& pageHostCalls)
{
    // Recovers the address from the text of the logged call. The seven characters of "Advise(" are
    // skipped, and the hexadecimal reading accepts the 0x and stops at the first character that is
    // no digit.
    for (const std::wstring& call : pageHostCalls) {
        if (call.compare(0, 7, L"Advise(") == 0)
            return reinterpret_cast<void*>(static_cast<UINT_PTR>(std::stoul(call.substr(7), nullptr, 16)));
    }
    // Null means that no Advise was logged; the caller has to check for it before calling a slot.
    return nullptr;
}

} // namespace

TEST_F(BrowserTest, PropertiesAreTakenFromTheBagAndOnlyMultiProcessStays)
{
    // The page host's Initialize fails for the controls made here, yet the background colour is
    // still expected among the calls to the host.
    zr.FailStep("IWebPageHost::Initialize", E_FAIL, -1);
    struct Case {
        const wchar_t* color;
        const wchar_t* expected;
    };
    // Three numbers after "RGB:" become one byte each under a leading 01, so 1,2,3 gives
    // 0x01010203. A text without the prefix, with too few numbers or with nothing in it falls back
    // to 0x011C1E22.
    const Case colors[] = {
        {L"RGB:255,0,0", L"SetBackgroundColor(0x01FF0000)"},
        {L"RGB:1,2,3", L"SetBackgroundColor(0x01010203)"},
        {L"255,0,0", L"SetBackgroundColor(0x011C1E22)"},
        {L"RGB:1,2", L"SetBackgroundColor(0x011C1E22)"},
        {L"", L"SetBackgroundColor(0x011C1E22)"},
    };
    for (const Case& c : colors) {
        BrowserOptions options = BrowserOptions::Windowed();
        // Takes c by reference, so the options must not be used beyond this round of the loop.
        options.configure = [&](Kavio::IVariableParam* bag) {
            bag->SetString(0x1100105, c.color);
            for (unsigned id : {0x1100100u, 0x1100101u, 0x1100102u, 0x1100103u, 0x1100107u, 0x1100108u})
                bag->SetInt(id, 0);
            bag->SetInt(0x1100106, 1);
        };
        Browser& b = Make(options);
        Calls set;
        for (const std::wstring& call : EngineCalls(b, L"PageHost")) {
            if (call.compare(0, 19, L"SetBackgroundColor(") == 0)
                set.push_back(call);
        }
        // Compares the whole list, so setting the colour twice fails as surely as setting a wrong
        // one.
        EXPECT_EQ(set, Calls{c.expected}) << std::string(c.color, c.color + wcslen(c.color));
    }
    // What stays in the bag after SetProperty.
    Browser& b = *browsers.back();
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    for (unsigned id : {0x1100100u, 0x1100101u, 0x1100102u, 0x1100103u, 0x1100106u, 0x1100107u, 0x1100108u})
        bag->SetInt(id, 1);
    bag->SetString(0x1100105, L"RGB:1,1,1");
    Call<void>(b, blinktest::kSetProperty, static_cast<Kavio::IVariableParam*>(bag.get()));
    // SetProperty takes the values it reads out of the caller's bag. A bag that has been through
    // one control therefore no longer carries them for another.
    for (unsigned id : {0x1100100u, 0x1100101u, 0x1100102u, 0x1100103u, 0x1100106u, 0x1100107u})
        EXPECT_FALSE(bag->HasInt(id)) << std::hex << id;
    EXPECT_FALSE(bag->HasString(0x1100105));
    EXPECT_TRUE(bag->HasInt(0x1100108));
}

TEST_F(BrowserTest, NavigatePrefixesBarePathsAndLogsNoSecret)
{
    Serve(L"http://site.test/a", kPage);
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    // Both logs are emptied after the control is made, so its first navigation does not count in
    // the lists below.
    KavioHost::ClearCallLog();
    ClearLog();
    // An empty and a null URL are both refused with false, before anything is logged.
    EXPECT_FALSE(Call<bool>(b, blinktest::kNavigate, L""));
    EXPECT_FALSE(Call<bool>(b, blinktest::kNavigate, static_cast<const wchar_t*>(nullptr)));
    EXPECT_TRUE(LogLines().empty()) << "an empty URL logs nothing";
    EXPECT_TRUE(Call<bool>(b, blinktest::kNavigate, L"C:\\pages\\a.html"));
    EXPECT_TRUE(Call<bool>(b, blinktest::kNavigate, L"HTTPS://site.test/b"));
    EXPECT_TRUE(Call<bool>(b, blinktest::kNavigate, L"http://site.test/a?ClientKey=secret&x=1"));
    Idle();
    // Three navigations were asked for and four are expected.
    EXPECT_TRUE(AllMatch({L"Navigate2(file://C:\\pages\\a.html,-,-,-,-)", L"Navigate2(HTTPS://site.test/b,-,-,-,-)",
                          L"Navigate2(http://site.test/a?ClientKey=secret&x=1,-,-,-,-)",
                          L"Navigate2(http://pages.kavio.test/web_load_failed/loadFailed2.html,-,-,-,-)"},
                         EngineCalls(b, L"Browser")))
        << "the file is not there: its error page follows";
    const std::wstring id = std::to_wstring(b.handle);
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]Navigate,"),
              (Calls{L"[CZRlinkWebBrowser]Navigate,browser_id=" + id + L", lpzUrl=C:\\pages\\a.html",
                     L"[CZRlinkWebBrowser]Navigate,browser_id=" + id + L", lpzUrl=HTTPS://site.test/b",
                     L"[CZRlinkWebBrowser]Navigate,browser_id=" + id + L", lpzUrl=http://site.test/a?",
                     L"[CZRlinkWebBrowser]Navigate,browser_id=" + id +
                         L", lpzUrl=http://pages.kavio.test/web_load_failed/loadFailed2.html"}));
    // Goes through every line logged since the clearing, not only those of Navigate, since the key
    // could also leak through another message.
    for (const std::wstring& line : LogLines())
        EXPECT_EQ(line.find(L"secret"), std::wstring::npos) << std::string(line.begin(), line.end());
}

TEST_F(BrowserTest, CloseEndsThePageAndFinalisationClosesAgain)
{
    Serve(L"http://site.test/a", kPage);
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    // Taken while the page is alive, so that the check after Close shows that exactly one clock
    // listener was removed.
    const int listeners = host.Clock().ListenerCount();
    KavioHost::ClearCallLog();
    ClearLog();
    Call<void>(b, blinktest::kClose);
    Idle();
    // The control detaches its sink from the page host as part of closing, and the host's
    // rectangle is set to nothing.
    EXPECT_TRUE(AllMatch({L"GetWebBrowser()", L"Unadvise(0x*)", L"SetRect(0,0,0,0)"}, EngineCalls(b, L"PageHost")));
    EXPECT_TRUE(AllMatch({L"get_HWND()", L"Quit()"}, EngineCalls(b, L"Browser")));
    EXPECT_EQ(kvltest::CallLogEntries({L"BlinkEngine.Operation6"}), Calls{L"BlinkEngine.Operation6(0)"});
    EXPECT_EQ(zr.PageProcessId(b.page), 0u);
    EXPECT_EQ(host.Clock().ListenerCount(), listeners - 1);
    // A closed control still answers its slots: there is no window to give, and Navigate returns
    // false instead of starting a page again.
    EXPECT_EQ(Call<HWND>(b, blinktest::kGetBrowserWindow), nullptr);
    EXPECT_FALSE(Call<bool>(b, blinktest::kNavigate, L"http://site.test/a"));

    // Finalisation runs Close once more although the page is already gone, so Close has to work
    // without a page. Its pair of log lines therefore appears twice, while ComponentFinalize
    // appears once.
    Release(b);
    const std::wstring id = std::to_wstring(b.handle);
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]Close"),
              (Calls{L"[CZRlinkWebBrowser]Close,browser_id=" + id + L",parent=0",
                     L"[CZRlinkWebBrowser]Close done,browser_id=" + id + L",parent=0",
                     L"[CZRlinkWebBrowser]Close,browser_id=" + id + L",parent=0",
                     L"[CZRlinkWebBrowser]Close done,browser_id=" + id + L",parent=0"}));
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ComponentFinalize"),
              Calls{L"[CZRlinkWebBrowser]ComponentFinalize,browser_id=" + id + L",parent=0"});
    // Each of the two closings asks the script side to unregister its events, the second one
    // included, so that side must accept the request twice.
    size_t unregister = 0;
    for (const KavioHost::ScriptCall& call : kvltest::PublishedServices().Dispatcher().Calls())
        unregister += call.function == "web_register_center.handle_unregister_all_event" ? 1 : 0;
    EXPECT_EQ(unregister, 2u);
    EXPECT_EQ(zr.LivePageHosts(), 0);
}

TEST_F(BrowserTest, TerminateRenderEndsThePageProcessButNeverTheHost)
{
    Serve(L"http://site.test/a", kPage);
    Browser& first = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    // The engine answers a window of the host's own process.
    zr.SetBrowserWindow(first.page, rootWindow);
    ClearLog();
    Call<void>(first, blinktest::kTerminateRender);
    Idle();
    EXPECT_NE(zr.PageProcessId(first.page), 0u) << "nothing was ended";
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]TerminateRe"),
              (Calls{L"[CZRlinkWebBrowser]TerminateRender,browser_id=" + std::to_wstring(first.handle),
                     L"[CZRlinkWebBrowser]TerminateRender refused,browser_id=" + std::to_wstring(first.handle) +
                         L",pid:" + std::to_wstring(GetCurrentProcessId())}));
    // Without the borrowed window the same call reaches the page's own process, whose id then
    // reads 0.
    zr.SetBrowserWindow(first.page, nullptr);
    Call<void>(first, blinktest::kTerminateRender);
    Idle();
    EXPECT_EQ(zr.PageProcessId(first.page), 0u);
}

TEST_F(BrowserTest, TheWorkingSetIsTrimmedEveryThirtySecondsOnceAPageLoaded)
{
    // The tick count is held at 100000 while the page loads, so the first interval is measured
    // from there.
    blinktest::TickScope ticks(100000);
    Serve(L"http://site.test/a", kPage);
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    ClearLog();
    ticks.Set(100000 + 30000);
    Tick();
    EXPECT_TRUE(LogLines(L"[CZRlinkWebBrowser]ResetWorkingsetSize").empty()) << "30000 ms do not trim";
    // The limit is strict: 30000 ms are not enough and 30001 are.
    ticks.Set(100000 + 30001);
    Tick();
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ResetWorkingsetSize"),
              Calls{L"[CZRlinkWebBrowser]ResetWorkingsetSize,browser_id=" + std::to_wstring(b.handle)});
    // The trim itself has to succeed as well; being attempted is not enough.
    EXPECT_TRUE(LogLines(L"[CZRlinkWebBrowser]SetProcessWorkingSetSizeEx failed").empty());
    // The next interval runs from the last trim, at 130001, and not from the load. At 160001 just
    // 30000 ms have passed, so the count stays at 1; one millisecond later it becomes 2. The log
    // is not emptied in between.
    ticks.Set(100000 + 60001);
    Tick();
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ResetWorkingsetSize").size(), 1u);
    ticks.Set(100000 + 60002);
    Tick();
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ResetWorkingsetSize").size(), 2u);
}

TEST_F(BrowserTest, TheHostsOperationsReachThePageWindow)
{
    Serve(L"http://site.test/a", kPage);
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    const HWND window = Call<HWND>(b, blinktest::kGetBrowserWindow);
    ASSERT_EQ(window, zr.PageWindow(b.page));

    // Enable acts on the page's window alone.
    Call<void>(b, blinktest::kEnable, FALSE);
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_FALSE(Call<BOOL>(b, blinktest::kIsDisabled)) << "the control stays enabled in the host";
    Call<void>(b, blinktest::kEnable, TRUE);
    EXPECT_TRUE(IsWindowEnabled(window));

    Call<void>(b, blinktest::kShowBrowser, false);
    // Reads the style bit because IsWindowVisible also depends on the parent windows being shown.
    EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);
    Call<void>(b, blinktest::kShowBrowser, true);
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(Call<bool>(b, blinktest::kReserved72, 1, 2));

    // The logs are not emptied again in this test, so the later checks see everything from here
    // on.
    KavioHost::ClearCallLog();
    ClearLog();
    const RECT moved = {5, 6, 205, 106};
    Call<void>(b, blinktest::kSetBrowserRect, &moved);
    Call<void>(b, blinktest::kStop);
    Call<void>(b, blinktest::kSetBackgroundColor, 0x01102030u);
    EXPECT_TRUE(AllMatch({L"SetRect(5,6,205,106)", L"SetBackgroundColor(0x01102030)"}, EngineCalls(b, L"PageHost")));
    EXPECT_TRUE(AllMatch({L"Stop()"}, EngineCalls(b, L"Browser")));
    LRESULT result = 0;
    host.LayerManager()->SendMessage(WM_CREATE, 0, 0, &result, b.handle);
    EXPECT_TRUE(kvltest::CallLogEntries({L"BlinkEngine.CreateWebPageHost"}).empty()) << "a second WM_CREATE makes nothing";
    // A windowed control draws only a frame, with no bitmap. It is placed by the arguments and
    // sized by the last rectangle: 200 by 100 at (7,9) ends at (207,109).
    RecordingCanvas canvas;
    Call<void>(b, blinktest::kDraw, static_cast<Kavio::IUICanvas*>(&canvas), 7, 9);
    EXPECT_EQ(canvas.calls, Calls{L"FrameRect((7,9,207,109),0,255,(7,9,207,109))"});
    // Left equals right, so the width is 0; that alone makes the rectangle invalid, although its
    // height is 30.
    const RECT empty = {50, 50, 50, 80};
    Call<void>(b, blinktest::kSetBrowserRect, &empty);
    // The round brackets matter: they build a list of two equal lines. The escape takes in every
    // hexadecimal digit that follows it, so it has to stay at the end of the text.
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]SetSizeToWindow,invalid"),
              Calls(2, L"[CZRlinkWebBrowser]SetSizeToWindow,invalid rect\xFF01"))
        << "refused by the move's relayout and by SetBrowserRect's own";
    // The same list as before the empty rectangle, which shows that the refused size never reached
    // the engine.
    EXPECT_TRUE(AllMatch({L"SetRect(5,6,205,106)", L"SetBackgroundColor(0x01102030)"}, EngineCalls(b, L"PageHost")));

    EXPECT_EQ(kvltest::CallSlot<BOOL>(CoreOf(b), 4, 10, 10, 0), 0) << "HitTest";
    // Wrapped in a wstring so that the characters are compared and not the pointers.
    EXPECT_EQ(std::wstring(Call<const wchar_t*>(b, blinktest::kGetInterfaceName)), L"IZRlinkWebBrowser");
    EXPECT_EQ(Call<unsigned>(b, blinktest::kGetTypeID), 0x01F0000Au);
}

TEST_F(BrowserTest, TheEngineSinkAnswersItsOwnSlots)
{
    Serve(L"http://site.test/a", kPage);
    Browser& b = Make(BrowserOptions::Windowed(L"http://site.test/a"));
    // Calls go to the very address that the engine was given, so they take the engine's own way
    // into the control.
    void* sink = SinkOf(EngineCalls(b, L"PageHost"));
    ASSERT_NE(sink, nullptr);
    void* out = nullptr;
    // Asking for IUnknown has to return the same pointer, and a null place for the answer gives
    // E_POINTER rather than a write through it.
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(sink, 0, &IID_IUnknown, &out), S_OK);
    EXPECT_EQ(out, sink);
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(sink, 0, &IID_IUnknown, static_cast<void**>(nullptr)), E_POINTER);
    // AddRef and Release both answer 1, even with the reference from QueryInterface still out. The
    // numbers are no real count, so they tell a caller nothing about how long the sink lives.
    EXPECT_EQ(kvltest::CallStdSlot<ULONG>(sink, 1), 1u);
    EXPECT_EQ(kvltest::CallStdSlot<ULONG>(sink, 2), 1u);
    EXPECT_EQ(kvltest::CallStdSlot<BOOL>(sink, 3), TRUE);
    EXPECT_EQ(kvltest::CallStdSlot<DWORD>(sink, 4), GetCurrentThreadId());
    // Starts as TRUE so that FALSE can only come from the call. The slot answers whether the
    // caller is on the sink's own thread, and the join makes the result ready to read.
    BOOL elsewhere = TRUE;
    std::thread([&] { elsewhere = kvltest::CallStdSlot<BOOL>(sink, 3); }).join();
    EXPECT_FALSE(elsewhere);
    // The slots without a name take their words and do nothing.
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(sink, 5, 1u, 2u, 3u), S_OK);
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(sink, 11, 1u), E_NOTIMPL);
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(sink, 15, 1u, 2u, 3u, 4u), S_OK);
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(sink, 24, 1u), S_OK);
    // Null texts do nothing.
    b.events.heard.clear();
    // These slots take a single text. A null one still answers S_OK, so the engine sees no
    // failure, but no event may go out to the host.
    for (int slot : {6, 9, 13, 20})
        EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(sink, slot, static_cast<const wchar_t*>(nullptr)), S_OK);
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(sink, 10, TRUE, static_cast<const wchar_t*>(nullptr),
                                            static_cast<const wchar_t*>(nullptr), 5),
              S_OK);
    // Null handles are treated differently from null texts: this slot reports the failure.
    EXPECT_EQ(kvltest::CallStdSlot<HRESULT>(sink, 16, static_cast<HANDLE>(nullptr), static_cast<HWND>(nullptr)),
              E_FAIL);
    // The heard events were emptied before the null calls, so any entry here would come from one
    // of them.
    EXPECT_TRUE(b.events.Types().empty());
}

// A handler that closes the page from inside the engine's notification: the
// control goes on without it and can still be released.
TEST_F(BrowserTest, AHandlerMayCloseThePageFromInsideANotification)
{
    ShowWindow(rootWindow, SW_SHOWNOACTIVATE);
    Serve(L"http://site.test/a", kPage);
    // Made without a URL, so that the handler is in place before the first navigation can notify
    // anything.
    Browser& b = Make(BrowserOptions::Windowed());
    Browser* self = &b;
    b.events.onEvent = [this, self](const blinktest::HeardEvent& event) {
        // Close runs while the control is still inside its own notification, so the code after the
        // handler must not count on the page being there.
        if (event.type == 0x1300108)
            Call<void>(*self, blinktest::kClose);
    };
    Call<bool>(b, blinktest::kNavigate, L"http://site.test/a");
    Idle();
    EXPECT_EQ(zr.PageProcessId(b.page), 0u);
    EXPECT_EQ(b.events.Count(0x1300104), 0) << "the closed page's later notifications are not heard";
    EXPECT_EQ(Call<HWND>(b, blinktest::kGetBrowserWindow), nullptr);
    // The page is already closed at this point; releasing must still finalise the control, and
    // only once.
    Release(b);
    EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ComponentFinalize").size(), 1u);
}

// A handler that releases the control from inside the engine's notification:
// the notification ends on the living control, nothing after the handler runs.
TEST_F(BrowserTest, AHandlerMayReleaseTheControlFromInsideANotification)
{
    ShowWindow(rootWindow, SW_SHOWNOACTIVATE);
    Serve(L"http://site.test/a", kPage);
    // A notFiredAfter of 0 means that there is no later event to check for that case.
    struct Case {
        int releasingEvent;
        int notFiredAfter;
    };
    const Case cases[] = {
        {0x1300108, 0},         // the title
        {0x1300104, 0x1300107}, // navigate complete: no document complete after it
        {0x1300112, 0},         // the crash: no relaunch
    };
    for (const Case& c : cases) {
        Browser& b = Make(BrowserOptions::Windowed());
        Browser* self = &b;
        // The case is copied into the handler.
        b.events.onEvent = [this, self, c](const blinktest::HeardEvent& event) {
            // The control pointer is null once Release has run, so an event of the same type heard
            // again does not release twice.
            if (event.type == c.releasingEvent && self->control)
                Release(*self);
        };
        // Noted before the handler can release the control, because the engine is asked about this
        // page afterwards.
        const int page = b.page;
        ClearLog();
        // A crash needs a running page, so this case loads first and crashes it after that. In the
        // other cases the navigation itself brings the releasing event.
        if (c.releasingEvent == 0x1300112) {
            Call<bool>(b, blinktest::kNavigate, L"http://site.test/a");
            Idle();
            zr.CrashPage(page, 9);
        } else {
            Call<bool>(b, blinktest::kNavigate, L"http://site.test/a");
        }
        Idle();
        EXPECT_EQ(b.control, nullptr) << std::hex << c.releasingEvent;
        if (c.notFiredAfter) {
            EXPECT_EQ(b.events.Count(c.notFiredAfter), 0);
        }
        // One launch is the navigation's own. A second would mean that the control had started the
        // page again after its release.
        EXPECT_EQ(zr.LaunchCount(page), 1);
        EXPECT_EQ(zr.PageProcessId(page), 0u);
        // The log is emptied in each round, so this is one finalisation for each control.
        EXPECT_EQ(LogLines(L"[CZRlinkWebBrowser]ComponentFinalize").size(), 1u);
    }
}
