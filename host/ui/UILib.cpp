#include "host/ui/UILib.h"

#include <kavio/Control.h>
#include <kavio/SelfDescription.h>

#include "host/controls/NativeControls.h"
#include "host/log/CallLog.h"
#include "host/ui/ControlTree.h"
#include "host/ui/EventRouter.h"
#include "host/ui/HostBag.h"
#include "host/ui/LayerHost.h"
#include "host/ui/LayerManager.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>

namespace KavioHost {

namespace {

const wchar_t kObject[] = L"UILib";

const unsigned kComponentType = 0x100000;
const unsigned kHostContext = 0x300009;
const unsigned kParentHandle = 0x300063;
const unsigned kName = 5;
const unsigned kHasScriptEvents = 10;

using GetSelfDescriptionFn = Kavio::ISelfDescription*(__cdecl*)();

const wchar_t* Text(const wchar_t* text)
{
    return text ? text : L"null";
}

unsigned Id(const void* p)
{
    return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p));
}

// Decimal, or hexadecimal after "0x"; the whole text must be the number.
bool ParseNumber(const std::wstring& text, long long* out)
{
    if (text.empty())
        return false;
    const wchar_t* begin = text.c_str();
    wchar_t* end = nullptr;
    errno = 0;
    const bool hex = text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X');
    const long long value = hex ? static_cast<long long>(wcstoull(begin + 2, &end, 16)) : wcstoll(begin, &end, 10);
    if (errno != 0 || end == begin || *end != L'\0')
        return false;
    *out = value;
    return true;
}

} // namespace

// How an attribute of a layout object is stored in its bag.
struct UILibService::PropertySpec {
    enum Kind { Int, Dword, Byte, Bool, String };
    unsigned id;
    Kind kind;
    bool event; // a script binding: the bag also gets HasScriptEvents
};

// One layout object, ready to be made: its bag and name, and its children.
struct UILibService::Compiled {
    UniqueBag bag;
    std::wstring name;
    std::vector<Compiled> children;
};

UILibService::UILibService(NativeHost& host, Kavio::UILibInfo& info, const POINT& cursor, const bool& systemCursor)
    : m_host(host), m_info(info), m_cursor(cursor), m_systemCursor(systemCursor)
{
}

UILibService::~UILibService()
{
    DestroyAll();
}

// ---- Children

int UILibService::CreateChild(Kavio::IVariableParam* bag, const wchar_t* name, int parent)
{
    const bool typed = bag && bag->HasDword(kComponentType);
    const unsigned type = typed ? bag->GetDword(kComponentType, 0) : 0;
    LogCall(kObject, L"CreateChild(0x%X,%ls,%d)", type, Text(name), parent);
    try {
        Sweep();
        if (!typed) {
            LogCall(kObject, L"refused: %ls", bag ? L"no component type (0x100000) in the bag" : L"no bag");
            return 0;
        }
        if (parent != 0 && !m_host.manager.ControlOf(parent)) {
            LogCall(kObject, L"refused: no control %d", parent);
            return 0;
        }
        if (std::unique_ptr<NativeControl> native = MakeNativeControl(type, m_host))
            return MakeNative(std::move(native), bag, name ? name : L"", parent);
        return MakeComponent(type, bag, name ? name : L"", parent);
    } catch (...) {
        LogCall(kObject, L"refused: out of memory");
        return 0;
    }
}

int UILibService::MakeNative(std::unique_ptr<NativeControl> native, Kavio::IVariableParam* bag, const wchar_t* name,
                             int parent)
{
    NativeControl* control = native.get();
    if (!control->Attach(name, parent)) {
        if (control->Handle() != 0)
            ForgetControl(control->Handle());
        control->Detach();
        return 0;
    }
    const int handle = control->Handle();
    m_children[handle].native = std::move(native);
    control->Control()->SetProperty(bag);
    if (!m_children.count(handle))
        return 0; // destroyed by a listener meanwhile
    control->Control()->Create(0, m_host.manager.OwnerWindow(parent));
    LRESULT result = 0;
    m_host.manager.SendMessage(WM_CREATE, 0, 0, &result, handle);
    return m_children.count(handle) ? handle : 0;
}

