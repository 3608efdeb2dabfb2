// The exports of minibrowser_shell.dll: the server's one (GetMiniBrowserServer)
// and the test-facing ones of StandInControl.h. No exception leaves any of them.
#include "engines/common/Fenced.h"
#include "engines/minibrowser/StandInControl.h"
#include "engines/minibrowser/Server.h"

using MbShell::Browser;
using MbShell::TheServer;
using StandIn::Fenced;

extern "C" {

MiniBrowser::IMiniBrowserServer* GetMiniBrowserServer()
{
    // The same server object that the Mb exports below act on.
    return &TheServer();
}

void MbReset()
{
    // Fenced has to return a value, so the lambda answers a 0 that nobody reads.
    Fenced([] { TheServer().Reset(); return 0; }, 0);
}

int MbRunUntilIdle(DWORD timeoutMs)
{
    return Fenced([&] { return TheServer().RunUntilIdle(timeoutMs) ? 1 : 0; }, 0);
}

void MbFailStep(const char* step, HRESULT hr, int count)
{
    // A null step is ignored and leaves the failure settings alone.
    if (step)
        Fenced([&] { TheServer().SetFailure(step, hr, count); return 0; }, 0);
}

int MbRegistrationCount()
{
    return static_cast<int>(TheServer().Registrations().size());
}

void* MbRegistration(int index)
{
    // The index is a position in the list as it stands now; outside it the answer is null.
    const auto& registrations = TheServer().Registrations();
    return index >= 0 && index < static_cast<int>(registrations.size()) ? registrations[static_cast<size_t>(index)]
                                                                       : nullptr;
}

int MbBrowserCount()
{
    return Fenced([] { return static_cast<int>(TheServer().BrowserIds().size()); }, 0);
}

int MbBrowserId(int index)
{
    return Fenced(
        [&] {
            // The ids are fetched anew at each call, so an index holds only until the set of
            // browsers changes. 0 means no such browser.
            const std::vector<int> ids = TheServer().BrowserIds();
            return index >= 0 && index < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(index)] : 0;
        },
        0);
}

void* MbBrowserDelegate(int browser)
{
    Browser* found = TheServer().FindBrowser(browser);
    // The browser does not own its delegate, and no reference is added here for the caller.
    return found ? found->Delegate() : nullptr;
}

int MbTabCount(int browser)
{
    Browser* found = TheServer().FindBrowser(browser);
    return found ? static_cast<int>(found->Tabs().size()) : 0;
}

int MbTabId(int browser, int index)
{
    // The index is the place in the strip, so closing a tab moves those to its right down by one.
    Browser* found = TheServer().FindBrowser(browser);
    if (!found || index < 0 || index >= static_cast<int>(found->Tabs().size()))
        return 0;
    return found->Tabs()[static_cast<size_t>(index)]->Id();
}

int MbCurrentTab(int browser)
{
    Browser* found = TheServer().FindBrowser(browser);
    // 0 stands both for an unknown browser and for one without tabs.
    return found ? found->CurrentTab() : 0;
}

int MbTabBrowser(int tab)
{
    Browser* found = TheServer().BrowserOfTab(tab);
    return found ? found->Id() : 0;
}

int MbTabPageId(int tab)
{
    Browser* found = TheServer().BrowserOfTab(tab);
    // FindTab's answer is used unchecked: this relies on BrowserOfTab naming only a browser that
    // holds the tab.
    return found ? found->FindTab(tab)->PageId() : 0;
}

int MbOpenTab(int browser, const wchar_t* url)
{
    // A null url is passed on as empty text, since a std::wstring cannot be made from null. An
    // exception answers 0.
    return Fenced([&] { return TheServer().OpenTab(browser, url ? url : L""); }, 0);
}

int MbCloseTab(int tab)
{
    // 0 covers both a refusal by the server and an exception, and the caller cannot tell them
    // apart.
    return Fenced([&] { return TheServer().CloseTab(tab) ? 1 : 0; }, 0);
}

int MbRepeatTabAdded(int tab)
{
    return Fenced([&] { return TheServer().RepeatTabAdded(tab) ? 1 : 0; }, 0);
}

int MbRunCallBack(int tab, int value)
{
    return Fenced([&] { return TheServer().RunCallBack(tab, value) ? 1 : 0; }, 0);
}

int MbShowMainWindow(int browser, int value)
{
    return Fenced([&] { return TheServer().ShowMainWindow(browser, value) ? 1 : 0; }, 0);
}

} // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved)
{
    // Freed by FreeLibrary (not at process exit): the window classes must go
    // with the code of their window procedures.
    if (reason == DLL_PROCESS_DETACH && !reserved) {
        // Windows does not drop a DLL's classes when it unloads. After a reload, Browser::Create
        // would accept the existing class as its own, and its windows would call a procedure
        // address that is no longer valid.
        Browser::UnregisterWindowClass();
        MbShell::Server::UnregisterWindowClass();
    }
    return TRUE;
}
