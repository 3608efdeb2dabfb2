#include "engines/trident/Browser.h"

#include "engines/trident/Channel.h"
#include "engines/trident/Engine.h"
#include "engines/trident/Fence.h"
#include "engines/trident/HtmlText.h"
#include "engines/trident/PagePaint.h"
#include "engines/trident/Resources.h"
#include "engines/trident/html/HtmlObjects.h"
#include "host/log/CallLog.h"
#include "platform/com/Bstr.h"

#include <engines/trident/UIWebBrowserEvents.h>
#include <engines/trident/ZRTrident3Delegate.h>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace ZRTrident {

namespace {

constexpr wchar_t kPageWindowClass[] = L"ZRTridentPage";
constexpr UINT kStepMessage = WM_APP + 1;
// A step that comes while another runs (a nested message loop in a sink)
// waits for this timer.
constexpr UINT_PTR kStepTimer = 1;

HINSTANCE ThisModule()
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

LRESULT CALLBACK PageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* browser = reinterpret_cast<Browser*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (browser)
        return browser->WindowProc(window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

bool RegisterPageWindowClass()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = PageWindowProc;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = kPageWindowClass;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    return RegisterClassW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void UnregisterPageWindowClass()
{
    UnregisterClassW(kPageWindowClass, ThisModule());
}

// ---- life -------------------------------------------------------------------

Browser::Browser(int id) : m_id(id), m_name(L"TridentBrowser#" + std::to_wstring(id))
{
    Engine::Instance().Register(this);
}

Browser::~Browser()
{
    if (!m_closed)
        Close();
    FinishClose();
    if (m_channel)
        m_channel->Orphan();
    Engine::Instance().Unregister(this);
}

Browser::Busy::Busy(Browser& browser) : m_browser(browser)
{
    m_browser.AddRef();
    ++m_browser.m_busy;
}

Browser::Busy::~Busy()
{
    if (--m_browser.m_busy == 0 && m_browser.m_closePending)
        m_browser.FinishClose();
    m_browser.Release();
}

HRESULT Browser::Refused(const wchar_t* operation, const wchar_t* why, HRESULT hr)
{
    KavioHost::LogCall(m_name.c_str(), L"%ls: %ls", operation, why);
    return hr;
}

HRESULT Browser::Create(HWND parent, const wchar_t* reserved, int index)
{
    return Fenced(L"Browser::Create", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"Create(0x%08X,%ls,%d)", static_cast<unsigned>(reinterpret_cast<UINT_PTR>(parent)),
                           reserved ? reserved : L"<null>", index);
        HRESULT hr = S_OK;
        if (Engine::Instance().Fails("ITridentBrowser::Create", hr))
            return Refused(L"Create", L"made to fail", hr);
        if (m_closed)
            return Refused(L"Create", L"closed", E_FAIL);
        if (m_page)
            return Refused(L"Create", L"made already", E_UNEXPECTED);
        if (!IsWindow(parent))
            return Refused(L"Create", L"no parent window", E_INVALIDARG);
        if (!RegisterPageWindowClass() || !RegisterRenderWindowClass())
            return Refused(L"Create", L"no window class", E_FAIL);
        m_page.reset(CreateWindowExW(0, kPageWindowClass, L"", WS_CHILD | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, nullptr,
                                     ThisModule(), nullptr));
        if (!m_page)
            return Refused(L"Create", L"no page window", E_FAIL);
        SetWindowLongPtrW(m_page.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_top = std::make_unique<Frame>(*this, nullptr, 0, std::wstring());

        const HostRef& delegate = Engine::Instance().Delegate();
        Com::Bstr path;
        hr = delegate ? static_cast<HRESULT>(delegate.Call(6, {Word(path.Receive())})) : E_UNEXPECTED;
        KavioHost::LogCall(L"Delegate", L"GetRenderPath() = %ls, %ls", Hex(static_cast<unsigned>(hr)).c_str(),
                           path ? path.get() : L"<null>");
        if (FAILED(hr) || !path) {
            hr = Refused(L"Create", L"no render path", E_FAIL);
        } else {
            std::wstring commandLine;
            std::wstring error;
            const bool started = m_render.Start(path.Text(), m_page.get(), m_id, Engine::Instance().RenderInProcess(),
                                                commandLine, error);
            m_launches.push_back(commandLine);
            const std::wstring render = L"Render#" + std::to_wstring(m_id);
            if (started) {
                KavioHost::LogCall(render.c_str(), L"Started(%lu)", static_cast<unsigned long>(m_render.ProcessId()));
            } else {
                KavioHost::LogCall(render.c_str(), L"Failed(%ls): %ls", path.get(), error.c_str());
                hr = E_FAIL;
            }
        }
        if (FAILED(hr)) {
            // No render process, no page: the browser stays without a window.
            m_top.reset();
            SetWindowLongPtrW(m_page.get(), GWLP_USERDATA, 0);
            m_page.reset();
        }
        return hr;
    });
}

HRESULT Browser::Close()
{
    return Fenced(L"Browser::Close", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"Close()");
        if (m_closed)
            return S_FALSE;
        m_closed = true;
        m_steps.clear();
        m_render.Stop();
        // Sinks go now: they are the host's and must hear nothing more.
        std::vector<Sink> sinks = std::move(m_sinks);
        sinks.clear();
        if (m_busy > 0) {
            m_closePending = true;
            if (m_page)
                ShowWindow(m_page.get(), SW_HIDE);
        } else {
            FinishClose();
        }
        return S_OK;
    });
}