int UILibService::MakeComponent(unsigned type, Kavio::IVariableParam* bag, const wchar_t* name, int parent)
{
    if (!m_createComponent) {
        LogCall(kObject, L"refused: 0x%X is no host control and there is no control module", type);
        return 0;
    }
    Kavio::IComponent* component = m_createComponent(static_cast<int>(type), 0);
    if (!component) {
        LogCall(kObject, L"refused: the control module makes no 0x%X", type);
        return 0;
    }
    // One pointer is a control's IComponent and its IControl alike.
    auto* control = static_cast<Kavio::IControl*>(component);
    component->SetHostFlag(1);
    {
        UniqueBag creation(NewBag());
        bag->CopyAllTo(creation.get(), 0);
        creation->SetDword(kHostContext, static_cast<unsigned>(reinterpret_cast<uintptr_t>(&m_info)));
        creation->SetDword(kParentHandle, static_cast<unsigned>(parent));
        creation->SetString(kName, name);
        control->SetProperty(creation.get());
    }
    const int handle = control->GetHandle();
    if (handle == 0) {
        LogCall(kObject, L"refused: 0x%X did not register", type);
        component->Release(0);
        return 0;
    }
    m_children[handle].component = component;
    control->Create(0, m_host.manager.OwnerWindow(parent));
    LRESULT result = 0;
    m_host.manager.SendMessage(WM_CREATE, 0, 0, &result, handle);
    return m_children.count(handle) ? handle : 0;
}

void UILibService::DestroyChild(int handle)
{
    LogCall(kObject, L"DestroyChild(%d)", handle);
    try {
        Sweep();
        if (!m_children.count(handle)) {
            LogCall(kObject, L"%d is no child the host made", handle);
            return;
        }
        Destroy(handle);
    } catch (...) {
        LogCall(kObject, L"DestroyChild(%d) stopped: out of memory", handle);
    }
}

// The children made below the handle go first, the deepest first.
void UILibService::Destroy(int handle)
{
    const std::vector<int> below = m_host.tree.Subtree(handle);
    for (auto child = below.rbegin(); child != below.rend(); ++child)
        if (m_children.count(*child))
            Destroy(*child);
    auto it = m_children.find(handle);
    if (it == m_children.end())
        return; // a release above destroyed it already
    Child child = std::move(it->second);
    m_children.erase(it);
    if (child.native) {
        child.native->Detach();
        ForgetControl(handle);
        m_disposed.push_back(std::move(child.native));
        Sweep();
        return;
    }
    child.component->Release(0);
    ForgetControl(handle);
}

void UILibService::DestroyAll()
{
    while (!m_children.empty())
        Destroy(m_children.rbegin()->first);
    m_disposed.clear();
}

void UILibService::ForgetControl(int handle)
{
    std::vector<int> nodes = m_host.tree.Subtree(handle);
    nodes.push_back(handle);
    for (int h : nodes) {
        m_host.events.Forget(h);
        m_host.manager.Unregister(h);
    }
    m_host.tree.Remove(handle);
}

void UILibService::Sweep()
{
    m_disposed.erase(std::remove_if(m_disposed.begin(), m_disposed.end(),
                                    [](const std::unique_ptr<NativeControl>& c) { return !c->Held(); }),
                     m_disposed.end());
}

