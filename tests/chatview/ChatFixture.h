// What the chat view's and the item manager's tests share: the stand-in host
// with KVLCustom.dll as its control module (the row views are the module's
// custom views), a recording item-manager listener, a container to make rows
// in, and pixel helpers.
#pragma once

#include "chat/itemmgr/ViewItemMgr.h"
#include "host/ui/Canvas.h"
#include "host/ui/LayerHost.h"
#include "tests/list/LibraryHost.h"

#include <kavio/CustomView.h>
#include <kavio/HostControlTypes.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace chattest {

constexpr unsigned kCustomViewId = 0x01F0000E;
constexpr unsigned kChatViewId = 0x01F0000D;

// The layouts of the tests' custom rows, relative to the program's folder.
inline const wchar_t kRowA[] = L"chatview_layouts/RowA.kvl";
inline const wchar_t kRowB[] = L"chatview_layouts/RowB.kvl";
inline const wchar_t kRowView[] = L"chatview_layouts/RowView.kvl";

inline std::wstring N(long long value)
{
    return std::to_wstring(value);
}

inline KavioHost::UniqueBag TypeBag(unsigned type, RECT rect)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, type);
    bag->SetInt(0x100001, rect.left);
    bag->SetInt(0x100002, rect.top);
    bag->SetInt(0x100003, rect.right - rect.left);
    bag->SetInt(0x100004, rect.bottom - rect.top);
    return bag;
}

// Every notice as "Listener.<call>" in `calls`; custom heights by key1.
class RecordingListener final : public Kavio::IViewMgrEvt {
public:
    std::vector<std::wstring> calls;
    std::map<int, int> heights;
    std::function<void()> onHeight;

    void OnItemAdded(Kavio::TVIEWBASE* item) override { calls.push_back(L"Added(" + N(item->key1) + L")"); }
    void OnItemRemoved(Kavio::TVIEWBASE* item) override { calls.push_back(L"Removed(" + N(item->key1) + L")"); }
    int GetCustomItemHeight(const wchar_t* layout, int key1, int key2, int width) override
    {
        calls.push_back(L"Height(" + std::wstring(layout) + L"," + N(key1) + L"," + N(key2) + L"," + N(width) + L")");
        if (onHeight)
            onHeight();
        return heights.count(key1) ? heights[key1] : 0;
    }
    void OnSetCursor(int kind) override { calls.push_back(L"Cursor(" + N(kind) + L")"); }
    void OnLinkClick(const wchar_t* text, int32_t p1, int32_t p2, const wchar_t* data, int32_t id) override
    {
        calls.push_back(L"Click(" + std::wstring(text) + L"," + N(p1) + L"," + N(p2) + L"," + data + L"," + N(id) + L")");
    }
    void OnLinkRightClick(const wchar_t* text, int32_t p1, int32_t p2, const wchar_t* data, int32_t id) override
    {
        calls.push_back(L"RightClick(" + std::wstring(text) + L"," + N(p1) + L"," + N(p2) + L"," + data + L"," +
                        N(id) + L")");
    }
    std::vector<std::wstring> Take()
    {
        std::vector<std::wstring> out;
        out.swap(calls);
        return out;
    }
};

// Straight 0x00RRGGBB of a surface pixel.
inline DWORD Rgb(KavioHost::Canvas& canvas, int x, int y)
{
    return canvas.Pixel(x, y) & 0xFFFFFF;
}

inline DWORD Bgr(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// The rows of a surface area that hold a pixel other than `background`.
inline std::vector<int> InkRows(KavioHost::Canvas& canvas, RECT area, DWORD background)
{
    std::vector<int> rows;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            if (Rgb(canvas, x, y) != background) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

} // namespace chattest
