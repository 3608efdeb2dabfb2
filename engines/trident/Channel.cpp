#include "engines/trident/Channel.h"

#include "engines/trident/Browser.h"
#include "engines/trident/Fence.h"
#include "host/log/CallLog.h"

#include <string>

namespace ZRTrident {

HRESULT Channel::Send(DWORD kind, const wchar_t* text, DWORD byteCount)
{
    return Fenced(L"Channel::Send", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        const std::wstring self = m_browser ? L"Channel#" + std::to_wstring(m_browser->Id()) : L"Channel";
        const bool wellFormed = text && byteCount >= 2 && byteCount % 2 == 0 && text[byteCount / 2 - 1] == L'\0';
        KavioHost::LogCall(self.c_str(), L"Send(%lu,%ls,%lu)", static_cast<unsigned long>(kind),
                           wellFormed ? text : L"<malformed>", static_cast<unsigned long>(byteCount));
        if (!wellFormed)
            return E_INVALIDARG;
        if (!m_browser || m_browser->Closed())
            return E_FAIL;
        m_browser->QueuePageCall(kind, std::wstring(text, byteCount / 2 - 1), byteCount);
        return S_OK;
    });
}

HWND Channel::GetWindow()
{
    return m_browser ? m_browser->GetHWND() : nullptr;
}

} // namespace ZRTrident
