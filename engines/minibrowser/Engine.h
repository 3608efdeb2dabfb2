// The Blink engine stand-in that runs the tabs' pages: zrclient.dll and its
// page process in this module's own folder, loaded on first need and never
// freed (its pages may outlive any one browser).
#pragma once

#include <engines/blink/WebPageHost.h>

#include <string>

namespace MbShell {

// This module (minibrowser_shell.dll) and its folder, with its trailing backslash.
HMODULE ShellModule();
std::wstring ModuleFolder();

// A new page host (reference count 1) and its number in the engine's test
// switches; null, with a note in the call log, when the engine or the page
// host cannot be had. The engine's class object is held only for the call.
Blink::IWebPageHost* NewPageHost(int* pageId);

// True when every page of the engine is idle (no engine: true); pings the
// pages that need it, so that a later call can tell.
bool PagesIdle();

} // namespace MbShell
