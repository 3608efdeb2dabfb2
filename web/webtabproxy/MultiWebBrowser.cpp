// The tab proxy: fixed answers, ExcecuteJSEx through the window, the tab's
// comm-center channel and the events the window fires on it.
#include "web/webtabproxy/MultiWebBrowser.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Fence.h"
#include "framework/component/Registrars.h"
#include "web/common/ClientFrame.h"
#include "web/common/WebEvents.h"
#include "web/qos/QosReports.h"

#include <kavio/Canvas.h>
#include <kavio/VariableParam.h>

namespace Kavio {

CMutiWebBrowser::CMutiWebBrowser() : m_comm(*this, m_pLifetime) {}

// ---- Browser operations

void CMutiWebBrowser::ExcecuteJS(const wchar_t*, const wchar_t*) {}

bool CMutiWebBrowser::Navigate(const wchar_t*)
{
    return true;
}

HWND CMutiWebBrowser::GetBrowserWindow()
{
    return nullptr;
}

void CMutiWebBrowser::ShowBrowser(bool) {}
void CMutiWebBrowser::Close() {}
void CMutiWebBrowser::Stop() {}
void CMutiWebBrowser::Refresh() {}

bool CMutiWebBrowser::Reserved72(int, int)
{
    return true;
}

void CMutiWebBrowser::SetBrowserRect(const RECT*) {}
void CMutiWebBrowser::TerminateRender() {}

void CMutiWebBrowser::ExcecuteJSEx(const wchar_t* function, const wchar_t* parameter)
{
    Fenced(ReportSite(), L"ExcecuteJSEx", [&] {
        CoreHold hold(m_pLifetime);
        if (m_owner)
            m_owner->ExcecuteJSEx(m_tabId, function, parameter);
    });
}

void CMutiWebBrowser::GoBack() {}
void CMutiWebBrowser::GoForward() {}
void CMutiWebBrowser::SetBackgroundColor(DWORD) {}

// ---- The window's side

void CMutiWebBrowser::SetOwner(int tabId, IMultiWebV2* owner)
{
    m_tabId = tabId;
    m_owner = owner;
}

bool CMutiWebBrowser::CommCenterDispatch(const std::wstring& name, const std::wstring& json)
{
    return m_comm.CommCenterDispatch(name, json);
}

void CMutiWebBrowser::FireTabCall(int eventType, const std::wstring& name, const std::wstring& json)
{
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, eventType);
        bag->SetString(Qos::WEBKEY_FUNCTION_NAME, name.c_str());
        bag->SetString(Qos::WEBKEY_JSON_TEXT, json.c_str());
    }
    FireEvent(eventType, bag, 0, nullptr);
}

void CMutiWebBrowser::RunCommScript(const std::wstring& script)
{
    if (m_owner)
        m_owner->ExcecuteJSEx(m_tabId, L"", script.c_str());
}

// ---- Drawing and core operations

void CMutiWebBrowser::ControlDraw(IUICanvas* surface, int x, int y)
{
    TCustomImpl::ControlDraw(surface, x, y);
    FrameClientRect(surface, ClientRect(), x, y);
}

// Enabling a proxy has no effect.
void CMutiWebBrowser::ControlEnable(BOOL) {}

BOOL CMutiWebBrowser::CoreHitTest(int x, int y, int reserved)
{
    CLayerCore::HitTest(x, y, reserved);
    return 0;
}

void CMutiWebBrowser::ControlFinalize()
{
    m_comm.CommUnlisten();
    TCustomImpl::ControlFinalize();
}

void RegisterMultiWebBrowser()
{
    RegisterComponent(MultiWebBrowserId, &CreateInstance<CMutiWebBrowser>, &DescribeMultiWebBrowser);
}

} // namespace Kavio
