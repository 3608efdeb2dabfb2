// What the page command tests share: a browser control as the commands see it
// (a test control on the event core in the stand-in host that is the commands'
// owner and records what they ask of it), a page in Duktape that runs the
// scripts the commands produce, and the host's logger and script dispatcher.
#pragma once

#include "tests/core/CoreFixture.h"
#include "web/pagecommands/PageCommandSet.h"
#include "web/pagecommands/SavedDataStore.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct duk_hthread;

namespace pagetest {

constexpr unsigned kFakeBrowserId = 0x01F0F0B1;

std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// One page in its own Duktape heap, with the page side of the host's calls: a
// function on_hostapp_callback that keeps what it receives, and a sentinel
// that no script from the host may change.
class ScriptPage {
public:
    ScriptPage();
    ~ScriptPage();
    ScriptPage(const ScriptPage&) = delete;
    ScriptPage& operator=(const ScriptPage&) = delete;

    // Runs a script; false (with the error in LastError) when it does not
    // evaluate.
    bool Run(const std::wstring& script);
    const std::wstring& LastError() const { return m_error; }
    // The page's global "sentinel": "untouched" unless a script changed it.
    std::wstring Sentinel();
    // The arguments of each on_hostapp_callback call, in order.
    std::vector<std::vector<std::wstring>> Received();

private:
    std::wstring StringResult(const char* expression);

    duk_hthread* m_context;
    std::wstring m_error;
};

// What the commands asked of their owner.
struct Reply {
    std::string request; // compact JSON
    std::string data;    // compact JSON
    int retCode;
    std::string msg;
    bool operator==(const Reply& o) const
    {
        return request == o.request && data == o.data && retCode == o.retCode && msg == o.msg;
    }
};
void PrintTo(const Reply& reply, std::ostream* out);

struct HostAppCall {
    std::wstring function;
    std::wstring json;
    bool operator==(const HostAppCall& o) const { return function == o.function && json == o.json; }
};
void PrintTo(const HostAppCall& call, std::ostream* out);

struct IFakeBrowser : Kavio::IControl {
    virtual int Own65() = 0; // 65

protected:
    ~IFakeBrowser() = default;
};

} // namespace pagetest

namespace Kavio {
template <>
struct ControlRow<pagetest::kFakeBrowserId> {
    static constexpr ControlInfo value{pagetest::kFakeBrowserId, 66, L"IFakeBrowser"};
};
} // namespace Kavio

namespace pagetest {

// The commands' owner. Each owner operation records itself in `trace` and in
// the host's call log ("Owner"), and fails the test when it runs on a control
// that is gone.
class FakeBrowser final : public Kavio::TCustomImpl<IFakeBrowser, FakeBrowser, Kavio::CEventCore, kFakeBrowserId>,
                          public Kavio::IPageCommandOwner {
public:
    // The store the next FakeBrowser takes (the fixture's own, unless a test
    // names another).
    static Kavio::SavedDataStore* storeForNext;

    FakeBrowser();
    ~FakeBrowser();

    int Own65() override { return 65; }

    // IPageCommandOwner
    Kavio::CEventCore& PageCore() override;
    Kavio::UILibInfo* PageHostContext() override;
    void SendPageReply(const Json::Value& request, const Json::Value& data, int retCode,
                       const std::string& msg) override;
    void CallHostAppCallback(const std::wstring& function, const std::wstring& json) override;
    bool NavigatePage(const std::wstring& url) override;
    std::wstring PreviousPageUrl() override;
    void RefreshPage() override;
    void MarkPageClosed() override;
    HWND PageWindow() override;
    FlashState PageFlashState() override;

    Kavio::PageCommandSet::Outcome Dispatch(const std::wstring& name, const std::wstring& json)
    {
        return commands.Dispatch(name, json);
    }
    Kavio::IControl* Control() { return static_cast<Kavio::IControl*>(this); }
    static bool IsAlive(const FakeBrowser* browser);

    // Set by the tests.
    HWND window = nullptr;
    FlashState flash{false, L""};
    std::wstring currentUrl;
    std::wstring previousUrl;
    ScriptPage* page = nullptr;           // runs the host-callback scripts when set
    std::function<void()> onHostAppCallback; // after the call is recorded

    // Recorded.
    std::vector<Reply> replies;
    std::vector<HostAppCall> hostAppCalls;
    std::vector<std::wstring> navigations;
    int refreshes = 0;
    bool closed = false;

private:
    void Note(const wchar_t* operation);

    Kavio::PageCommandSet commands;
};

// A hidden top-level window of the test thread that keeps the messages it
// receives; WM_NCLBUTTONDOWN ends there (the system's own answer would start
// a modal move).
class RecordingWindow {
public:
    RecordingWindow();
    ~RecordingWindow();
    RecordingWindow(const RecordingWindow&) = delete;
    RecordingWindow& operator=(const RecordingWindow&) = delete;

    HWND Get() const { return m_window; }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Message> received;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_window;
};

struct LogLine {
    int level;
    std::wstring text;
    bool operator==(const LogLine& o) const { return level == o.level && text == o.text; }
};
void PrintTo(const LogLine& line, std::ostream* out);

struct ScriptCallText {
    std::string function;
    std::string format;
    std::string text; // the one "s" argument
    bool operator==(const ScriptCallText& o) const
    {
        return function == o.function && format == o.format && text == o.text;
    }
};
void PrintTo(const ScriptCallText& call, std::ostream* out);

class PageCommandTest : public coretest::CoreTest {
protected:
    PageCommandTest();
    ~PageCommandTest() override;

    FakeBrowser* MakeBrowser(int parent = 0, const wchar_t* name = L"browser");
    // A browser of the same kind over a store of its own, kept until the test ends.
    FakeBrowser* MakeBrowserOverNewStore();
    // A host control of this type, made through the host's UI library.
    int MakeHostControl(unsigned type, const wchar_t* name, int parent, RECT rect);

    Kavio::PageCommandSet::Outcome Call(const std::wstring& name, const std::wstring& json)
    {
        return browser->Dispatch(name, json);
    }
    static std::vector<LogLine> LogLines();
    static std::vector<ScriptCallText> ScriptCalls();
    static void ClearHost();

    Kavio::SavedDataStore store;
    std::deque<Kavio::SavedDataStore> otherStores;
    FakeBrowser* browser = nullptr;
};

} // namespace pagetest
