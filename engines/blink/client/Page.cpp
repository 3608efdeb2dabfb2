/*
 * Runs one page as a child process and translates between it and the host. Initialize launches the
 * process and waits for its ready event; Command then sends it messages. Events come back as
 * WM_COPYDATA into Receive, which queues them, and a posted WM_DRAIN makes Drain hand them one by
 * one to Dispatch, which calls the advised sink or a registered script callback. An unexpected
 * process exit goes through the same queue, behind the events already waiting. The generation
 * number marks each launch, so late messages and exit notices of an earlier process are ignored.
 */
#include "engines/blink/client/Page.h"

#include "engines/blink/client/CheckedCall.h"
#include "host/log/CallLog.h"

#include <olectl.h>

#include <cstring>

namespace ZrClient {

using KavioHost::LogCall;
using ZelChannel::Reader;
using ZelChannel::Writer;

namespace {

const wchar_t kChannelClass[] = L"ZrClientPageChannel";
const wchar_t kSink[] = L"IUIWebBrowserEvents";
const DWORD kReadyTimeoutMs = 20000;
const UINT kCommandTimeoutMs = 10000;
// Used twice in EndProcess: for the wait after the quit command, and again after TerminateProcess
// if that wait ran out.
const DWORD kQuitTimeoutMs = 5000;

HMODULE ThisModule()
{
    HMODULE module = nullptr;
    // Looks up the module that contains this function, which is the DLL and not the host's
    // executable. The reference count is left alone, so there is nothing to free.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

// Lower-case hex without a prefix: 26 gives "1a". Only the low 32 bits are kept, which is enough
// for window handles.
std::wstring Hex(UINT_PTR value)
{
    wchar_t text[16];
    _snwprintf(text, 16, L"%lx", static_cast<unsigned long>(value));
    text[15] = L'\0';
    return text;
}

// Handles the messages sent to this thread (the page's channel messages
// among them) until `done` or the handle is signalled; false on time-out.
template <class Done>
bool WaitWithSentMessages(HANDLE handle, DWORD timeoutMs, Done done)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs)
            return false;
        // QS_SENDMESSAGE wakes the wait for sent messages only; posted ones stay in the queue for
        // the host's own loop.
        const DWORD woken = MsgWaitForMultipleObjects(1, &handle, FALSE, timeoutMs - elapsed, QS_SENDMESSAGE);
        MSG msg;
        // The wait does not deliver sent messages; this peek does, and `done` can change only
        // through them. PM_NOREMOVE leaves the posted messages where they are.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        // Also true when the handle ended the wait while `done` is still false, so callers who
        // need the condition must test it again.
        if (woken == WAIT_OBJECT_0)
            return true;
    }
    return true;
}

} // namespace

