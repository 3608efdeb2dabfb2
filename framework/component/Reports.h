// The reports the library gives the host logger, at level 0, for calls it does
// not serve: an operation no control offers, a reserved slot, and an exception
// that a fence caught (framework/component/Fence.h). None of them throws.
#pragma once

namespace Kavio {

struct ILayerManager;

// Names the control of a report: the layer manager and the control's handle, or
// null and 0 for a control not yet in the host. A fence reads it before the body
// runs, since the body may release the control: the report touches only the host.
struct FenceSite {
    ILayerManager* manager;
    int handle;
};

// "Control:(<full name>) Function(<operation>) UnImplemented!". Silent without a
// layer manager (the control has no host context yet) or without a logger; an
// unregistered control (handle 0) reports with an empty name.
void ReportUnimplemented(const FenceSite& site, const wchar_t* operation) noexcept;

// "Component:(<id in hex>) Function(<operation>) UnImplemented!" for a component
// that is not a control and has no host name. Silent without a logger.
void ReportUnimplementedComponent(int componentId, const wchar_t* operation) noexcept;

// "Control:(<full name>) Function(<operation>) Exception: <what>", `what` in the
// thread's ANSI code page ("unknown" when null). Without a layer manager the name
// is empty; silent without a logger.
void ReportFencedException(const FenceSite& site, const wchar_t* operation, const char* what) noexcept;

} // namespace Kavio
