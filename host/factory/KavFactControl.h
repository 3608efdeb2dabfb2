// The test switches of the stand-in KavFact.dll, exported beside
// CreateComponent. Tests that load the module themselves find them with
// GetProcAddress; programs linked with the import library call them directly.
#pragma once

#include <windows.h>

extern "C" {

enum KavFactSwitch {
    KAVFACT_EXPORT_ANSWERS_NULL = 1, // CreateComponent(361, 0) answers null
    KAVFACT_PART_CREATION_NULL = 2,  // the factory creates no part
    KAVFACT_PARTS_MANAGED = 3,       // IsManagedComponent answers 1 and keeps the part
    KAVFACT_RENEWAL_FAILS = 4,       // RenewLogFile answers INVALID_HANDLE_VALUE
};

typedef void (*KavFactSetSwitchProc)(int which, int on);
typedef void (*KavFactResetProc)();
typedef int (*KavFactEnableFileLogProc)(const wchar_t* path, DWORD maxSize);
typedef int (*KavFactLivePartsProc)();

// Turns one switch on or off; unknown switches are ignored.
void KavFactSetSwitch(int which, int on);
// All switches off, kept parts released, file log off, part names counted
// from 1 again.
void KavFactReset();
// From now on QueryLogSettings hands out the file `path` (created or opened,
// appended to) with its lock and `maxSize`; renewals open "<path>.<n>".
// Answers 1 when the file is open, 0 otherwise (file log then off).
int KavFactEnableFileLog(const wchar_t* path, DWORD maxSize);
// Parts created and not yet released.
int KavFactLiveParts();
}