// Waits up to `waitMs` for something to arrive, then empties the queue. False means WM_QUIT was
// met and the caller must stop waiting.
bool PumpMessages(DWORD waitMs)
{
    MsgWaitForMultipleObjects(0, nullptr, FALSE, waitMs, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Removing WM_QUIT would hide it from the host's main loop, so it is posted again.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

std::shared_ptr<Page> Page::Create(int id)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &Page::WindowProc;
    // The class belongs to the DLL, so UnregisterWindowClass has to name the same module.
    wc.hInstance = ThisModule();
    wc.lpszClassName = kChannelClass;
    // The class is shared between pages: from the second page on, registration fails with "already
    // exists", which is fine.
    if (!RegisterClassW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    // A message-only window: it is never shown and serves as the address for the page process's
    // messages.
    KavioHost::UniqueWindow window(
        CreateWindowExW(0, kChannelClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr));
    if (!window)
        return nullptr;
    HWND handle = window.get();
    std::shared_ptr<Page> page(new Page(id, std::move(window)));
    // Set last, because WindowProc treats the window as having no page until then. The pointer is
    // not an owning one; the destructor clears it.
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(page.get()));
    return page;
}

void Page::UnregisterWindowClass()
{
    UnregisterClassW(kChannelClass, ThisModule());
}

Page::Page(int id, KavioHost::UniqueWindow window)
    : m_id(id)
    , m_thread(GetCurrentThreadId())
    , m_window(std::move(window))
    , m_objectName(L"Page#" + std::to_wstring(id))
    , m_sinkName(L"Sink#" + std::to_wstring(id))
{
}

Page::~Page()
{
    // Whatever still arrives is dropped; the proc must not reach a dying page.
    SetWindowLongPtrW(m_window.get(), GWLP_USERDATA, 0);
    EndProcess();
}

// Ends the process if its exit was not handled yet, then frees what belonged to the launch. It
// does nothing when there is no process, so Initialize and the destructor can both call it
// unconditionally. An exit handled here is logged but not reported to the sink as a crash.
void Page::EndProcess()
{
    if (m_process && !m_exitHandled) {
        if (!m_quitting && Command(ZelChannel::CMD_QUIT, Message()))
            m_quitting = true;
        HANDLE process = m_process.get();
        // Sent messages are served during the wait; otherwise a process in the middle of sending
        // to our window would block and could not quit.
        if (!WaitWithSentMessages(process, kQuitTimeoutMs,
                                  [process] { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; })) {
            TerminateProcess(process, 0);
            WaitForSingleObject(process, kQuitTimeoutMs);
        }
        DWORD code = 0;
        GetExitCodeProcess(process, &code);
        LogCall(m_objectName.c_str(), L"Exited(%lu)", code);
        // Makes OnExited ignore an exit notice that was already posted for this process.
        m_exitHandled = true;
    }
    if (m_wait) {
        // INVALID_HANDLE_VALUE waits for a running callback to finish. Only then may `m_watch`,
        // which the callback reads, be freed, and only after the wait is gone may the process
        // handle it waits on be closed.
        UnregisterWaitEx(m_wait, INVALID_HANDLE_VALUE);
        m_wait = nullptr;
    }
    m_watch.reset();
    m_process.reset();
}

std::wstring Page::ExePath() const
{
    if (!m_exePath.empty())
        return m_exePath;
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(ThisModule(), path, MAX_PATH);
    // A path that does not fit gives an empty folder. find_last_of then returns npos, npos + 1 is
    // 0, and the result is the bare file name.
    std::wstring folder(path, length < MAX_PATH ? length : 0);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"zel_browser.exe";
}

// Builds the arguments through which the new process learns whom to talk to and how to show
// itself. Window handles, flags and colour are in hex, the rest in decimal; a rect of 0,0 to
// 800,600 becomes "--zr-rect=0,0,800,600". The generation must already be raised, since the
// process is told its number here.
std::wstring Page::CommandLine(const std::wstring& exe, HWND parent, const RECT& rect, int groupId) const
{
    std::wstring line = L"\"" + exe + L"\"";
    for (const std::wstring& text : m_switches)
        line += L" " + text;
    line += L" --zr-host-channel=" + Hex(reinterpret_cast<UINT_PTR>(m_window.get()));
    line += L" --zr-host-pid=" + std::to_wstring(GetCurrentProcessId());
    line += L" --zr-generation=" + std::to_wstring(m_generation);
    line += L" --zr-parent=" + Hex(reinterpret_cast<UINT_PTR>(parent));
    line += L" --zr-rect=" + std::to_wstring(rect.left) + L"," + std::to_wstring(rect.top) + L"," +
            std::to_wstring(rect.right) + L"," + std::to_wstring(rect.bottom);
    line += L" --zr-flags=" + Hex(m_flags);
    line += L" --zr-background=" + Hex(m_background);
    line += L" --zr-group=" + std::to_wstring(groupId);
    return line;
}

// Returns only when the process is ready or has failed to become so, within 20 seconds. It can be
// called again after the process ended; methods, URL entries and the background then carry over to
// the new one.
HRESULT Page::Initialize(HWND parent, const RECT& rect, const std::wstring& url, int groupId)
{
    if (Running()) {
        LogCall(m_objectName.c_str(), L"Note(Initialize refused: the page process %lu runs)", m_processId);
        return E_UNEXPECTED;
    }
    // Clears what a process that has ended left behind. This comes before the new generation, so
    // that its handles and wait are not mixed up with those of the next launch.
    EndProcess();
    ++m_generation;
    m_ready = m_exitHandled = m_quitting = false;
    // A ping the ended process never answered must not keep the new one from idling.
    m_pingSent = m_pongSeen = 0;
    m_pageChannel = m_pageWindow = nullptr;
    m_processId = 0;

    const std::wstring exe = ExePath();
    const std::wstring line = CommandLine(exe, parent, rect, groupId);
    // Recorded before the launch, so an attempt that fails is counted as well.
    State().Record(m_id).launches.push_back(line);
    LogCall(m_objectName.c_str(), L"Launch(%ls)", line.c_str());
    // CreateProcessW may write into the command line, so it gets a mutable, terminated copy.
    std::vector<wchar_t> buffer(line.begin(), line.end());
    buffer.push_back(L'\0');
    const std::wstring folder = exe.substr(0, exe.find_last_of(L'\\') + 1);
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(exe.c_str(), buffer.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        const DWORD error = GetLastError();
        LogCall(m_objectName.c_str(), L"LaunchFailed(%lu)", error);
        return HRESULT_FROM_WIN32(error);
    }
    // Only the process handle is needed; the thread handle would leak.
    CloseHandle(info.hThread);
    m_process.reset(info.hProcess);
    m_processId = info.dwProcessId;
    // The callback runs on a pool thread and gets this small block instead of the page, so it
    // never touches the page's state.
    m_watch.reset(new ExitWatch{m_window.get(), m_generation});
    if (!RegisterWaitForSingleObject(&m_wait, m_process.get(), &Page::OnProcessExit, m_watch.get(), INFINITE,
                                     WT_EXECUTEONLYONCE))
        m_wait = nullptr;

    // The wait also ends with true when the process dies early, hence the second look at
    // `m_ready`.
    if (!WaitWithSentMessages(m_process.get(), kReadyTimeoutMs, [this] { return m_ready; }) || !m_ready) {
        LogCall(m_objectName.c_str(), L"NotReady()");
        // Set before the kill: EndProcess then sends no quit command, and the exit does not count
        // as a crash.
        m_quitting = true;
        TerminateProcess(m_process.get(), 0);
        WaitForSingleObject(m_process.get(), kQuitTimeoutMs);
        EndProcess();
        return E_FAIL;
    }
    LogCall(m_objectName.c_str(), L"Ready()");
    // A new process knows none of the mappings or methods, so all are sent again. They go before
    // Navigate, so that the first document already finds them.
    for (const auto& entry : State().UrlMap())
        SendUrlEntry(entry.first, entry.second);
    for (size_t i = 0; i < m_methods.size(); ++i)
        SendMethod(i);
    if (!url.empty())
        Navigate(url, std::wstring());
    return S_OK;
}

void CALLBACK Page::OnProcessExit(void* context, BOOLEAN)
{
    // Runs on a thread-pool thread. Posting moves the work to the window's thread, and the
    // generation lets OnExited recognise a notice that is out of date.
    const auto* watch = static_cast<const ExitWatch*>(context);
    PostMessageW(watch->window, WM_PROCESS_EXITED, watch->generation, 0);
}

LRESULT CALLBACK Page::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* page = reinterpret_cast<Page*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // No page is attached while the window is being created and once the destructor has begun.
    // FALSE tells the sender that its message was not taken.
    if (!page)
        return message == WM_COPYDATA ? FALSE : DefWindowProcW(window, message, wParam, lParam);
    try {
        switch (message) {
        case WM_COPYDATA:
            return page->Receive(reinterpret_cast<HWND>(wParam), lParam) ? TRUE : FALSE;
        case WM_DRAIN:
            page->Drain();
            return 0;
        case WM_PROCESS_EXITED:
            page->OnExited(static_cast<DWORD>(wParam));
            return 0;
        default:
            break;
        }
    } catch (...) {
        // Out of memory: what this message carried is lost.
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Runs inside the page process's send, so it calls no sink: it copies the data and returns. False
// means the message could not be read; a message of an earlier generation is accepted and dropped.
bool Page::Receive(HWND, LPARAM copyData)
{
    DWORD kind = 0, generation = 0;
    Reader in(nullptr, 0);
    if (!ZelChannel::Open(copyData, kind, generation, in))
        return false;
    const bool current = generation == m_generation && Running();
    QueuedEvent event{kind, {}, KavioHost::UniqueHandle()};
    if (kind == ZelChannel::EVT_FRAME || kind == ZelChannel::EVT_FRAME_RECT) {
        // The mapping becomes ours at once, and the page's handle is closed.
        DWORD remote = 0;
        HANDLE local = nullptr;
        // The sent value is a handle in the page process. DUPLICATE_CLOSE_SOURCE closes it there,
        // so the page need not wait to learn when the frame was taken. On failure the event goes
        // on without a mapping.
        if (current && in.Get(remote) && remote &&
            DuplicateHandle(m_process.get(), reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(remote)),
                            GetCurrentProcess(), &local, FILE_MAP_READ, FALSE, DUPLICATE_CLOSE_SOURCE))
            event.mapping.reset(local);
    }
    if (!current)
        return true;
    // Handled at once and not queued: Initialize is waiting for `m_ready` and serves only sent
    // messages, so a posted WM_DRAIN would not run in time.
    if (kind == ZelChannel::EVT_READY) {
        DWORD processId = 0, channel = 0, window = 0;
        if (in.Get(processId) && in.Get(channel) && in.Get(window)) {
            m_pageChannel = reinterpret_cast<HWND>(static_cast<UINT_PTR>(channel));
            m_pageWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(window));
            m_ready = true;
        }
        return true;
    }
    const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(copyData);
    const BYTE* bytes = static_cast<const BYTE*>(data->lpData);
    // `lpData` belongs to the sender and is valid only during this message, hence the copy. The
    // leading DWORD is left out, so Dispatch starts reading at the event's own fields.
    event.fields.assign(bytes + sizeof(DWORD), bytes + data->cbData);
    Queue(std::move(event));
    return true;
}

