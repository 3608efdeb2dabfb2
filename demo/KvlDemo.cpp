// kvl_demo: a host for KVLCustom.dll built on the stand-in host. It loads the
// library and the factory module the way a real host does, prints the
// catalogue of components, creates every registered control with its
// described defaults in a window of the stand-in host, runs the host clock for
// a moment, renders the window into a PNG file beside a text report, then
// releases everything and shows that the library may unload with an empty
// leak report.
//
//     kvl_demo.exe [output folder]      (default: the current folder)
//
// Output: kvl-demo.png and kvl-demo-report.txt; the report is also printed
// (UTF-8). Exit code 0 when every step succeeded and nothing leaked.
#include "demo/PngFile.h"
#include "demo/scenes/Scene.h"

#include "host/debug/DebugMonitor.h"
#include "host/services/HostServices.h"
#include "host/ui/Canvas.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "host/ui/LayerHost.h"
#include "platform/gdi/GdiHandles.h"

#include <kavio/ControlCore.h>
#include <kavio/HostParts.h>
#include <kavio/LayerManager.h>
#include <kavio/SelfDescription.h>
#include <kavio/VariableParam.h>

#include <windows.h>
#include <ole2.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace {

using SetDllRegistryFn = int (*)(const wchar_t*);
using FreeMapFn = void (*)();
using CanUnloadNowFn = int (*)();
using SetFactoryHandleFn = HMODULE (*)(HMODULE);
using SetDllSafeFn = int (*)(int);
using GetComponentIdsFn = int (*)(int*, int);
using GetSelfDescriptionFn = Kavio::ISelfDescription* (*)();

// Layout of the picture: one cell per control, two columns; a column is as
// wide and a row as high as its largest cell. A control's size is its
// scene's, else the default.
constexpr int kColumns = 2;
constexpr int kMinCellWidth = 320;
constexpr int kCaptionHeight = 22;
constexpr int kCellMargin = 10;
constexpr SIZE kDefaultControlSize = {300, 64};
constexpr DWORD kClockMs = 1000;

// Generic property ids of a host's first bag.
constexpr unsigned PROP_COMPONENT_TYPE = 0x100000;
constexpr unsigned PROP_X = 0x100001, PROP_Y = 0x100002, PROP_WIDTH = 0x100003, PROP_HEIGHT = 0x100004;
// Value-type codes of the self-description that are not texts.
constexpr unsigned kValueTypeInt = 0, kValueTypeBool = 5;

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
    out.resize(static_cast<size_t>(size - 1));
    return out;
}

std::wstring ExeDirectory()
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

std::wstring FullPath(const std::wstring& path)
{
    wchar_t full[MAX_PATH] = L"";
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    return length > 0 && length < MAX_PATH ? std::wstring(full, length) : path;
}

// The report: printed as it grows and kept for the report file.
class Report {
public:
    void Line(const char* format, ...)
    {
        char buffer[2048];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        m_text += buffer;
        m_text += '\n';
        std::fputs(buffer, stdout);
        std::fputc('\n', stdout);
    }
    bool WriteTo(const std::wstring& path) const
    {
        FILE* file = _wfopen(path.c_str(), L"wb");
        if (!file)
            return false;
        const bool written = std::fwrite(m_text.data(), 1, m_text.size(), file) == m_text.size();
        return std::fclose(file) == 0 && written;
    }

private:
    std::string m_text;
};

// The report that scenes add their notes to while the demo runs.
Report* g_report = nullptr;

void NoteFromScene(const char* utf8Line)
{
    if (g_report && utf8Line)
        g_report->Line("  %s", utf8Line);
}

class Module {
public:
    explicit Module(const std::wstring& path) : m_handle(LoadLibraryW(path.c_str())) {}
    ~Module() { Free(); }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    HMODULE Get() const { return m_handle; }
    void Free()
    {
        if (m_handle)
            FreeLibrary(m_handle);
        m_handle = nullptr;
    }
    template <class Fn>
    Fn Find(const char* name) const
    {
        return m_handle ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_handle, name))) : nullptr;
    }

private:
    HMODULE m_handle;
};

struct ComponentInfo {
    unsigned id = 0;
    std::wstring name;
    std::wstring category;
    std::vector<Kavio::ItemDescRecord> items;
};

