// The checks of the software-restriction probe: which path rules and executable
// rules forbid the page process, the install folder or the client executable.
// Names and rule texts are compared lower-cased (ASCII letters only), rule
// texts as XML through "MSXML2.DOMDocument.6.0"; COM must be initialised on the
// calling thread.
#pragma once

#include <windows.h>
#include <msxml2.h>

#include <string>
#include <vector>

namespace Kavio::Policy {

// Result bits of the probe; several rules OR their bits together.
enum : int {
    SrpDeniesPageProcess = 1,       // a path rule's file name is the page process
    SrpDeniesInstallFolder = 2,     // a path rule's path holds the install folder name
    AppLockerDeniesPublisher = 4,   // a denying publisher rule names an executable
    AppLockerDeniesPageProcess = 8, // a denying path rule names the page process
    AppLockerDeniesInstallFolder = 16,
};

struct PolicyProbeNames {
    std::wstring pageProcess;   // "zel_browser.exe"
    std::wstring installFolder; // may be empty: every path then holds it
    std::wstring clientExe;     // "zrclient.exe"
};

// Thrown where a denying executable rule lacks an element or attribute that the
// check reads, or a rule has no "action": the probe then answers its fault value.
struct PolicyRuleFault {};

std::wstring LowerAscii(std::wstring text);
PolicyProbeNames LowerAscii(const PolicyProbeNames& names);

// parts: ExtractDrive | ExtractFolder | ExtractFileName | ExtractExtension, the
// chosen parts of the path joined in that order. Paths of any length are split.
enum : unsigned {
    ExtractDrive = 1,
    ExtractFolder = 2,
    ExtractFileName = 4,
    ExtractExtension = 8,
};
std::wstring ExtractPathParts(const std::wstring& path, unsigned parts);

// Bits 1 and 2 over the software-restriction path rules.
int CheckSrpPathRules(const std::vector<std::wstring>& paths, const PolicyProbeNames& names);
// Bits 4, 8 and 16 over the executable rules (XML texts). Throws PolicyRuleFault.
int CheckAppLockerRules(const std::vector<std::wstring>& rules, const PolicyProbeNames& names);

// The steps below take lower-cased texts and names.
// One rule text: 0 when no document can be made or the text does not load.
int CheckAppLockerRule(const std::wstring& text, const PolicyProbeNames& names);
// 0, AppLockerDeniesPageProcess or AppLockerDeniesInstallFolder.
int CheckFilePathRule(IXMLDOMNode* rule, const PolicyProbeNames& names);
// 0 or AppLockerDeniesPublisher.
int CheckFilePublisherRule(IXMLDOMNode* rule, const PolicyProbeNames& names);
// The value of the element's attribute; throws PolicyRuleFault when it has none.
std::wstring GetXmlAttribute(IXMLDOMNode* element, const wchar_t* name);

} // namespace Kavio::Policy
