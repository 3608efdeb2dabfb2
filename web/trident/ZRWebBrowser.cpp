/*
 * Runs a page engine inside a UI control. WM_CREATE loads the engine if the process has none,
 * creates a browser, reports its timings and goes to the stored address; WM_DESTROY and
 * finalisation close it. Host calls reach the engine through m_browser, which is empty before
 * creation and after Close, so each use tests it first. The engine answers through the Handle
 * methods, which mostly turn a notification into a UI event with a script event; page calls go to
 * the built-in commands in HandleJSCall first. An event or report can end in the control's
 * release, so code that goes on afterwards tests ReleasePending.
 */
#include "web/trident/ZRWebBrowser.h"

#include "framework/bag/VariableParamHolder.h"
#include "framework/component/Registrars.h"
#include "framework/hostaccess/FactoryLocation.h"
#include "framework/hostaccess/HostLog.h"
#include "web/common/LogRedaction.h"
#include "web/common/ScriptText.h"
#include "web/pagecommands/Clipboard.h"
#include "web/pagecommands/PageJson.h"
#include "web/pagecommands/PageScripts.h"
#include "web/pagecommands/SavedDataStore.h"
#include "web/pagecommands/WindowCommands.h"
#include "web/qos/QosReports.h"
#include "web/trident/TridentPaths.h"
#include "web/trident/glue/TridentProcess.h"

#include <kavio/Canvas.h>
#include <kavio/ControlTree.h>
#include <kavio/VariableParam.h>

#include <algorithm>
#include <cwctype>
#include <memory>

namespace Kavio {

namespace {

constexpr wchar_t kSettingsFile[] = L".\\Kavio.ini";
constexpr int kLongestSetting = 1024;
// This name and the next begin with a backslash because ResolveEngineFolder returns the folder
// without one at its end.
constexpr wchar_t kEngineLibrary[] = L"\\ZRTrident3.dll";
constexpr wchar_t kRenderExecutable[] = L"\\zel_render.exe";
constexpr wchar_t kErrorPage[] = L"loadFailed.html";
constexpr wchar_t kFrameErrorPage[] = L"loadFailed2.html";
constexpr wchar_t kLineEnd[] = L"\r\n";
// Browser rectangles whose top is at most this far down get the full error page.
constexpr LONG kFullErrorPageMaxTop = 10;
// The option text that tells the engine to show scroll bars.
constexpr wchar_t kScrollOption[] = L"7";

// Fits handles whose failure value is null, as OpenProcess gives: unique_ptr then skips the
// closer. A handle that fails as INVALID_HANDLE_VALUE would be taken for an open one.
struct ProcessHandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueProcess = std::unique_ptr<void, ProcessHandleCloser>;

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
    return text;
}

bool ContainsNoCase(const std::wstring& text, const wchar_t* part)
{
    return Lower(text).find(Lower(part)) != std::wstring::npos;
}

// Pages the engine loads as they are; anything else is taken as a file.
bool HasKnownScheme(const std::wstring& url)
{
    const std::wstring lower = Lower(url);
    for (const wchar_t* scheme : {L"about:blank", L"http:", L"https:", L"file:"}) {
        if (lower.find(scheme) != std::wstring::npos)
            return true;
    }
    return false;
}

// The notifications for "about:blank" (the engine's empty page) are not the page's.
bool IsPageUrl(const wchar_t* url)
{
    return url && !ContainsNoCase(url, L"about:blank");
}

std::wstring Redacted(const wchar_t* text)
{
    return RedactLogArgument(text ? text : L"");
}

// Gives null as an empty string, since building a wstring from a null pointer is undefined. The
// copy also stays valid when the caller's buffer changes during the call.
std::wstring Text(const wchar_t* text)
{
    return text ? text : L"";
}

std::string Utf8(const std::wstring& text)
{
    return WideToUtf8(text.data(), static_cast<int>(text.size()));
}

std::wstring Wide(const std::string& text)
{
    return Utf8ToWide(text.data(), static_cast<int>(text.size()));
}

// A script's text with its final line feed turned into a blank.
void BlankFinalLineFeed(std::wstring& script)
{
    // One character is replaced by one, at the very end only: "1\n\n" becomes "1\n ".
    if (!script.empty() && script.back() == L'\n')
        script.back() = L' ';
}

} // namespace

// A setting longer than a path can be is read whole, so that it is refused
// rather than taken for an absent one.
CZRWebBrowser::CZRWebBrowser()
{
    wchar_t setting[kLongestSetting] = {};
    ReadIniString(kSettingsFile, L"ZRTrident", L"Path", L".", setting, kLongestSetting);
    // Without a Path entry the default "." gives the executable's folder. A setting that cannot be
    // resolved leaves the folder empty, and LoadEngine then loads nothing.
    m_engineFolder = ResolveEngineFolder(setting);
    m_qos.kind = Qos::QosKindTrident;
}

