// Trident::ITridentEngine: the class object of the Trident engine library
// "ZRTrident3.dll", handed out by its export GetClassObject.
//
// Export of the library (found by name):
//   HRESULT __stdcall GetClassObject(REFCLSID clsid, ITridentEngine** out)
//       clsid must be CLSID_TridentEngine (the identifier of
//       IZRTrident3Delegate); the one engine object of the process, AddRef'd
//       for the caller. Another clsid: CLASS_E_CLASSNOTAVAILABLE, null out.
//
// Binary contract: declaration order is slot order; COM calls (stdcall, the
// object as first argument). Operations 4-6 belong to the engine and are not
// called by the host. All operations expect the thread that initialised the
// engine.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace Trident {

struct ITridentBrowser;
struct ITridentChannel;
struct IZRTrident3Delegate;

// {BD25CA64-E845-499F-B364-98FBE4B3C64D}, the same identifier as IZRTrident3Delegate's.
inline constexpr GUID CLSID_TridentEngine = {0xBD25CA64, 0xE845, 0x499F, {0xB3, 0x64, 0x98, 0xFB, 0xE4, 0xB3, 0xC6, 0x4D}};
// {BCF3C7B4-B7B0-4245-BE4F-52035D6D21EC}
inline constexpr GUID IID_ITridentEngine = {0xBCF3C7B4, 0xB7B0, 0x4245, {0xBE, 0x4F, 0x52, 0x03, 0x5D, 0x6D, 0x21, 0xEC}};

typedef HRESULT(STDMETHODCALLTYPE* GetClassObjectProc)(REFCLSID clsid, struct ITridentEngine** out);

struct ITridentEngine : IUnknown {
    // Hands the engine the host's delegate, which it holds (AddRef) until the
    // engine shuts down; the engine asks it at once for the UI main parts
    // (QueryService, held as long) and calls its Operation4. Negative: the
    // engine cannot run (nothing is held); E_UNEXPECTED when a delegate is
    // held already.
    virtual HRESULT STDMETHODCALLTYPE Initialize(IZRTrident3Delegate* delegate) = 0; // 3
    virtual HRESULT STDMETHODCALLTYPE Operation4() = 0;                              // 4
    virtual HRESULT STDMETHODCALLTYPE Operation5() = 0;                              // 5
    virtual HRESULT STDMETHODCALLTYPE Operation6() = 0;                              // 6
    // A new browser object (reference count 1 for the caller) with no window
    // yet: ITridentBrowser::Create makes it. Fails before Initialize.
    virtual HRESULT STDMETHODCALLTYPE CreateBrowser(ITridentBrowser** out) = 0; // 7
    // The channel of the page whose script is calling the host right now
    // (inside the page's call of its "external" object), AddRef'd for the
    // caller: what it carries reaches that page's browser. Outside a page's
    // call there is no calling page: E_UNEXPECTED, null out.
    virtual HRESULT STDMETHODCALLTYPE GetChannel(ITridentChannel** out) = 0; // 8
};

} // namespace Trident

__CRT_UUID_DECL(Trident::ITridentEngine, 0xBCF3C7B4, 0xB7B0, 0x4245, 0xBE, 0x4F, 0x52, 0x03, 0x5D, 0x6D, 0x21, 0xEC)
