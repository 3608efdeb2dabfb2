#include "tests/blink_browser/BrowserFixture.h"

#include "framework/registry/Exports.h"
#include "framework/registry/ModuleRegistry.h"
#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/FactoryExport.h"
#include "tests/support/Process.h"
#include "tests/support/PublishedServices.h"
#include "tests/support/UnexpectedCalls.h"
#include "web/blink/ZRlinkWebBrowser.h"

#include "host/factory/KavFactControl.h"

#include <cstdio>

namespace blinktest {

namespace {

// FakeTicks takes no context, so the time lives here. Two TickScopes alive together would share
// this value, and the first to end would remove the source for both.
DWORD g_fakeTicks = 0;

DWORD WINAPI FakeTicks()
{
    return g_fakeTicks;
}

HMODULE FactoryModule()
{
    static HMODULE factory = LoadLibraryW(L"KavFact.dll"); // stays: the library keeps its factory
    return factory;
}

void RegisterOnce()
{
    static const bool registered = [] {
        Kavio::RegisterZRlinkWebBrowser();
        return true;
    }();
    (void)registered;
}

} // namespace

void EventLog::OnUIEvent(int, Kavio::IVariableParam* bag)
{
    // Key 4 carries the event type. A null bag is still recorded, as type 0 with empty maps.
    HeardEvent event{bag ? bag->GetInt(4, 0) : 0, {}, {}};
    if (bag) {
        for (unsigned key : {0x1300101u, 0x1300110u, 0x1300111u, 0x1300119u, 0x1300120u}) {
            if (const wchar_t* text = bag->GetStringPtr(key))
                event.strings[key] = text;
        }
        // HasInt keeps a stored 0 apart from an absent key, so a test can compare the whole map
        // and see {0x1300115, 0} in it.
        for (unsigned key : {0x1300114u, 0x1300115u, 0x1300121u}) {
            if (bag->HasInt(key))
                event.ints[key] = bag->GetInt(key, 0);
        }
    }
    // Recorded before the callback, so onEvent finds the event in heard. The reference points into
    // the vector: a callback that causes another event must not use it afterwards.
    heard.push_back(event);
    if (onEvent)
        onEvent(heard.back());
}

std::vector<int> EventLog::Types() const
{
    std::vector<int> types;
    for (const HeardEvent& event : heard) {
        if (event.type != 0x300010)
            types.push_back(event.type);
    }
    return types;
}

// Searches from the newest event back and gives null when none has the type. The pointer holds
// until the next event is recorded, as the vector may then move.
const HeardEvent* EventLog::Last(int type) const
{
    for (auto it = heard.rbegin(); it != heard.rend(); ++it) {
        if (it->type == type)
            return &*it;
    }
    return nullptr;
}

int EventLog::Count(int type) const
{
    int count = 0;
    for (const HeardEvent& event : heard)
        count += event.type == type ? 1 : 0;
    return count;
}

void BrowserTest::SetUpTestSuite()
{
    // Loaded once for the program, as the control keeps its engine; the
    // stand-in's test exports are found in it.
    static HMODULE engine = LoadLibraryW((EngineFolder() + L"\\zrclient.dll").c_str());
    (void)engine;
}

void BrowserTest::SetUp()
{
    kvltest::PublishedServices();
    RegisterOnce();
    Kavio::SetDllSafeFlag(1);
    ASSERT_NE(FactoryModule(), nullptr);
    Kavio::g_hFactoryModule = FactoryModule();
    if (auto reset = kvltest::FactoryExport<KavFactResetProc>("KavFactReset"))
        reset();
    ASSERT_NE(zr.module, nullptr) << "zrclient.dll did not load from the engine folder";
    zr.Reset();
    Kavio::SetBrowserTickSource(nullptr);
    kvltest::PublishedServices().Logger().Clear();
    kvltest::PublishedServices().Dispatcher().Clear();
    KavioHost::ClearCallLog();
    // A missing window skips the test instead of failing it. TearDown still runs then, with no
    // browsers to release.
    rootWindow = host.CreateRootWindow(L"blink browser test");
    if (!rootWindow)
        GTEST_SKIP() << "no display";
}

void BrowserTest::TearDown()
{
    // Newest first. Each Browser holds the listener the host was given, so Release unhooks them
    // all before clear() frees them.
    for (auto it = browsers.rbegin(); it != browsers.rend(); ++it)
        Release(**it);
    browsers.clear();
    Idle();
    Kavio::SetBrowserTickSource(nullptr);
    EXPECT_EQ(zr.OpenScriptExpectations(), 0) << "an expected script error did not come";
    EXPECT_EQ(zr.FrameHandlesLeftOpen(), 0) << "a frame mapping was left open";
}

void BrowserTest::AllowUnexpected(int count)
{
    // Passes the running total, not the increment: AllowUnexpected(2) followed by
    // AllowUnexpected(1) ends with 3.
    kvltest::ExpectUnexpectedCalls(m_allowedUnexpected += count);
}

KavioHost::UniqueBag BrowserTest::FirstBag(const BrowserOptions& options)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x300009, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(host.Context())));
    bag->SetDword(0x300063, static_cast<unsigned>(options.parent));
    bag->SetString(5, L"browser");
    bag->SetInt(0x100001, options.rect.left);
    bag->SetInt(0x100002, options.rect.top);
    // The options hold edges while the bag takes a size: the default {20, 30, 340, 230} goes in as
    // 20, 30, 320, 200.
    bag->SetInt(0x100003, options.rect.right - options.rect.left);
    bag->SetInt(0x100004, options.rect.bottom - options.rect.top);
    // A windowed control leaves the key out and so relies on the default of win_mode, which the
    // component's table gives as true.
    if (options.windowless)
        bag->SetInt(0x1100106, 0);
    if (options.url)
        bag->SetString(0x10020C, options.url);
    // Runs last, so it gets the filled bag and can add to it.
    if (options.configure)
        options.configure(bag.get());
    return bag;
}

