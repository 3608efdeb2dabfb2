#include "framework/hostaccess/HostServiceLookup.h"

#include "framework/hostaccess/WideFormat.h"

#include <cstring>

namespace Kavio {
namespace {

IHostServices* g_hostServices = nullptr;
wchar_t g_shareMemName[32];

enum : size_t { HostServicesSlots = 2 };

bool IsReadableProtection(DWORD protect)
{
    if (protect & (PAGE_GUARD | PAGE_NOACCESS))
        return false;
    const DWORD readable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READ
        | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    return (protect & readable) != 0;
}

// The address in the block is outside input: accept it only when the object and
// the part of its table that the library calls can be read.
bool IsPlausibleServiceObject(IHostServices* services)
{
    if (!IsReadableMemory(services, sizeof(void*)))
        return false;
    const void* table = *reinterpret_cast<void* const*>(services);
    return IsReadableMemory(table, HostServicesSlots * sizeof(void*));
}

} // namespace

bool IsReadableMemory(const void* address, size_t size)
{
    if (!address)
        return false;
    auto at = reinterpret_cast<UINT_PTR>(address);
    const UINT_PTR end = at + size;
    if (end < at)
        return false;
    while (at < end) {
        MEMORY_BASIC_INFORMATION info = {};
        if (VirtualQuery(reinterpret_cast<const void*>(at), &info, sizeof(info)) == 0)
            return false;
        if (info.State != MEM_COMMIT || !IsReadableProtection(info.Protect))
            return false;
        at = reinterpret_cast<UINT_PTR>(info.BaseAddress) + info.RegionSize;
    }
    return true;
}

const wchar_t* BuildShareMemName()
{
    std::memset(g_shareMemName, 0, sizeof(g_shareMemName));
    FormatWide(g_shareMemName, 32, L"%u%ls", static_cast<unsigned>(GetCurrentProcessId()),
               HostShareMemSuffix);
    return g_shareMemName;
}

HostShareMemory::HostShareMemory(IHostServices** target)
{
    m_mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, BuildShareMemName());
    if (!m_mapping)
        return;
    m_view = MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0);
    if (m_view && target)
        std::memcpy(target, m_view, sizeof(*target));
}

HostShareMemory::~HostShareMemory()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
}

IHostServices* GetHostServices()
{
    if (g_hostServices)
        return g_hostServices;
    IHostServices* published = nullptr;
    {
        HostShareMemory block(&published);
    }
    if (published && IsPlausibleServiceObject(published))
        g_hostServices = published;
    return g_hostServices;
}

} // namespace Kavio