std::vector<ComponentInfo> ReadCatalogue(Kavio::ISelfDescription& description)
{
    std::vector<ComponentInfo> components;
    const int count = description.GetComponentCount();
    for (int i = 0; i < count; ++i) {
        const Kavio::ComponentDescRecord* record = description.GetComponent(static_cast<unsigned>(i));
        if (!record)
            continue;
        ComponentInfo info;
        info.id = record->componentId;
        info.name = record->name;
        info.category = record->category;
        description.SelectComponent(record->componentId);
        const int items = description.GetItemCount();
        for (int j = 0; j < items; ++j) {
            if (const Kavio::ItemDescRecord* item = description.GetItem(static_cast<unsigned>(j)))
                info.items.push_back(*item);
        }
        components.push_back(std::move(info));
    }
    description.ClearSelection();
    return components;
}

const ComponentInfo* FindComponent(const std::vector<ComponentInfo>& catalogue, unsigned id)
{
    for (const ComponentInfo& component : catalogue) {
        if (component.id == id)
            return &component;
    }
    return nullptr;
}

void PrintCatalogue(Report& report, const std::vector<int>& ids, const std::vector<ComponentInfo>& catalogue)
{
    report.Line("== Catalogue: %d registered component(s), %d described", static_cast<int>(ids.size()),
                static_cast<int>(catalogue.size()));
    for (int id : ids) {
        const ComponentInfo* component = FindComponent(catalogue, static_cast<unsigned>(id));
        if (!component) {
            report.Line("0x%08X  (no self-description)", static_cast<unsigned>(id));
            continue;
        }
        report.Line("0x%08X  %s  [%s]", component->id, Utf8(component->name.c_str()).c_str(),
                    Utf8(component->category.c_str()).c_str());
        const struct {
            unsigned kind;
            const char* heading;
        } sections[] = {{Kavio::ItemKindProperty, "properties"},
                        {Kavio::ItemKindEvent, "events"},
                        {Kavio::ItemKindLocalization, "localization items"}};
        for (const auto& section : sections) {
            bool headed = false;
            for (const Kavio::ItemDescRecord& item : component->items) {
                if (item.kind != section.kind)
                    continue;
                if (!headed)
                    report.Line("  %s:", section.heading);
                headed = true;
                if (item.kind == Kavio::ItemKindEvent)
                    report.Line("    0x%08X  %-20s code %u", item.id, Utf8(item.name).c_str(), item.id - 0x400000);
                else
                    report.Line("    0x%08X  %-20s %-14s type %2u  default \"%s\"", item.id, Utf8(item.name).c_str(),
                                Utf8(item.typeName).c_str(), item.valueType, Utf8(item.defaultText).c_str());
            }
        }
    }
}

// The described defaults as the host's first bag carries them: integers and
// booleans by their value type, every other default as its text.
void AddDefaults(Kavio::IVariableParam* bag, const ComponentInfo* component)
{
    if (!bag || !component)
        return;
    for (const Kavio::ItemDescRecord& item : component->items) {
        if (item.kind != Kavio::ItemKindProperty || item.defaultText[0] == 0)
            continue;
        if (item.valueType == kValueTypeInt)
            bag->SetInt(item.id, static_cast<int>(std::wcstol(item.defaultText, nullptr, 0)));
        else if (item.valueType == kValueTypeBool)
            bag->SetBool(item.id, std::wcscmp(item.defaultText, L"true") == 0);
        else
            bag->SetString(item.id, item.defaultText);
    }
}

using UniquePen = Gdi::UniqueHandle<HPEN, Gdi::DeleteObjectTraits>;

struct Placed {
    unsigned id;
    std::wstring name;
    int handle;
    RECT cell;
    const kvldemo::Scene* scene;
};

