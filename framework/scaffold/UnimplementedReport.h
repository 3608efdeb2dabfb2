// The report of an IControl operation that no control of the library offers.
#pragma once

namespace Kavio {

struct UILibInfo;

// Logs "Control:(<full name>) Function(<operation>) UnImplemented!" at level 0
// through the host logger. Silent without a context, a layer manager or a
// logger; an unregistered control (handle 0) reports with an empty name.
void ReportUnimplemented(const UILibInfo* context, int handle, const wchar_t* operation);

} // namespace Kavio