void Browser::FinishClose()
{
    m_closePending = false;
    if (m_page)
        SetWindowLongPtrW(m_page.get(), GWLP_USERDATA, 0);
    m_page.reset();
    m_top.reset();
}

// ---- window -----------------------------------------------------------------

HWND Browser::GetHWND()
{
    return m_closed ? nullptr : m_page.get();
}

HWND Browser::GetRenderHWND()
{
    return m_closed ? nullptr : m_render.Window();
}

HRESULT Browser::SetRect(const RECT* rect)
{
    return Fenced(L"Browser::SetRect", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!rect)
            return E_POINTER;
        KavioHost::LogCall(m_name.c_str(), L"SetRect(%ld,%ld,%ld,%ld)", rect->left,
                           rect->top, rect->right, rect->bottom);
        if (m_closed || !m_page)
            return E_FAIL;
        MoveWindow(m_page.get(), rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, TRUE);
        return S_OK;
    });
}

HRESULT Browser::GetWebBrowser(IUnknown** out)
{
    return Fenced(L"Browser::GetWebBrowser", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (m_closed || !m_top)
            return E_FAIL;
        return m_top->webBrowser->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out));
    });
}

LRESULT Browser::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Fenced(L"Browser::WindowProc", static_cast<LRESULT>(0), [&]() -> LRESULT {
        switch (message) {
        case kStepMessage:
            m_stepPosted = false;
            RunStep();
            return 0;
        case WM_TIMER:
            if (wParam == kStepTimer) {
                KillTimer(window, kStepTimer);
                RunStep();
                return 0;
            }
            break;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            if (HDC dc = BeginPaint(window, &paint)) {
                PaintDocument(dc);
                EndPaint(window, &paint);
            }
            return 0;
        }
        case WM_PRINTCLIENT:
            PaintDocument(reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_ERASEBKGND:
            return 1; // the paint covers the whole window
        case kRenderGoneMessage:
            OnRenderGone();
            return 0;
        case WM_SIZE:
            if (HWND render = m_render.Window()) {
                SetWindowPos(render, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam),
                             SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
            }
            return 0;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

void Browser::PaintDocument(HDC dc)
{
    if (!dc || !m_page)
        return;
    RECT client = {};
    GetClientRect(m_page.get(), &client);
    static const std::vector<std::wstring> kNoLines;
    const Document* document = m_top && !m_closed ? m_top->document.get() : nullptr;
    PaintPage(dc, client, document ? document->title : std::wstring(), document ? document->lines : kNoLines);
}

void Browser::PageChanged()
{
    if (m_page)
        InvalidateRect(m_page.get(), nullptr, FALSE);
}

// ---- the queue --------------------------------------------------------------

void Browser::Queue(std::function<void()> step)
{
    if (m_closed || !m_page)
        return;
    m_steps.push_back(std::move(step));
    if (!m_stepPosted && !m_stepRunning) {
        m_stepPosted = true;
        PostMessageW(m_page.get(), kStepMessage, 0, 0);
    }
}

void Browser::RunStep()
{
    if (m_stepRunning) {
        SetTimer(m_page.get(), kStepTimer, 10, nullptr);
        return;
    }
    if (m_closed || m_steps.empty())
        return;
    Busy busy(*this);
    std::function<void()> step = std::move(m_steps.front());
    m_steps.pop_front();
    m_stepRunning = true;
    Fenced(L"Browser::RunStep", [&] { step(); });
    m_stepRunning = false;
    if (!m_closed && !m_steps.empty() && !m_stepPosted) {
        m_stepPosted = true;
        PostMessageW(m_page.get(), kStepMessage, 0, 0);
    }
}

bool Browser::Idle() const
{
    return m_closed || (m_steps.empty() && !m_render.EndPending());
}

// ---- sinks ------------------------------------------------------------------

HRESULT Browser::Advise(Trident::IUIWebBrowserEvents* sink)
{
    return Fenced(L"Browser::Advise", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"Advise(0x%08X)", static_cast<unsigned>(Word(sink)));
        if (!sink)
            return E_POINTER;
        HRESULT hr = S_OK;
        if (Engine::Instance().Fails("ITridentBrowser::Advise", hr))
            return Refused(L"Advise", L"made to fail", hr);
        if (m_closed)
            return Refused(L"Advise", L"closed", E_FAIL);
        void* noThreadSafe = nullptr;
        hr = static_cast<HRESULT>(CallHost(sink, 0, L"IUIWebBrowserEvents", {Word(&IID_INoThreadSafe), Word(&noThreadSafe)}));
        if (FAILED(hr) || !noThreadSafe)
            return Refused(L"Advise", L"the sink does not answer INoThreadSafe", E_NOINTERFACE);
        Sink entry;
        entry.noThreadSafe = HostRef::Adopt(noThreadSafe, L"INoThreadSafe");
        const DWORD creator = entry.noThreadSafe.Call(4, {});
        KavioHost::LogCall(m_name.c_str(), L"Advise: the sink's creator thread is %ls",
                           creator == GetCurrentThreadId() ? L"this thread" : L"another thread");
        entry.events = HostRef::Take(sink, L"IUIWebBrowserEvents");
        m_sinks.push_back(std::move(entry));
        return S_OK;
    });
}

HRESULT Browser::Unadvise(Trident::IUIWebBrowserEvents* sink)
{
    return Fenced(L"Browser::Unadvise", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"Unadvise(0x%08X)",
                           static_cast<unsigned>(Word(sink)));
        for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
            if (it->events.get() == sink) {
                Sink gone = std::move(*it);
                m_sinks.erase(it);
                return S_OK;
            }
        }
        return Refused(L"Unadvise", L"not advised", E_INVALIDARG);
    });
}

