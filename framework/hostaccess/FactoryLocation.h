// Finding and loading the factory module "KavFact.dll": the module the host
// handed over, or the one that the [361] DLL entry of the settings file
// "Kavio.ini" names. The settings file is found from the settings path, the
// executable's folder and a chain of [Redirect] entries.
//
// Paths are wide strings of at most 259 characters in buffers of PathCapacity.
// Every helper takes its output with its capacity in characters and refuses
// (answers false) what does not fit; a refused step ends the lookup, so no cut
// path is ever loaded.
#pragma once

#include <kavio/ComponentFactory.h>

#include <windows.h>

namespace Kavio {

enum : int {
    PathCapacity = 260,
    // Files a [Redirect] chain may pass through, the first one included.
    MaxRedirectFiles = 8,
};

// The module the host handed over; otherwise the module that the settings file
// names, loaded with its own folder first in its dependency search (forward
// slashes in the path are read as backslashes). Null when no module is found or
// the named path is not a fully qualified local path. A null settings path
// counts as empty. Nothing loaded here is ever freed.
HMODULE LoadFactoryModule(const wchar_t* settingsPath);

// Calls the module's export "CreateComponent"(componentId, 0); null, with a
// debugger message, when the export is missing or answers null.
IKavioComponentFactory* CreateFactoryComponent(HMODULE module, int componentId);

// The settings file to use: "Kavio.ini" in the executable folder for a null or
// empty path, the executable folder + "\" + path for a relative one, the path
// itself otherwise; then its [Redirect] chain.
bool ResolveIniPath(const wchar_t* path, wchar_t* out, int capacity);
// Follows [Redirect] Path from file: blank ends the chain at the file, a relative
// value ends it at that file beside the current one (whose own entry is not
// read), an absolute value goes on from that file. A chain that comes back to a
// file it has read, or passes more than MaxRedirectFiles files, fails.
bool FollowIniRedirect(const wchar_t* file, wchar_t* out, int capacity);
// [361] DLL of the settings file: an absolute value unchanged, a relative (or
// empty) one placed by ResolveDefaultDllPath.
bool ReadFactoryDllPath(const wchar_t* iniFile, wchar_t* out, int capacity);
// Places a relative module name: beside the settings file when [361]
// NotUseDefaultDllPath begins with "1" or [DefaultValue] DllPath is blank;
// otherwise DllPath + "\" + name, itself placed beside the settings file when it
// is relative.
bool ResolveDefaultDllPath(const wchar_t* iniFile, const wchar_t* name, wchar_t* out, int capacity);

// Reads the value (at most 1023 characters; a null default reads as empty) and
// copies it trimmed of surrounding spaces and tabs; empty when it does not fit.
void ReadIniString(const wchar_t* file, const wchar_t* section, const wchar_t* key,
                   const wchar_t* defaultText, wchar_t* out, int capacity);
// A text of blanks only is copied unchanged; a text that does not fit into
// capacity - 1 characters leaves the output empty.
void TrimBlanks(const wchar_t* text, wchar_t* out, int capacity);

// folder + "\" + name, or name alone for a blank folder.
bool JoinPath(const wchar_t* folder, const wchar_t* name, wchar_t* out, int capacity);
// The file's folder through its last separator, followed by name; a file without
// a separator is taken as the folder itself.
bool CombineWithFolderOf(const wchar_t* file, const wchar_t* name, wchar_t* out, int capacity);
// The executable folder + "\" + name.
bool MakeExeRelativePath(const wchar_t* name, wchar_t* out, int capacity);
// The folder of the process's executable without the final backslash ("C:" for a
// drive's root), cached once found; empty while it cannot be read whole.
const wchar_t* GetExeDirectory();

// True for null and for a path with no ":" anywhere that does not begin with "\".
bool IsRelativePath(const wchar_t* path);
// A drive letter, ":" and a separator: no network path, no drive-relative path.
bool IsFullyQualifiedLocalPath(const wchar_t* path);
// True for null, empty, and spaces and tabs only.
bool IsBlank(const wchar_t* text);
bool IsBlankChar(wchar_t c);

// The last backslash, else the last slash, else null.
const wchar_t* FindLastSlash(const wchar_t* path);
const wchar_t* FindLastChar(const wchar_t* text, wchar_t c);

// Not null and shorter than capacity.
bool FitsIn(const wchar_t* text, int capacity);
// These leave the output untouched when they refuse.
bool SafeCopy(wchar_t* out, int capacity, const wchar_t* text);
bool SafeCopyN(wchar_t* out, int capacity, const wchar_t* text, int count);
bool SafeAppend(wchar_t* out, int capacity, const wchar_t* text);

} // namespace Kavio