int UILibService::FindChildByName(const wchar_t* name, int parent)
{
    LogCall(kObject, L"FindChildByName(%ls,%d)", Text(name), parent);
    if (!name || !*name)
        return 0;
    try {
        int scope = parent;
        const std::wstring path(name);
        for (size_t from = 0;;) {
            const size_t mark = path.find(L'\\', from);
            const size_t length = mark == std::wstring::npos ? std::wstring::npos : mark - from;
            const std::wstring segment = path.substr(from, length);
            if (segment.empty())
                return 0;
            std::vector<int> candidates;
            if (scope == 0) {
                for (int root : m_host.tree.ChildrenOf(0)) {
                    candidates.push_back(root);
                    const std::vector<int> below = m_host.tree.Subtree(root);
                    candidates.insert(candidates.end(), below.begin(), below.end());
                }
            } else {
                candidates = m_host.tree.Subtree(scope);
            }
            int found = 0;
            for (int h : candidates) {
                const wchar_t* registered = m_host.manager.NameOf(h);
                if (registered && segment == registered) {
                    found = h;
                    break;
                }
            }
            if (found == 0 || mark == std::wstring::npos)
                return found;
            scope = found;
            from = mark + 1;
        }
    } catch (...) {
        return 0;
    }
}

Kavio::IControl* UILibService::GetControl(int handle)
{
    LogCall(kObject, L"GetControl(%d)", handle);
    return m_host.manager.ControlOf(handle);
}

int UILibService::GetFocusedHandle()
{
    LogCall(kObject, L"GetFocusedHandle()");
    return m_host.manager.Focus();
}

// ---- Listeners

void UILibService::AddUIEventListener(int handle, Kavio::IUILibEvent* sink)
{
    LogCall(kObject, L"AddUIEventListener(%d,0x%08X)", handle, Id(sink));
    try {
        m_host.events.AddUIListener(handle, sink);
    } catch (...) {
        LogCall(kObject, L"listener not added: out of memory");
    }
}

void UILibService::RemoveUIEventListener(int handle, Kavio::IUILibEvent* sink)
{
    LogCall(kObject, L"RemoveUIEventListener(%d,0x%08X)", handle, Id(sink));
    m_host.events.RemoveUIListener(handle, sink);
}

void UILibService::AddEventTypeListener(int handle, int eventType, Kavio::IUILibEvent2* sink)
{
    LogCall(kObject, L"AddEventTypeListener(%d,0x%X,0x%08X)", handle, static_cast<unsigned>(eventType), Id(sink));
    try {
        m_host.events.AddTypeListener(handle, eventType, sink);
    } catch (...) {
        LogCall(kObject, L"listener not added: out of memory");
    }
}

void UILibService::RemoveEventTypeListener(int handle, int eventType, Kavio::IUILibEvent2* sink)
{
    LogCall(kObject, L"RemoveEventTypeListener(%d,0x%X,0x%08X)", handle, static_cast<unsigned>(eventType), Id(sink));
    m_host.events.RemoveTypeListener(handle, eventType, sink);
}

// ---- Batches, the root layer host, the cursor

void UILibService::BeginBatch()
{
    LogCall(kObject, L"BeginBatch()");
    ++m_batch;
    m_host.root.AsUpdateLock()->Lock();
}

void UILibService::EndBatch()
{
    LogCall(kObject, L"EndBatch()");
    if (m_batch == 0) {
        LogCall(kObject, L"EndBatch without BeginBatch: ignored");
        return;
    }
    --m_batch;
    m_host.root.AsUpdateLock()->Unlock();
}

void UILibService::GetRootLayerHost(Kavio::ILayerHost** host, Kavio::IUpdateLock** lock)
{
    LogCall(kObject, L"GetRootLayerHost()");
    if (host)
        *host = m_host.root.AsLayerHost();
    if (lock)
        *lock = m_host.root.AsUpdateLock();
}

BOOL UILibService::GetCursorPos(POINT* out)
{
    LogCall(kObject, L"GetCursorPos()");
    if (!out)
        return FALSE;
    if (m_systemCursor)
        return ::GetCursorPos(out);
    *out = m_cursor;
    return TRUE;
}

