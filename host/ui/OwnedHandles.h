// Owners of the USER and kernel handles that the stand-in host keeps: a
// window (destroyed), a loaded module (freed) and a kernel handle (closed).
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace KavioHost {

struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

struct ModuleFreer {
    void operator()(HMODULE module) const { FreeLibrary(module); }
};
using UniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

// Holds a valid handle or none: INVALID_HANDLE_VALUE is never stored.
struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

} // namespace KavioHost
