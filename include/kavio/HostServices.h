// The host's service object, published by the host process in the shared-memory
// block named "<process id>KVL_Share_Mem" (the block's first 4 bytes hold the
// object's address), with the leveled logger and the script dispatcher.
// Binary contract: declaration order is slot order; no virtual destructors.
#pragma once

#include <cstdarg>

namespace Kavio {

// Appended to the decimal process id to name the host's shared-memory block.
inline constexpr wchar_t HostShareMemSuffix[] = L"KVL_Share_Mem";

struct IHostLogger {
    virtual void Reserved0() = 0;                           // 0
    virtual int GetLevel() = 0;                             // 1
    // Levels: 0 failures and key outcomes, 1 operations, 2 detail, 3 traces.
    virtual void Log(const wchar_t* text, int level) = 0;   // 2

protected:
    ~IHostLogger() = default;
};

struct IScriptDispatcher {
    virtual void Reserved0() = 0; // 0
    virtual void Reserved1() = 0; // 1
    virtual void Reserved2() = 0; // 2
    virtual void Reserved3() = 0; // 3
    virtual void Reserved4() = 0; // 4
    // Calls the script function by name. format holds one letter per argument:
    // "o" host script object, "i" 32-bit int, "b" BOOL (a 32-bit word), "s" UTF-8
    // text; a trailing ">b" means the next argument is a BOOL* (32 bits, set to 0
    // by the caller) that receives the script's answer: the host writes four bytes.
    // The dispatcher reads the arguments through the address of the caller's list.
    virtual void CallScript(const char* function, const char* format, va_list* args) = 0; // 5

protected:
    ~IScriptDispatcher() = default;
};

struct IHostServices {
    virtual IHostLogger* GetLogger() = 0;                 // 0; may be null
    virtual IScriptDispatcher* GetScriptDispatcher() = 0; // 1; may be null

protected:
    ~IHostServices() = default;
};

} // namespace Kavio