// ---- The control module

BOOL UILibService::LoadControlModule(const wchar_t* path)
{
    LogCall(kObject, L"LoadControlModule(%ls)", Text(path));
    if (!path || m_module)
        return FALSE;
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return FALSE;
    m_module.reset(module);
    m_createComponent =
        reinterpret_cast<CreateComponentFn>(reinterpret_cast<void*>(GetProcAddress(module, "CreateComponent")));
    m_getSelfDescription = reinterpret_cast<void*>(GetProcAddress(module, "GetSelfDescription"));
    return m_createComponent ? TRUE : FALSE;
}

// ---- Layouts

int UILibService::LoadLayout(int parent, const wchar_t* path, int flag)
{
    LogCall(kObject, L"LoadLayout(%d,%ls,%d)", parent, Text(path), flag);
    return Build(parent, path, false);
}

int UILibService::RestoreFromXMLNode(int parent, const wchar_t* node, int index, int flag)
{
    LogCall(kObject, L"RestoreFromXMLNode(%d,%ls,%d,%d)", parent, Text(node), index, flag);
    return Build(parent, node, false);
}

int UILibService::ReloadLayout(int parent, const wchar_t* node, int flag)
{
    LogCall(kObject, L"ReloadLayout(%d,%ls,%d)", parent, Text(node), flag);
    return Build(parent, node, true);
}

// The whole node is turned into bags first, so that a bad attribute makes
// nothing, and so that nothing of the file is read while controls are made
// (their creation may load layouts again).
int UILibService::Build(int parent, const wchar_t* node, bool reload)
{
    try {
        Sweep();
        if (parent != 0 && !m_host.manager.ControlOf(parent)) {
            LogCall(kObject, L"layout refused: no control %d", parent);
            return 0;
        }
        std::wstring error;
        const LayoutElement* object = m_layouts.Find(node, reload, &error);
        Compiled compiled;
        if (!object || !Compile(*object, &compiled, &error)) {
            LogCall(kObject, L"layout %ls failed: %ls", Text(node), error.c_str());
            return 0;
        }
        const int handle = MakeCompiled(compiled, parent);
        if (handle == 0)
            LogCall(kObject, L"layout %ls failed: a control was not made", Text(node));
        return handle;
    } catch (...) {
        LogCall(kObject, L"layout %ls failed: out of memory", Text(node));
        return 0;
    }
}

bool UILibService::Compile(const LayoutElement& element, Compiled* out, std::wstring* error)
{
    const std::wstring* name = element.Attribute(L"name");
    out->name = name ? *name : L"";
    const std::wstring label = L"UIObject '" + out->name + L"': ";
    const std::wstring* typeText = element.Attribute(L"type");
    long long type = 0;
    if (!typeText || !ParseNumber(*typeText, &type) || type < 0 || type > 0xFFFFFFFFLL) {
        *error = label + L"no component type";
        return false;
    }
    out->bag.reset(NewBag());
    out->bag->SetDword(kComponentType, static_cast<unsigned>(type));
    for (const auto& [attribute, value] : element.attributes) {
        if (attribute == L"type" || attribute == L"name")
            continue;
        PropertySpec described{};
        if (!FindProperty(static_cast<unsigned>(type), attribute, &described)) {
            *error = label + L"unknown property " + attribute;
            return false;
        }
        long long number = 0;
        if (described.kind == PropertySpec::Bool && (value == L"true" || value == L"false")) {
            number = value == L"true";
        } else if (described.kind != PropertySpec::String && !ParseNumber(value, &number)) {
            *error = label + attribute + L" is not a number: " + value;
            return false;
        }
        switch (described.kind) {
        case PropertySpec::Int:
        case PropertySpec::Bool:
            out->bag->SetInt(described.id, static_cast<int>(number));
            break;
        case PropertySpec::Dword:
            out->bag->SetDword(described.id, static_cast<unsigned>(number));
            break;
        case PropertySpec::Byte:
            if (number < 0 || number > 255) {
                *error = label + attribute + L" is not 0-255: " + value;
                return false;
            }
            out->bag->SetBool(described.id, static_cast<Kavio::BagBool>(number));
            break;
        case PropertySpec::String:
            out->bag->SetString(described.id, value.c_str());
            break;
        }
        if (described.event)
            out->bag->SetInt(kHasScriptEvents, 1);
    }
    for (const LayoutElement& child : element.children) {
        if (child.tag != L"UIObject") {
            *error = label + L"unknown element " + child.tag;
            return false;
        }
        out->children.emplace_back();
        if (!Compile(child, &out->children.back(), error))
            return false;
    }
    return true;
}

