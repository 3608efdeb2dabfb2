/*
 * Runs a thread that owns a message-only window, queues the commands arriving there and sends
 * events the other way. A WM_COPYDATA message goes through WindowProc to Queue on the channel
 * thread, and Pop hands it to whoever waits on Pending. The queue and the pending event change
 * together under m_lock. Start comes before Send, which passes m_window along.
 */
#include "engines/blink/page/PageChannel.h"

namespace ZelPage {

namespace {

const wchar_t kChannelClass[] = L"ZelPageChannel";

} // namespace

PageChannel::PageChannel(HWND host, DWORD generation)
    : m_host(host)
    , m_generation(generation)
    , m_pending(CreateEventW(nullptr, TRUE, FALSE, nullptr))
{
}

PageChannel::~PageChannel()
{
    // WM_CLOSE leads to DestroyWindow, WM_DESTROY and the quit message that ends the loop in Run;
    // without it the join would not return. The event is closed last because Queue may signal it
    // until the thread has ended.
    if (m_thread.joinable()) {
        PostMessageW(m_window, WM_CLOSE, 0, 0);
        m_thread.join();
    }
    CloseHandle(m_pending);
}

bool PageChannel::Start()
{
    HANDLE started = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!started || !m_pending)
        return false;
    m_thread = std::thread([this, started] { Run(started); });
    // Run signals whether or not the window was made, so m_window is settled once this wait ends.
    WaitForSingleObject(started, INFINITE);
    CloseHandle(started);
    if (!m_window) {
        m_thread.join();
        return false;
    }
    return true;
}

void PageChannel::Run(HANDLE started)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = &PageChannel::WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kChannelClass;
    RegisterClassW(&wc);
    m_window = CreateWindowExW(0, kChannelClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    if (m_window)
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetEvent(started);
    if (!m_window)
        return;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
}

LRESULT CALLBACK PageChannel::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<PageChannel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COPYDATA:
        return self && self->Queue(lParam) ? TRUE : FALSE;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

bool PageChannel::Queue(LPARAM copyData)
{
    try {
        DWORD kind = 0, generation = 0;
        ZelChannel::Reader fields(nullptr, 0);
        if (!ZelChannel::Open(copyData, kind, generation, fields) || generation != m_generation)
            return false;
        const COPYDATASTRUCT* data = reinterpret_cast<const COPYDATASTRUCT*>(copyData);
        const BYTE* bytes = static_cast<const BYTE*>(data->lpData);
        Command command;
        command.kind = kind;
        // The sender's buffer is valid only while WM_COPYDATA is handled, so the bytes are copied;
        // the leading DWORD is left out.
        command.fields.assign(bytes + sizeof(DWORD), bytes + data->cbData);
        std::lock_guard<std::mutex> guard(m_lock);
        m_commands.push_back(std::move(command));
        SetEvent(m_pending);
        return true;
    } catch (...) {
        return false;
    }
}

bool PageChannel::Pop(Command& command)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_commands.empty()) {
        // Reset under the same lock that Queue signals under, so a command pushed at the same
        // moment cannot lose its signal.
        ResetEvent(m_pending);
        return false;
    }
    command = std::move(m_commands.front());
    m_commands.pop_front();
    return true;
}

bool PageChannel::Send(DWORD kind, const ZelChannel::Writer& message)
{
    return ZelChannel::Send(m_host, m_window, kind, message, INFINITE);
}

} // namespace ZelPage