// Cells for controls of these sizes, in order, row by row.
std::vector<RECT> LayOutCells(const std::vector<SIZE>& sizes)
{
    int columnWidth[kColumns] = {};
    for (size_t i = 0; i < sizes.size(); ++i) {
        int& width = columnWidth[i % kColumns];
        width = std::max({width, kMinCellWidth, static_cast<int>(sizes[i].cx) + 2 * kCellMargin});
    }
    std::vector<RECT> cells;
    int top = 0;
    for (size_t row = 0; row * kColumns < sizes.size(); ++row) {
        int height = 0;
        for (size_t i = row * kColumns; i < sizes.size() && i < (row + 1) * kColumns; ++i)
            height = std::max(height, kCaptionHeight + static_cast<int>(sizes[i].cy) + kCellMargin);
        int left = 0;
        for (size_t i = row * kColumns; i < sizes.size() && i < (row + 1) * kColumns; ++i) {
            const int width = columnWidth[i % kColumns];
            cells.push_back(RECT{left, top, left + width, top + height});
            left += width;
        }
        top += height;
    }
    return cells;
}

SIZE SurfaceSize(const std::vector<RECT>& cells)
{
    SIZE size = {1, 1};
    for (const RECT& cell : cells) {
        size.cx = std::max(size.cx, cell.right);
        size.cy = std::max(size.cy, cell.bottom);
    }
    return size;
}

// Pumps the UI thread's messages while the host clock ticks from its timer.
int RunClock(KavioHost::UIClock& clock, DWORD milliseconds)
{
    int listeners = clock.ListenerCount();
    clock.StartTimer();
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    clock.StopTimer();
    return listeners;
}

// Paints the window of `handle`, when it has one of its own and shows, at its
// place in the root window, then the visible windows below it (a menu's
// submenu), each above its parent.
void BlitWindows(KavioHost::Host& host, HDC dc, int handle)
{
    Kavio::IControlTree* tree = host.Tree();
    if (!tree->IsVisible(handle))
        return;
    Kavio::IControlCore* core = host.LayerManager()->GetCore(handle);
    Kavio::IWinControl* window = core ? core->GetWinControl() : nullptr;
    if (auto* layers = window ? static_cast<KavioHost::LayerHost*>(window->GetLayerHost()) : nullptr) {
        layers->Paint();
        RECT rect = {};
        tree->GetRect(handle, 1, &rect);
        layers->Surface().BlitTo(dc, rect.left, rect.top);
    }
    for (int child = tree->GetFirstChild(handle); child > 0; child = tree->GetNextSibling(child))
        BlitWindows(host, dc, child);
}

