// One browser of the stand-in engine (ITridentBrowser): its page window, which
// paints the top-level document's title and text (PagePaint.h), its render
// process, the advised sinks, the page model (Page.h) and a queue of steps
// that its page window works through one message at a time: loads,
// notifications to the sinks, page scripts and frame navigations for the
// delegate, page calls carried by the channel. The operations only queue;
// the sinks and the delegate are called from the queue, never from inside
// an operation and never while another step runs.
//
// Loading an address (Navigate, GoBack, GoForward, Refresh, or a frame's
// IWebBrowser2::Navigate2) goes:
//   top-level only: OnBeforeNavigate (not for Refresh)
//   read the address (Resources.h); failure: OnNavigateError for the top
//     level (its document stays), OnIFrameNavigateError for a frame
//   the new document replaces the old; top level: OnNavigateComplete, then
//     OnTitleChanged when the page has a title
//   the page's scripts run in order; its frames start loading
//   "interactive", then "complete" when all its frames are done; top level:
//     OnDocumentComplete, then OnCommandStateChange for back and forward.
// Stop abandons the loads under way (their documents keep their state).
#pragma once

#include "engines/trident/CheckedCall.h"
#include "engines/trident/Page.h"
#include "engines/trident/RenderProcess.h"
#include "host/ui/OwnedHandles.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <engines/trident/TridentBrowser.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ZRTrident {

class Channel;

class Browser final : public Com::Object<Browser, Trident::ITridentBrowser> {
public:
    using Interfaces = Com::Interfaces<Trident::ITridentBrowser>;

    explicit Browser(int id);
    ~Browser();

    // ITridentBrowser
    HRESULT STDMETHODCALLTYPE Operation3() override { return Placeholder(L"ITridentBrowser", 3); }
    HRESULT STDMETHODCALLTYPE Operation4() override { return Placeholder(L"ITridentBrowser", 4); }
    HRESULT STDMETHODCALLTYPE GetWebBrowser(IUnknown** out) override;
    HWND STDMETHODCALLTYPE GetHWND() override;
    HRESULT STDMETHODCALLTYPE Operation7() override { return Placeholder(L"ITridentBrowser", 7); }
    HWND STDMETHODCALLTYPE GetRenderHWND() override;
    HRESULT STDMETHODCALLTYPE SetRect(const RECT* rect) override;
    HRESULT STDMETHODCALLTYPE Close() override;
    HRESULT STDMETHODCALLTYPE Operation11() override { return Placeholder(L"ITridentBrowser", 11); }
    HRESULT STDMETHODCALLTYPE Navigate(const wchar_t* url) override;
    HRESULT STDMETHODCALLTYPE Refresh(int level) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE GoForward() override;
    HRESULT STDMETHODCALLTYPE GoBack() override;
    HRESULT STDMETHODCALLTYPE Advise(Trident::IUIWebBrowserEvents* sink) override;
    HRESULT STDMETHODCALLTYPE Unadvise(Trident::IUIWebBrowserEvents* sink) override;
    HRESULT STDMETHODCALLTYPE Operation19() override { return Placeholder(L"ITridentBrowser", 19); }
    HRESULT STDMETHODCALLTYPE Operation20() override { return Placeholder(L"ITridentBrowser", 20); }
    HRESULT STDMETHODCALLTYPE Operation21() override { return Placeholder(L"ITridentBrowser", 21); }
    HRESULT STDMETHODCALLTYPE ExecScript(int kind, const wchar_t* text) override;
    HRESULT STDMETHODCALLTYPE Create(HWND parent, const wchar_t* reserved, int index) override;

    int Id() const { return m_id; }
    bool Closed() const { return m_closed; }
    // Nothing queued and no end of the render process waiting to be reported.
    bool Idle() const;

    // While a scope lives, the host's code may be running on the engine's
    // behalf (a step, a script): Close only marks the browser closed and
    // the page and its window go when the outermost scope ends.
    class Busy {
    public:
        explicit Busy(Browser& browser);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        Browser& m_browser;
    };

    // The frame at path ("" the top; names or "#index" joined by "/").
    Frame* FindFrame(const std::wstring& path) const;
    Frame* FrameById(int id) const;
    // The first frame of that name below root, depth first in document order.
    Frame* FrameNamed(Frame& root, const std::wstring& name) const;
    void RegisterFrame(Frame* frame) { m_frames[frame->id] = frame; }
    void UnregisterFrame(Frame* frame) { m_frames.erase(frame->id); }
    int NextFrameId() { return ++m_lastFrameId; }

    // IWebBrowser2::Navigate2 on `from`'s web browser: target "" or "_self"
    // loads from itself, "_top" the top level, "_parent" its parent, any
    // other name the frame of that name (FrameNamed from the top). E_FAIL
    // when there is no such frame.
    HRESULT NavigateFrame(Frame& from, const std::wstring& url, const std::wstring& target);
    // A document's title changed through its script.
    void TitleChanged(Frame& frame, const std::wstring& title);
    // TridentReleaseUrl: held documents of url go on loading.
    void ReleaseHeld(const std::wstring& url);

    // Test-facing work (StandIn.cpp).
    void QueueMessage(int type, const std::wstring& text);
    void QueueHang(bool hang);
    void QueuePageCall(DWORD kind, std::wstring text, DWORD byteCount);
    void CrashRender(DWORD exitCode) { m_render.Crash(exitCode); }
    DWORD RenderProcessId() const { return m_render.ProcessId(); }
    const std::vector<std::wstring>& RenderLaunches() const { return m_launches; }
    const std::vector<std::pair<int, std::wstring>>& ExecutedScripts() const { return m_executed; }
    void ClearRecords();
    Channel* TheChannel();

    LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum class Load { Navigate, Refresh, History, Frame };

    struct Sink {
        HostRef events;
        HostRef noThreadSafe;
    };

    void Queue(std::function<void()> step);
    void RunStep();
    void StartLoad(Frame& frame, const std::wstring& url, Load kind, int historyIndex = -1);
    void LoadStep(int frameId, int seq, const std::wstring& url, Load kind, int historyIndex);
    void ContinueLoad(int frameId, int seq);
    void CheckComplete(Frame& frame);
    void Notify(int slot, const wchar_t* name, const std::wstring& logged, std::initializer_list<DWORD> args);
    void OnRenderGone();
    // The page window shows the top-level document (PagePaint.h).
    void PaintDocument(HDC dc);
    void PageChanged();
    void FinishClose();
    HRESULT Refused(const wchar_t* operation, const wchar_t* why, HRESULT hr);

    const int m_id;
    const std::wstring m_name; // in the call log
    KavioHost::UniqueWindow m_page;
    RenderProcess m_render;
    std::vector<std::wstring> m_launches;
    std::vector<Sink> m_sinks;
    std::unique_ptr<Frame> m_top;
    std::map<int, Frame*> m_frames;
    int m_lastFrameId = 0;
    std::vector<std::wstring> m_history;
    int m_historyIndex = -1;
    std::deque<std::function<void()>> m_steps;
    bool m_stepPosted = false;
    bool m_stepRunning = false;
    int m_busy = 0;
    bool m_closed = false;
    bool m_closePending = false;
    std::vector<std::pair<int, std::wstring>> m_executed;
    Com::Ptr<Channel> m_channel;
};

// Registers the page window class, once per process; UnregisterPageWindowClass
// when the module goes.
bool RegisterPageWindowClass();
void UnregisterPageWindowClass();

} // namespace ZRTrident
