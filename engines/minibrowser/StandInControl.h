// The test-facing side of the mini-browser server stand-in, exported by
// minibrowser_shell.dll beside GetMiniBrowserServer. Tests and the demo find
// them by name in the loaded module (MbStandIn below does), so nothing links
// the server. Call them on the server's thread, never from inside a
// delegate call.
//
// The server lives in the Blink engine's folder (bin/ZRBlink/) and runs each
// tab's page in the Blink engine stand-in beside it (zrclient.dll with its
// page process): MbTabPageId gives the page's number there, for the
// engine's own test switches (engines/blink/StandInControl.h: ZrEvaluate,
// ZrExecutedScript, ZrMapUrl, ...).
//
// The call log names the server "MiniBrowserServer" (its operations, notes
// and refusals) and each delegate "Delegate#n", numbered from 1 in the order
// the server first saw it: "Delegate#1.OnTabAdded(0x1001,1)", logged before
// the call; OnBeforeBrowserClose adds its answer after it
// ("Delegate#1.OnBeforeBrowserClose=1"). Every call into a delegate has its
// stack pointer checked: a delegate whose slot pops the wrong number of
// argument bytes is recorded as "MiniBrowserServer.StackMismatch(...)" and
// as an unexpected call.
//
// The browser window: a tab strip of MB_STRIP_HEIGHT pixels across the top of
// the client area, one cell per tab in strip order, each
// min(MB_CELL_WIDTH, client width / tabs) wide from x 0; a left click in a
// cell makes its tab current. The current tab's page fills the client area
// below the strip and is shown; the other pages are hidden. A new
// tab becomes current; when the current tab closes its right neighbour,
// else its left one, does. WM_CLOSE asks OnBeforeBrowserClose; on true the
// tabs close (OnTabClosed each, in strip order), then the window
// (OnBrowserDestroyed). A window destroyed by anyone else reports the same.
#pragma once

#include "engines/common/StandInModule.h"

#include <windows.h>

extern "C" {

enum MbWindowGeometry {
    MB_STRIP_HEIGHT = 28,
    MB_CELL_WIDTH = 160,
};

// Closes every browser without calling a delegate, forgets every
// registration (without releasing the delegates), queued notices, failing
// steps and delegate numbers: browser ids start at 0x1001 again.
void MbReset();

// Runs the calling thread's messages until the server has told its
// delegates everything and every tab's page is idle. Answers 1, or 0 after
// timeoutMs.
int MbRunUntilIdle(DWORD timeoutMs);

// Makes the step fail for its next `count` calls (-1: every call; 0 ends
// it): "IMiniBrowserServer::Init" and "IMiniBrowserServer::Uninit" answer
// hr and change nothing; "IMiniBrowserServer::CreateBrowser" answers 0 and
// "IMiniBrowserServer::GetWindow" null; "IMiniBrowserServer::ExecuteJS"
// answers hr and drops the script; "Tab" makes no page for a new tab, so
// the tab is not opened. Each refusal logs "MiniBrowserServer.Failed(<step>)".
void MbFailStep(const char* step, HRESULT hr, int count);

// Open registrations in Init order and the delegate of each (null out of range).
int MbRegistrationCount();
void* MbRegistration(int index);

// Open browsers in creation order; the delegate a browser reports to (null
// when it is not open).
int MbBrowserCount();
int MbBrowserId(int index);
void* MbBrowserDelegate(int browser);

// A browser's tabs in strip order and its current tab (0: none).
int MbTabCount(int browser);
int MbTabId(int browser, int index);
int MbCurrentTab(int browser);
// The browser of an open tab, and its page in the Blink engine stand-in
// (ZrLastPageId numbering); 0 when the tab is not open.
int MbTabBrowser(int tab);
int MbTabPageId(int tab);

// What the user does in a browser window, with the notices it brings: a new
// tab loading url (answers its id, 0 when refused); closing a tab (1 when
// it was open).
int MbOpenTab(int browser, const wchar_t* url);
int MbCloseTab(int tab);
// Notices on request, queued like the others; 1 when the tab or browser is
// open: OnTabAdded again for an open tab (as a server that reports a tab
// twice); OnRunCallBack(browser, tab, value); OnShowMainWindow(value) to
// the browser's delegate.
int MbRepeatTabAdded(int tab);
int MbRunCallBack(int tab, int value);
int MbShowMainWindow(int browser, int value);
}

// Finds the exports in minibrowser_shell.dll, loaded before the object is
// made; every member is null when the module is not loaded.
struct MbStandIn : StandInModule {
    MbStandIn() : StandInModule(L"minibrowser_shell.dll") {}

#define MB_STAND_IN_EXPORT(name) decltype(&Mb##name) name = Find<decltype(&Mb##name)>("Mb" #name)
    MB_STAND_IN_EXPORT(Reset);
    MB_STAND_IN_EXPORT(RunUntilIdle);
    MB_STAND_IN_EXPORT(FailStep);
    MB_STAND_IN_EXPORT(RegistrationCount);
    MB_STAND_IN_EXPORT(Registration);
    MB_STAND_IN_EXPORT(BrowserCount);
    MB_STAND_IN_EXPORT(BrowserId);
    MB_STAND_IN_EXPORT(BrowserDelegate);
    MB_STAND_IN_EXPORT(TabCount);
    MB_STAND_IN_EXPORT(TabId);
    MB_STAND_IN_EXPORT(CurrentTab);
    MB_STAND_IN_EXPORT(TabBrowser);
    MB_STAND_IN_EXPORT(TabPageId);
    MB_STAND_IN_EXPORT(OpenTab);
    MB_STAND_IN_EXPORT(CloseTab);
    MB_STAND_IN_EXPORT(RepeatTabAdded);
    MB_STAND_IN_EXPORT(RunCallBack);
    MB_STAND_IN_EXPORT(ShowMainWindow);
#undef MB_STAND_IN_EXPORT
};
