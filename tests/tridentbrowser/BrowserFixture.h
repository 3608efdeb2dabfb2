// The Trident browser control as a host drives it: KVLCustom.dll is the
// stand-in host's control module, the control is made by CreateChild in a
// real root window (its creation loads the real engine stand-in from the
// executable's folder, once per process), its slots are called by number,
// and what reached the host (UI events with their bags, script calls, log
// lines, the call log) and the engine (TridentStandIn.h) is compared with
// what the control must have done.
#pragma once

#include "engines/trident/TridentStandIn.h"
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/Process.h"
#include "tests/support/PublishedServices.h"
#include "tests/support/SlotCall.h"

#include <kavio/Control.h>
#include <kavio/UILibEvent.h>
#include <kavio/VariableParam.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tridentbrowser {

constexpr unsigned kTridentBrowser = 0x01F00001;

// The control's slots, written here independently of the headers.
enum BrowserSlot {
    kSetProperty = 10, kGetHandle = 13, kGetRect = 14, kDraw = 17, kShow = 21, kEnable = 22, kSetFocus = 25,
    kGetTypeID = 47, kGetLayerValue = 58, kGetHWND = 59, kGetInterfaceName = 62,
    kExcecuteJS = 65, kNavigate = 66, kGetBrowserWindow = 67, kShowBrowser = 68, kClose = 69, kStop = 70,
    kRefresh = 71, kReserved72 = 72, kSetBrowserRect = 73, kTerminateRender = 74, kExcecuteJSEx = 75, kGoBack = 76,
    kGoForward = 77, kComponentFinalize = 78, kGetDLLRegistry = 79, kMoveEx = 80,
};
enum CoreSlot { kHitTest = 4, kHandleMessage = 5 };
// The event sink's slots (COM calls).
enum SinkSlot {
    kSinkQueryInterface = 0, kSinkAddRef = 1, kSinkRelease = 2, kIsCreatorThread = 3, kGetCreatorThreadId = 4,
    kOnJsCall = 5, kOnHangStateChanged = 6, kOnCrash = 7, kOnBeforeNavigate = 8, kOnNavigateComplete = 9,
    kOnDocumentComplete = 10, kOnTitleChanged = 11, kReserved12 = 12, kOnCommandStateChange = 13, kReserved14 = 14,
    kOnNavigateError = 15, kOnIFrameNavigateError = 16,
};

enum Property : unsigned {
    kComponentType = 0x100000, kX = 0x100001, kY = 0x100002, kWidth = 0x100003, kHeight = 0x100004,
    kHasScriptEvents = 10, kScriptFunctionBase = 0x400000,
    kInitUrl = 0x10020C, kHaveMenu = 0x1100100, kHaveScroll = 0x1100101,
};

// One UI event as the host's listener received it: its type and the keys of
// the control's bag that carry something.
struct HeardEvent {
    int type;
    std::wstring text;  // 0x1300101: URL or title
    std::wstring name;  // 0x1300110
    std::wstring json;  // 0x1300111
    int back = -1;      // 0x1300114
    int forward = -1;   // 0x1300115
    bool operator==(const HeardEvent& other) const
    {
        return type == other.type && text == other.text && name == other.name && json == other.json &&
               back == other.back && forward == other.forward;
    }
};
void PrintTo(const HeardEvent& event, std::ostream* out);

// A script call as the stand-in dispatcher decoded it, arguments as text
// ("o" as o, "i" as its number, "s" as its UTF-8 text).
std::vector<std::string> ScriptCalls();
// The host log's lines, "<level>:<text>".
std::vector<std::wstring> LogLines();
void ClearHostServices();

// Records the UI events of the controls below the handle it listens on.
class EventRecorder final : public Kavio::IEventImpl<Kavio::IUILibEvent, 1> {
public:
    void OnUIEvent(int handle, Kavio::IVariableParam* bag) override;
    std::vector<HeardEvent> heard;
};

struct BrowserOptions {
    std::wstring initUrl;
    int haveScroll = -1; // -1: not in the bag
    int x = 20, y = 30, width = 400, height = 300;
};

class BrowserTest : public ::testing::Test {
protected:
    BrowserTest();
    ~BrowserTest() override;
    void SetUp() override;
    void TearDown() override;

    // A Trident control in the root window, with a script bound to every
    // one of its events ("on_<code>"); the engine's browser of it is
    // LastBrowser() right after. 0 when the host could not make it.
    int MakeBrowser(const BrowserOptions& options = {});
    void* Control(int handle) { return lib->GetControl(handle); }
    void* Core(int handle);
    // The engine's number of the last browser made.
    int LastBrowser() const { return stand.LastBrowserId(); }
    // The control's event sink as the engine got it (its Advise in the call log).
    void* SinkOf(int browser) const;
    void Idle();
    // Loads the page (mapped to html) in the control and waits until idle;
    // the recorded events and host calls are cleared afterwards.
    void Load(int handle, const std::wstring& url, const std::wstring& html);
    bool Navigate(int handle, const wchar_t* url) { return kvltest::CallSlot<bool>(Control(handle), kNavigate, url); }
    // Runs expression in the control's page (path: a frame, "" the top).
    std::wstring Eval(int browser, const wchar_t* expression, const wchar_t* path = L"");
    // Everything recorded so far is forgotten.
    void ClearRecords();

    // The engine module from the executable's folder, where the controls
    // load it from too, so that the test switches exist before a control does.
    HMODULE engineModule = LoadLibraryW(L"ZRTrident3.dll");
    TridentStandIn stand;
    KavioHost::Host host{640, 480};
    Kavio::IUILib* lib = host.UILib();
    EventRecorder events;
    static int s_scriptObject;

private:
    std::vector<int> m_made;
};

std::wstring ExeFolderUrl(const std::wstring& name);

} // namespace tridentbrowser
