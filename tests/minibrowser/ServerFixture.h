// Drives the mini-browser server stand-in as the mini-browser window control
// does: finds minibrowser_shell.dll where the control looks for it (the
// program's folder, then its ZRBlink\ folder), takes the server object from
// its export, registers recording delegates and makes browsers with the
// control's arguments. Every test starts with both stand-ins (server and
// Blink engine) reset and fails when an unexpected call was recorded that
// it did not announce.
#pragma once

#include "engines/blink/StandInControl.h"
#include "engines/minibrowser/StandInControl.h"
#include "tests/support/UnexpectedCalls.h"

#include <engines/minibrowser/MiniBrowserServer.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace mbtest {

using Calls = std::vector<std::wstring>;

// A browser id as the server's log and the recorded calls print it.
std::wstring Hex(int id);

// A delegate that records each of its calls as "Name(args)", browser ids in
// hexadecimal ("OnTabAdded(0x1001,1)"), and counts its references.
class RecordingDelegate final : public MiniBrowser::IMiniBrowserDelegate {
public:
    Calls calls;
    int references = 0;
    bool closeAnswer = true;
    // Runs after each recorded call, with its text.
    std::function<void(const std::wstring&)> onCall;

    // The recorded calls that begin with `prefix`.
    Calls Recorded(const std::wstring& prefix) const;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }
    void Reserved3() override { Record(L"Reserved3()"); }
    void OnBrowserCreated(int browser) override { Record(L"OnBrowserCreated(" + Hex(browser) + L")"); }
    bool OnBeforeBrowserClose(int browser) override
    {
        Record(L"OnBeforeBrowserClose(" + Hex(browser) + L")");
        return closeAnswer;
    }
    void OnBrowserDestroyed(int browser) override { Record(L"OnBrowserDestroyed(" + Hex(browser) + L")"); }
    void OnTabAdded(int browser, int tabId) override;
    void OnTabClosed(int browser, int tabId) override;
    void OnRunCallBack(int browser, int tabId, int value) override;
    void OnJSCall(int browser, int tabId, const wchar_t* name, const wchar_t* args) override;
    void OnShowMainWindow(int value) override { Record(L"OnShowMainWindow(" + std::to_wstring(value) + L")"); }

private:
    void Record(const std::wstring& call);
    DWORD m_thread = GetCurrentThreadId();
};

class ServerTest : public ::testing::Test {
public:
    static void SetUpTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // IMiniBrowserServer::CreateBrowser as the window control calls it: BSTR
    // copies of the host's second and first texts (url, title), the rectangle
    // (0, 0, 1024, 800), 0, false, false.
    int CreateAsTheControlDoes(const wchar_t* url, const wchar_t* title = L"Mini");
    // The same with every argument given.
    int Create(const wchar_t* url, const wchar_t* title, RECT* rect, int owner, bool show, bool topmost);
    HRESULT ExecuteJS(int tab, const wchar_t* script);
    // Waits until the server told everything and the pages are idle; a
    // failure fails the test.
    void Idle();
    // A value in the page of an open tab, evaluated by the engine stand-in.
    std::wstring Evaluate(int tab, const wchar_t* expression);
    // The test makes `count` more unexpected calls on purpose.
    void AllowUnexpected(int count) { kvltest::ExpectUnexpectedCalls(m_allowedUnexpected += count); }

    static std::wstring ExeFolder();
    // Where the window control finds the server, or empty.
    static std::wstring ServerPath();

    MbStandIn mb;
    ZrStandIn zr;
    MiniBrowser::IMiniBrowserServer* server = nullptr;
    RecordingDelegate delegate;
    RecordingDelegate second;

private:
    int m_allowedUnexpected = 0;
};

} // namespace mbtest
