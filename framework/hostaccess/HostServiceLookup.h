// The host's service object, read from the shared-memory block that the host
// process publishes under "<process id>KVL_Share_Mem". All callers are on the
// host's UI thread; nothing here is locked.
#pragma once

#include <kavio/HostServices.h>

#include <windows.h>

namespace Kavio {

// The cached service object; while none is cached every call looks again. Null
// when the block is missing, holds 0, or holds an address whose object and
// table are not readable memory of this process.
IHostServices* GetHostServices();

// The block's name, built into one module-wide buffer of 32 characters.
const wchar_t* BuildShareMemName();

// Reads the block once: opens it read-only, copies its first 4 bytes into the
// target when the view maps, and closes what it opened. It never writes the block.
class HostShareMemory {
public:
    explicit HostShareMemory(IHostServices** target);
    ~HostShareMemory();
    HostShareMemory(const HostShareMemory&) = delete;
    HostShareMemory& operator=(const HostShareMemory&) = delete;

private:
    HANDLE m_mapping = nullptr;
    void* m_view = nullptr;
};

// True when size bytes at address are committed and readable in this process.
bool IsReadableMemory(const void* address, size_t size);

} // namespace Kavio
