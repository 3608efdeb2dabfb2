/*
 * Decides which of the probed names the policy rules deny and answers the findings as bits joined
 * with OR. Software-restriction rules are compared as paths; AppLocker rules are parsed as XML and
 * tried as a path rule, then as a publisher rule. Texts and names are both lower-cased before they
 * meet, since the substring search is case-sensitive. XML that does not load adds no bits, while a
 * path or publisher rule without an attribute or element it needs throws PolicyRuleFault, which
 * ends the check of the whole list.
 */
#include "web/policy/PolicyRules.h"

#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <cstdlib>
#include <cwchar>

namespace Kavio::Policy {

namespace {

bool Contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// The first element of that name below node, null when there is none.
HRESULT SelectNode(IXMLDOMNode* node, const wchar_t* name, Com::Ptr<IXMLDOMNode>& found)
{
    // A bare name is an XPath step to child elements, so deeper descendants do not match; from the
    // document it reaches just the root element.
    Com::Bstr query(name);
    return node->selectSingleNode(query.get(), found.Receive());
}

// The element that a denying rule must have: false for an error result (the rule
// then adds nothing); a missing element is a fault of the rule.
bool SelectRequired(IXMLDOMNode* node, const wchar_t* name, Com::Ptr<IXMLDOMNode>& found)
{
    if (FAILED(SelectNode(node, name, found)))
        return false;
    // No match is S_FALSE with a null node, which passes the FAILED test above, so null needs its
    // own check.
    if (!found)
        throw PolicyRuleFault();
    return true;
}

// The "action" of a rule element, then the attribute of its single condition;
// false when the rule does not deny or a lookup failed with an error result.
bool ReadDenyingCondition(IXMLDOMNode* rule, const wchar_t* conditionName, const wchar_t* attribute,
                          std::wstring& value)
{
    // An allowing rule leaves here, before its conditions are looked up, so an element missing
    // from it is no fault. A missing action throws.
    if (GetXmlAttribute(rule, L"action") != L"deny")
        return false;
    Com::Ptr<IXMLDOMNode> conditions;
    Com::Ptr<IXMLDOMNode> condition;
    if (!SelectRequired(rule, L"conditions", conditions)
        || !SelectRequired(conditions.get(), conditionName, condition))
        return false;
    value = GetXmlAttribute(condition.get(), attribute);
    return true;
}

} // namespace

// Maps A to Z alone, so the result does not depend on the locale; other letters, such as É, stay
// as they are.
std::wstring LowerAscii(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return text;
}

PolicyProbeNames LowerAscii(const PolicyProbeNames& names)
{
    return {LowerAscii(names.pageProcess), LowerAscii(names.installFolder), LowerAscii(names.clientExe)};
}

// The pieces join without separators because the split keeps the colon with the drive, the
// backslashes with the folder and the dot with the extension: for "c:\app\tool.exe", name and
// extension give "tool.exe".
std::wstring ExtractPathParts(const std::wstring& path, unsigned parts)
{
    // No part is longer than the path, so buffers of its size never make the
    // split refuse, however long the path.
    const size_t size = path.size() + 1;
    std::vector<wchar_t> drive(size), folder(size), name(size), extension(size);
    if (_wsplitpath_s(path.c_str(), drive.data(), size, folder.data(), size, name.data(), size,
                      extension.data(), size)
        != 0)
        return std::wstring();
    std::wstring result;
    if (parts & ExtractDrive)
        result += drive.data();
    if (parts & ExtractFolder)
        result += folder.data();
    if (parts & ExtractFileName)
        result += name.data();
    if (parts & ExtractExtension)
        result += extension.data();
    return result;
}

int CheckSrpPathRules(const std::vector<std::wstring>& paths, const PolicyProbeNames& names)
{
    const PolicyProbeNames lower = LowerAscii(names);
    int bits = 0;
    for (const std::wstring& rule : paths) {
        const std::wstring path = LowerAscii(rule);
        const std::wstring file = ExtractPathParts(path, ExtractFileName | ExtractExtension);
        // One rule sets at most one bit, and the page process, matched on the whole file name,
        // goes before the folder. With the folder "Client", "C:\Games\Client\zel_browser.exe" sets
        // the page process bit and "C:\Games\Client\*" the folder bit.
        if (_wcsicmp(file.c_str(), lower.pageProcess.c_str()) == 0)
            bits |= SrpDeniesPageProcess;
        else if (Contains(path, lower.installFolder))
            bits |= SrpDeniesInstallFolder;
    }
    return bits;
}

int CheckAppLockerRules(const std::vector<std::wstring>& rules, const PolicyProbeNames& names)
{
    const PolicyProbeNames lower = LowerAscii(names);
    int bits = 0;
    for (const std::wstring& rule : rules)
        bits |= CheckAppLockerRule(LowerAscii(rule), lower);
    return bits;
}

// Both arguments must already be lower-cased. A rule of another kind, such as a hash rule, gives
// 0.
int CheckAppLockerRule(const std::wstring& text, const PolicyProbeNames& names)
{
    CLSID documentClass;
    if (FAILED(CLSIDFromProgID(L"MSXML2.DOMDocument.6.0", &documentClass)))
        return 0;
    Com::Ptr<IXMLDOMDocument> document;
    if (FAILED(CoCreateInstance(documentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                document.ReceiveVoid())))
        return 0;
    Com::Bstr xml(text);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    // Malformed XML comes back as S_FALSE, a success code, so loaded has to be tested too.
    if (FAILED(document->loadXML(xml.get(), &loaded)) || loaded == VARIANT_FALSE)
        return 0;
    // The text was lower-cased, so these are the lower-cased element names.
    Com::Ptr<IXMLDOMNode> rule;
    if (FAILED(SelectNode(document.get(), L"filepathrule", rule)))
        return 0;
    if (rule)
        return CheckFilePathRule(rule.get(), names);
    if (FAILED(SelectNode(document.get(), L"filepublisherrule", rule)))
        return 0;
    return rule ? CheckFilePublisherRule(rule.get(), names) : 0;
}

int CheckFilePathRule(IXMLDOMNode* rule, const PolicyProbeNames& names)
{
    std::wstring path;
    if (!ReadDenyingCondition(rule, L"filepathcondition", L"path", path))
        return 0;
    if (Contains(path, names.pageProcess))
        return AppLockerDeniesPageProcess;
    if (Contains(path, names.installFolder))
        return AppLockerDeniesInstallFolder;
    return 0;
}

int CheckFilePublisherRule(IXMLDOMNode* rule, const PolicyProbeNames& names)
{
    std::wstring binary;
    if (!ReadDenyingCondition(rule, L"filepublishercondition", L"binaryname", binary))
        return 0;
    // Either executable sets the same bit, so the answer does not tell which one the rule named.
    return Contains(binary, names.pageProcess) || Contains(binary, names.clientExe) ? AppLockerDeniesPublisher : 0;
}

std::wstring GetXmlAttribute(IXMLDOMNode* element, const wchar_t* name)
{
    Com::Ptr<IXMLDOMNamedNodeMap> attributes;
    if (FAILED(element->get_attributes(attributes.Receive())) || !attributes)
        throw PolicyRuleFault();
    Com::Bstr attributeName(name);
    Com::Ptr<IXMLDOMNode> attribute;
    if (FAILED(attributes->getNamedItem(attributeName.get(), attribute.Receive())) || !attribute)
        throw PolicyRuleFault();
    Com::Variant value;
    if (FAILED(attribute->get_nodeValue(value.Receive())) || value.get()->vt != VT_BSTR)
        throw PolicyRuleFault();
    // The length comes from the BSTR itself, so embedded zeros are kept; a null BSTR is a valid
    // empty string.
    const BSTR text = value.get()->bstrVal;
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

} // namespace Kavio::Policy