// The component's own description first, then the host's generic names.
bool UILibService::FindProperty(unsigned type, const std::wstring& name, PropertySpec* out)
{
    if (m_getSelfDescription) {
        Kavio::ISelfDescription* description = reinterpret_cast<GetSelfDescriptionFn>(m_getSelfDescription)();
        if (description) {
            description->SelectComponent(type);
            bool found = false;
            const int count = description->GetItemCount();
            for (int i = 0; i < count && !found; ++i) {
                const Kavio::ItemDescRecord* item = description->GetItem(static_cast<unsigned>(i));
                if (!item || item->kind == Kavio::ItemKindLocalization || name != item->name)
                    continue;
                found = true;
                out->id = item->id;
                out->event = item->kind == Kavio::ItemKindEvent;
                switch (item->valueType) {
                case 0:
                    out->kind = PropertySpec::Int;
                    break;
                case 2:
                    out->kind = PropertySpec::Dword;
                    break;
                case 3:
                    out->kind = PropertySpec::Byte;
                    break;
                case 5:
                    out->kind = PropertySpec::Bool;
                    break;
                default:
                    out->kind = PropertySpec::String;
                    break;
                }
            }
            description->ClearSelection();
            if (found)
                return true;
        }
    }
    static const struct {
        const wchar_t* name;
        PropertySpec described;
    } kGeneric[] = {
        {L"X", {0x100001, PropertySpec::Int, false}},
        {L"Y", {0x100002, PropertySpec::Int, false}},
        {L"Width", {0x100003, PropertySpec::Int, false}},
        {L"Height", {0x100004, PropertySpec::Int, false}},
        {L"Visible", {0x100005, PropertySpec::Bool, false}},
        {L"Disabled", {0x100006, PropertySpec::Bool, false}},
        {L"Alpha", {0x100007, PropertySpec::Byte, false}},
        {L"NodeFlag", {0x100008, PropertySpec::Int, false}},
        {L"NodeFlag2", {0x10001C, PropertySpec::Int, false}},
        {L"Background", {0x100010, PropertySpec::String, false}},
        {L"LayerOption", {0x10001D, PropertySpec::Dword, false}},
        {L"AlwaysOnTop", {0x100101, PropertySpec::Bool, false}},
        {L"ItemCaption", {0x100021, PropertySpec::String, false}},
        {L"Selected", {0x100202, PropertySpec::Bool, false}},
        {L"Caption", {0x101A02, PropertySpec::String, false}},
    };
    for (const auto& generic : kGeneric) {
        if (name == generic.name) {
            *out = generic.described;
            return true;
        }
    }
    return false;
}

// Parents first; a failure takes back what this object made.
int UILibService::MakeCompiled(const Compiled& object, int parent)
{
    const int handle = CreateChild(object.bag.get(), object.name.c_str(), parent);
    if (handle == 0)
        return 0;
    for (const Compiled& child : object.children) {
        if (MakeCompiled(child, handle) == 0) {
            if (m_children.count(handle))
                Destroy(handle);
            return 0;
        }
    }
    return handle;
}

} // namespace KavioHost
