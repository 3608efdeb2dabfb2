#include "host/ui/Layout.h"

#include <windows.h>

#include <msxml2.h>
#include <oleauto.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace KavioHost {

namespace {

// IXMLDOMDocument2, for setProperty; not in the toolchain's uuid library.
const IID kIID_IXMLDOMDocument2 = {0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

const int kMaxDepth = 64; // nesting that a layout may use

// The owner of one COM interface pointer.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    T** Out()
    {
        Reset();
        return &m_p;
    }
    void Reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

// The owner of one BSTR.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const wchar_t* text) : m_b(SysAllocString(text)) {}
    ~Bstr() { SysFreeString(m_b); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    BSTR Get() const { return m_b; }
    BSTR* Out()
    {
        SysFreeString(m_b);
        m_b = nullptr;
        return &m_b;
    }
    std::wstring Text() const { return m_b ? std::wstring(m_b, SysStringLen(m_b)) : std::wstring(); }

private:
    BSTR m_b = nullptr;
};

// COM for the calling thread for one scope; MSXML works in either model,
// so a thread already in the other one is fine as it is.
class ComScope {
public:
    ComScope() : m_hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope()
    {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    bool Usable() const { return SUCCEEDED(m_hr) || m_hr == RPC_E_CHANGED_MODE; }

private:
    HRESULT m_hr;
};

bool ReadElement(IXMLDOMNode* node, int depth, LayoutElement* out, std::wstring* error)
{
    if (depth > kMaxDepth) {
        *error = L"nested deeper than " + std::to_wstring(kMaxDepth) + L" elements";
        return false;
    }
    Bstr tag;
    if (FAILED(node->get_nodeName(tag.Out())))
        return false;
    out->tag = tag.Text();
    ComPtr<IXMLDOMNamedNodeMap> attributes;
    long count = 0;
    if (SUCCEEDED(node->get_attributes(attributes.Out())) && attributes.Get()
        && SUCCEEDED(attributes->get_length(&count))) {
        for (long i = 0; i < count; ++i) {
            ComPtr<IXMLDOMNode> attribute;
            Bstr name;
            Bstr value;
            if (FAILED(attributes->get_item(i, attribute.Out())) || !attribute.Get()
                || FAILED(attribute->get_nodeName(name.Out())) || FAILED(attribute->get_text(value.Out())))
                continue;
            out->attributes.emplace_back(name.Text(), value.Text());
        }
    }
    ComPtr<IXMLDOMNodeList> children;
    if (FAILED(node->get_childNodes(children.Out())) || !children.Get() || FAILED(children->get_length(&count)))
        return true;
    for (long i = 0; i < count; ++i) {
        ComPtr<IXMLDOMNode> child;
        DOMNodeType type = NODE_INVALID;
        if (FAILED(children->get_item(i, child.Out())) || !child.Get() || FAILED(child->get_nodeType(&type))
            || type != NODE_ELEMENT)
            continue;
        out->children.emplace_back();
        if (!ReadElement(child.Get(), depth + 1, &out->children.back(), error))
            return false;
    }
    return true;
}

std::unique_ptr<LayoutElement> ReadFile(const std::wstring& path, std::wstring* error)
{
    ComScope com;
    CLSID clsid{};
    ComPtr<IXMLDOMDocument2> document;
    if (!com.Usable() || FAILED(CLSIDFromProgID(L"MSXML2.DOMDocument.6.0", &clsid))
        || FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, kIID_IXMLDOMDocument2,
                                   reinterpret_cast<void**>(document.Out())))) {
        *error = L"MSXML 6 is not available";
        return nullptr;
    }
    // The file is data: no DTD, no external entities, no validation.
    document->put_async(VARIANT_FALSE);
    document->put_validateOnParse(VARIANT_FALSE);
    document->put_resolveExternals(VARIANT_FALSE);
    VARIANT prohibit;
    VariantInit(&prohibit);
    prohibit.vt = VT_BOOL;
    prohibit.boolVal = VARIANT_TRUE;
    Bstr property(L"ProhibitDTD");
    document->setProperty(property.Get(), prohibit);

    Bstr source(path.c_str());
    VARIANT file;
    VariantInit(&file);
    file.vt = VT_BSTR;
    file.bstrVal = source.Get();
    VARIANT_BOOL loaded = VARIANT_FALSE;
    if (FAILED(document->load(file, &loaded)) || loaded != VARIANT_TRUE) {
        ComPtr<IXMLDOMParseError> parseError;
        Bstr reason;
        long line = 0;
        if (SUCCEEDED(document->get_parseError(parseError.Out())) && parseError.Get()) {
            parseError->get_reason(reason.Out());
            parseError->get_line(&line);
        }
        std::wstring why = reason.Text();
        while (!why.empty() && iswspace(why.back()))
            why.pop_back();
        *error = L"cannot read " + path + (line > 0 ? L" (line " + std::to_wstring(line) + L")" : L"")
                 + (why.empty() ? L"" : L": " + why);
        return nullptr;
    }
    ComPtr<IXMLDOMElement> root;
    if (FAILED(document->get_documentElement(root.Out())) || !root.Get()) {
        *error = path + L" has no document element";
        return nullptr;
    }
    auto element = std::make_unique<LayoutElement>();
    if (!ReadElement(root.Get(), 0, element.get(), error)) {
        *error = path + L": " + *error;
        return nullptr;
    }
    return element;
}

bool IsRelative(const std::wstring& path)
{
    if (path.size() >= 2 && path[1] == L':')
        return false;
    return path.empty() || (path[0] != L'\\' && path[0] != L'/');
}

// "Tag" or "Tag?Name": the first child of that tag (and name).
const LayoutElement* Step(const LayoutElement& from, const std::wstring& segment)
{
    const size_t mark = segment.find(L'?');
    const std::wstring tag = segment.substr(0, mark);
    const std::wstring* name = nullptr;
    std::wstring wanted;
    if (mark != std::wstring::npos) {
        wanted = segment.substr(mark + 1);
        name = &wanted;
    }
    for (const LayoutElement& child : from.children) {
        if (child.tag != tag)
            continue;
        if (!name)
            return &child;
        const std::wstring* own = child.Attribute(L"name");
        if (own && *own == *name)
            return &child;
    }
    return nullptr;
}

} // namespace