Browser& BrowserTest::Make(const BrowserOptions& options)
{
    // Held by pointer, so the returned reference and the registered listener stay valid when a
    // later Make grows the vector.
    browsers.push_back(std::make_unique<Browser>());
    Browser& browser = *browsers.back();
    const int pagesBefore = zr.LastPageId();
    Kavio::IComponent* component = CreateComponent(0x01F0000A, 0);
    // Not an ASSERT, since that needs a function returning void; the early return hands back a
    // Browser whose control is null.
    EXPECT_NE(component, nullptr);
    if (!component)
        return browser;
    browser.control = component;
    {
        KavioHost::UniqueBag bag = FirstBag(options);
        Call<void>(browser, kSetProperty, static_cast<Kavio::IVariableParam*>(bag.get()));
    }
    browser.handle = Call<int>(browser, kGetHandle);
    EXPECT_NE(browser.handle, 0) << "the control did not register with the host";
    // Hooked up before Create and WM_CREATE, so that the events of the first navigation are heard
    // too.
    host.UILib()->AddUIEventListener(browser.handle, &browser.events);
    if (options.beforeCreate)
        options.beforeCreate(browser.handle);
    Call<BOOL>(browser, kCreate, 0, host.LayerManager()->GetOwnerHWND(options.parent));
    LRESULT result = 0;
    host.LayerManager()->SendMessage(WM_CREATE, 0, 0, &result, browser.handle);
    // The engine's newest page number tells whether creation made a page: 3 before and 4 after
    // gives page 4, while 3 and 3 leaves page at 0.
    if (zr.LastPageId() != pagesBefore)
        browser.page = zr.LastPageId();
    Idle();
    return browser;
}

void BrowserTest::Release(Browser& browser)
{
    // Lets a test release a control itself: TearDown then passes over it.
    if (!browser.control)
        return;
    if (browser.handle)
        host.UILib()->RemoveUIEventListener(browser.handle, &browser.events);
    Call<void>(browser, kRelease, 0);
    browser.control = nullptr;
}

void BrowserTest::Idle()
{
    // A fatal failure leaves Idle alone; the caller, such as Make or Tick, runs on with the test
    // marked as failed.
    ASSERT_EQ(zr.RunUntilIdle(20000), 1) << "the pages did not become idle";
}

void BrowserTest::Tick(int ticks)
{
    for (int i = 0; i < ticks; ++i) {
        host.Clock().Step();
        Idle();
    }
}

std::wstring BrowserTest::Evaluate(const Browser& browser, const wchar_t* expression)
{
    return zr.Evaluate(browser.page, expression);
}

void BrowserTest::Serve(const wchar_t* url, const std::wstring& html)
{
    zr.MapUrl(url, html.c_str());
}

std::vector<std::wstring> BrowserTest::LogLines(const std::wstring& prefix) const
{
    std::vector<std::wstring> lines;
    for (const KavioHost::LoggedLine& line : kvltest::PublishedServices().Logger().Lines()) {
        if (line.text.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line.text);
    }
    return lines;
}