// ---- Properties

void CZRWebBrowser::ControlSetProperty(IVariableParam* bag)
{
    CoreHold hold(m_pLifetime);
    TCustomImpl::ControlSetProperty(bag);
    if (!bag)
        return;
    if (bag->HasString(PROP_TRIDENT_INIT_URL) && bag->GetStringLength(PROP_TRIDENT_INIT_URL) > 0) {
        // Stored before the call, because a control without a browser cannot navigate yet:
        // Navigate returns false then, and OnCreate uses the stored address later. With a browser
        // present the page changes at once.
        m_initialUrl = Text(bag->GetStringPtr(PROP_TRIDENT_INIT_URL));
        const std::wstring url = m_initialUrl;
        Navigate(url.c_str());
    }
    // A property missing from the bag leaves its member as it was, so a later bag may carry just
    // the values that change.
    if (bag->HasInt(PROP_TRIDENT_HAVE_MENU))
        m_haveMenu = bag->GetInt(PROP_TRIDENT_HAVE_MENU, 1);
    if (bag->HasInt(PROP_TRIDENT_HAVE_SCROLL))
        m_haveScroll = bag->GetInt(PROP_TRIDENT_HAVE_SCROLL, 1);
}

// ---- Creation and the engine

BOOL CZRWebBrowser::CoreHandleMessage(IVariableParam* message)
{
    if (!message)
        return 0;
    const UINT msg = static_cast<UINT>(message->GetInt(MSGKEY_MESSAGE, 1));
    message->GetDword(MSGKEY_WPARAM, 1);
    message->GetDword(MSGKEY_LPARAM, 1);
    CoreHold hold(m_pLifetime);
    if (msg == WM_CREATE)
        OnCreate();
    else if (msg == WM_DESTROY)
        Close();
    // WM_CREATE and WM_DESTROY are acted on and still answered with 0, like every other message.
    return 0;
}

void CZRWebBrowser::OnCreate()
{
    // A repeated WM_CREATE keeps the browser that is there; replacing it would skip the Unadvise
    // and Close that it needs.
    if (m_browser)
        return;
    TridentProcess& process = TheTridentProcess();
    // The flag moves from the process to this control's report and is cleared, so controls created
    // later report 0.
    m_qos.firstBrowser = process.firstInstance;
    process.firstInstance = 0;
    const DWORD start = GetTickCount();
    LoadEngine();
    m_qos.engineLoadMs = static_cast<int32_t>(GetTickCount() - start);
    // LoadEngine returns nothing; the process-wide engine pointer tells whether it succeeded, now
    // or for an earlier control.
    if (!process.engine)
        return;
    ControlLogFormat(1, L"[CZRWebBrowser]OnCreate,browser_id=%d,parent_hwnd=%d", m_nHandle,
                     static_cast<int>(reinterpret_cast<INT_PTR>(GetHWND())));
    Com::Ptr<Trident::ITridentBrowser> browser;
    process.engine->CreateBrowser(browser.Receive());
    if (!browser)
        return;
    // The member is set before Advise and Create, so a notification that arrives during either
    // already finds the browser.
    m_browser = browser;
    m_browser->Advise(Sink());
    m_qos.setUpMs = static_cast<int32_t>(GetTickCount() - start) - m_qos.engineLoadMs;
    const int index = process.nextBrowserIndex++;
    const HRESULT created = m_browser->Create(GetHWND(), L"", index);
    RECT rect = {};
    GetRect(&rect, 0);
    SetBrowserRect(&rect);
    // The three times follow each other without overlap. If the load ends 300 ms after start,
    // Advise at 320 and SetBrowserRect at 400, the report holds 300, 20 and 80.
    m_qos.initialisationMs = static_cast<int32_t>(GetTickCount() - start) - m_qos.engineLoadMs - m_qos.setUpMs;
    m_qos.step = Qos::QosStepLaunched;
    ReportBrowserQOS();
    // The launch report goes out whatever Create returned; the result is tested only here, before
    // the first navigation. A release begun during the report stops here too.
    if (FAILED(created) || ReleasePending())
        return;
    // The copy keeps the pointer valid if the property is set again during the call. With no
    // initial address Navigate does nothing, and the empty browser is still shown.
    const std::wstring url = m_initialUrl;
    Navigate(url.c_str());
    ShowBrowser(true);
}

