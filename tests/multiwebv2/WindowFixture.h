// The mini-browser window in KVLCustom.dll on the stand-in host, with the
// server stand-in (minibrowser_shell.dll in bin/ZRBlink/, where the control
// finds it) and the Blink engine stand-in its tabs' pages run in. The tests
// speak to the window through its slots and play the server's part through
// the slots of the delegate the window registered; a few let the real server
// and its pages do it. Each test starts with both stand-ins reset.
#pragma once

#include "engines/blink/StandInControl.h"
#include "engines/minibrowser/StandInControl.h"
#include "tests/support/ModuleHostTest.h"

#include <string>
#include <vector>

namespace mwtest {

constexpr unsigned kWindowType = 0x01F00011;
constexpr unsigned kProxyType = 0x01F00012;
constexpr int kBrowser = 0x1001;

enum WindowSlot : int {
    kCreateBrowser = 65,
    kExcecuteJSEx = 66,
    kShowWindow = 67,
    kWindowFinalize = 68,
};

enum DelegateSlot : int {
    kQueryInterface = 0,
    kAddRef = 1,
    kRelease = 2,
    kDelegateSlot3 = 3,
    kOnBrowserCreated = 4,
    kOnBeforeBrowserClose = 5,
    kOnBrowserDestroyed = 6,
    kOnTabAdded = 7,
    kOnTabClosed = 8,
    kOnRunCallBack = 9,
    kOnJSCall = 10,
    kOnShowMainWindow = 11,
};

// A UI event fired on a proxy, as the host's listener heard it.
struct ProxyEvent {
    int source;
    int type;
    std::wstring name;
    std::wstring json;
    bool operator==(const ProxyEvent& other) const
    {
        return source == other.source && type == other.type && name == other.name && json == other.json;
    }
};

class WindowTest : public kvltest::ModuleHostTest {
public:
    static void SetUpTestSuite();

protected:
    WindowTest() : ModuleHostTest(400, 300) {}
    void SetUp() override;
    void TearDown() override;

    // The window, with "on_js" bound to its event 48; its delegate.
    int MakeWindow();
    template <class R = void, class... Args>
    R Window(int slot, Args... args)
    {
        return kvltest::CallSlot<R>(window2, slot, args...);
    }
    template <class R = void, class... Args>
    R Delegate(int slot, Args... args)
    {
        return kvltest::CallSlot<R>(delegate, slot, args...);
    }
    void TabAdded(int tab) { Delegate(kOnTabAdded, kBrowser, tab); }
    void TabClosed(int tab) { Delegate(kOnTabClosed, kBrowser, tab); }
    void JsCall(int tab, const wchar_t* name, const wchar_t* args) { Delegate(kOnJSCall, kBrowser, tab, name, args); }
    // The window's children (the proxies) in tree order.
    std::vector<int> Proxies();
    int ProxyOf(int tab) { return Find((L"MultiWebCtrlBrowser_" + std::to_wstring(tab)).c_str(), handle); }
    // The events fired on proxies since the last call.
    std::vector<ProxyEvent> TakeProxyEvents();
    // The scripts the window sent to tabs, as "<tab>:<script>", and those it
    // refused, as "<tab>:refused", from its log (which is cleared).
    std::vector<std::wstring> TakeSentScripts();
    // Waits until the server told everything and the pages are idle.
    void Idle();

    MbStandIn mb;
    ZrStandIn zr;
    int handle = 0;
    Kavio::IControl* window2 = nullptr;
    void* delegate = nullptr;
    std::vector<ProxyEvent> proxyEvents;
    bool haveDisplay = true;
};

} // namespace mwtest
