// The tab proxy's id and registration, apart from the class so that the
// description can be built without the core headers.
#pragma once

namespace Kavio {

enum : unsigned {
    MultiWebBrowserId = 0x01F00012,
};

// Adds the proxy's record to the self-description registry.
void DescribeMultiWebBrowser();
// Enters the proxy's creator, then its description (one line of the module's
// ordered registration list).
void RegisterMultiWebBrowser();

} // namespace Kavio