// Once per process: nothing happens while the class object exists. A failed
// attempt leaves nothing set, so the next control's creation tries again.
void CZRWebBrowser::LoadEngine()
{
    TridentProcess& process = TheTridentProcess();
    if (process.engine)
        return;
    OleInitialize(nullptr);
    const std::wstring library = m_engineFolder + kEngineLibrary;
    const std::wstring render = m_engineFolder + kRenderExecutable;
    // size() leaves out the terminating zero, so a path of 259 characters passes and one of 260
    // does not. The render path is tested here as well, before anything is loaded that would have
    // to be undone.
    if (m_engineFolder.empty() || library.size() >= MAX_PATH || render.size() >= MAX_PATH)
        return;
    // The flag makes Windows look for the library's own dependencies in the library's folder
    // instead of the executable's. It needs an absolute path, which ResolveEngineFolder delivers.
    HMODULE module = LoadLibraryExW(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module)
        return;
    auto getClassObject = reinterpret_cast<Trident::GetClassObjectProc>(
        reinterpret_cast<void*>(GetProcAddress(module, "GetClassObject")));
    // Stays null when the export is missing or the call hands out no object, so the test of engine
    // below covers both cases.
    Trident::ITridentEngine* engine = nullptr;
    if (getClassObject)
        getClassObject(Trident::CLSID_TridentEngine, &engine);
    MiniBrowserDelegateWrapper* delegate = nullptr;
    if (engine &&
        SUCCEEDED(CreateTridentDelegate(Trident::IID_IZRTrident3Delegate, process.delegate.ReceiveVoid(), &delegate))) {
        process.delegateObject = delegate;
        // The render path has to be in the delegate before Initialize, which is where the engine
        // first receives the delegate.
        delegate->SetRenderPath(render);
        if (SUCCEEDED(engine->Initialize(process.delegate.get()))) {
            // The reference from getClassObject passes to the process object, so there is no
            // Release on this path. It is set only after Initialize succeeded, because a set
            // pointer means a ready engine to every other control.
            process.engine = engine;
            HoldModuleForEngine();
            return;
        }
    }
    // Undone in this order because the engine's Release runs code inside the library: FreeLibrary
    // has to come last.
    process.delegate.reset();
    process.delegateObject = nullptr;
    if (engine)
        engine->Release();
    FreeLibrary(module);
}

// ---- IZRWebBrowser

void CZRWebBrowser::ExcecuteJS(const wchar_t* function, const wchar_t* json)
{
    Fenced(ReportSite(), L"ExcecuteJS", [&] {
        CoreHold hold(m_pLifetime);
        const std::wstring name = Text(function);
        const std::wstring text = Text(json);
        // HandleJSCall also uses this method to send the answer of "get_data" back to the page.
        // Without a browser the script is dropped, and the log line is written all the same.
        ExecScript(Trident::TRIDENT_SCRIPT_PAGE, HostAppCallbackScript(name, text));
        ControlLogFormat(1, L"[CZRWebBrowser]ExcecuteJS,browser_id=%d,func_name=%ls,json_param=%ls", m_nHandle,
                         RedactLogArgument(name).c_str(), RedactLogArgument(text).c_str());
    });
}

bool CZRWebBrowser::Navigate(const wchar_t* url)
{
    return Fenced(ReportSite(), L"Navigate", false, [&] {
        CoreHold hold(m_pLifetime);
        const std::wstring given = Text(url);
        ControlLogFormat(1, L"[CZRWebBrowser]Navigate,browser_id=%d,url=%ls", m_nHandle,
                         RedactLogArgument(given).c_str());
        // An empty address counts as success and changes neither the stored addresses nor the
        // running measurement.
        if (given.empty())
            return true;
        // A tick other than 0 marks a navigation whose outcome is still to be reported;
        // HandleDocumentComplete or HandleNavigateError reports it and sets it back to 0.
        m_qos.navigateCallTick = GetTickCount();
        const std::wstring address = HasKnownScheme(given) ? given : L"file://" + given;
        if (!m_browser)
            return false;
        // Both are set before the engine is called, so an error notified during the call compares
        // against the new address in ShowErrorPage. From page A, Navigate(B) leaves A as previous
        // and B as current; "refresh_last_url" then goes to A and makes B the previous one, so
        // repeating it switches between the two.
        m_previousUrl = m_currentUrl;
        m_currentUrl = address;
        if (FAILED(m_browser->Navigate(address.c_str()))) {
            ControlLogFormat(1, L"[CZRlinkWebBrowser]Navigate fail,browser_id=%u,url=%ls",
                             static_cast<unsigned>(m_nHandle), RedactLogArgument(given).c_str());
            return false;
        }
        return true;
    });
}

HWND CZRWebBrowser::GetBrowserWindow()
{
    return Fenced(ReportSite(), L"GetBrowserWindow", static_cast<HWND>(nullptr),
                  [&] { return m_browser ? m_browser->GetHWND() : nullptr; });
}