void Page::OnExited(DWORD generation)
{
    // Drops notices of an earlier launch, and exits that EndProcess has already handled.
    if (generation != m_generation || !m_process || m_exitHandled)
        return;
    DWORD code = 0;
    GetExitCodeProcess(m_process.get(), &code);
    m_exitHandled = true;
    LogCall(m_objectName.c_str(), L"Exited(%lu)", code);
    // An exit that was asked for is only logged; any other goes to the sink as OnCrashed.
    if (m_quitting)
        return;
    QueuedEvent event{EVT_EXITED, {}, KavioHost::UniqueHandle()};
    // The exit code is the only field, laid out as Dispatch reads it for EVT_EXITED.
    Writer fields(code);
    event.fields = fields.Bytes();
    Queue(std::move(event));
}

void Page::Queue(QueuedEvent event)
{
    m_events.push_back(std::move(event));
    // One WM_DRAIN serves any number of events. If posting fails the flag stays false, so the next
    // event tries again.
    if (!m_drainPosted && PostMessageW(m_window.get(), WM_DRAIN, 0, 0))
        m_drainPosted = true;
}

void Page::Drain()
{
    // Cleared first, so an event queued from now on can post a new drain.
    m_drainPosted = false;
    if (m_dispatching)
        return; // a sink call ran a message loop: the outer drain goes on
    // A sink may release the page host and the browser: the page stays until the end.
    std::shared_ptr<Page> self = shared_from_this();
    m_dispatching = true;
    // Reads the queue afresh each time, so events that arrive during a sink call are handled in
    // this loop and in order.
    while (!m_events.empty()) {
        QueuedEvent event = std::move(m_events.front());
        m_events.pop_front();
        try {
            Dispatch(event);
        } catch (...) {
            // Out of memory: this event is lost, the next ones go on.
        }
    }
    m_dispatching = false;
}