void Browser::Notify(int slot, const wchar_t* name, const std::wstring& logged, std::initializer_list<DWORD> args)
{
    const std::wstring sinkName = L"Sink#" + std::to_wstring(m_id);
    KavioHost::LogCall(sinkName.c_str(), L"%ls(%ls)", name, logged.c_str());
    // References of our own for the call: a sink may be unadvised, or the
    // browser closed, by the sink it calls.
    std::vector<std::pair<HostRef, HostRef>> sinks;
    for (const Sink& sink : m_sinks) {
        sinks.emplace_back(HostRef::Take(sink.events.get(), L"IUIWebBrowserEvents"),
                           HostRef::Take(sink.noThreadSafe.get(), L"INoThreadSafe"));
    }
    for (const auto& sink : sinks) {
        if (m_closed)
            break;
        if (!sink.second.Call(3, {})) {
            KavioHost::LogCall(sinkName.c_str(), L"%ls: IsCreatorThread answered FALSE on the thread that made the browser",
                               name);
            KavioHost::LogUnexpected(L"INoThreadSafe::IsCreatorThread", 3);
        }
        std::vector<DWORD> words;
        words.push_back(Word(static_cast<Trident::ITridentBrowser*>(this)));
        words.insert(words.end(), args.begin(), args.end());
        switch (words.size()) {
        case 1:
            sink.first.Call(slot, {words[0]});
            break;
        case 2:
            sink.first.Call(slot, {words[0], words[1]});
            break;
        case 3:
            sink.first.Call(slot, {words[0], words[1], words[2]});
            break;
        default:
            sink.first.Call(slot, {words[0], words[1], words[2], words[3]});
            break;
        }
    }
}

// ---- navigation -------------------------------------------------------------

HRESULT Browser::Navigate(const wchar_t* url)
{
    return Fenced(L"Browser::Navigate", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"Navigate(%ls)", url ? url : L"<null>");
        HRESULT hr = S_OK;
        if (Engine::Instance().Fails("ITridentBrowser::Navigate", hr))
            return Refused(L"Navigate", L"made to fail", hr);
        if (m_closed || !m_top)
            return Refused(L"Navigate", L"no page", E_FAIL);
        if (!url || !*url)
            return Refused(L"Navigate", L"no address", E_INVALIDARG);
        StartLoad(*m_top, url, Load::Navigate);
        return S_OK;
    });
}