void CZRWebBrowser::ShowBrowser(bool show)
{
    Fenced(ReportSite(), L"ShowBrowser", [&] {
        ControlLogFormat(1, L"[CZRWebBrowser]Show,browser_id=%d,show=%d", m_nHandle, show ? 1 : 0);
        if (HWND window = GetBrowserWindow())
            ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    });
}

void CZRWebBrowser::Close()
{
    Fenced(ReportSite(), L"Close", [&] {
        ControlLogFormat(1, L"[CZRWebBrowser]Close,browser_id=%d", m_nHandle);
        // Taken out first: whatever the engine does meanwhile finds no browser.
        Com::Ptr<Trident::ITridentBrowser> browser = std::move(m_browser);
        // WM_DESTROY and ControlFinalize both lead here; the second call finds no browser and
        // ends.
        if (!browser)
            return;
        // The sink is taken off first, so that closing the browser sends no notifications to a
        // control that is going away.
        browser->Unadvise(Sink());
        browser->Close();
    });
}

void CZRWebBrowser::Stop()
{
    Fenced(ReportSite(), L"Stop", [&] {
        if (m_browser)
            m_browser->Stop();
    });
}

void CZRWebBrowser::Refresh()
{
    Fenced(ReportSite(), L"Refresh", [&] {
        ControlLogFormat(1, L"[CZRWebBrowser]Refresh,browser_id=%d", m_nHandle);
        if (m_browser)
            m_browser->Refresh(0);
    });
}

// Ignores both arguments and returns true without touching the browser.
bool CZRWebBrowser::Reserved72(int, int)
{
    return true;
}

// rect is in the coordinates of the control's parent; the browser's page
// window lies in the nearest windowed control.
void CZRWebBrowser::SetBrowserRect(const RECT* rect)
{
    Fenced(ReportSite(), L"SetBrowserRect", [&] {
        if (!rect || !m_browser)
            return;
        IControlTree* tree = Tree();
        const int windowed = FindWindowedAncestor(m_pUILibInfo, m_nHandle);
        RECT mapped = *rect;
        if (tree) {
            const int parent = tree->GetParent(m_nHandle);
            // A parent of -1 stands for none, and control 0 is used in its place. If the parent
            // lies 40 below the windowed ancestor's top, a rectangle with top 0 is mapped to top
            // 40. Without a tree the rectangle is passed on unchanged.
            tree->MapRect(parent == -1 ? 0 : parent, windowed, &mapped);
        }
        // Kept because ShowErrorPage chooses its page by the mapped top edge.
        m_browserRect = mapped;
        m_browser->SetRect(&mapped);
    });
}

// The render process, never the host's own: an engine that runs its page in
// the host process would have TerminateProcess end the host.
void CZRWebBrowser::TerminateRender()
{
    Fenced(ReportSite(), L"TerminateRender", [&] {
        ControlLogFormat(1, L"[CZRWebBrowser]TerminateRender,browser_id=%d", m_nHandle);
        if (!m_browser)
            return;
        // Stays 0 when there is no render window or its process cannot be found, and 0 is refused
        // below together with the host's own id.
        DWORD processId = 0;
        if (HWND render = m_browser->GetRenderHWND())
            GetWindowThreadProcessId(render, &processId);
        if (processId == 0 || processId == GetCurrentProcessId()) {
            ControlLogFormat(0, L"[CZRWebBrowser]TerminateRender refused,browser_id=%d,pid:%d", m_nHandle,
                             static_cast<int>(processId));
            return;
        }
        // Asks for the right to terminate and no other; where Windows denies even that, the method
        // ends without a further log line.
        UniqueProcess process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
        if (!process)
            return;
        TerminateProcess(process.get(), 0);
        ControlLogFormat(1, L"[CZRWebBrowser]TerminateProcess,browser_id=%d,pid:%d", m_nHandle,
                         static_cast<int>(processId));
    });
}

// function becomes code: it must be a plain (dotted) identifier. parameter is
// a JSON text that the host hands over as the call's argument expression.
void CZRWebBrowser::ExcecuteJSEx(const wchar_t* function, const wchar_t* parameter)
{
    Fenced(ReportSite(), L"ExcecuteJSEx", [&] {
        CoreHold hold(m_pLifetime);
        const std::wstring name = Text(function);
        const std::wstring argument = Text(parameter);
        ControlLogFormat(1, L"[CZRlinkWebBrowser]ExcecuteJSEx,browser_id=%d,func_name=%ls,json_param=%ls",
                         static_cast<int>(GetLayerValue()), RedactLogArgument(name).c_str(),
                         RedactLogArgument(argument).c_str());
        // The name is pasted into the script twice, so it has to be tested before the text is put
        // together.
        if (!IsScriptIdentifier(name)) {
            ControlLogFormat(0, L"[CZRWebBrowser]ExcecuteJSEx refused: not a function name,browser_id=%d",
                             m_nHandle);
            return;
        }
        // "app.show" with the parameter "{"a":1}" and a line feed gives: if(typeof app.show !==
        // 'undefined')app.show({"a":1} ). The typeof test lets a page that lacks the function skip
        // the call.
        std::wstring script = L"if(typeof " + name + L" !== 'undefined')" + name + L"(" + argument;
        // Done before the closing parenthesis is added, while the parameter's line feed is still
        // the last character.
        BlankFinalLineFeed(script);
        ExecScript(Trident::TRIDENT_SCRIPT_PAGE, script + L")");
    });
}