// Returns null and logs the lost operation when no sink is advised.
Blink::IUIWebBrowserEvents* Page::SinkFor(const wchar_t* operation)
{
    if (!m_sink)
        LogCall(m_objectName.c_str(), L"Dropped(%ls)", operation);
    return m_sink;
}

// Each case reads its fields before it looks for a sink, so a message with missing fields makes no
// call. Strings are passed to the sink as pointers to these locals and are valid only during the
// call. The numbers given to CallComSlot are positions in the sink's vtable and must match the
// interface.
void Page::Dispatch(QueuedEvent& event)
{
    Reader in(event.fields.data(), event.fields.size());
    const wchar_t* sinkName = m_sinkName.c_str();
    std::wstring a, b, c;
    int i = 0, j = 0;
    DWORD n = 0;
    switch (event.kind) {
    case ZelChannel::EVT_TITLE_CHANGED:
        if (in.Get(a))
            if (auto* sink = SinkFor(L"OnTitleChanged")) {
                LogCall(sinkName, L"OnTitleChanged(%ls)", a.c_str());
                CallComSlot(sink, 6, kSink, {Word(a.c_str())});
            }
        break;
    case ZelChannel::EVT_BEFORE_NAVIGATE:
        if (in.Get(a))
            if (auto* sink = SinkFor(L"OnBeforeNavigate")) {
                LogCall(sinkName, L"OnBeforeNavigate(%ls)", a.c_str());
                CallComSlot(sink, 9, kSink, {Word(a.c_str())});
            }
        break;
    case ZelChannel::EVT_NAVIGATE_ERROR:
        if (in.Get(i) && in.Get(a) && in.Get(b) && in.Get(j))
            if (auto* sink = SinkFor(L"OnNavigateError")) {
                LogCall(sinkName, L"OnNavigateError(%d,%ls,%ls,%d)", i, a.c_str(), b.c_str(), j);
                CallComSlot(sink, 10, kSink,
                            {static_cast<DWORD>(i), Word(a.c_str()), Word(b.c_str()), static_cast<DWORD>(j)});
            }
        break;
    case ZelChannel::EVT_COMMAND_STATE:
        if (in.Get(i) && in.Get(j))
            if (auto* sink = SinkFor(L"OnCommandStateChange")) {
                LogCall(sinkName, L"OnCommandStateChange(%d,%d)", i, j);
                CallComSlot(sink, 12, kSink, {static_cast<DWORD>(i), static_cast<DWORD>(j)});
            }
        break;
    case ZelChannel::EVT_DOCUMENT_COMPLETE:
        if (in.Get(a))
            if (auto* sink = SinkFor(L"OnDocumentComplete")) {
                LogCall(sinkName, L"OnDocumentComplete(%ls)", a.c_str());
                CallComSlot(sink, 13, kSink, {Word(a.c_str())});
            }
        break;
    case ZelChannel::EVT_FRAME_BEFORE_NAVIGATE:
        if (in.Get(a) && in.Get(b))
            if (auto* sink = SinkFor(L"OnIFrameBeforeNavigate")) {
                LogCall(sinkName, L"OnIFrameBeforeNavigate(%ls,%ls)", a.c_str(), b.c_str());
                CallComSlot(sink, 18, kSink, {Word(a.c_str()), Word(b.c_str())});
            }
        break;
    case ZelChannel::EVT_FRAME_DOCUMENT_COMPLETE:
        if (in.Get(a) && in.Get(b))
            if (auto* sink = SinkFor(L"OnIFrameDocumentComplete")) {
                LogCall(sinkName, L"OnIFrameDocumentComplete(%ls,%ls)", a.c_str(), b.c_str());
                CallComSlot(sink, 17, kSink, {Word(a.c_str()), Word(b.c_str())});
            }
        break;
    case ZelChannel::EVT_FRAME:
    case ZelChannel::EVT_FRAME_RECT:
        DispatchFrame(event, event.kind == ZelChannel::EVT_FRAME, in);
        break;
    case ZelChannel::EVT_CACHE_FAILED:
        if (in.Get(a))
            if (auto* sink = SinkFor(L"OnCacheFailed")) {
                LogCall(sinkName, L"OnCacheFailed(%ls)", a.c_str());
                CallComSlot(sink, 20, kSink, {Word(a.c_str())});
            }
        break;
    case ZelChannel::EVT_BEFORE_DOWNLOAD:
        if (in.Get(a) && in.Get(b))
            if (auto* sink = SinkFor(L"OnBeforeDownload")) {
                LogCall(sinkName, L"OnBeforeDownload(%ls,%ls)", a.c_str(), b.c_str());
                CallComSlot(sink, 21, kSink, {Word(a.c_str()), Word(b.c_str())});
            }
        break;
    case ZelChannel::EVT_DOWNLOAD_COMPLETE:
        if (in.Get(i) && in.Get(a) && in.Get(b))
            if (auto* sink = SinkFor(L"OnDownloadComplete")) {
                LogCall(sinkName, L"OnDownloadComplete(%d,%ls,%ls)", i, a.c_str(), b.c_str());
                CallComSlot(sink, 22, kSink, {static_cast<DWORD>(i), Word(a.c_str()), Word(b.c_str())});
            }
        break;
    case ZelChannel::EVT_JS_CALL:
        // The methods are the page host's: once it is gone (its owner may have
        // freed the callback), calls that were still queued are dropped.
        if (!m_pageHost) {
            LogCall(m_objectName.c_str(), L"Dropped(JsMethodCallback)");
            break;
        }
        // Method numbers start at 1, as SendMethod assigns them: with two methods registered, 1
        // and 2 are accepted and 0 and 3 are ignored.
        if (in.Get(n) && in.Get(a) && in.Get(b) && n >= 1 && n <= m_methods.size()) {
            // A copy, because the callback may register another method and so move the vector's
            // elements.
            const Method method = m_methods[n - 1];
            LogCall(m_objectName.c_str(), L"JsCall(%ls.%ls,%ls,%ls)", method.object.c_str(), method.name.c_str(),
                    a.c_str(), b.c_str());
            CallStdFunction(reinterpret_cast<const void*>(method.callback), L"JsMethodCallback",
                            {Word(m_pageHost), Word(a.c_str()), Word(b.c_str())});
        }
        break;
    case ZelChannel::EVT_SCRIPT_ERROR:
        if (in.Get(a) && in.Get(b)) {
            const std::wstring text = a + L": " + b;
            LogCall(m_objectName.c_str(), L"ScriptError(%ls)", text.c_str());
            State().ScriptError(m_id, text);
        }
        break;
    case ZelChannel::EVT_EVALUATED:
        // Kept under the question's number until Evaluate, which is pumping messages meanwhile,
        // picks it up.
        if (in.Get(n) && in.Get(i) && in.Get(a))
            m_evaluations[n] = {i != 0, a};
        break;
    case ZelChannel::EVT_PONG:
        if (in.Get(n))
            m_pongSeen = n;
        break;
    case ZelChannel::EVT_NOTE:
        if (in.Get(a))
            LogCall(m_objectName.c_str(), L"Note(%ls)", a.c_str());
        break;
    case EVT_EXITED:
        if (in.Get(n))
            if (auto* sink = SinkFor(L"OnCrashed")) {
                LogCall(sinkName, L"OnCrashed(%lu)", n);
                CallComSlot(sink, 14, kSink, {n});
            }
        break;
    default:
        LogCall(m_objectName.c_str(), L"Note(unknown event %lu)", event.kind);
        break;
    }
}

