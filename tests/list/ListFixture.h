// The virtual-list engine on the stand-in host: an owner control, a
// recording adapter whose calls go into the host's call log between the
// host's own entries, and helpers that read what the host saw.
#pragma once

#include "chat/list/ListAdapter.h"
#include "chat/list/SimpleList.h"
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/support/CallLogTools.h"

#include <kavio/Control.h>
#include <kavio/HostControlTypes.h>
#include <kavio/LayerManager.h>
#include <kavio/TextRow.h>
#include <kavio/UILib.h>
#include <kavio/VScrollBar.h>

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace listtest {

inline KavioHost::UniqueBag TypeBag(unsigned type, RECT rect = RECT{-1, -1, -1, -1})
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(0x100000, type);
    if (rect.right != -1) {
        bag->SetInt(0x100001, rect.left);
        bag->SetInt(0x100002, rect.top);
        bag->SetInt(0x100003, rect.right - rect.left);
        bag->SetInt(0x100004, rect.bottom - rect.top);
    }
    return bag;
}

// Answers the engine with host text rows; heights per row (default 30).
// Every call is logged as "Adapter.<call>", views by their host handles.
class RecordingAdapter final : public Kavio::IListAdapter {
public:
    Kavio::IUILib* lib = nullptr;
    std::vector<int> heights;
    int defaultHeight = 30;
    std::set<int> failing;           // rows whose view cannot be made
    std::map<int, int> viewOfRow;    // row -> handle of the view it was last given
    int created = 0;
    int released = 0;
    std::function<void(int row)> onGetView;
    std::function<void(int row)> onHeight;
    std::function<void(Kavio::IControl* view)> onRelease;

    Kavio::IControl* GetView(int index, int host, Kavio::IControl* recycled, Kavio::IUILib* uiLib) override
    {
        KavioHost::LogCall(L"Adapter", L"GetView(%d,%d)", index, Handle(recycled));
        if (onGetView)
            onGetView(index);
        if (failing.count(index))
            return nullptr;
        Kavio::IControl* view = recycled;
        if (!view) {
            const int handle = uiLib->CreateChild(TypeBag(Kavio::CTYPE_TEXT_ROW).get(), L"", host);
            view = uiLib->GetControl(handle);
            ++created;
        }
        static_cast<Kavio::ITextRow*>(view)->SetText(std::to_wstring(index).c_str());
        viewOfRow[index] = view->GetHandle();
        return view;
    }
    int GetItemHeight(int index, int width) override
    {
        KavioHost::LogCall(L"Adapter", L"GetItemHeight(%d,%d)", index, width);
        if (onHeight)
            onHeight(index);
        return index < static_cast<int>(heights.size()) ? heights[index] : defaultHeight;
    }
    void ReleaseView(Kavio::IControl* view, Kavio::IUILib* uiLib) override
    {
        KavioHost::LogCall(L"Adapter", L"ReleaseView(%d)", Handle(view));
        ++released;
        if (onRelease)
            onRelease(view);
        uiLib->DestroyChild(view->GetHandle());
    }
    void OnItemHoverEnter(int index, Kavio::IControl* view) override
    {
        KavioHost::LogCall(L"Adapter", L"HoverEnter(%d,%d)", index, Handle(view));
    }
    void OnItemHoverLeave(int index, Kavio::IControl* view) override
    {
        KavioHost::LogCall(L"Adapter", L"HoverLeave(%d,%d)", index, Handle(view));
    }
    void OnItemClick(int index, Kavio::IControl* view) override
    {
        KavioHost::LogCall(L"Adapter", L"Click(%d,%d)", index, Handle(view));
    }
    void OnBeginLayout() override { KavioHost::LogCall(L"Adapter", L"BeginLayout()"); }
    void OnEndLayout() override { KavioHost::LogCall(L"Adapter", L"EndLayout()"); }

    static int Handle(Kavio::IControl* view) { return view ? view->GetHandle() : 0; }
};

// The owner is a host container at (0, 0) of the root; the engine attaches to
// it and takes its rectangle.
class ListTest : public ::testing::Test {
protected:
    ListTest()
    {
        KavioHost::ClearCallLog();
        adapter.lib = lib;
        list.SetHost(lib, host.LayerManager(), &adapter);
    }
    ~ListTest() override { list.Detach(); }

    // Attaches with the owner at `rect`; variable heights unless SetItemHeight
    // came first.
    void Attach(RECT rect)
    {
        owner = lib->CreateChild(TypeBag(Kavio::CTYPE_CONTAINER, rect).get(), L"Owner", 0);
        ASSERT_NE(owner, 0);
        ASSERT_TRUE(list.Attach(owner));
        list.SetRect(&rect);
    }

    Kavio::IControl* Control(int handle) { return lib->GetControl(handle); }
    int HostView() { return list.GetHostViewHandle(); }
    int Bar() { return lib->FindChildByName(L"HostViewVScrollVert", HostView()); }
    Kavio::IVScrollBar* BarControl()
    {
        const int bar = Bar();
        return bar ? static_cast<Kavio::IVScrollBar*>(Control(bar)) : nullptr;
    }
    bool BarShown()
    {
        Kavio::IVScrollBar* bar = BarControl();
        return bar && bar->IsVisible();
    }
    RECT RectOf(int handle)
    {
        RECT r = {-9, -9, -9, -9};
        if (Kavio::IControl* c = Control(handle))
            c->GetRect(&r, 0);
        return r;
    }
    // The views the HostView holds besides the bar, shown or not.
    std::vector<int> RowViews()
    {
        std::vector<int> rows;
        const int bar = Bar();
        for (Kavio::IControl* c = Control(HostView())->GetFirstChild(); c; c = c->GetNextSibling()) {
            if (c->GetHandle() != bar)
                rows.push_back(c->GetHandle());
        }
        return rows;
    }
    std::vector<int> ShownRowViews()
    {
        std::vector<int> shown;
        for (int h : RowViews()) {
            if (Control(h)->IsVisible())
                shown.push_back(h);
        }
        return shown;
    }
    // The bar moved as the user would move it: position, then its notice.
    void ScrollBarTo(int pos)
    {
        Kavio::IVScrollBar* bar = BarControl();
        ASSERT_NE(bar, nullptr);
        bar->SetScrollPos(pos, 1);
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetInt(4, Kavio::HostEvent::ScrollPos);
        host.LayerManager()->NotifyEvent(Bar(), bag.get());
    }
    // A message as the host delivers it to a control (core, then its message
    // event to the listeners).
    void Send(int handle, UINT message, WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = 0;
        host.LayerManager()->SendMessage(message, wParam, lParam, &result, handle);
    }
    static std::vector<std::wstring> Take(const std::vector<std::wstring>& prefixes = {})
    {
        return kvltest::TakeCallLog(prefixes);
    }
    static int Count(const std::vector<std::wstring>& entries, const std::wstring& part)
    {
        int n = 0;
        for (const std::wstring& e : entries)
            n += e.find(part) != std::wstring::npos ? 1 : 0;
        return n;
    }

    KavioHost::Host host{400, 300};
    Kavio::IUILib* lib = host.UILib();
    RecordingAdapter adapter;
    Kavio::CSimpleList list;
    int owner = 0;
};

} // namespace listtest
