// KvlGpoStandIn.dll: the local group-policy object for the policy probe's tests.
// Wine has none, so the tests register this in-process server for its class id
// (CLSID_GroupPolicyObject) in the test prefix. It serves, as the machine
// section, a key below HKEY_CURRENT_USER that the tests fill with rules, and
// records how that key and every key opened below it are opened and closed:
// wine, running as root, would refuse no write access, so the record is how the
// tests see the access a probe asks for.
//
// Keys are watched through the registry imports of the process's executable
// (the test program, into which the probe is linked). Only the C calls below
// cross the module boundary; each module has its own runtime.
#pragma once

#include <windows.h>

extern "C" {

enum GpoStandInFault {
    GpoFaultNone = 0,
    GpoFaultNoObject = 1,    // the class object creates no policy object
    GpoFaultOpenRefused = 2, // OpenLocalMachineGPO fails
    GpoFaultNoKey = 3,       // GetRegistryKey fails
};

// One open relative to the served key or to a key opened below it.
struct GpoKeyOpen {
    REGSAM access;
    LONG status;
    wchar_t subkey[260]; // as passed, cut to fit
};

struct GpoStandInState {
    int objectsAlive;    // policy objects not released yet
    int openCalls;       // OpenLocalMachineGPO
    DWORD openFlags;     // of the last call
    int keyCalls;        // GetRegistryKey
    DWORD keySection;    // of the last call
    int keysHandedOut;
    int keysOpen;        // handed-out keys and keys opened below them, not closed yet
    int unexpectedCalls; // operations that no probe should call
};

// Registers the server (this module's own path) for CLSID_GroupPolicyObject.
HRESULT GpoStandInRegister();
// Serves HKEY_CURRENT_USER\servedKey from now on, without a fault, and forgets
// what was recorded.
void GpoStandInReset(const wchar_t* servedKey);
void GpoStandInSetFault(int fault);
void GpoStandInGetState(GpoStandInState* state);
// Copies up to capacity records in the order of the opens; answers their number.
int GpoStandInKeyOpens(GpoKeyOpen* out, int capacity);

} // extern "C"
