// The OLE drop-target base of a control: OLE calls these slots (stdcall,
// IDropTarget's order) during a drag over the control's window, so each one is
// final and fenced (framework/component/Fence.h) and calls the control's
// handler, a plain public member of the control C with the slot's arguments:
//   DropQueryInterface, DropAddRef, DropRelease, DropEnter, DropOver, DropLeave, DropFiles
// The target is part of the control, not an object of its own: the control
// keeps the reference count, and nothing deletes it through COM.
#pragma once

#include "framework/component/Fence.h"

#include <ole2.h>

namespace Kavio {

template <class C>
class TDropTarget : public IDropTarget {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) final // 0
    {
        return Fenced(Self().ReportSite(), L"QueryInterface", E_UNEXPECTED,
                      [&] { return Self().DropQueryInterface(riid, object); });
    }
    ULONG STDMETHODCALLTYPE AddRef() final // 1
    {
        return Fenced(Self().ReportSite(), L"AddRef", 0UL, [&] { return Self().DropAddRef(); });
    }
    ULONG STDMETHODCALLTYPE Release() final // 2
    {
        return Fenced(Self().ReportSite(), L"Release", 0UL, [&] { return Self().DropRelease(); });
    }
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) final // 3
    {
        return Fenced(Self().ReportSite(), L"DragEnter", E_UNEXPECTED,
                      [&] { return Self().DropEnter(data, keyState, pt, effect); });
    }
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL pt, DWORD* effect) final // 4
    {
        return Fenced(Self().ReportSite(), L"DragOver", E_UNEXPECTED,
                      [&] { return Self().DropOver(keyState, pt, effect); });
    }
    HRESULT STDMETHODCALLTYPE DragLeave() final // 5
    {
        return Fenced(Self().ReportSite(), L"DragLeave", E_UNEXPECTED, [&] { return Self().DropLeave(); });
    }
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) final // 6
    {
        return Fenced(Self().ReportSite(), L"Drop", E_UNEXPECTED,
                      [&] { return Self().DropFiles(data, keyState, pt, effect); });
    }

protected:
    ~TDropTarget() = default;

private:
    C& Self() { return static_cast<C&>(*this); }
};

} // namespace Kavio
