// The host's side of one page: its settings, its page process (started by
// Initialize, again after a crash), the channel to it, and the queue of what
// the page reported, dispatched to the advised sink from the host's message
// loop on the thread that made the page. Shared by the page host and the
// page's browser object; the process ends with the last of them.
#pragma once

#include "engines/blink/channel/Channel.h"
#include "engines/blink/client/EngineState.h"
#include "host/ui/OwnedHandles.h"

#include <engines/blink/WebPageHost.h>

#include <windows.h>

#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZrClient {

// Runs the calling thread's messages: waits up to waitMs for one, then
// dispatches all there are. False when WM_QUIT came (it is posted again).
bool PumpMessages(DWORD waitMs);

class Page : public std::enable_shared_from_this<Page> {
public:
    // On the calling thread: the page's channel window lives there.
    static std::shared_ptr<Page> Create(int id);
    ~Page();
    // The channel window class, registered by Create; for the module's unload.
    static void UnregisterWindowClass();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    int Id() const { return m_id; }
    DWORD Thread() const { return m_thread; }
    // The page host, handed to script methods as the engine's value; null once released.
    void SetPageHost(Blink::IWebPageHost* host) { m_pageHost = host; }

    // Settings for the next start of the page process.
    void SetExePath(const std::wstring& path) { m_exePath = path; }
    void AppendSwitch(const std::wstring& text) { m_switches.push_back(text); }
    void SetFlags(DWORD flags) { m_flags = flags; }

    HRESULT Initialize(HWND parent, const RECT& rect, const std::wstring& url, int groupId);
    HRESULT Advise(Blink::IUIWebBrowserEvents* sink);
    HRESULT Unadvise(Blink::IUIWebBrowserEvents* sink);
    HRESULT RegisterJsMethod(const std::wstring& object, const std::wstring& method, Blink::JsMethodCallback callback);

    // What goes to the page process; false when none runs (settings are
    // kept for the next start all the same).
    bool SetRect(const RECT& rect);
    bool SetBackground(DWORD color);
    bool ExecuteScript(const std::wstring& text);
    bool Navigate(const std::wstring& url, const std::wstring& target);
    bool Simple(DWORD command); // back, forward, refresh, stop
    bool Quit();
    bool Input(UINT message, WPARAM wParam, LPARAM lParam);
    bool Crash(DWORD exitCode);
    bool MalformedFrame(int kind);
    bool CacheFailure(const std::wstring& message);
    void SendUrlEntry(const std::wstring& url, const UrlEntry& entry);

    bool Running() const { return m_process != nullptr && !m_exitHandled; }
    HWND Window() const { return Running() ? m_pageWindow : nullptr; }
    DWORD ProcessId() const { return Running() ? m_processId : 0; }

    // Idle: nothing queued either way, every end of the process reported.
    bool IsIdle() const;
    // Sends a ping when one is needed to learn that the page is idle.
    void PingIfNeeded();
    // Runs messages until the page answers; false when it does not.
    bool Evaluate(const std::wstring& expression, std::wstring& result, DWORD timeoutMs);

private:
    struct Method {
        std::wstring object;
        std::wstring name;
        Blink::JsMethodCallback callback;
    };
    struct QueuedEvent {
        DWORD kind;
        std::vector<BYTE> fields;       // after the generation
        KavioHost::UniqueHandle mapping; // frames: the mapping, now this process's
    };
    static constexpr DWORD EVT_EXITED = 1000; // ours: the process ended, with its exit code
    static constexpr UINT WM_DRAIN = WM_APP + 1;
    static constexpr UINT WM_PROCESS_EXITED = WM_APP + 2;

    Page(int id, KavioHost::UniqueWindow window);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnProcessExit(void* context, BOOLEAN);
    bool Receive(HWND from, LPARAM copyData);
    void OnExited(DWORD generation);
    void Drain();
    void Dispatch(QueuedEvent& event);
    void DispatchFrame(QueuedEvent& event, bool whole, ZelChannel::Reader& in);
    void Queue(QueuedEvent event);
    bool Command(DWORD kind, const ZelChannel::Writer& message);
    ZelChannel::Writer Message() const { return ZelChannel::Writer(m_generation); }
    std::wstring ExePath() const;
    std::wstring CommandLine(const std::wstring& exe, HWND parent, const RECT& rect, int groupId) const;
    bool WaitForReady();
    void EndProcess();
    void SendMethod(size_t index);
    // The sink's name in the call log; null when no sink is advised.
    Blink::IUIWebBrowserEvents* SinkFor(const wchar_t* operation);
    void Notify(Blink::IUIWebBrowserEvents* sink, int slot, std::initializer_list<DWORD> args);

    const int m_id;
    const DWORD m_thread;
    KavioHost::UniqueWindow m_window; // the host's end of the channel
    std::wstring m_objectName;        // "Page#n"
    std::wstring m_sinkName;          // "Sink#n"
    Blink::IWebPageHost* m_pageHost = nullptr;
    Blink::IUIWebBrowserEvents* m_sink = nullptr;

    std::wstring m_exePath;
    std::vector<std::wstring> m_switches;
    DWORD m_flags = 0;
    DWORD m_background = 0;
    std::vector<Method> m_methods;

    // The page process of the current generation.
    DWORD m_generation = 0;
    KavioHost::UniqueHandle m_process;
    struct ExitWatch {
        HWND window;
        DWORD generation;
    };
    std::unique_ptr<ExitWatch> m_watch; // read by the thread-pool wait until it is unregistered
    HANDLE m_wait = nullptr;
    DWORD m_processId = 0;
    bool m_ready = false;
    bool m_exitHandled = false;
    bool m_quitting = false;
    HWND m_pageChannel = nullptr;
    HWND m_pageWindow = nullptr;

    std::deque<QueuedEvent> m_events;
    bool m_drainPosted = false;
    bool m_dispatching = false;
    unsigned m_commandsSent = 0;
    unsigned m_commandsAtPing = 0;
    DWORD m_pingSent = 0;
    DWORD m_pongSeen = 0;
    DWORD m_evaluationSent = 0;
    std::map<DWORD, std::pair<bool, std::wstring>> m_evaluations;
};

} // namespace ZrClient