// Passes one frame to the sink: a whole one, or a changed rectangle with the page size it was made
// for. On every return before the release below, the mapping stays with the event.
void Page::DispatchFrame(QueuedEvent& event, bool whole, Reader& in)
{
    DWORD remote = 0;
    int x = 0, y = 0, width = 0, height = 0, pageWidth = 0, pageHeight = 0, malformed = 0;
    if (!in.Get(remote))
        return;
    if (whole) {
        if (!in.Get(width) || !in.Get(height) || !in.Get(malformed))
            return;
        // A whole frame covers the page, so its own size serves as the page size in the check
        // below.
        pageWidth = width;
        pageHeight = height;
    } else if (!in.Get(x) || !in.Get(y) || !in.Get(width) || !in.Get(height) || !in.Get(pageWidth) ||
               !in.Get(pageHeight) || !in.Get(malformed)) {
        return;
    }
    // A frame made before the page last changed size no longer fits the view
    // the sink measures: a well-behaved engine drops it.
    RECT client = {};
    GetClientRect(m_pageWindow, &client);
    // With an 800x600 view, a frame made for 640x480 is dropped. Frames marked malformed skip the
    // check, since they are meant to reach the sink.
    if (!malformed && (client.right != pageWidth || client.bottom != pageHeight)) {
        LogCall(m_objectName.c_str(), L"DroppedStaleFrame(%dx%d,view %ldx%ld)", pageWidth, pageHeight, client.right,
                client.bottom);
        return;
    }
    auto* sink = SinkFor(whole ? L"OnOffscreenFrame" : L"OnOffscreenFrameRect");
    if (!sink)
        return;
    // From here the sink has to close the handle, so the event must no longer own it.
    HANDLE mapping = event.mapping.release();
    if (whole) {
        LogCall(m_sinkName.c_str(), L"OnOffscreenFrame(%dx%d)", width, height);
        CallComSlot(sink, 16, kSink, {Word(mapping), Word(m_pageWindow)});
    } else {
        LogCall(m_sinkName.c_str(), L"OnOffscreenFrameRect(%d,%d,%d,%d)", x, y, width, height);
        CallComSlot(sink, 19, kSink,
                    {Word(mapping), Word(m_pageWindow), static_cast<DWORD>(x), static_cast<DWORD>(y),
                     static_cast<DWORD>(width), static_cast<DWORD>(height)});
    }
    DWORD flags = 0;
    // The query succeeds only for an open handle, so success after the call means the sink did not
    // close it. It is counted for ZrFrameHandlesLeftOpen and left open.
    if (mapping && GetHandleInformation(mapping, &flags)) {
        ++State().framesLeftOpen;
        LogCall(m_objectName.c_str(), L"FrameHandleLeftOpen()");
    }
}

