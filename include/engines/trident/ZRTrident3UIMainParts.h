// Trident::IZRTrident3UIMainParts: the host's UI main parts, which the engine
// gets from IZRTrident3Delegate::QueryService.
//
// Binary contract: declaration order is slot order; COM calls (stdcall, the
// object as first argument).
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace Trident {

// {C5EF5392-C142-4FCD-8652-53672B157B59}
inline constexpr GUID IID_IZRTrident3UIMainParts = {0xC5EF5392, 0xC142, 0x4FCD, {0x86, 0x52, 0x53, 0x67, 0x2B, 0x15, 0x7B, 0x59}};

struct IZRTrident3UIMainParts : IUnknown {
    virtual int STDMETHODCALLTYPE Operation3() = 0; // 3
    // Runs the calling thread's messages until WM_QUIT; answers 0.
    virtual int STDMETHODCALLTYPE RunMessageLoop() = 0; // 4
};

} // namespace Trident

__CRT_UUID_DECL(Trident::IZRTrident3UIMainParts, 0xC5EF5392, 0xC142, 0x4FCD, 0x86, 0x52, 0x53, 0x67, 0x2B, 0x15, 0x7B, 0x59)
