// What the Blink browser control reads from its surroundings before it starts
// a page: the engine folder and the extra switches from the host's settings
// files, and the remote-debugging switch from the host's command line.
//
// The settings files are found beside the host executable, as the framework
// finds its own ("Kavio.ini" with its [Redirect] chain, and "zr_setting.ini"),
// never in the process's current folder, which whoever starts the host chooses.
#pragma once

#include <string>

namespace Kavio::ZRlink {

// The host executable's folder, "\" and [ZRlink] Path of Kavio.ini ("ZRBlink"
// when the key is missing), without a trailing backslash. Empty when the
// executable's folder cannot be read.
std::wstring ReadEngineFolder();

// [setting] extra_cmd of zr_setting.ini, trimmed of blanks; empty when none.
std::wstring ReadExtraCmd();
// [setting] single_process_debug of zr_setting.ini; 0 when none.
int ReadSingleProcessDebug();

// The host executable's file name (after its folder's last backslash).
std::wstring HostExeName();

// The remote-debugging switch of a command line: an argument (as the runtime
// splits the line, the program's own name excluded) that is exactly
// "--remote-debugging-port=" followed by a port of one to five digits, 1 to
// 65535. Anything else, also that text inside a longer argument, is no switch;
// the answer is then empty.
std::wstring RemoteDebuggingSwitch(const wchar_t* commandLine);
// The same for the process's own command line.
std::wstring ProcessRemoteDebuggingSwitch();

} // namespace Kavio::ZRlink
