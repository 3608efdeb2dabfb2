// The engine's page host (IWebPageHost) and the page's browser object
// (IWebBrowser2): thin COM objects over one shared Page. Every operation is
// recorded in the call log ("PageHost#n.", "Browser#n."), may be made to
// fail (ZrFailStep with "IWebPageHost::<operation>" or
// "IWebBrowser2::<operation>"), and expects the thread that made the page;
// reserved and unused slots record an unexpected call.
#pragma once

#include "engines/blink/client/Page.h"

#include <engines/blink/WebPageHost.h>

#include <memory>

namespace ZrClient {

// A new page host (reference count 1) with its page; null when the page's
// channel could not be made.
Blink::IWebPageHost* CreatePageHost(int id);

} // namespace ZrClient