void CZRWebBrowser::GoBack()
{
    Fenced(ReportSite(), L"GoBack", [&] {
        const int id = static_cast<int>(GetLayerValue());
        ControlLogFormat(1, L"[CZRWebBrowser]GoBack, browser:%d", id);
        // The flag is the engine's last word from HandleCommandStateChange, so a refused call
        // never reaches the engine. GoForward works the same way with its own flag.
        if (!m_backEnabled) {
            ControlLogFormat(1, L"[CZRWebBrowser]GoBack failed,browser:%d", id);
            return;
        }
        if (m_browser)
            m_browser->GoBack();
    });
}

void CZRWebBrowser::GoForward()
{
    Fenced(ReportSite(), L"GoForward", [&] {
        const int id = static_cast<int>(GetLayerValue());
        ControlLogFormat(1, L"[CZRWebBrowser]GoForward, browser:%d", id);
        if (!m_forwardEnabled) {
            ControlLogFormat(1, L"[CZRWebBrowser]GoForward failed,browser:%d", id);
            return;
        }
        if (m_browser)
            m_browser->GoForward();
    });
}

// Page scripts, the scroll option and frame navigations all pass through here, told apart by kind.
// The callers in this class ignore the result, so without a browser their text is simply lost.
HRESULT CZRWebBrowser::ExecScript(int kind, const std::wstring& text)
{
    return m_browser ? m_browser->ExecScript(kind, text.c_str()) : E_FAIL;
}

// ---- Drawing, input, showing

void CZRWebBrowser::ControlDraw(IUICanvas* surface, int x, int y)
{
    if (!surface)
        return;
    RECT rect = ClientRect();
    // Moves the client rectangle by the drawing offset, so the frame lands where the control
    // stands on the surface. The page has a window of its own and is not drawn here.
    OffsetRect(&rect, x, y);
    surface->FrameRect(&rect, 0, 255, &rect);
}

void CZRWebBrowser::ControlEnable(BOOL enable)
{
    if (HWND window = GetBrowserWindow())
        EnableWindow(window, enable);
}

void CZRWebBrowser::ControlSetFocus()
{
    ControlLogFormat(1, L"[CZRWebBrowser]SetFocus,browser_id=%d", m_nHandle);
    if (!m_browser)
        return;
    // The focus goes to the render window, not to the browser window that ControlEnable and
    // ShowBrowser act on. The leading :: selects the Windows function.
    if (HWND render = m_browser->GetRenderHWND())
        ::SetFocus(render);
}

BOOL CZRWebBrowser::CoreHitTest(int, int, int)
{
    return 0;
}

void CZRWebBrowser::CoreInitLayers(RECT*) {}

// The page window follows the control's visibility.
void CZRWebBrowser::CoreShowLayers(BOOL show, int fadeMs)
{
    // The hold spans both calls, because ShowBrowser still uses the control after the base class
    // has shown or hidden its layers.
    CoreHold hold(m_pLifetime);
    CLayerCore::ShowLayers(show, fadeMs);
    ShowBrowser(show != 0);
}

// The host places the page through SetBrowserRect.
void CZRWebBrowser::CoreOnRectChanged(const RECT*, const RECT*) {}

// ---- Finalisation

void CZRWebBrowser::ControlFinalize()
{
    // Comes before the base class finalises, since Close still uses the control's handle and its
    // sink.
    Close();
    TCustomImpl::ControlFinalize();
    // A host call into this component: the host holds the module.
    ReleaseModuleHoldIfUnused();
}

// ---- Engine notifications