HRESULT Browser::Refresh(int level)
{
    return Fenced(L"Browser::Refresh", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"Refresh(%d)", level);
        if (m_closed || !m_top)
            return Refused(L"Refresh", L"no page", E_FAIL);
        if (!m_top->document)
            return Refused(L"Refresh", L"nothing loaded", E_FAIL);
        StartLoad(*m_top, m_top->document->url, Load::Refresh);
        return S_OK;
    });
}

HRESULT Browser::Stop()
{
    return Fenced(L"Browser::Stop", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"Stop()");
        if (m_closed || !m_top)
            return E_FAIL;
        for (auto& entry : m_frames) {
            Frame* frame = entry.second;
            if (frame->loading) {
                ++frame->loadSeq;
                frame->loading = false;
            }
        }
        return S_OK;
    });
}

HRESULT Browser::GoBack()
{
    return Fenced(L"Browser::GoBack", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"GoBack()");
        if (m_closed || !m_top)
            return Refused(L"GoBack", L"no page", E_FAIL);
        if (m_historyIndex <= 0)
            return Refused(L"GoBack", L"nothing to go back to", E_FAIL);
        StartLoad(*m_top, m_history[static_cast<size_t>(m_historyIndex - 1)], Load::History, m_historyIndex - 1);
        return S_OK;
    });
}

HRESULT Browser::GoForward()
{
    return Fenced(L"Browser::GoForward", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"GoForward()");
        if (m_closed || !m_top)
            return Refused(L"GoForward", L"no page", E_FAIL);
        if (m_historyIndex + 1 >= static_cast<int>(m_history.size()))
            return Refused(L"GoForward", L"nothing to go forward to", E_FAIL);
        StartLoad(*m_top, m_history[static_cast<size_t>(m_historyIndex + 1)], Load::History, m_historyIndex + 1);
        return S_OK;
    });
}

HRESULT Browser::NavigateFrame(Frame& from, const std::wstring& url, const std::wstring& target)
{
    if (m_closed)
        return E_FAIL;
    Frame* frame = nullptr;
    if (target.empty() || target == L"_self")
        frame = &from;
    else if (target == L"_top")
        frame = m_top.get();
    else if (target == L"_parent")
        frame = from.parent ? from.parent : &from;
    else
        frame = FrameNamed(*m_top, target);
    if (!frame) {
        KavioHost::LogCall(from.LogName(L"WebBrowser").c_str(), L"Navigate2: no frame named %ls", target.c_str());
        return E_FAIL;
    }
    if (url.empty())
        return E_INVALIDARG;
    StartLoad(*frame, url, frame->IsTop() ? Load::Navigate : Load::Frame);
    return S_OK;
}

void Browser::StartLoad(Frame& frame, const std::wstring& url, Load kind, int historyIndex)
{
    const int seq = ++frame.loadSeq;
    frame.loading = true;
    if (frame.IsTop() && kind != Load::Refresh)
        Queue([this, url] { Notify(8, L"OnBeforeNavigate", url, {Word(url.c_str())}); });
    Queue([this, id = frame.id, seq, url, kind, historyIndex] { LoadStep(id, seq, url, kind, historyIndex); });
}

