// The Trident browser control's paths: the engine folder a setting names and
// the address of a local error page.
#pragma once

#include <string>

namespace Kavio {

// The folder named by an engine-folder setting: a relative one (".", blank)
// read against the host executable's folder (never the current folder),
// normalised, without a final backslash; empty when the executable's folder
// is unknown or the result does not fit MAX_PATH.
std::wstring ResolveEngineFolder(const wchar_t* setting);

// "file:///" + folder + "\Data\zel_ui\web_load_failed\" + page. "%" and "#"
// of the folder are escaped ("%25", "%23"): in a URL they would start an
// escape and the fragment.
std::wstring ErrorPageUrl(const std::wstring& folder, const wchar_t* page);

} // namespace Kavio