// text: "<function>;<JSON>" as the delegate built it, byteCount bytes with
// its terminating zero.
void CZRWebBrowser::HandleJsCall(DWORD, const wchar_t* text, DWORD byteCount)
{
    if (!text)
        return;
    CoreHold hold(m_pLifetime);
    // Reads up to the first zero but never past byteCount. "f;{}" with its zero is 10 bytes, which
    // allows 5 characters, and 4 are taken. The copy also outlives the engine's buffer.
    const std::wstring call(text, wcsnlen(text, byteCount / sizeof(wchar_t)));
    // The first semicolon splits the text, so the JSON may contain more of them:
    // "log;{"msg":"a;b"}" gives the name "log" and the JSON {"msg":"a;b"}. A text without a
    // semicolon is dropped.
    const size_t separator = call.find(L';');
    if (separator == std::wstring::npos)
        return;
    const std::wstring name = call.substr(0, separator);
    const std::wstring json = call.substr(separator + 1);
    // A consumed command ends here. Other names, and "close_dlg", go on to the host as an event
    // unless the control is being released.
    if (HandleJSCall(name, json) || ReleasePending())
        return;
    VariableParamHolder bag;
    // If no bag could be made, the event is still fired with the empty holder; the other handlers
    // do the same.
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_JS_CALL);
        bag->SetString(Qos::WEBKEY_FUNCTION_NAME, name.c_str());
        bag->SetString(Qos::WEBKEY_JSON_TEXT, json.c_str());
    }
    // The format has one letter for each argument after it: o for the script object, s for UTF-8
    // text, i for a number. Letters and arguments have to be changed together. The temporary
    // strings live until the call returns.
    FireEvent(UIEVENT_WEB_JS_CALL, bag, TRIDENT_EVENT_JS_CALLBACK, L"ossi", ScriptObject(), Utf8(name).c_str(),
              Utf8(json).c_str(), m_nHandle);
}

// A hang is logged and nothing else: no event is fired and the render process keeps running.
void CZRWebBrowser::HandleHangStateChanged(BOOL isHang)
{
    ControlLogFormat(1, L"[CZRWebBrowser]OnHangStateChanged,browser_id=%d,bIsHang:%d", m_nHandle, isHang);
}

void CZRWebBrowser::HandleCrash()
{
    CoreHold hold(m_pLifetime);
    VariableParamHolder bag;
    if (bag)
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_CRASH);
    FireEvent(UIEVENT_WEB_CRASH, bag, TRIDENT_EVENT_CRASH, L"oi", ScriptObject(), m_nHandle);
    // The host may release the control in answer to the event; the crash report is then left out.
    if (ReleasePending())
        return;
    m_qos.step = Qos::QosStepCrashed;
    ReportBrowserQOS();
}

void CZRWebBrowser::HandleBeforeNavigate(const wchar_t* url)
{
    CoreHold hold(m_pLifetime);
    // Sent again at each notification and before the null test, so the option does not depend on
    // the address.
    if (m_haveScroll)
        ExecScript(Trident::TRIDENT_SCRIPT_OPTION, kScrollOption);
    if (!url)
        return;
    m_qos.beforeNavigateTick = GetTickCount();
    FireTextEvent(UIEVENT_WEB_BEFORE_NAVIGATE, TRIDENT_EVENT_BEFORE_NAVIGATE, WEBKEY_URL, url);
}

void CZRWebBrowser::HandleNavigateComplete(const wchar_t* url)
{
    if (!IsPageUrl(url))
        return;
    CoreHold hold(m_pLifetime);
    ControlLogFormat(1, L"[CZRWebBrowser]OnNavigateComplete,browser_id=%d,%ls", m_nHandle, Redacted(url).c_str());
    FireTextEvent(UIEVENT_WEB_NAVIGATE_COMPLETE, TRIDENT_EVENT_NAVIGATE_COMPLETE, WEBKEY_URL, url);
}

void CZRWebBrowser::HandleDocumentComplete(const wchar_t* url)
{
    if (!IsPageUrl(url))
        return;
    CoreHold hold(m_pLifetime);
    // Only the first completion after a Navigate call is reported. Later ones, such as those after
    // Refresh, find the tick at 0 and just fire the event.
    if (m_qos.navigateCallTick != 0) {
        m_qos.documentCompleteTick = GetTickCount();
        m_qos.errorCode = 0;
        m_qos.step = Qos::QosStepDocument;
        m_qos.textValue = Utf8(url);
        ReportBrowserQOS();
        // Cleared after the report, which still needs the tick to relate the call to its
        // completion.
        m_qos.navigateCallTick = 0;
        if (ReleasePending())
            return;
    }
    ControlLogFormat(1, L"[CZRWebBrowser]OnDocumentComplete,browser_id=%d,%ls", m_nHandle, Redacted(url).c_str());
    FireTextEvent(UIEVENT_WEB_DOCUMENT_COMPLETE, TRIDENT_EVENT_DOCUMENT_COMPLETE, WEBKEY_URL, url);
}

