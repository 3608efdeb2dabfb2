#include "tests/controlfixture/ControlFixture.h"

#include "framework/registry/Exports.h"
#include "framework/registry/ModuleRegistry.h"
#include "host/factory/KavFactControl.h"
#include "host/log/CallLog.h"
#include "host/ui/HostBag.h"
#include "tests/support/FactoryExport.h"
#include "tests/support/PublishedServices.h"
#include "tests/support/SlotCall.h"

#include <kavio/LayerManager.h>
#include <kavio/SelfDescription.h>

#include <algorithm>
#include <cstdio>

namespace kvltest {

namespace {

// Loaded once and kept: the library keeps its factory pointer.
HMODULE FactoryModule()
{
    static HMODULE module = LoadLibraryW(L"KavFact.dll");
    return module;
}

void ResetFactory()
{
    if (auto reset = FactoryExport<KavFactResetProc>("KavFactReset"))
        reset();
}

} // namespace

std::ostream& operator<<(std::ostream& out, const DescribedItem& item)
{
    auto narrow = [](const std::wstring& text) { return std::string(text.begin(), text.end()); };
    return out << "{0x" << std::hex << item.id << std::dec << ", " << item.valueType << ", " << narrow(item.name)
               << ", kind " << item.kind << ", " << narrow(item.typeName) << ", \"" << narrow(item.defaultText)
               << "\"}";
}

std::wstring DescribedName(unsigned componentId, std::wstring* category)
{
    Kavio::ISelfDescription* description = GetSelfDescription();
    for (int i = 0; description && i < description->GetComponentCount(); ++i) {
        const Kavio::ComponentDescRecord* record = description->GetComponent(static_cast<unsigned>(i));
        if (record && record->componentId == componentId) {
            if (category)
                *category = record->category;
            return record->name;
        }
    }
    return L"";
}

std::vector<DescribedItem> DescribedItems(unsigned componentId)
{
    std::vector<DescribedItem> items;
    Kavio::ISelfDescription* description = GetSelfDescription();
    if (!description)
        return items;
    description->SelectComponent(componentId);
    for (int i = 0; i < description->GetItemCount(); ++i) {
        const Kavio::ItemDescRecord* r = description->GetItem(static_cast<unsigned>(i));
        items.push_back({r->id, r->valueType, r->name, r->kind, r->typeName, r->defaultText});
    }
    description->ClearSelection();
    return items;
}

std::vector<DescribedItem> WindowPropertyRows()
{
    return {
        {0x100010, 7, L"Background", 0, L"imageset", L"COLOR:0xc0c0c0;"},
        {0x10010B, 5, L"LayeredWindow", 0, L"bool", L"false"},
        {0x100108, 1, L"RegionSet", 0, L"string", L""},
        {0x100015, 15, L"TransColor", 0, L"color", L""},
        {0x100100, 5, L"SizeBox", 0, L"bool", L"false"},
        {0x10011F, 5, L"EnableMaxiForSizeBox", 0, L"bool", L"true"},
        {0x10010D, 5, L"TaskMenu", 0, L"bool", L"false"},
        {0x100101, 5, L"AlwaysOnTop", 0, L"bool", L"false"},
        {0x10011B, 5, L"AlwaysOnBottom", 0, L"bool", L"false"},
        {0x100103, 0, L"CaptionHeight", 0, L"int", L"0"},
        {0x101A02, 1, L"Caption", 0, L"string", L""},
        {0x100109, 1, L"Icon", 0, L"resfile", L""},
    };
}

std::wstring WriteBitmap(const wchar_t* name, int width, int height, COLORREF color)
{
    wchar_t folder[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + name;
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(stride * height);
    std::vector<BYTE> pixels(static_cast<size_t>(stride * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* pixel = &pixels[static_cast<size_t>(y * stride + x * 3)];
            pixel[0] = GetBValue(color);
            pixel[1] = GetGValue(color);
            pixel[2] = GetRValue(color);
        }
    }
    FILE* out = _wfopen(path.c_str(), L"wb");
    EXPECT_NE(out, nullptr);
    if (out) {
        fwrite(&file, sizeof file, 1, out);
        fwrite(&info, sizeof info, 1, out);
        fwrite(pixels.data(), 1, pixels.size(), out);
        fclose(out);
    }
    return path;
}

ControlFixture::ControlFixture() : services(PublishedServices())
{
    Kavio::SetDllSafeFlag(1);
    Kavio::g_hFactoryModule = FactoryModule();
    ResetFactory();
    services.Logger().Clear();
    services.Dispatcher().Clear();
    services.Dispatcher().SetResult(false);
    host.CreateRootWindow(L"control test");
    KavioHost::ClearCallLog();
}

ControlFixture::~ControlFixture()
{
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        CallSlot<void>(*it, kSlotRelease, 0);
    ResetFactory();
}

void* ControlFixture::New(unsigned componentId)
{
    Kavio::IComponent* component = CreateComponent(static_cast<int>(componentId), 0);
    EXPECT_NE(component, nullptr);
    if (component)
        made.push_back(component);
    return component;
}

void ControlFixture::HandOver(void* control, RECT rect, Kavio::IVariableParam* extra, int parent)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    if (extra)
        extra->CopyAllTo(bag.get(), 0);
    bag->SetDword(0x300009, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(host.Context())));
    bag->SetDword(0x300063, static_cast<unsigned>(parent));
    bag->SetString(5, L"control");
    bag->SetInt(0x100001, rect.left);
    bag->SetInt(0x100002, rect.top);
    bag->SetInt(0x100003, rect.right - rect.left);
    bag->SetInt(0x100004, rect.bottom - rect.top);
    CallSlot<void>(control, kSlotSetProperty, static_cast<Kavio::IVariableParam*>(bag.get()));
}

void* ControlFixture::MakeCreated(unsigned componentId, RECT rect, Kavio::IVariableParam* extra, int parent)
{
    void* control = New(componentId);
    if (!control)
        return nullptr;
    HandOver(control, rect, extra, parent);
    CallSlot<BOOL>(control, kSlotCreate, 0, host.LayerManager()->GetOwnerHWND(parent));
    Send(control, WM_CREATE);
    return control;
}

void ControlFixture::Release(void* control)
{
    made.erase(std::remove(made.begin(), made.end(), control), made.end());
    CallSlot<void>(control, kSlotRelease, 0);
}

int ControlFixture::HandleOf(void* control)
{
    return CallSlot<int>(control, kSlotGetHandle);
}

RECT ControlFixture::RectOf(void* control, int kind)
{
    RECT rect = {};
    CallSlot<RECT*>(control, kSlotGetRect, &rect, kind);
    return rect;
}

int ControlFixture::Send(void* control, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    return host.LayerManager()->SendMessage(message, wParam, lParam, &result, HandleOf(control));
}

void ControlFixture::Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void ControlFixture::SetFactorySwitch(int which, int on)
{
    if (auto set = FactoryExport<KavFactSetSwitchProc>("KavFactSetSwitch"))
        set(which, on);
}

int ControlFixture::LiveFactoryParts()
{
    auto live = FactoryExport<KavFactLivePartsProc>("KavFactLiveParts");
    return live ? live() : -1;
}

} // namespace kvltest
