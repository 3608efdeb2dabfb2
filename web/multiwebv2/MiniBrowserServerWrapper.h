// The process's one way to the mini-browser server "minibrowser_shell.dll":
// loaded on first use from the host executable's folder, else from its
// "ZRBlink\" folder, and never freed; its object is taken from the export
// GetMiniBrowserServer. The wrapper forwards every operation to that object
// and answers for a server that is missing: E_UNEXPECTED, 0 or null, and
// ExecuteJS does nothing. Built on first use, never destroyed; host UI
// thread only.
#pragma once

#include <engines/minibrowser/MiniBrowserServer.h>

#include <string>

namespace Kavio {

class MiniBrowserServerWrapper final : public MiniBrowser::IMiniBrowserServer {
public:
    explicit MiniBrowserServerWrapper(MiniBrowser::IMiniBrowserServer* server) : m_server(server) {}

    HRESULT Init(MiniBrowser::IMiniBrowserDelegate* delegate) override;                             // 0
    HRESULT Uninit() override;                                                                       // 1
    int CreateBrowser(BSTR url, BSTR title, RECT* rect, int owner, bool show, bool topmost) override; // 2
    HRESULT ExecuteJS(int tabId, BSTR script) override;                                             // 3
    HRESULT Reserved4(int, int, bool) override;                                                      // 4
    HWND GetWindow(int browser) override;                                                            // 5
    HRESULT Reserved6(int, int) override;                                                            // 6

    bool HasServer() const { return m_server != nullptr; }

private:
    MiniBrowser::IMiniBrowserServer* m_server;
};

MiniBrowserServerWrapper& GetMiniBrowserServerWrapper();

// The folder of the host process's executable, with its final backslash;
// empty when the path does not fit MAX_PATH.
std::wstring HostExecutableFolder();

} // namespace Kavio