void CZRWebBrowser::HandleTitleChanged(const wchar_t* title)
{
    if (!title)
        return;
    CoreHold hold(m_pLifetime);
    // The title travels under the same bag key as an address; receivers tell the two apart by the
    // event type.
    FireTextEvent(UIEVENT_WEB_TITLE_CHANGED, TRIDENT_EVENT_TITLE_CHANGED, WEBKEY_URL, title);
}

void CZRWebBrowser::HandleCommandStateChange(int command, BOOL enable)
{
    CoreHold hold(m_pLifetime);
    // A notification changes at most one flag, but the event carries both, so the receiver gets
    // the whole state each time. Another command changes neither and still fires the event.
    if (command == Trident::TRIDENT_COMMAND_BACK)
        m_backEnabled = enable;
    else if (command == Trident::TRIDENT_COMMAND_FORWARD)
        m_forwardEnabled = enable;
    ControlLogFormat(1, L"[CZRWebBrowser]OnCommandStateChange,browser_id=%d,nCommand:%d,bEnable:%d", m_nHandle,
                     command, enable);
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, UIEVENT_WEB_COMMAND_STATE);
        bag->SetInt(WEBKEY_CAN_GO_BACK, m_backEnabled);
        bag->SetInt(WEBKEY_CAN_GO_FORWARD, m_forwardEnabled);
    }
    FireEvent(UIEVENT_WEB_COMMAND_STATE, bag, TRIDENT_EVENT_COMMAND_STATE_CHANGE, L"oiii", ScriptObject(),
              m_backEnabled, m_forwardEnabled, m_nHandle);
}

void CZRWebBrowser::HandleNavigateError(const wchar_t* url, int status)
{
    CoreHold hold(m_pLifetime);
    // Closes the same measurement as HandleDocumentComplete, with the engine's status as error
    // code, so a navigation is reported as completed or failed, not both. A null address is
    // reported as empty text and then gets no event or error page.
    if (m_qos.navigateCallTick != 0) {
        m_qos.documentCompleteTick = GetTickCount();
        m_qos.errorCode = status;
        m_qos.step = Qos::QosStepDocument;
        m_qos.textValue = url ? Utf8(url) : std::string();
        ReportBrowserQOS();
        m_qos.navigateCallTick = 0;
    }
    if (!url || ReleasePending())
        return;
    ControlLogFormat(0, L"[CZRWebBrowser]OnNavigateError,browser_id=%d,%ls", m_nHandle, Redacted(url).c_str());
    FireTextEvent(UIEVENT_WEB_NAVIGATE_FAILED, TRIDENT_EVENT_NAVIGATE_FAILED, WEBKEY_URL, url);
    // Tested again because the event just fired may have led to a release. The host hears of the
    // failure before the error page replaces the address.
    if (!ReleasePending())
        ShowErrorPage();
}

// text: "URL\r\nframe\r\n". Errors alternate between one retry of the same
// request and the frame error page in the failed frame.
void CZRWebBrowser::HandleIFrameNavigateError(const wchar_t* text, int)
{
    if (!text)
        return;
    CoreHold hold(m_pLifetime);
    const std::wstring request = text;
    ControlLogFormat(0, L"[CZRWebBrowser]OnIFrameNavigateError,browser_id=%d,%ls", m_nHandle,
                     RedactLogArgument(request).c_str());
    // A failure of the frame error page itself is dropped; handling it would load the same page
    // again and again.
    if (request.find(kFrameErrorPage) != std::wstring::npos || !m_browser)
        return;
    const size_t first = request.find(kLineEnd);
    const size_t last = request.rfind(kLineEnd);
    if (first == std::wstring::npos || last <= first + 6)
        return;
    // The count goes from 0 to 1 on the first error, which sends the request again unchanged. The
    // next error finds 1, shows the error page and sets it back to 0.
    if (m_frameRetry++ <= 0) {
        ExecScript(Trident::TRIDENT_SCRIPT_NAVIGATE, request);
        return;
    }
    const wchar_t* folder = GetExeDirectory();
    const std::wstring page = *folder ? ErrorPageUrl(folder, kFrameErrorPage) : std::wstring();
    // substr(first) keeps "\r\nframe\r\n", so only the address in front is exchanged and the page
    // lands in the frame that failed. If the executable's folder is unknown, the address part is
    // empty.
    ExecScript(Trident::TRIDENT_SCRIPT_NAVIGATE, page + request.substr(first));
    m_frameRetry = 0;
}

void CZRWebBrowser::ShowErrorPage()
{
    ControlLogFormat(0, L"[CZRWebBrowser]ShowErrorPage,broser_id=%d", m_nHandle);
    const wchar_t* folder = GetExeDirectory();
    if (!*folder)
        return;
    // A top of 10 still gets loadFailed.html; 11 gets loadFailed2.html.
    const std::wstring url = ErrorPageUrl(folder, m_browserRect.top <= kFullErrorPageMaxTop ? kErrorPage
                                                                                            : kFrameErrorPage);
    // When the error page itself fails to load, it is already the current address, and this test
    // keeps it from being requested over and over.
    if (m_currentUrl != url)
        Navigate(url.c_str());
}

