// kvl_demo: a small host that loads KVLCustom.dll beside it, hands it the set-up
// values, prints the component catalogue from the self-descriptions as UTF-8, and
// checks that the module may unload.
#include <kavio/Component.h>
#include <kavio/SelfDescription.h>

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using CreateComponentFn = Kavio::IComponent* (*)(int, unsigned);
using SetDllRegistryFn = int (*)(const wchar_t*);
using FreeMapFn = void (*)();
using CanUnloadNowFn = int (*)();
using SetDllSafeFn = int (*)(int);
using GetComponentIdsFn = int (*)(int*, int);
using GetSelfDescriptionFn = Kavio::ISelfDescription* (*)();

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

const char* KindName(unsigned kind)
{
    switch (kind) {
    case Kavio::ItemKindProperty:
        return "property";
    case Kavio::ItemKindEvent:
        return "event";
    case Kavio::ItemKindLocalization:
        return "localization";
    default:
        return "unknown";
    }
}

class Module {
public:
    explicit Module(const std::wstring& path) : m_handle(LoadLibraryW(path.c_str())) {}
    ~Module()
    {
        if (m_handle)
            FreeLibrary(m_handle);
    }
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }

    template <class Fn>
    Fn Find(const char* name) const
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(m_handle, name)));
    }

private:
    HMODULE m_handle;
};

void PrintItems(Kavio::ISelfDescription& description, unsigned componentId)
{
    description.SelectComponent(componentId);
    const int count = description.GetItemCount();
    std::printf("  items: %d\n", count);
    for (int i = 0; i < count; ++i) {
        const Kavio::ItemDescRecord* item = description.GetItem(static_cast<unsigned>(i));
        if (!item)
            continue;
        std::printf("    0x%08X  type %2u  %-12s %s  [%s]  default \"%s\"\n", item->id, item->valueType,
                    KindName(item->kind), Utf8(item->name).c_str(), Utf8(item->typeName).c_str(),
                    Utf8(item->defaultText).c_str());
    }
}

int Run()
{
    const std::wstring folder = ExeDirectory();
    Module module(folder + L"\\KVLCustom.dll");
    if (!module) {
        std::printf("cannot load KVLCustom.dll (error %lu)\n", GetLastError());
        return 1;
    }
    auto setDllRegistry = module.Find<SetDllRegistryFn>("SetDLLRegistry");
    auto setDllSafe = module.Find<SetDllSafeFn>("KavioSetDllSafe");
    auto getComponentIds = module.Find<GetComponentIdsFn>("GetComponentIDs");
    auto getSelfDescription = module.Find<GetSelfDescriptionFn>("GetSelfDescription");
    auto freeMap = module.Find<FreeMapFn>("KavioDllFreeMap");
    auto canUnloadNow = module.Find<CanUnloadNowFn>("KavioDllCanUnloadNow");
    if (!setDllRegistry || !setDllSafe || !getComponentIds || !getSelfDescription || !freeMap || !canUnloadNow) {
        std::printf("KVLCustom.dll lacks an export\n");
        return 1;
    }

    setDllRegistry(folder.c_str());
    setDllSafe(1);

    const int count = getComponentIds(nullptr, 0);
    std::vector<int> ids(static_cast<size_t>(count > 0 ? count : 0));
    if (count > 0)
        getComponentIds(ids.data(), count);
    std::printf("component ids: %d\n", count);
    for (int id : ids)
        std::printf("  0x%08X\n", static_cast<unsigned>(id));

    Kavio::ISelfDescription* description = getSelfDescription();
    if (!description) {
        std::printf("no self-description\n");
        return 1;
    }
    const int described = description->GetComponentCount();
    std::printf("described components: %d\n", described);
    for (int i = 0; i < described; ++i) {
        const Kavio::ComponentDescRecord* component = description->GetComponent(static_cast<unsigned>(i));
        if (!component)
            continue;
        std::printf("0x%08X  %s  (%s)\n", component->componentId, Utf8(component->name).c_str(),
                    Utf8(component->category).c_str());
        PrintItems(*description, component->componentId);
    }
    description->ClearSelection();

    freeMap();
    const int canUnload = canUnloadNow();
    std::printf("can unload: %d\n", canUnload);
    return canUnload == 1 ? 0 : 1;
}

} // namespace

int main()
{
    // UTF-8 bytes as they are, with "\n" line ends.
    _setmode(_fileno(stdout), _O_BINARY);
    const int result = Run();
    std::fflush(stdout);
    return result;
}