void Browser::LoadStep(int frameId, int seq, const std::wstring& url, Load kind, int historyIndex)
{
    Frame* frame = FrameById(frameId);
    if (!frame || frame->loadSeq != seq)
        return;
    const Resource resource = Engine::Instance().Urls().Resolve(url);
    const std::wstring frameName = frame->LogName(L"Frame");
    frame->loading = false;
    if (!resource.ok) {
        KavioHost::LogCall(frameName.c_str(), L"Load(%ls): failed, %ls", url.c_str(), Hex(static_cast<unsigned>(resource.status)).c_str());
        frame->failed = true;
        const int status = resource.status;
        if (frame->IsTop()) {
            Queue([this, url, status] {
                Notify(15, L"OnNavigateError", url + L"," + Hex(static_cast<unsigned>(status)), {Word(url.c_str()), static_cast<DWORD>(status)});
            });
        } else {
            const std::wstring text = url + L"\r\n" + frame->name + L"\r\n";
            Queue([this, text, status] {
                Notify(16, L"OnIFrameNavigateError", text + L"," + Hex(static_cast<unsigned>(status)),
                       {Word(text.c_str()), static_cast<DWORD>(status)});
            });
            CheckComplete(*frame->parent);
        }
        return;
    }
    KavioHost::LogCall(frameName.c_str(), L"Load(%ls)", url.c_str());
    frame->failed = false;
    const PageText page = ReadPage(resource.html);
    frame->SetDocument(std::make_unique<Document>(*frame, url, seq));
    Document& document = *frame->document;
    document.title = page.title;
    document.lines = page.lines;
    if (frame->IsTop()) {
        PageChanged();
        if (kind == Load::Navigate) {
            m_history.resize(static_cast<size_t>(m_historyIndex + 1));
            m_history.push_back(url);
            m_historyIndex = static_cast<int>(m_history.size()) - 1;
        } else if (kind == Load::History) {
            m_historyIndex = historyIndex;
        }
        Queue([this, url] { Notify(9, L"OnNavigateComplete", url, {Word(url.c_str())}); });
        if (!page.title.empty()) {
            const std::wstring title = page.title;
            Queue([this, title] { Notify(11, L"OnTitleChanged", title, {Word(title.c_str())}); });
        }
    }
    for (size_t i = 0; i < page.scripts.size(); ++i) {
        document.Run(page.scripts[i].c_str(), url + L" script " + std::to_wstring(i + 1));
        if (m_closed || FrameById(frameId) != frame || frame->loadSeq != seq)
            return;
    }
    for (size_t i = 0; i < page.frames.size(); ++i) {
        const FrameTag& tag = page.frames[i];
        document.frames.push_back(std::make_unique<Frame>(*this, frame, static_cast<int>(i), tag.name));
        StartLoad(*document.frames.back(), tag.src.empty() ? L"about:blank" : ResolveAgainst(url, tag.src), Load::Frame);
    }
    std::wstring heldState;
    if (Engine::Instance().HeldAs(url, heldState)) {
        document.held = true;
        document.readyState = heldState;
        KavioHost::LogCall(frameName.c_str(), L"Held(%ls)", heldState.c_str());
        return;
    }
    document.readyState = L"interactive";
    CheckComplete(*frame);
}

void Browser::ReleaseHeld(const std::wstring& url)
{
    for (auto& entry : m_frames) {
        Frame* frame = entry.second;
        Document* document = frame->document.get();
        if (document && document->held && document->url == url)
            Queue([this, id = frame->id, seq = document->loadSeq] { ContinueLoad(id, seq); });
    }
}

void Browser::ContinueLoad(int frameId, int seq)
{
    Frame* frame = FrameById(frameId);
    if (!frame || !frame->document || frame->document->loadSeq != seq || !frame->document->held)
        return;
    frame->document->held = false;
    frame->document->readyState = L"interactive";
    KavioHost::LogCall(frame->LogName(L"Frame").c_str(), L"Released()");
    CheckComplete(*frame);
}

void Browser::CheckComplete(Frame& frame)
{
    Document* document = frame.document.get();
    if (!document || document->held || document->readyState != L"interactive")
        return;
    for (const auto& child : document->frames) {
        if (!child->Done())
            return;
    }
    document->readyState = L"complete";
    KavioHost::LogCall(frame.LogName(L"Frame").c_str(), L"Complete(%ls)", document->url.c_str());
    if (frame.IsTop()) {
        const std::wstring url = document->url;
        const BOOL back = m_historyIndex > 0;
        const BOOL forward = m_historyIndex + 1 < static_cast<int>(m_history.size());
        Queue([this, url, back, forward] {
            Notify(10, L"OnDocumentComplete", url, {Word(url.c_str())});
            Notify(13, L"OnCommandStateChange", L"2," + std::to_wstring(back),
                   {static_cast<DWORD>(Trident::TRIDENT_COMMAND_BACK), static_cast<DWORD>(back)});
            Notify(13, L"OnCommandStateChange", L"1," + std::to_wstring(forward),
                   {static_cast<DWORD>(Trident::TRIDENT_COMMAND_FORWARD), static_cast<DWORD>(forward)});
        });
    } else {
        CheckComplete(*frame.parent);
    }
}

void Browser::TitleChanged(Frame& frame, const std::wstring& title)
{
    if (!frame.IsTop())
        return;
    PageChanged();
    Queue([this, title] { Notify(11, L"OnTitleChanged", title, {Word(title.c_str())}); });
}