void CZRWebBrowser::ReportBrowserQOS()
{
    Qos::ReportBrowserQOS(m_qos, *this, std::string(), nullptr);
}

// A UI event with one text in its bag and the script event "osi".
void CZRWebBrowser::FireTextEvent(int type, int code, unsigned key, const wchar_t* text)
{
    // text must not be null; the callers test it first. The bag gets it as it is, the script event
    // as UTF-8, where -1 means up to the terminating zero.
    VariableParamHolder bag;
    if (bag) {
        bag->SetInt(EVENTKEY_TYPE, type);
        bag->SetString(key, text);
    }
    FireEvent(type, bag, code, L"osi", ScriptObject(), WideToUtf8(text, -1).c_str(), m_nHandle);
}

// ---- Page commands

// The names match exactly, in this order. Every command but "close_dlg"
// consumes the call.
bool CZRWebBrowser::HandleJSCall(const std::wstring& name, const std::wstring& json)
{
    ControlLogFormat(1, L"[CZRWebBrowser]HandleJSCall,browser_id=%d,func_name=%ls,json_param=%ls", m_nHandle,
                     RedactLogArgument(name).c_str(), RedactLogArgument(json).c_str());
    const std::string jsonUtf8 = Utf8(json);
    if (name == L"close_dlg") {
        // The window is hidden first, and false then lets HandleJsCall pass the call on to the
        // host as an event.
        OnClose();
        return false;
    }
    if (name == L"start_drag") {
        // The window is told that its caption was pressed, which starts the system's move loop; by
        // default SendMessage returns only when the drag has ended.
        SendMessageW(GetHWND(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
    } else if (name == L"minimize") {
        SendMessageW(GetHWND(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == L"get_data") {
        const SavedDataStore::Answer answer = SavedDataStore::OfType(TridentBrowserId).GetData(jsonUtf8);
        // The store names the page function that receives the answer, and answer keeps both
        // strings alive during the call.
        ExcecuteJS(answer.function.c_str(), answer.json.c_str());
    } else if (name == L"save_data") {
        SavedDataStore::OfType(TridentBrowserId).SaveData(jsonUtf8);
    } else if (name == L"refresh") {
        ControlLogFormat(1, L"[CZRWebBrowser]OnRefresh,broser_id=%d", m_nHandle);
        Refresh();
    } else if (name == L"refresh_last_url") {
        ControlLogFormat(1, L"[CZRWebBrowser]OnRefreshLastUrl,broser_id=%d", m_nHandle);
        // A copy: Navigate makes the current address the previous one.
        const std::wstring previous = m_previousUrl;
        Navigate(previous.c_str());
    } else if (name == L"log") {
        const std::wstring text = Wide(PageJson::MemberText(PageJson::ReadLenient(jsonUtf8), "msg"));
        // The page's text is passed as an argument and not as the format, so a percent sign in it
        // is printed rather than interpreted.
        ControlLogFormat(1, L"%ls", RedactLogArgument(text).c_str());
    } else if (name == L"open_inner_link") {
        OpenInnerLink(*this, jsonUtf8);
    } else if (name == L"set_clipboard") {
        OnSetClipboard(jsonUtf8);
    } else {
        return false;
    }
    return true;
}

void CZRWebBrowser::OnClose()
{
    ControlLogFormat(1, L"[CZRWebBrowser]OnClose,broser_id=%d", m_nHandle);
    // Hides the window without closing the browser, which stays until WM_DESTROY or finalisation.
    HideWindowedAncestor(m_pUILibInfo, m_nHandle);
}

// {"data": text}: Unicode text, the clipboard opened with the control's
// window; an empty text leaves the clipboard as it is. No reply goes out.
void CZRWebBrowser::OnSetClipboard(const std::string& jsonUtf8)
{
    const std::wstring text = Wide(PageJson::MemberText(PageJson::ReadLenient(jsonUtf8), "data"));
    if (text.empty())
        return;
    // The size is in bytes and includes the terminating zero that CF_UNICODETEXT requires: "ab"
    // gives 6.
    PutOnClipboard(GetHWND(), CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// ---- Registration

void RegisterZRWebBrowser()
{
    // The same id selects the store for "get_data" and "save_data", so a change here has to match
    // HandleJSCall.
    RegisterComponent(TridentBrowserId, &CreateInstance<CZRWebBrowser>, &DescribeZRWebBrowser);
}

} // namespace Kavio
