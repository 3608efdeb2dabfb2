// The engine's notifications of the Blink browser control, and the windowless
// page's frames and painting.
#include "web/blink/ZRlinkWebBrowser.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/hostaccess/HostLog.h"
#include "web/blink/ZRlinkProcess.h"
#include "web/common/LogRedaction.h"

#include <kavio/Canvas.h>
#include <kavio/VariableParam.h>

#include <cwchar>

namespace Kavio {

namespace {

std::string Utf8(const wchar_t* text)
{
    return WideToUtf8(text, -1);
}

std::wstring Logged(const wchar_t* text)
{
    return text ? RedactLogArgument(text) : std::wstring(L"(null)");
}

bool Contains(const wchar_t* text, const wchar_t* word)
{
    return text && std::wcsstr(text, word) != nullptr;
}

} // namespace

// ---- The sink

template <class Result, class Body>
Result CZRlinkWebBrowser::EventSink::Notify(const wchar_t* operation, Result fallback, Body&& body)
{
    return Fenced(m_owner.ReportSite(), operation, fallback, [&]() -> Result {
        CoreHold hold(m_owner.m_pLifetime);
        if (m_owner.m_finalized)
            return fallback;
        return body();
    });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::QueryInterface(REFIID, void** out)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<::Blink::IUIWebBrowserEvents*>(this);
    return S_OK;
}

BOOL STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::IsCreatorThread()
{
    return GetCurrentThreadId() == m_owner.m_creatorThread;
}

DWORD STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::GetCreatorThreadId()
{
    return m_owner.m_creatorThread;
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnTitleChanged(const wchar_t* title)
{
    return Notify(L"OnTitleChanged", S_OK, [&] {
        m_owner.OnTitleChanged(title);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnBeforeNavigate(const wchar_t* url)
{
    return Notify(L"OnBeforeNavigate", S_OK, [&] {
        m_owner.OnBeforeNavigate(url);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnNavigateError(BOOL mainFrame, const wchar_t* frameName,
                                                                         const wchar_t* url, int errorCode)
{
    return Notify(L"OnNavigateError", S_OK, [&] {
        m_owner.OnNavigateError(mainFrame, frameName, url, errorCode);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnCommandStateChange(BOOL canGoBack, BOOL canGoForward)
{
    return Notify(L"OnCommandStateChange", S_OK, [&] {
        m_owner.OnCommandStateChange(canGoBack, canGoForward);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnDocumentComplete(const wchar_t* url)
{
    return Notify(L"OnDocumentComplete", S_OK, [&] {
        m_owner.OnDocumentComplete(url);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnCrashed(unsigned statusCode)
{
    return Notify(L"OnCrashed", S_OK, [&] {
        m_owner.OnCrashed(statusCode);
        return S_OK;
    });
}

// The mapping is handed over: it is closed whatever happens to the frame.
HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnOffscreenFrame(HANDLE mapping, HWND view)
{
    const KavioHost::UniqueHandle owned(mapping);
    return Notify(L"OnOffscreenFrame", static_cast<HRESULT>(E_FAIL), [&] { return m_owner.OnOffscreenFrame(mapping, view); });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnIFrameDocumentComplete(const wchar_t* frameName,
                                                                                  const wchar_t* url)
{
    return Notify(L"OnIFrameDocumentComplete", S_OK, [&] {
        m_owner.OnIFrameDocumentComplete(frameName, url);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnIFrameBeforeNavigate(const wchar_t* frameName,
                                                                                const wchar_t* url)
{
    return Notify(L"OnIFrameBeforeNavigate", S_OK, [&] {
        m_owner.OnIFrameBeforeNavigate(frameName, url);
        return S_OK;
    });
}

// The view window's width is not used: a changed rectangle is copied with the
// picture's own row width (OffscreenBitmap.h).
int STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnOffscreenFrameRect(HANDLE mapping, HWND, int x, int y, int width,
                                                                        int height)
{
    const KavioHost::UniqueHandle owned(mapping);
    return Notify(L"OnOffscreenFrameRect", 0, [&] { return m_owner.OnOffscreenFrameRect(mapping, x, y, width, height); });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnCacheFailed(const wchar_t* message)
{
    return Notify(L"OnCacheFailed", S_OK, [&] {
        m_owner.OnCacheFailed(message);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnBeforeDownload(const wchar_t* url,
                                                                          const wchar_t* suggestedName)
{
    return Notify(L"OnBeforeDownload", S_OK, [&] {
        m_owner.OnBeforeDownload(url, suggestedName);
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE CZRlinkWebBrowser::EventSink::OnDownloadComplete(int status, const wchar_t* url,
                                                                            const wchar_t* localFileName)
{
    return Notify(L"OnDownloadComplete", S_OK, [&] {
        m_owner.OnDownloadComplete(status, url, localFileName);
        return S_OK;
    });
}

// ---- Notifications

void CZRlinkWebBrowser::FireTextEvent(int eventType, int code, const wchar_t* text)
{
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, eventType);
        bag->SetString(WEBKEY_URL, text);
    }
    const std::string utf8 = Utf8(text);
    FireEvent(eventType, bag, code, L"osi", ScriptObject(), utf8.c_str(), m_nHandle);
}

void CZRlinkWebBrowser::OnTitleChanged(const wchar_t* title)
{
    if (title)
        FireTextEvent(UIEVENT_WEB_TITLE_CHANGED, EVENT_ZRLINK_TITLE_CHANGED, title);
}

void CZRlinkWebBrowser::OnBeforeNavigate(const wchar_t* url)
{
    // The top frame leaves its document: what that document listened to ends
    // before the next one's scripts run.
    if (url)
        m_comm.OnDocumentChange();
    if (Gone() || !IsDocumentUrl(url))
        return;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnBeforeNavigate,browser_id=%d, lpzUrl=%ls", m_nHandle,
                     Logged(url).c_str());
    m_qos.beforeNavigateTick = GetTickCount();
    FireTextEvent(UIEVENT_WEB_BEFORE_NAVIGATE, EVENT_ZRLINK_BEFORE_NAVIGATE, url);
}

void CZRlinkWebBrowser::OnDocumentComplete(const wchar_t* url)
{
    if (!IsDocumentUrl(url))
        return;
    ZelMonitorReport(0, 28, 0);
    if (Gone())
        return;
    OnNavigateComplete(url);
    if (Gone())
        return;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnDocumentComplete,browser_id=%d,%ls", m_nHandle, Logged(url).c_str());
    FireTextEvent(UIEVENT_WEB_DOCUMENT_COMPLETE, EVENT_ZRLINK_DOCUMENT_COMPLETE, url);
    if (Gone() || m_qos.navigateCallTick == 0)
        return;
    m_qos.documentCompleteTick = GetTickCount();
    m_qos.errorCode = 0;
    m_qos.step = Qos::QosStepDocument;
    m_qos.textValue = Utf8(url);
    ReportBrowserQOS("");
    m_qos.navigateCallTick = 0;
}

void CZRlinkWebBrowser::OnNavigateComplete(const wchar_t* url)
{
    if (!IsDocumentUrl(url))
        return;
    m_qos.errorCode = 0;
    m_pageLoaded = true;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnNavigateComplete,browser_id=%d,%ls", m_nHandle, Logged(url).c_str());
    FireTextEvent(UIEVENT_WEB_NAVIGATE_COMPLETE, EVENT_ZRLINK_NAVIGATE_COMPLETE, url);
}

void CZRlinkWebBrowser::OnNavigateError(BOOL mainFrame, const wchar_t* frameName, const wchar_t* url, int errorCode)
{
    if (!IsDocumentUrl(url))
        return;
    ControlLogFormat(0, L"[CZRlinkWebBrowser]OnNavigateError(%d,%d),browser_id=%d,%ls,%ls", errorCode, mainFrame,
                     m_nHandle, Logged(url).c_str(), Logged(frameName).c_str());
    m_qos.errorCode = errorCode;
    m_qos.textValue = Utf8(url);
    m_qos.step = Qos::QosStepDocument;
    ReportBrowserQOS("");
    if (Gone())
        return;
    ZelMonitorReport(0, 28, 404);
    if (Gone())
        return;
    if (mainFrame) {
        FireTextEvent(UIEVENT_WEB_NAVIGATE_FAILED, EVENT_ZRLINK_NAVIGATE_FAILED, url);
        if (!Gone() && !Contains(url, L"loadFailed"))
            ShowErrorPage();
        return;
    }
    if (!frameName || !*frameName || Contains(url, L"loadFailed"))
        return;
    // One counter for all frames: a frame's first failure is retried, the
    // next one gets the error page.
    if (m_subFrameErrors++ == 0) {
        NavigateIframe(frameName, url);
    } else {
        m_subFrameErrors = 0;
        NavigateIframe(frameName, (std::wstring(ZRlink::ErrorPageBase) + L"loadFailed3.html").c_str());
    }
}

void CZRlinkWebBrowser::OnCommandStateChange(BOOL canGoBack, BOOL canGoForward)
{
    if (canGoBack == m_canGoBack && canGoForward == m_canGoForward)
        return;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnCommandStateChange,browser_id=%d,Back:%d,Forward:%d", m_nHandle,
                     canGoBack, canGoForward);
    m_canGoBack = canGoBack;
    m_canGoForward = canGoForward;
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_COMMAND_STATE);
        bag->SetInt(WEBKEY_CAN_GO_BACK, canGoBack);
        bag->SetInt(WEBKEY_CAN_GO_FORWARD, canGoForward);
    }
    FireEvent(UIEVENT_WEB_COMMAND_STATE, bag, EVENT_ZRLINK_COMMAND_STATE, L"oiii", ScriptObject(), canGoBack,
              canGoForward, m_nHandle);
}

void CZRlinkWebBrowser::OnCrashed(unsigned statusCode)
{
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnCrashed,browser_id=%d,statusCode=%u", m_nHandle, statusCode);
    if (m_closed)
        return;
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_CRASH);
    FireEvent(UIEVENT_WEB_CRASH, bag, EVENT_ZRLINK_CRASH, L"oi", ScriptObject(), m_nHandle);
    if (Gone())
        return;
    m_qos.crashStatus = static_cast<int>(statusCode);
    m_qos.step = Qos::QosStepCrashed;
    ReportBrowserQOS("");
    if (Gone())
        return;
    CallScript("web_register_center.handle_unregister_all_event", "ssi", "unregister_all_event", "", m_nHandle);
    if (!Gone() && CanRelaunch())
        Relaunch();
}

void CZRlinkWebBrowser::OnIFrameBeforeNavigate(const wchar_t* frameName, const wchar_t* url)
{
    if (!frameName || !IsDocumentUrl(url))
        return;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnIFrameBeforeNavigate,browser_id=%d,lpzFrameName=%ls,lpzUrl=%ls",
                     m_nHandle, Logged(frameName).c_str(), Logged(url).c_str());
    const std::string key = Utf8(url);
    m_qos.subFrameStartTicks.erase(key);
    m_qos.subFrameStartTicks.emplace(key, GetTickCount());
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_IFRAME_BEFORE_NAVIGATE);
    FireEvent(UIEVENT_WEB_IFRAME_BEFORE_NAVIGATE, bag, 0, nullptr);
}

void CZRlinkWebBrowser::OnIFrameDocumentComplete(const wchar_t* frameName, const wchar_t* url)
{
    if (!frameName || !IsDocumentUrl(url))
        return;
    m_qos.errorCode = 0;
    ZelMonitorReport(0, 28, 0);
    if (Gone())
        return;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnIFrameDocumentComplete,browser_id=%d,lpzFrameName=%ls,lpzUrl=%ls",
                     m_nHandle, Logged(frameName).c_str(), Logged(url).c_str());
    const std::string key = Utf8(url);
    if (m_qos.subFrameStartTicks.count(key) == 0)
        return;
    m_qos.step = Qos::QosStepSubFrame;
    ReportBrowserQOS(key);
}

void CZRlinkWebBrowser::OnCacheFailed(const wchar_t* message)
{
    if (!message)
        return;
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnCacheFailed,browser_id=%d,msg=%ls", m_nHandle, Logged(message).c_str());
    m_qos.kind = Qos::QosKindBlinkCacheFailed;
    ReportBrowserQOS("");
}

void CZRlinkWebBrowser::OnBeforeDownload(const wchar_t* url, const wchar_t* suggestedName)
{
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnBeforeDownload,lpzDownloadUrl=%ls, lpzSuggestedName=%ls",
                     Logged(url).c_str(), Logged(suggestedName).c_str());
    if (!url || !suggestedName)
        return;
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_BEFORE_DOWNLOAD);
        bag->SetString(WEBKEY_DOWNLOAD_URL, url);
        bag->SetString(WEBKEY_FILE_NAME, suggestedName);
    }
    const std::string url8 = Utf8(url);
    const std::string name8 = Utf8(suggestedName);
    FireEvent(UIEVENT_WEB_BEFORE_DOWNLOAD, bag, EVENT_ZRLINK_BEFORE_DOWNLOAD, L"ossi", ScriptObject(), url8.c_str(),
              name8.c_str(), m_nHandle);
}

void CZRlinkWebBrowser::OnDownloadComplete(int status, const wchar_t* url, const wchar_t* localFileName)
{
    ControlLogFormat(1, L"[CZRlinkWebBrowser]OnDownloadComplete,lpzDownloadUrl=%ls, lpzLocalFileName=%ls",
                     Logged(url).c_str(), Logged(localFileName).c_str());
    if (!url || !localFileName)
        return;
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_DOWNLOAD_COMPLETE);
        bag->SetString(WEBKEY_DOWNLOAD_URL, url);
        bag->SetString(WEBKEY_FILE_NAME, localFileName);
        bag->SetInt(WEBKEY_DOWNLOAD_STATUS, status);
    }
    const std::string url8 = Utf8(url);
    const std::string name8 = Utf8(localFileName);
    FireEvent(UIEVENT_WEB_DOWNLOAD_COMPLETE, bag, EVENT_ZRLINK_DOWNLOAD_COMPLETED, L"ossii", ScriptObject(),
              url8.c_str(), name8.c_str(), status, m_nHandle);
}

// ---- Windowless frames and painting

HRESULT CZRlinkWebBrowser::OnOffscreenFrame(HANDLE mapping, HWND view)
{
    if (!mapping)
        return E_FAIL;
    if (m_frame.TakeWholeFrame(mapping, view))
        Invalidate(0);
    return S_OK;
}

int CZRlinkWebBrowser::OnOffscreenFrameRect(HANDLE mapping, int x, int y, int width, int height)
{
    if (mapping && m_frame.TakeChangedRect(mapping, x, y, width, height))
        Invalidate(0);
    return 0;
}

// No picture yet, or a clip beyond it: nothing of the page is drawn there.
int CZRlinkWebBrowser::HandleDraw(IUICanvas* canvas, int x, int y, BYTE alpha, RECT clip)
{
    RECT source = {};
    RECT target = {};
    if (!canvas || !m_frame.DrawRects(x, y, clip, &source, &target))
        return 0;
    return canvas->DrawBitmap(m_frame.Bitmap(), &source, &target, alpha);
}

} // namespace Kavio