// The root window's surface with every control on it: the root layer host
// paints the windowless controls; a control with a window of its own is shown
// by painting that window's layer host at the control's place.
void Compose(KavioHost::Host& host, const std::vector<Placed>& placed)
{
    KavioHost::LayerHost& root = host.RootLayerHost();
    root.Paint();
    KavioHost::Canvas& surface = root.Surface();
    HDC dc = surface.GetDC();
    for (const Placed& control : placed)
        BlitWindows(host, dc, control.handle);
    // Captions and cell frames on top.
    Gdi::UniqueFont font(CreateFontW(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma"));
    UniquePen pen(CreatePen(PS_SOLID, 1, RGB(160, 160, 160)));
    {
        Gdi::ScopedSelect selectFont(dc, font.get());
        Gdi::ScopedSelect selectBrush(dc, GetStockObject(NULL_BRUSH));
        Gdi::ScopedSelect selectPen(dc, pen.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(40, 40, 120));
        for (const Placed& control : placed) {
            Rectangle(dc, control.cell.left + 2, control.cell.top + 2, control.cell.right - 2,
                      control.cell.bottom - 2);
            wchar_t caption[128];
            swprintf(caption, 128, L"0x%08X  %ls", control.id, control.name.c_str());
            TextOutW(dc, control.cell.left + 8, control.cell.top + 5, caption, static_cast<int>(wcslen(caption)));
        }
    }
    GdiFlush();
}

struct Exports {
    SetFactoryHandleFn setFactoryHandle;
    SetDllRegistryFn setDllRegistry;
    SetDllSafeFn setDllSafe;
    GetComponentIdsFn getComponentIds;
    GetSelfDescriptionFn getSelfDescription;
    FreeMapFn freeMap;
    CanUnloadNowFn canUnloadNow;

    bool Complete() const
    {
        return setFactoryHandle && setDllRegistry && setDllSafe && getComponentIds && getSelfDescription && freeMap &&
               canUnloadNow;
    }
};

int Run(const std::wstring& outputFolder)
{
    Report report;
    bool ok = true;
    // Before the library loads: its debugger output is the leak report.
    std::optional<KavioHost::DebugMonitor> capture;
    try {
        capture.emplace();
    } catch (const std::exception&) {
        // No monitor: the leak report below says it was not captured.
    }
    const std::wstring folder = ExeDirectory();
    const std::wstring libraryPath = folder + L"\\KVLCustom.dll";
    const std::wstring picturePath = FullPath(outputFolder + L"\\kvl-demo.png");
    const std::wstring reportPath = FullPath(outputFolder + L"\\kvl-demo-report.txt");

    // The host's own pieces: its factory module and its service object.
    Module factory(folder + L"\\KavFact.dll");
    if (!factory.Get()) {
        report.Line("cannot load KavFact.dll (error %lu)", GetLastError());
        return 1;
    }
    KavioHost::CHostServices services;
    KavioHost::HostServiceBlock serviceBlock;
    if (!serviceBlock.Publish(&services))
        report.Line("warning: the host service object could not be published");

    Module library(libraryPath);
    if (!library.Get()) {
        report.Line("cannot load KVLCustom.dll (error %lu)", GetLastError());
        return 1;
    }
    const Exports exports = {
        library.Find<SetFactoryHandleFn>("SetFactoryHandle"),
        library.Find<SetDllRegistryFn>("SetDLLRegistry"),
        library.Find<SetDllSafeFn>("KavioSetDllSafe"),
        library.Find<GetComponentIdsFn>("GetComponentIDs"),
        library.Find<GetSelfDescriptionFn>("GetSelfDescription"),
        library.Find<FreeMapFn>("KavioDllFreeMap"),
        library.Find<CanUnloadNowFn>("KavioDllCanUnloadNow"),
    };
    if (!exports.Complete()) {
        report.Line("KVLCustom.dll lacks an export");
        return 1;
    }

    report.Line("== Set-up");
    exports.setFactoryHandle(factory.Get());
    exports.setDllRegistry(folder.c_str());
    exports.setDllSafe(1);
    report.Line("SetFactoryHandle(KavFact.dll), SetDLLRegistry(%s), KavioSetDllSafe(1)", Utf8(folder.c_str()).c_str());

    const int count = exports.getComponentIds(nullptr, 0);
    std::vector<int> ids(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        exports.getComponentIds(ids.data(), count);
    Kavio::ISelfDescription* description = exports.getSelfDescription();
    if (!description) {
        report.Line("no self-description");
        return 1;
    }
    const std::vector<ComponentInfo> catalogue = ReadCatalogue(*description);
    PrintCatalogue(report, ids, catalogue);

    std::vector<SIZE> sizes;
    for (int id : ids) {
        const kvldemo::Scene* scene = kvldemo::FindScene(static_cast<unsigned>(id));
        sizes.push_back(scene ? scene->size : kDefaultControlSize);
    }
    const std::vector<RECT> cells = LayOutCells(sizes);
    const std::wstring dataFolder = FullPath(outputFolder + L"\\kvl-demo-data");
    CreateDirectoryW(dataFolder.c_str(), nullptr);
    g_report = &report;
    {
        const SIZE surface = SurfaceSize(cells);
        KavioHost::Host host(surface.cx, surface.cy);
        host.CreateRootWindow(L"KVLCustom demo");
        if (!host.LoadControlModule(libraryPath.c_str())) {
            report.Line("the host could not load KVLCustom.dll as its control module");
            return 1;
        }
        kvldemo::SceneContext sceneContext{host, dataFolder, &NoteFromScene};

        report.Line("== Controls in the host window");
        std::vector<Placed> placed;
        for (size_t i = 0; i < ids.size(); ++i) {
            const unsigned id = static_cast<unsigned>(ids[i]);
            const ComponentInfo* component = FindComponent(catalogue, id);
            const kvldemo::Scene* scene = kvldemo::FindScene(id);
            const RECT& cell = cells[i];
            const POINT at = {cell.left + (cell.right - cell.left - sizes[i].cx) / 2, cell.top + kCaptionHeight};
            KavioHost::UniqueBag bag(KavioHost::NewBag());
            AddDefaults(bag.get(), component);
            bag->SetInt(PROP_X, at.x);
            bag->SetInt(PROP_Y, at.y);
            bag->SetInt(PROP_WIDTH, sizes[i].cx);
            bag->SetInt(PROP_HEIGHT, sizes[i].cy);
            if (scene && scene->configure)
                scene->configure(sceneContext, bag.get());
            const std::wstring name = component ? component->name : L"control";
            bag->SetDword(PROP_COMPONENT_TYPE, id);
            const int handle = host.UILib()->CreateChild(bag.get(), name.c_str(), 0);
            if (handle == 0) {
                report.Line("0x%08X  %s: not created", id, Utf8(name.c_str()).c_str());
                ok = false;
                continue;
            }
            Kavio::IControlCore* core = host.LayerManager()->GetCore(handle);
            report.Line("0x%08X  %s: handle %d at (%ld,%ld) %ldx%ld, %s", id, Utf8(name.c_str()).c_str(), handle,
                        at.x, at.y, sizes[i].cx, sizes[i].cy,
                        core && core->GetWinControl() ? "own window" : "windowless");
            if (scene && scene->fill)
                scene->fill(sceneContext, handle, host.UILib()->GetControl(handle));
            placed.push_back(Placed{id, name, handle, cell, scene});
        }

        const int listeners = RunClock(host.Clock(), kClockMs);
        report.Line("== Host clock ran %lu ms (%d listener(s))", static_cast<unsigned long>(kClockMs), listeners);
        for (const Placed& control : placed)
            if (control.scene && control.scene->pose)
                control.scene->pose(sceneContext, control.handle, host.UILib()->GetControl(control.handle));

        Compose(host, placed);
        std::string error;
        if (kvldemo::WritePng(host.RootLayerHost().Surface(), picturePath, &error)) {
            report.Line("== Picture: %s (%dx%d)", Utf8(picturePath.c_str()).c_str(),
                        host.RootLayerHost().Surface().GetWidth(), host.RootLayerHost().Surface().GetHeight());
        } else {
            report.Line("== Picture not written: %s", error.c_str());
            ok = false;
        }

        report.Line("== Release");
        for (auto it = placed.rbegin(); it != placed.rend(); ++it)
            host.UILib()->DestroyChild(it->handle);
        report.Line("released %d control(s)", static_cast<int>(placed.size()));
    }

    g_report = nullptr;
    exports.freeMap();
    const int canUnload = exports.canUnloadNow();
    report.Line("can unload: %d", canUnload);
    ok = ok && canUnload == 1;

    // Unloading writes the leak report to the debugger output.
    library.Free();
    const bool unloaded = GetModuleHandleW(libraryPath.c_str()) == nullptr;
    report.Line("KVLCustom.dll %s", unloaded ? "unloaded" : "still loaded: no leak report was written");
    ok = ok && unloaded;
    std::vector<std::string> leaks;
    for (std::string& line : capture ? capture->Take() : std::vector<std::string>()) {
        if (line.rfind("Kavio[Error]", 0) == 0)
            leaks.push_back(std::move(line));
    }
    if (!capture) {
        report.Line("leak report: not captured (the debugger-output monitor could not start)");
        ok = false;
    } else if (leaks.empty()) {
        report.Line("leak report: empty");
    } else {
        report.Line("leak report: %d line(s)", static_cast<int>(leaks.size()));
        for (std::string& line : leaks) {
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            report.Line("  %s", line.c_str());
        }
        ok = false;
    }

    report.Line("== Report: %s", Utf8(reportPath.c_str()).c_str());
    if (!report.WriteTo(reportPath)) {
        std::printf("cannot write %s\n", Utf8(reportPath.c_str()).c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // UTF-8 bytes as they are, with "\n" line ends.
    _setmode(_fileno(stdout), _O_BINARY);
    // A host's UI thread is an OLE thread: controls register drop targets on it.
    const HRESULT ole = OleInitialize(nullptr);
    int result = 1;
    try {
        result = Run(argc > 1 ? argv[1] : L".");
    } catch (const std::exception& failure) {
        std::printf("kvl_demo failed: %s\n", failure.what());
    }
    if (SUCCEEDED(ole))
        OleUninitialize();
    std::fflush(stdout);
    return result;
}
