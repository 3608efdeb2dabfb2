// Blink::IBlinkEngine: the class object of the Blink engine library
// "zrclient.dll", handed out by its export GetClassObject.
//
// Exports of the library (found by name):
//   HRESULT __stdcall GetClassObject(REFCLSID clsid, IBlinkEngine** out)
//       CLSID_BlinkEngine only; the object is AddRef'd for the caller.
//   int GetCurrentState()          an engine state for reports; may be absent
//   void __stdcall Prefetch(BYTE)  warms the engine up; may be absent
//
// Binary contract: declaration order is slot order; COM calls (stdcall, the
// object as first argument). The meanings of operations 4-6 are the
// engine's; callers rely only on what is said here.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace Blink {

struct IWebPageHost;

// {F74A0135-1F32-44EF-B67A-DBD69A79F989}
inline constexpr GUID CLSID_BlinkEngine = {0xF74A0135, 0x1F32, 0x44EF, {0xB6, 0x7A, 0xDB, 0xD6, 0x9A, 0x79, 0xF9, 0x89}};

typedef HRESULT(STDMETHODCALLTYPE* GetClassObjectProc)(REFCLSID clsid, struct IBlinkEngine** out);
typedef int (*GetCurrentStateProc)();
typedef void(STDMETHODCALLTYPE* PrefetchProc)(BYTE reserved);

struct IBlinkEngine : IUnknown {
    // A new page host (reference count 1) on the calling thread.
    virtual HRESULT STDMETHODCALLTYPE CreateWebPageHost(IWebPageHost** out) = 0; // 3
    // Called once per process when no remote debugging was asked for.
    virtual HRESULT STDMETHODCALLTYPE Operation4() = 0;                          // 4
    // Hands out a cookie that Operation6 gives back (remote debugging on).
    virtual HRESULT STDMETHODCALLTYPE Operation5(DWORD* cookie) = 0;             // 5
    // Takes a cookie back; 0 is accepted and does nothing.
    virtual HRESULT STDMETHODCALLTYPE Operation6(DWORD cookie) = 0;              // 6
};

} // namespace Blink
