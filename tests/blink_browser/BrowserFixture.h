// The Blink browser control in the stand-in host with the real engine stand-in
// (bin/ZRBlink/zrclient.dll and its page processes): controls are made as the
// host's UI library makes them (first bag with context, parent, name and
// rectangle, then Create and WM_CREATE), driven through raw slots, and observed
// through the host's call log, its logger and script dispatcher, listeners on
// the control's handle, the engine stand-in's exports and the pages themselves.
#pragma once

#include "engines/blink/StandInControl.h"
#include "tests/blink_browser/BridgeFuzz.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/support/SlotCall.h"

#include <kavio/UILib.h>
#include <kavio/UILibEvent.h>
#include <kavio/VariableParam.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace blinktest {

// Slots of the control as the host knows them.
enum BrowserSlot {
    kRelease = 2,
    kCreate = 8,
    kSetProperty = 10,
    kGetHandle = 13,
    kGetRect = 14,
    kIsDisabled = 16,
    kDraw = 17,
    kMove = 20,
    kShow = 21,
    kEnable = 22,
    kSetFocus = 25,
    kGetTypeID = 47,
    kGetInterfaceName = 62,
    kExcecuteJS = 65,
    kNavigate = 66,
    kGetBrowserWindow = 67,
    kShowBrowser = 68,
    kClose = 69,
    kStop = 70,
    kRefresh = 71,
    kReserved72 = 72,
    kSetBrowserRect = 73,
    kTerminateRender = 74,
    kExcecuteJSEx = 75,
    kGoBack = 76,
    kGoForward = 77,
    kSetBackgroundColor = 78,
    kComponentFinalize = 79,
    kGetDLLRegistry = 80,
    kMoveEx = 81,
};

// One UI event a listener on the control heard, with the keys of its bag.
struct HeardEvent {
    int type;
    std::map<unsigned, std::wstring> strings;
    std::map<unsigned, int> ints;
};

class EventLog final : public Kavio::IEventImpl<Kavio::IUILibEvent, 1> {
public:
    std::vector<HeardEvent> heard;
    std::function<void(const HeardEvent&)> onEvent;
    void OnUIEvent(int handle, Kavio::IVariableParam* bag) override;
    // The types heard, message events (0x300010) left out.
    std::vector<int> Types() const;
    const HeardEvent* Last(int type) const;
    int Count(int type) const;
};

struct BrowserOptions {
    bool windowless = false;
    const wchar_t* url = nullptr;
    RECT rect = {20, 30, 340, 230};
    int parent = 0;
    // Further properties for the first bag.
    std::function<void(Kavio::IVariableParam*)> configure;
    // Runs once the control has its handle, before Create and WM_CREATE.
    std::function<void(int handle)> beforeCreate;

    static BrowserOptions Windowed(const wchar_t* url = nullptr)
    {
        BrowserOptions options;
        options.url = url;
        return options;
    }
    static BrowserOptions Windowless(const wchar_t* url = nullptr)
    {
        BrowserOptions options = Windowed(url);
        options.windowless = true;
        return options;
    }
};

// A control made by the fixture.
struct Browser {
    void* control = nullptr; // its IComponent (= IControl = IZRlinkWebBrowser)
    int handle = 0;
    int page = 0; // the engine's page number, 0 without a page host
    EventLog events;
};

class BrowserTest : public ::testing::Test {
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // Made, created and with its first page idle.
    Browser& Make(const BrowserOptions& options = {});
    void Release(Browser& browser);
    // Waits until the pages are idle; a failure fails the test.
    void Idle();
    // Pumps messages while the host clock ticks `ticks` times.
    void Tick(int ticks = 1);

    // The page's value of a JavaScript expression (ZrEvaluate).
    std::wstring Evaluate(const Browser& browser, const wchar_t* expression);
    // Serves html at url (ZrMapUrl).
    void Serve(const wchar_t* url, const std::wstring& html);

    // Host logger lines that begin with prefix, in order.
    std::vector<std::wstring> LogLines(const std::wstring& prefix = L"[CZRlinkWebBrowser]") const;
    void ClearLog();
    // Call-log entries of the engine's objects for this page ("PageHost#n.",
    // "Browser#n.", "Sink#n.", "Page#n.") with the object's name cut off.
    std::vector<std::wstring> EngineCalls(const Browser& browser, const std::wstring& object) const;

    // A bag with the first-bag keys of a control under parent.
    KavioHost::UniqueBag FirstBag(const BrowserOptions& options);

    template <class Result, class... Args>
    Result Call(const Browser& browser, int slot, Args... args)
    {
        return kvltest::CallSlot<Result>(browser.control, slot, args...);
    }
    // The core table of a control made here.
    static void* CoreOf(const Browser& browser);
    void AllowUnexpected(int count);

    ZrStandIn zr;
    KavioHost::Host host{640, 480};
    HWND rootWindow = nullptr;
    std::vector<std::unique_ptr<Browser>> browsers;

private:
    int m_allowedUnexpected = 0;
};

// The control reads this tick count instead of GetTickCount while it lives.
class TickScope {
public:
    explicit TickScope(DWORD start);
    ~TickScope();
    TickScope(const TickScope&) = delete;
    TickScope& operator=(const TickScope&) = delete;
    void Set(DWORD now);
};

// Whether text matches pattern, in which "*" stands for any run of characters.
bool Matches(const std::wstring& pattern, const std::wstring& text);
// Each text matches the pattern at its place, and the counts are equal.
::testing::AssertionResult AllMatch(const std::vector<std::wstring>& patterns, const std::vector<std::wstring>& texts);

// The folder the control loads its engine from: "ZRBlink" beside the program,
// or the folder the environment variable KVL_TEST_ENGINE_FOLDER names there.
std::wstring EngineFolder();

// Runs one test of this program in a child process (a disabled test, so that
// the normal run skips it) with further command-line text, from `exe` (this
// program when empty) and in `folder` (the current one when empty). Answers
// the child's exit code, 0 when its test passed.
int RunInChild(const std::string& testName, const std::wstring& extraArguments = L"",
               const std::wstring& exe = L"", const std::wstring& folder = L"");

// A script string literal of text, for pages and expressions built by the
// tests (independent of the control's escaping).
using bridgefuzz::Quoted;

} // namespace blinktest