Frame* Browser::FrameNamed(Frame& root, const std::wstring& name) const
{
    if (!root.document)
        return nullptr;
    for (const auto& child : root.document->frames) {
        if (child->name == name)
            return child.get();
        if (Frame* below = FrameNamed(*child, name))
            return below;
    }
    return nullptr;
}

Frame* Browser::FrameById(int id) const
{
    const auto found = m_frames.find(id);
    return found == m_frames.end() ? nullptr : found->second;
}

Frame* Browser::FindFrame(const std::wstring& path) const
{
    Frame* frame = m_top.get();
    size_t start = 0;
    while (frame && start < path.size()) {
        const size_t end = path.find(L'/', start);
        const std::wstring step = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        start = end == std::wstring::npos ? path.size() : end + 1;
        Frame* next = nullptr;
        if (frame->document) {
            for (const auto& child : frame->document->frames) {
                const bool byIndex = !step.empty() && step[0] == L'#' && step.substr(1) == std::to_wstring(child->index);
                if (byIndex || (!child->name.empty() && child->name == step)) {
                    next = child.get();
                    break;
                }
            }
        }
        frame = next;
    }
    return frame;
}

// ---- scripts and page calls -------------------------------------------------

HRESULT Browser::ExecScript(int kind, const wchar_t* text)
{
    return Fenced(L"Browser::ExecScript", static_cast<HRESULT>(E_OUTOFMEMORY), [&]() -> HRESULT {
        KavioHost::LogCall(m_name.c_str(), L"ExecScript(%d,%ls)", kind,
                           text ? text : L"<null>");
        HRESULT hr = S_OK;
        if (Engine::Instance().Fails("ITridentBrowser::ExecScript", hr))
            return Refused(L"ExecScript", L"made to fail", hr);
        if (m_closed || !m_top)
            return Refused(L"ExecScript", L"no page", E_FAIL);
        if (!text)
            return E_INVALIDARG;
        m_executed.emplace_back(kind, text);
        switch (kind) {
        case Trident::TRIDENT_SCRIPT_PAGE:
            QueueMessage(Trident::TRIDENT_MESSAGE_SCRIPT, text);
            return S_OK;
        case Trident::TRIDENT_SCRIPT_NAVIGATE:
            QueueMessage(Trident::TRIDENT_MESSAGE_NAVIGATE, text);
            return S_OK;
        case Trident::TRIDENT_SCRIPT_OPTION:
            KavioHost::LogCall(m_name.c_str(), L"Option(%ls)", text);
            return S_OK;
        default:
            return Refused(L"ExecScript", L"no such kind", E_INVALIDARG);
        }
    });
}

void Browser::QueueMessage(int type, const std::wstring& text)
{
    Queue([this, type, text] {
        const HostRef& delegate = Engine::Instance().Delegate();
        KavioHost::LogCall(L"Delegate", L"OnMessage(Browser#%d,%d,%ls)", m_id, type, text.c_str());
        if (delegate)
            delegate.Call(7, {Word(static_cast<Trident::ITridentBrowser*>(this)), static_cast<DWORD>(type), Word(text.c_str())});
    });
}

void Browser::QueueHang(bool hang)
{
    Queue([this, hang] { Notify(6, L"OnHangStateChanged", hang ? L"1" : L"0", {static_cast<DWORD>(hang)}); });
}

void Browser::QueuePageCall(DWORD kind, std::wstring text, DWORD byteCount)
{
    Queue([this, kind, text, byteCount] {
        Notify(5, L"OnJsCall", std::to_wstring(kind) + L"," + text.c_str() + L"," + std::to_wstring(byteCount),
               {kind, Word(text.c_str()), byteCount});
    });
}

Channel* Browser::TheChannel()
{
    if (!m_channel)
        m_channel = Com::Ptr<Channel>::Adopt(new Channel(this));
    return m_channel.get();
}

void Browser::ClearRecords()
{
    m_launches.clear();
    m_executed.clear();
}

// ---- render process ---------------------------------------------------------

void Browser::OnRenderGone()
{
    if (m_closed || !m_render.EndPending())
        return;
    const DWORD code = m_render.Reap();
    KavioHost::LogCall((L"Render#" + std::to_wstring(m_id)).c_str(), L"Ended(%lu)", static_cast<unsigned long>(code));
    Queue([this] { Notify(7, L"OnCrash", L"", {}); });
}

} // namespace ZRTrident