// The way out for every command. It refuses before the ready event and once quitting has begun, so
// callers may send at any time and go by the result.
bool Page::Command(DWORD kind, const Writer& message)
{
    if (!Running() || !m_ready || m_quitting)
        return false;
    // Counted before sending and even when the send fails, so that an earlier pong no longer
    // proves the page idle.
    ++m_commandsSent;
    if (ZelChannel::Send(m_pageChannel, m_window.get(), kind, message, kCommandTimeoutMs))
        return true;
    LogCall(m_objectName.c_str(), L"CommandLost(%lu)", kind);
    return false;
}

// Takes one sink at a time; a second gets CONNECT_E_ADVISELIMIT until the first is unadvised.
HRESULT Page::Advise(Blink::IUIWebBrowserEvents* sink)
{
    if (!sink)
        return E_POINTER;
    if (m_sink)
        return CONNECT_E_ADVISELIMIT;
    m_sink = sink;
    LogCall(m_sinkName.c_str(), L"AddRef()");
    // Slot 1 is AddRef and slot 2, used in Unadvise, is Release; each successful Advise is paired
    // with one Release there.
    CallComSlot(sink, 1, kSink, {});
    const BOOL creator = static_cast<BOOL>(CallComSlot(sink, 3, kSink, {}));
    LogCall(m_sinkName.c_str(), L"IsCreatorThread()=%d", creator);
    return S_OK;
}

