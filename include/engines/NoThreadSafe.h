// INoThreadSafe: the creator-thread test that the browser engines ask of the
// objects they call back (event sinks). Both engines use the same interface.
// Binary contract: declaration order is slot order (after IUnknown's 0-2);
// every slot is a COM call (stdcall, the object as first argument).
#pragma once

#include <windows.h>
#include <unknwn.h>

// {0C9F8B63-7588-4D6B-891F-3C72073AB268}
inline constexpr GUID IID_INoThreadSafe = {0x0C9F8B63, 0x7588, 0x4D6B, {0x89, 0x1F, 0x3C, 0x72, 0x07, 0x3A, 0xB2, 0x68}};

struct INoThreadSafe : IUnknown {
    // TRUE when the calling thread is the one that created the object.
    virtual BOOL STDMETHODCALLTYPE IsCreatorThread() = 0;      // 3
    virtual DWORD STDMETHODCALLTYPE GetCreatorThreadId() = 0; // 4
};

__CRT_UUID_DECL(INoThreadSafe, 0x0C9F8B63, 0x7588, 0x4D6B, 0x89, 0x1F, 0x3C, 0x72, 0x07, 0x3A, 0xB2, 0x68)
