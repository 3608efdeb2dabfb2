// One page process: the page's documents (the main one and its frames, each
// with its own script environment), its history, its window, and the
// commands of the host taken in order. Navigation happens at once within a
// command: before-navigate, the address resolved, commit (history, title,
// scripts, frames), document complete; events go to the host as they occur.
#pragma once

#include "engines/blink/page/Document.h"
#include "engines/blink/page/PageChannel.h"
#include "engines/blink/page/PageView.h"
#include "engines/blink/page/Resources.h"
#include "engines/blink/page/Script.h"

#include <windows.h>

#include <string>
#include <vector>

namespace ZelPage {

struct PageOptions {
    HWND hostChannel = nullptr;
    DWORD hostProcessId = 0;
    DWORD generation = 0;
    HWND parent = nullptr;
    RECT rect = {};
    DWORD flags = 0;
    DWORD background = 0;
    std::wstring pagesFolder;
};

// Reads the page switches of zel_browser.exe's command line.
bool ParsePageOptions(const wchar_t* commandLine, PageOptions& options);

class PageApp final : private ScriptEvents, private ViewEvents {
public:
    explicit PageApp(const PageOptions& options);
    // The exit code of the process.
    int Run();

private:
    struct Frame {
        std::wstring name;
        std::wstring url;
        int script = 0;
    };

    // ScriptEvents
    void OnScriptTitle(const std::wstring& title) override;
    void OnMethodCall(DWORD methodId, const std::wstring& first, const std::wstring& second) override;
    void OnScriptError(const std::wstring& where, const std::wstring& message) override;
    // ViewEvents
    void OnWindowInput(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFrame(const FrameMessage& frame) override;

    bool Handle(const Command& command);
    void Navigate(const std::wstring& url, bool addToHistory);
    void NavigateFrame(Frame& frame, const std::wstring& url);
    void Download(const std::wstring& url, const Resource& resource);
    void DropDocuments();
    void GoTo(int historyIndex);
    void Input(UINT message, WPARAM wParam, LPARAM lParam);

    void Send(DWORD kind, const ZelChannel::Writer& message) { m_channel.Send(kind, message); }
    ZelChannel::Writer Message() const { return m_channel.Message(); }
    void Note(const std::wstring& text);

    PageOptions m_options;
    PageChannel m_channel;
    Resources m_resources;
    ScriptHost m_script;
    PageView m_view;
    int m_mainScript = 0;
    std::wstring m_url;
    std::wstring m_title;
    std::vector<Frame> m_frames;
    std::vector<std::wstring> m_history;
    int m_historyIndex = -1;
};

} // namespace ZelPage
