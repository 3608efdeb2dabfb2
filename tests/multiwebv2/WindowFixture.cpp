/*
 * Brings up the window under test and turns what it does into lists that tests can compare. The
 * libraries are loaded once; before each test both are reset and a listener is set on the host's
 * UI events, and MakeWindow then makes the window and takes its delegate from the newest
 * registration. Calls through that delegate come back as events the listener gathers, while
 * scripts sent into tabs are read from the window's log. Reading empties both, so a test sees only
 * what is new.
 */
#include "tests/multiwebv2/WindowFixture.h"

#include "tests/support/Process.h"

namespace mwtest {

void WindowTest::SetUpTestSuite()
{
    // Loaded once for the program, as a host keeps both: the engine first, so
    // that its test switches are there before a tab loads it.
    const std::wstring folder = kvltest::ExeDirectory() + L"\\ZRBlink\\";
    static HMODULE engine = LoadLibraryW((folder + L"zrclient.dll").c_str());
    static HMODULE shell = LoadLibraryW((folder + L"minibrowser_shell.dll").c_str());
    (void)engine;
    (void)shell;
}

void WindowTest::SetUp()
{
    // A failure here skips the test's body, but TearDown still runs, which is why it checks the
    // module again.
    ASSERT_NE(mb.module, nullptr) << "minibrowser_shell.dll did not load";
    ASSERT_NE(zr.module, nullptr) << "zrclient.dll did not load";
    mb.Reset();
    zr.Reset();
    // The probe is never shown; it only tells whether windows can be made here, so that tests
    // needing the server's window can skip.
    HWND probe = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    haveDisplay = probe != nullptr;
    if (probe)
        DestroyWindow(probe);
    events.onEvent = [this](int source, Kavio::IVariableParam* bag) {
        // A missing bag counts as type 0 and is dropped with all the other events.
        const int type = bag ? bag->GetInt(4, 0) : 0;
        if (type != 0x1300109 && type != 0x1300116)
            return;
        const wchar_t* name = bag->GetStringPtr(0x1300110);
        const wchar_t* json = bag->GetStringPtr(0x1300111);
        proxyEvents.push_back(ProxyEvent{source, type, name ? name : L"", json ? json : L""});
    };
}

void WindowTest::TearDown()
{
    // The test may have destroyed the window itself, so the handle is looked up first. The window
    // goes before the server is reset, so that its registration ends while the server still has
    // it.
    if (handle && lib->GetControl(handle))
        lib->DestroyChild(handle);
    if (mb.module) {
        mb.Reset();
        zr.RunUntilIdle(15000);
    }
}

int WindowTest::MakeWindow()
{
    const int before = mb.RegistrationCount();
    handle = Make(kWindowType, L"MiniWindow", RECT{10, 10, 110, 60}, [](Kavio::IVariableParam* bag) {
        bag->SetString(0x400000 + 48, L"on_js");
        bag->SetInt(10, 1);
    });
    window2 = handle ? lib->GetControl(handle) : nullptr;
    EXPECT_EQ(mb.RegistrationCount(), before + 1) << "the window registers its delegate when it is made";
    // The newest registration is this window's, as the count checked above has grown by one.
    delegate = mb.RegistrationCount() > 0 ? mb.Registration(mb.RegistrationCount() - 1) : nullptr;
    TakeLog(L"");
    TakeScripts();
    return handle;
}

std::vector<int> WindowTest::Proxies()
{
    std::vector<int> handles;
    for (Kavio::IControl* child = window2->GetFirstChild(); child; child = child->GetNextSibling())
        handles.push_back(child->GetHandle());
    return handles;
}

std::vector<ProxyEvent> WindowTest::TakeProxyEvents()
{
    std::vector<ProxyEvent> taken;
    taken.swap(proxyEvents);
    return taken;
}

std::vector<std::wstring> WindowTest::TakeSentScripts()
{
    const std::wstring tag = L"[CMultiWebV2]ExcecuteJSEx,tab_id=";
    const std::wstring refusal = L"[CMultiWebV2]ExcecuteJSEx refused,tab_id=";
    std::vector<std::wstring> sent;
    // This shorter text matches sent and refused lines alike, so both stay in the order they were
    // logged.
    for (const std::wstring& line : TakeLog(L"[CMultiWebV2]ExcecuteJSEx")) {
        const size_t refused = line.find(refusal);
        if (refused != std::wstring::npos) {
            const std::wstring rest = line.substr(refused + refusal.size());
            sent.push_back(rest.substr(0, rest.find(L',')) + L":refused");
            continue;
        }
        const size_t at = line.find(tag);
        if (at == std::wstring::npos)
            continue;
        std::wstring rest = line.substr(at + tag.size());
        const size_t comma = rest.find(L',');
        // Only the first comma divides, so commas within a script survive: "tab_id=3,f(1,2)"
        // becomes "3:f(1,2)".
        sent.push_back(rest.substr(0, comma) + L":" + (comma == std::wstring::npos ? L"" : rest.substr(comma + 1)));
    }
    return sent;
}

void WindowTest::Idle()
{
    // A failed ASSERT leaves only this function; the calling test goes on with its next line.
    ASSERT_EQ(mb.RunUntilIdle(15000), 1) << "the server or its pages did not become idle";
}

} // namespace mwtest
