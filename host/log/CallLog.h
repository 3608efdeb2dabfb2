// The host stand-in's call log: one ordered list of the calls that every host
// object (UI services, factory, parts, services) receives, shared by all
// modules of the process through KavioHost.dll. An entry reads
// "<object>.<formatted>", e.g. L"EventHub.NoteEvent(3,13)". Formats are wide
// printf formats with the platform's wide semantics: use %ls for wide strings.
// Thread-safe; entries are cut at 511 characters. Recording never throws, so
// a host slot that only logs cannot throw either; an entry that cannot be
// stored (out of memory) is dropped.
#pragma once

#include "host/log/HostExport.h"

namespace KavioHost {

KAVIOHOST_API void LogCall(const wchar_t* object, const wchar_t* format, ...) noexcept;
// A slot that no caller should reach (a reserved position, an operation the
// stand-in does not offer): records "unexpected call: <interface>, <slot>".
// The test support fails every test in which such an entry was recorded.
KAVIOHOST_API void LogUnexpected(const wchar_t* interfaceName, int slot) noexcept;
// Unexpected calls recorded since the process started; ClearCallLog keeps it.
KAVIOHOST_API int UnexpectedCallCount();
KAVIOHOST_API int CallLogSize();
// Valid until the next ClearCallLog; null for an index out of range.
KAVIOHOST_API const wchar_t* CallLogEntry(int index);
KAVIOHOST_API void ClearCallLog();

} // namespace KavioHost