HRESULT Page::Unadvise(Blink::IUIWebBrowserEvents* sink)
{
    if (!sink || sink != m_sink)
        return CONNECT_E_NOCONNECTION;
    // Cleared before the Release, which may free the sink or call back into the page.
    m_sink = nullptr;
    LogCall(m_sinkName.c_str(), L"Release()");
    CallComSlot(sink, 2, kSink, {});
    return S_OK;
}

HRESULT Page::RegisterJsMethod(const std::wstring& object, const std::wstring& method,
                               Blink::JsMethodCallback callback)
{
    if (!callback)
        return E_POINTER;
    if (object.empty() || method.empty())
        return E_INVALIDARG;
    for (Method& m : m_methods) {
        if (m.object == object && m.name == method) {
            // The page process knows only the number and the names, so a new callback for the same
            // pair needs no message.
            m.callback = callback;
            return S_OK;
        }
    }
    m_methods.push_back({object, method, callback});
    SendMethod(m_methods.size() - 1);
    return S_OK;
}

void Page::SendMethod(size_t index)
{
    Writer message = Message();
    // The number sent is the index plus one, and the page names the method by it in EVT_JS_CALL.
    // Entries must therefore keep their positions in `m_methods`.
    message.Put(static_cast<DWORD>(index + 1)).Put(m_methods[index].object).Put(m_methods[index].name);
    Command(ZelChannel::CMD_REGISTER_METHOD, message);
}

void Page::SendUrlEntry(const std::wstring& url, const UrlEntry& entry)
{
    Writer message = Message();
    message.Put(url).Put(entry.kind).Put(entry.text).Put(entry.name).Put(entry.code);
    Command(ZelChannel::CMD_MAP_URL, message);
}

bool Page::SetRect(const RECT& rect)
{
    Writer message = Message();
    message.Put(static_cast<int>(rect.left)).Put(static_cast<int>(rect.top)).Put(static_cast<int>(rect.right))
        .Put(static_cast<int>(rect.bottom));
    return Command(ZelChannel::CMD_SET_RECT, message);
}

bool Page::SetBackground(DWORD color)
{
    // Stored even if the command cannot be sent, because the next launch puts it on the command
    // line.
    m_background = color;
    Writer message = Message();
    message.Put(color);
    return Command(ZelChannel::CMD_SET_BACKGROUND, message);
}

bool Page::ExecuteScript(const std::wstring& text)
{
    // Command makes the same test, but a script that cannot be sent must not appear in the record.
    if (!Running() || !m_ready || m_quitting)
        return false;
    PageRecord& record = State().Record(m_id);
    record.scripts.push_back(text);
    Writer message = Message();
    // The count after adding serves as the script's number, so the first script is 1.
    message.Put(static_cast<DWORD>(record.scripts.size())).Put(text);
    return Command(ZelChannel::CMD_EXECUTE_SCRIPT, message);
}

