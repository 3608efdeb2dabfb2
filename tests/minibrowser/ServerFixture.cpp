/*
 * Implements the recording delegate and the fixture that puts each test on a freshly reset server
 * and engine. SetUpTestSuite brings both libraries in once, SetUp fetches the server object and
 * clears old state, and TearDown resets the server and then checks the engine for leftovers. The
 * delegate methods defined here turn a call into text and hand it to Record, which checks the
 * thread, stores the text and runs the test's hook. The other helpers wrap plain strings as BSTRs
 * for the server's methods.
 */
#include "tests/minibrowser/ServerFixture.h"

#include "host/log/CallLog.h"
#include "platform/com/Bstr.h"
#include "tests/support/Process.h"

#include <cwchar>

namespace mbtest {

namespace {

std::wstring Text(const wchar_t* text)
{
    // Building a std::wstring from a null pointer is undefined, and a null argument should read
    // differently from an empty one in the record.
    return text ? text : L"(null)";
}

} // namespace

std::wstring Hex(int id)
{
    wchar_t text[16];
    _snwprintf(text, 16, L"0x%X", static_cast<unsigned>(id));
    // _snwprintf writes no terminator when the text fills the buffer; "0x" and eight digits with
    // their terminator need only 11 of the 16 places.
    text[15] = L'\0';
    return text;
}

Calls RecordingDelegate::Recorded(const std::wstring& prefix) const
{
    Calls found;
    for (const std::wstring& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    }
    return found;
}

HRESULT STDMETHODCALLTYPE RecordingDelegate::QueryInterface(REFIID, void** out)
{
    Record(L"QueryInterface()");
    if (!out)
        return E_POINTER;
    *out = static_cast<IUnknown*>(this);
    return S_OK;
}

void RecordingDelegate::OnTabAdded(int browser, int tabId)
{
    Record(L"OnTabAdded(" + Hex(browser) + L"," + std::to_wstring(tabId) + L")");
}

void RecordingDelegate::OnTabClosed(int browser, int tabId)
{
    Record(L"OnTabClosed(" + Hex(browser) + L"," + std::to_wstring(tabId) + L")");
}

void RecordingDelegate::OnRunCallBack(int browser, int tabId, int value)
{
    Record(L"OnRunCallBack(" + Hex(browser) + L"," + std::to_wstring(tabId) + L"," + std::to_wstring(value) + L")");
}

void RecordingDelegate::OnJSCall(int browser, int tabId, const wchar_t* name, const wchar_t* args)
{
    Record(L"OnJSCall(" + Hex(browser) + L"," + std::to_wstring(tabId) + L"," + Text(name) + L"," + Text(args) + L")");
}

void RecordingDelegate::Record(const std::wstring& call)
{
    EXPECT_EQ(GetCurrentThreadId(), m_thread) << "the server called its delegate on another thread";
    // Stored before the hook runs, so the hook finds its own call in `calls`, and calls the hook
    // causes land after it.
    calls.push_back(call);
    if (onCall)
        onCall(call);
}

std::wstring ServerTest::ExeFolder()
{
    return kvltest::ExeDirectory() + L"\\";
}

std::wstring ServerTest::ServerPath()
{
    for (const wchar_t* place : {L"minibrowser_shell.dll", L"ZRBlink\\minibrowser_shell.dll"}) {
        const std::wstring path = ExeFolder() + place;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES)
            return path;
    }
    return std::wstring();
}

void ServerTest::SetUpTestSuite()
{
    // Loaded once for the program, as a host keeps both. The engine first,
    // so that its test switches are there before the first tab loads it.
    static HMODULE engine = LoadLibraryW((ExeFolder() + L"ZRBlink\\zrclient.dll").c_str());
    static HMODULE shell = LoadLibraryW(ServerPath().c_str());
    (void)engine;
    (void)shell;
}

void ServerTest::SetUp()
{
    ASSERT_NE(mb.module, nullptr) << "minibrowser_shell.dll did not load";
    ASSERT_NE(zr.module, nullptr) << "zrclient.dll did not load";
    auto get = mb.Find<MiniBrowser::GetMiniBrowserServerProc>("GetMiniBrowserServer");
    ASSERT_NE(get, nullptr);
    server = get();
    mb.Reset();
    zr.Reset();
    KavioHost::ClearCallLog();
    // GTEST_SKIP and the ASSERTs above leave only this function, so a derived SetUp has to test
    // IsSkipped and HasFatalFailure before it goes on.
    HWND probe = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (!probe)
        GTEST_SKIP() << "no display";
    DestroyWindow(probe);
}

void ServerTest::TearDown()
{
    // The recording delegates outlive the test body, not the server's records.
    if (mb.module) {
        mb.Reset();
        zr.RunUntilIdle(15000);
        EXPECT_EQ(zr.LivePageHosts(), 0) << "a tab's page host was left alive";
        EXPECT_EQ(zr.OpenScriptExpectations(), 0) << "an expected script error did not come";
    }
}

int ServerTest::CreateAsTheControlDoes(const wchar_t* url, const wchar_t* title)
{
    RECT rect = {0, 0, 1024, 800};
    return Create(url, title, &rect, 0, false, false);
}

int ServerTest::Create(const wchar_t* url, const wchar_t* title, RECT* rect, int owner, bool show, bool topmost)
{
    const Com::Bstr urlCopy(url);
    const Com::Bstr titleCopy(title);
    return server->CreateBrowser(urlCopy.get(), titleCopy.get(), rect, owner, show, topmost);
}

HRESULT ServerTest::ExecuteJS(int tab, const wchar_t* script)
{
    const Com::Bstr copy(script);
    return server->ExecuteJS(tab, copy.get());
}

void ServerTest::Idle()
{
    // A failed ASSERT returns from this helper only; the calling test carries on with its next
    // line.
    ASSERT_EQ(mb.RunUntilIdle(15000), 1) << "the server or its pages did not become idle";
}

std::wstring ServerTest::Evaluate(int tab, const wchar_t* expression)
{
    const int page = mb.TabPageId(tab);
    // Page 0 means the tab has no page; the marker text then shows up in the caller's failed
    // comparison.
    if (page == 0)
        return L"<no page for tab " + std::to_wstring(tab) + L">";
    return zr.Evaluate(page, expression);
}

} // namespace mbtest
