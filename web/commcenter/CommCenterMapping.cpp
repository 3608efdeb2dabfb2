#include "web/commcenter/CommCenterMapping.h"

#include "framework/hostaccess/WideFormat.h"

#include <cstring>

namespace Kavio {
namespace {

template <class Function>
bool IsNullOrModuleCode(Function entry)
{
    return !entry || IsModuleCode(reinterpret_cast<const void*>(entry));
}

bool IsTrustworthy(const CommCenterTable& table)
{
    return IsNullOrModuleCode(table.CallService) && IsNullOrModuleCode(table.Listen)
        && IsNullOrModuleCode(table.Unlisten) && IsNullOrModuleCode(table.FreeResult)
        && IsNullOrModuleCode(table.SendBroadcast);
}

} // namespace

std::wstring BuildCommCenterName()
{
    wchar_t name[32] = {};
    FormatWide(name, 32, CommCenterBlockFormat, static_cast<unsigned>(GetCurrentProcessId()));
    return name;
}

bool IsModuleCode(const void* address)
{
    MEMORY_BASIC_INFORMATION info = {};
    if (!address || VirtualQuery(address, &info, sizeof(info)) == 0)
        return false;
    const DWORD executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    if (info.State != MEM_COMMIT || info.Type != MEM_IMAGE || !(info.Protect & executable)
        || (info.Protect & (PAGE_GUARD | PAGE_NOACCESS)))
        return false;
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(address), &module)
        && module;
}

CommCenterMapping::CommCenterMapping()
{
    m_mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, BuildCommCenterName().c_str());
    if (!m_mapping)
        return;
    m_view = MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, 0);
    if (!m_view)
        return;
    CommCenterTable published;
    std::memcpy(&published, m_view, sizeof(published));
    if (IsTrustworthy(published))
        m_table = published;
}

CommCenterMapping::~CommCenterMapping()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
}

} // namespace Kavio