bool Page::Navigate(const std::wstring& url, const std::wstring& target)
{
    Writer message = Message();
    message.Put(url).Put(target);
    return Command(ZelChannel::CMD_NAVIGATE, message);
}

bool Page::Simple(DWORD command)
{
    return Command(command, Message());
}

bool Page::Quit()
{
    if (!Command(ZelChannel::CMD_QUIT, Message()))
        return false;
    // Set only after the command went out, since Command refuses while quitting. From here on an
    // exit is not a crash.
    m_quitting = true;
    return true;
}

bool Page::Input(UINT message, WPARAM wParam, LPARAM lParam)
{
    Writer fields = Message();
    // Both parameters travel as 32-bit values.
    fields.Put(static_cast<DWORD>(message)).Put(static_cast<DWORD>(wParam)).Put(static_cast<DWORD>(lParam));
    return Command(ZelChannel::CMD_INPUT, fields);
}

bool Page::Crash(DWORD exitCode)
{
    Writer message = Message();
    message.Put(exitCode);
    return Command(ZelChannel::CMD_CRASH, message);
}

bool Page::MalformedFrame(int kind)
{
    Writer message = Message();
    message.Put(kind);
    return Command(ZelChannel::CMD_MALFORMED_FRAME, message);
}

bool Page::CacheFailure(const std::wstring& text)
{
    Writer message = Message();
    message.Put(text);
    return Command(ZelChannel::CMD_CACHE_FAILURE, message);
}

// Idle means that nothing is queued or being dispatched and that the process, if one still runs,
// has answered a ping sent after the last command. A page without a process is idle once its queue
// is empty.
bool Page::IsIdle() const
{
    if (!m_events.empty() || m_dispatching)
        return false;
    if (!m_process || m_exitHandled)
        return true;
    if (WaitForSingleObject(m_process.get(), 0) == WAIT_OBJECT_0 || !m_ready || m_quitting)
        return false; // its end is still to be reported
    // The ping counts as a command too. After three commands the ping is the fourth, so both
    // counters are 4 and its pong proves idleness; a further command makes them 5 and 4, and a new
    // ping is needed.
    return m_pingSent != 0 && m_pongSeen == m_pingSent && m_commandsAtPing == m_commandsSent;
}

void Page::PingIfNeeded()
{
    // One ping at a time: while sent and seen differ, an answer is still due.
    if (!Running() || !m_ready || m_quitting || m_pingSent != m_pongSeen)
        return;
    // The last answered ping already covers all commands sent.
    if (m_pingSent != 0 && m_commandsAtPing == m_commandsSent)
        return;
    const DWORD sequence = m_pingSent + 1;
    Writer message = Message();
    message.Put(sequence);
    // The numbers move only if the ping went out, so a lost one is tried again on the next call.
    if (Command(ZelChannel::CMD_PING, message)) {
        m_pingSent = sequence;
        m_commandsAtPing = m_commandsSent;
    }
}

// Asks the page and pumps messages until the numbered answer arrives. The answer comes through
// Drain, which does not nest, so this must not be called from inside a sink call or script
// callback.
bool Page::Evaluate(const std::wstring& expression, std::wstring& result, DWORD timeoutMs)
{
    const DWORD sequence = ++m_evaluationSent;
    Writer message = Message();
    message.Put(sequence).Put(expression);
    if (!Command(ZelChannel::CMD_EVALUATE, message)) {
        result = L"no page process";
        return false;
    }
    // Pumped messages may release the last other reference to the page.
    std::shared_ptr<Page> self = shared_from_this();
    const DWORD start = GetTickCount();
    while (m_evaluations.find(sequence) == m_evaluations.end()) {
        // The answer may still be in the queue when the process has ended, so giving up waits
        // until the queue is empty.
        if (!Running() && m_events.empty()) {
            result = L"the page process ended";
            return false;
        }
        if (GetTickCount() - start >= timeoutMs || !PumpMessages(20)) {
            result = L"no answer";
            return false;
        }
    }
    auto it = m_evaluations.find(sequence);
    const bool ok = it->second.first;
    result = it->second.second;
    // Each answer is picked up once; erasing it keeps the map from growing.
    m_evaluations.erase(it);
    return ok;
}

} // namespace ZrClient
