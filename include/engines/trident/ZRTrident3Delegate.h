// Trident::IZRTrident3Delegate: the host's one delegate per process, handed
// to ITridentEngine::Initialize. The engine asks it where the render
// executable lies, which object pages reach as "external", how the UI
// thread's message loop runs, and hands it the page-side requests (scripts
// for every frame, frame navigations).
//
// Binary contract: declaration order is slot order; COM calls (stdcall, the
// delegate as first argument), after IServiceProvider's QueryService (3).
// The engine calls it only on the thread that initialised it, from that
// thread's message loop or from a page's script.
#pragma once

#include <windows.h>
#include <oaidl.h>
#include <servprov.h>

namespace Trident {

struct ITridentBrowser;

// {BD25CA64-E845-499F-B364-98FBE4B3C64D}
inline constexpr GUID IID_IZRTrident3Delegate = {0xBD25CA64, 0xE845, 0x499F, {0xB3, 0x64, 0x98, 0xFB, 0xE4, 0xB3, 0xC6, 0x4D}};

// Types of OnMessage.
enum : int {
    TRIDENT_MESSAGE_SCRIPT = 0,   // text: a script for every frame of the page (ExecScript kind 0)
    TRIDENT_MESSAGE_STATE = 1,    // the engine's state message; the text is not meant to be read
    TRIDENT_MESSAGE_NAVIGATE = 2, // text: "URL\r\nframe name\r\n" (ExecScript kind 2)
};

// QueryService (3): the engine asks for IZRTrident3UIMainParts (any service
// id) once in Initialize.
struct IZRTrident3Delegate : IServiceProvider {
    virtual int STDMETHODCALLTYPE Operation4() = 0; // 4
    // The object that every document's "external" reaches, asked for once
    // per document and released with it. Reading external.<name> in a page
    // calls GetIDsOfNames(IID_NULL, {name}, 1); calling it calls Invoke(id,
    // IID_NULL, DISPATCH_METHOD) with the arguments last first, a result
    // variant, an exception record and an argument-error index. A script's
    // string arrives as VT_BSTR (the empty string as the null BSTR), a
    // 32-bit integral number as VT_I4, another number as VT_R8, a boolean as
    // VT_BOOL, null as VT_NULL, undefined as VT_EMPTY, an object as
    // VT_DISPATCH. A failed Invoke is an error in the page's script.
    virtual HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** out) = 0; // 5
    // The full path of "zel_render.exe", asked for at every start of a render process.
    virtual HRESULT STDMETHODCALLTYPE GetRenderPath(BSTR* out) = 0; // 6
    // page: the browser (ITridentBrowser::GetWebBrowser gives its
    // IWebBrowser2); type: TRIDENT_MESSAGE_*; text valid during the call.
    virtual HRESULT STDMETHODCALLTYPE OnMessage(ITridentBrowser* page, int type, const wchar_t* text) = 0; // 7
    virtual HRESULT STDMETHODCALLTYPE GetState(int* out) = 0; // 8
};

} // namespace Trident

__CRT_UUID_DECL(Trident::IZRTrident3Delegate, 0xBD25CA64, 0xE845, 0x499F, 0xB3, 0x64, 0x98, 0xFB, 0xE4, 0xB3, 0xC6, 0x4D)
