// The channel of one browser (ITridentChannel): what the host sends on it
// reaches that browser's sinks as a page call, queued behind the browser's
// other steps. It outlives a closed browser and then refuses.
#pragma once

#include "engines/trident/CheckedCall.h"
#include "platform/com/ComObject.h"

#include <engines/trident/TridentChannel.h>

namespace ZRTrident {

class Browser;

class Channel final : public Com::Object<Channel, Trident::ITridentChannel> {
public:
    using Interfaces = Com::Interfaces<Trident::ITridentChannel>;

    explicit Channel(Browser* browser) : m_browser(browser) {}
    void Orphan() { m_browser = nullptr; }

    HRESULT STDMETHODCALLTYPE Operation3() override { return Placeholder(L"ITridentChannel", 3); }
    HRESULT STDMETHODCALLTYPE Send(DWORD kind, const wchar_t* text, DWORD byteCount) override;
    HRESULT STDMETHODCALLTYPE Operation5() override { return Placeholder(L"ITridentChannel", 5); }
    HRESULT STDMETHODCALLTYPE Operation6() override { return Placeholder(L"ITridentChannel", 6); }
    HRESULT STDMETHODCALLTYPE Operation7() override { return Placeholder(L"ITridentChannel", 7); }
    HWND STDMETHODCALLTYPE GetWindow() override;

private:
    Browser* m_browser;
};

} // namespace ZRTrident