void BrowserTest::ClearLog()
{
    kvltest::PublishedServices().Logger().Clear();
    kvltest::PublishedServices().Dispatcher().Clear();
    KavioHost::ClearCallLog();
}

std::vector<std::wstring> BrowserTest::EngineCalls(const Browser& browser, const std::wstring& object) const
{
    // The closing dot keeps the numbers apart: "Browser#1." is no prefix of "Browser#12.".
    const std::wstring prefix = object + L"#" + std::to_wstring(browser.page) + L".";
    std::vector<std::wstring> calls;
    for (const std::wstring& entry : kvltest::CallLogEntries({prefix}))
        calls.push_back(entry.substr(prefix.size()));
    return calls;
}

void* BrowserTest::CoreOf(const Browser& browser)
{
    // The pointer was stored as an IComponent, so the first cast from void* must name that type.
    // The later casts go through the class and let the compiler adjust the address for the core
    // table.
    auto* component = static_cast<Kavio::IComponent*>(browser.control);
    auto* control = static_cast<Kavio::CZRlinkWebBrowser*>(static_cast<Kavio::IZRlinkWebBrowser*>(component));
    return static_cast<Kavio::IControlCore*>(control);
}

TickScope::TickScope(DWORD start)
{
    // Set before the source is installed, so the control can't read the time of an earlier scope.
    g_fakeTicks = start;
    Kavio::SetBrowserTickSource(&FakeTicks);
}

TickScope::~TickScope()
{
    Kavio::SetBrowserTickSource(nullptr);
}

void TickScope::Set(DWORD now)
{
    g_fakeTicks = now;
}

// Takes the text up to the first star literally, then tries the rest of the pattern on each
// remaining tail. For "a*c" and "abc" the rest "c" fails on "bc" and matches "c". The last tail is
// empty, so a closing star also matches nothing.
bool Matches(const std::wstring& pattern, const std::wstring& text)
{
    const size_t star = pattern.find(L'*');
    if (star == std::wstring::npos)
        return pattern == text;
    // A text shorter than the literal part fails here, which keeps substr below within range.
    if (text.compare(0, star, pattern, 0, star) != 0)
        return false;
    const std::wstring rest = pattern.substr(star + 1);
    for (size_t at = star; at <= text.size(); ++at) {
        if (Matches(rest, text.substr(at)))
            return true;
    }
    return false;
}

::testing::AssertionResult AllMatch(const std::vector<std::wstring>& patterns, const std::vector<std::wstring>& texts)
{
    auto listing = [&] {
        std::string out = "\n  got:";
        for (const std::wstring& text : texts)
            out += "\n    " + std::string(text.begin(), text.end());
        return out;
    };
    if (patterns.size() != texts.size())
        return ::testing::AssertionFailure() << patterns.size() << " patterns, " << texts.size() << " texts"
                                             << listing();
    for (size_t i = 0; i < patterns.size(); ++i) {
        if (!Matches(patterns[i], texts[i]))
            return ::testing::AssertionFailure() << "at " << i << ": expected "
                                                 << std::string(patterns[i].begin(), patterns[i].end()) << listing();
    }
    return ::testing::AssertionSuccess();
}

std::wstring EngineFolder()
{
    wchar_t name[64] = L"ZRBlink";
    // The result is 0 for an unset or empty variable and the needed size when the buffer is too
    // small. The buffer can't be relied on in either case, so the default is written again; 63
    // characters is the longest name taken.
    const DWORD length = GetEnvironmentVariableW(L"KVL_TEST_ENGINE_FOLDER", name, 64);
    if (length == 0 || length >= 64)
        wcscpy(name, L"ZRBlink");
    return kvltest::ExeDirectory() + L"\\" + name;
}

int RunInChild(const std::string& testName, const std::wstring& extraArguments, const std::wstring& exe,
               const std::wstring& folder)
{
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring program = exe.empty() ? std::wstring(self) : exe;
    // The program path is quoted because it may hold spaces; extraArguments goes in as it is, so
    // the caller does its own quoting.
    std::wstring line = L"\"" + program + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                        std::wstring(testName.begin(), testName.end()) + L" " + extraArguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write to its command line, hence the mutable buffer. A child that can't
    // be started gives -1.
    if (!CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process))
        return -1;
    // After two minutes without an exit the code read below is STILL_ACTIVE (259), so a hung child
    // also counts as failed.
    WaitForSingleObject(process.hProcess, 120000);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

} // namespace blinktest
