// The draggable list as an OLE drop target: files dragged from the shell onto
// its window reach the script through OnDLDragEnter, OnDLDragOver,
// OnDLDragLeave and OnDLDragDrop, the last with the first file's path. The
// list only ever copies: the effect it answers is DROPEFFECT_COPY or
// DROPEFFECT_NONE, so no source ever deletes a file it dropped here.
#include "controls/draggablelist/DraggableList.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/hostaccess/HostLog.h"

#include <kavio/VariableParam.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>

namespace Kavio {

namespace {

constexpr DWORD kModifierKeys = MK_SHIFT | MK_CONTROL | MK_ALT;
constexpr UINT kFileCount = 0xFFFFFFFF;

// Whether the names from `list` on (at most `bytes` bytes) end with an empty
// name inside the block, so that reading them cannot run past it.
template <class Char>
bool EndsWithEmptyName(const BYTE* list, SIZE_T bytes)
{
    const auto* names = reinterpret_cast<const Char*>(list);
    const SIZE_T count = bytes / sizeof(Char);
    for (SIZE_T i = 0; i + 1 < count; ++i) {
        if (names[i] == 0 && names[i + 1] == 0)
            return true;
    }
    return false;
}

// The medium's file list when DragQueryFileW can read it safely: global
// memory holding a DROPFILES header and a list that ends inside the block.
// The list comes from another program; its offsets are not trusted.
HDROP CheckedFileList(const STGMEDIUM& medium)
{
    if (medium.tymed != TYMED_HGLOBAL || !medium.hGlobal)
        return nullptr;
    const SIZE_T size = GlobalSize(medium.hGlobal);
    const auto* header = static_cast<const DROPFILES*>(GlobalLock(medium.hGlobal));
    if (!header)
        return nullptr;
    bool valid = size >= sizeof(DROPFILES) && header->pFiles >= sizeof(DROPFILES) && header->pFiles < size;
    if (valid) {
        const BYTE* list = reinterpret_cast<const BYTE*>(header) + header->pFiles;
        const SIZE_T bytes = size - header->pFiles;
        valid = header->fWide ? EndsWithEmptyName<wchar_t>(list, bytes) : EndsWithEmptyName<char>(list, bytes);
    }
    GlobalUnlock(medium.hGlobal);
    return valid ? static_cast<HDROP>(medium.hGlobal) : nullptr;
}

// The first name at its full length.
std::wstring FirstFile(HDROP drop)
{
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    std::wstring path(static_cast<size_t>(length) + 1, L'\0');
    DragQueryFileW(drop, 0, &path[0], length + 1);
    path.resize(wcslen(path.c_str()));
    return path;
}

} // namespace

HRESULT CDraggableList::DropQueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropTarget))
        return E_NOINTERFACE;
    *object = static_cast<IDropTarget*>(this);
    DropAddRef();
    return S_OK;
}

ULONG CDraggableList::DropAddRef()
{
    return ++m_ulRefCount;
}

// The target is part of the list: the count only tells, nothing is deleted.
ULONG CDraggableList::DropRelease()
{
    if (m_ulRefCount > 0)
        --m_ulRefCount;
    if (m_ulRefCount == 0) {
        ControlLogFormat(0, L"[CDraggableList] Release m_ulRefCount==0 !!!");
        return 0;
    }
    return m_ulRefCount;
}

// Only a drag with the left button alone is taken.
HRESULT CDraggableList::DropEnter(IDataObject*, DWORD keyState, POINTL pt, DWORD* effect)
{
    ControlLogFormat(3, L"[CDraggableList] DragEnter Screen pt.x=%d, pt.y=%d", static_cast<int>(pt.x),
                     static_cast<int>(pt.y));
    if (keyState != MK_LBUTTON) {
        if (effect)
            *effect = DROPEFFECT_NONE;
        return S_OK;
    }
    if (effect)
        *effect &= DROPEFFECT_COPY;
    FireScriptEvent(UIEVENT_DL_DRAG_ENTER, OnDLDragEnter);
    return S_OK;
}

// The key state is tested as in DragEnter, the point against the list's
// window; the script hears of every move, taken or not.
HRESULT CDraggableList::DropOver(DWORD keyState, POINTL pt, DWORD* effect)
{
    ControlLogFormat(3, L"[CDraggableList] DragOver Screen pt.x=%d, pt.y=%d", static_cast<int>(pt.x),
                     static_cast<int>(pt.y));
    RECT area = {};
    const HWND window = GetHWND();
    if (!window || !GetWindowRect(window, &area))
        GetRect(&area, 1);
    const POINT point = {pt.x, pt.y};
    const bool taken = keyState == MK_LBUTTON && PtInRect(&area, point);
    if (effect) {
        if (taken)
            *effect &= DROPEFFECT_COPY;
        else
            *effect = DROPEFFECT_NONE;
    }
    FireScriptEvent(UIEVENT_DL_DRAG_OVER, OnDLDragOver);
    return S_OK;
}

HRESULT CDraggableList::DropLeave()
{
    ControlLogFormat(3, L"[CDraggableList] DragLeave...");
    FireScriptEvent(UIEVENT_DL_DRAG_LEAVE, OnDLDragLeave);
    return S_OK;
}

// The button is already up when OLE drops: only the modifier keys are tested.
// OnDLDragDrop fires in every case, with an empty path when no file was taken.
HRESULT CDraggableList::DropFiles(IDataObject* data, DWORD keyState, POINTL, DWORD* effect)
{
    const DWORD allowed = effect ? *effect : DROPEFFECT_NONE;
    if (effect)
        *effect = DROPEFFECT_NONE;
    HRESULT result = E_INVALIDARG;
    std::wstring path;
    if (!data) {
        ControlLogFormat(0, L"[CDraggableList] DragDrop, pDataObj=NULL");
    } else if ((keyState & kModifierKeys) != 0) {
        result = S_OK;
        ControlLogFormat(2, L"[CDraggableList] DragDrop refused, keyState=%d", static_cast<int>(keyState));
    } else {
        FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        result = data->GetData(&format, &medium);
        if (result == E_INVALIDARG) {
            ControlLogFormat(0, L"[CDraggableList] DragDrop, pDataObj->GetData() return E_INVALIDARG.");
        } else {
            const bool received = SUCCEEDED(result);
            const HDROP drop = received ? CheckedFileList(medium) : nullptr;
            const UINT files = drop ? DragQueryFileW(drop, kFileCount, nullptr, 0) : 0;
            if (files == 0) {
                ControlLogFormat(0, L"[CDraggableList] DragDrop, DragQueryFileW return nFiles=0");
            } else {
                path = FirstFile(drop);
                result = S_OK;
                ControlLogFormat(3, L"[CDraggableList] DragDrop, file=%s", path.c_str());
            }
            if (received)
                ReleaseStgMedium(&medium);
        }
    }
    if (effect && !path.empty())
        *effect = allowed & DROPEFFECT_COPY;
    const std::string utf8 = WideToUtf8(path.c_str(), -1);
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_DL_DRAG_DROP);
    FireEvent(UIEVENT_DL_DRAG_DROP, bag, OnDLDragDrop, L"ois", ScriptObject(), m_nHandle, utf8.c_str());
    return result;
}

} // namespace Kavio