const std::wstring* LayoutElement::Attribute(const wchar_t* name) const
{
    for (const auto& attribute : attributes)
        if (attribute.first == name)
            return &attribute.second;
    return nullptr;
}

LayoutFiles::LayoutFiles()
{
    wchar_t path[MAX_PATH] = L"";
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        std::wstring folder(path, length);
        m_folder = folder.substr(0, folder.find_last_of(L"\\/"));
    }
}

void LayoutFiles::SetFolder(const wchar_t* folder)
{
    m_folder = folder ? folder : L"";
}

const LayoutElement* LayoutFiles::Find(const wchar_t* node, bool reload, std::wstring* error)
{
    if (!node || !*node) {
        *error = L"no layout node";
        return nullptr;
    }
    // The file ends at the first ".kvl" that a '/' or the end follows.
    const std::wstring text(node);
    std::wstring lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](wchar_t c) { return towlower(c); });
    size_t end = std::wstring::npos;
    for (size_t at = lower.find(L".kvl"); at != std::wstring::npos; at = lower.find(L".kvl", at + 1)) {
        const size_t after = at + 4;
        if (after == lower.size() || lower[after] == L'/') {
            end = after;
            break;
        }
    }
    if (end == std::wstring::npos) {
        *error = L"not a .kvl layout node";
        return nullptr;
    }
    std::wstring file = text.substr(0, end);
    std::replace(file.begin(), file.end(), L'/', L'\\');
    if (IsRelative(file))
        file = m_folder + L"\\" + file;
    std::wstring key(file);
    std::transform(key.begin(), key.end(), key.begin(), [](wchar_t c) { return towlower(c); });

    auto cached = m_files.find(key);
    if (cached == m_files.end() || reload) {
        std::unique_ptr<LayoutElement> document = ReadFile(file, error);
        if (!document) {
            if (cached != m_files.end())
                m_files.erase(cached);
            return nullptr;
        }
        cached = m_files.insert_or_assign(key, std::move(document)).first;
    }
    const LayoutElement& document = *cached->second;
    if (document.tag != L"KavioUILayout") {
        *error = file + L" is no layout: its document element is " + document.tag;
        return nullptr;
    }

    // A bare file: its first UIObject below the document element.
    if (end == text.size()) {
        const LayoutElement* first = Step(document, L"UIObject");
        if (!first)
            *error = file + L" holds no UIObject";
        return first;
    }
    std::vector<std::wstring> segments;
    for (size_t from = end + 1;;) {
        const size_t slash = text.find(L'/', from);
        segments.push_back(text.substr(from, slash == std::wstring::npos ? std::wstring::npos : slash - from));
        if (slash == std::wstring::npos)
            break;
        from = slash + 1;
    }
    if (segments.front() != document.tag) {
        *error = L"the node path starts at " + segments.front() + L", not at " + document.tag;
        return nullptr;
    }
    const LayoutElement* at = &document;
    for (size_t i = 1; i < segments.size() && at; ++i)
        at = Step(*at, segments[i]);
    if (!at || at == &document || at->tag != L"UIObject") {
        *error = L"no UIObject at " + text.substr(end + 1) + L" in " + file;
        return nullptr;
    }
    return at;
}

} // namespace KavioHost
