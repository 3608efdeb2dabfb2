// How an operation of the comm-center channel reaches the host's table.
#pragma once

#include <kavio/CommCenter.h>

#include <windows.h>

#include <string>

namespace Kavio {

// "comm_center<current process id>".
std::wstring BuildCommCenterName();

// True when address lies in committed, executable memory of a module loaded in
// this process.
bool IsModuleCode(const void* address);

// The table as the host publishes it at this moment, for the length of one
// operation. The block is opened, never created: a lookup before the host
// publishes must leave no block of zeros behind under the host's name. It is
// mapped read-only: the library only reads it.
//
// Any program of the session may take the name before the host does, so the
// five addresses are outside input: the table counts only when every entry is
// null or points into the code of a module loaded in this process. Otherwise, as
// when the block is absent or cannot be mapped, all five entries are null.
class CommCenterMapping {
public:
    CommCenterMapping();
    ~CommCenterMapping();
    CommCenterMapping(const CommCenterMapping&) = delete;
    CommCenterMapping& operator=(const CommCenterMapping&) = delete;

    // A copy, valid for the life of this object; a null entry is not offered.
    const CommCenterTable& Table() const { return m_table; }

private:
    HANDLE m_mapping = nullptr;
    const void* m_view = nullptr;
    CommCenterTable m_table = {};
};

} // namespace Kavio
