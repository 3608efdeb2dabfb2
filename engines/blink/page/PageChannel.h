// The page process's end of the channel: a thread of its own owns the
// message-only window that the host sends commands to, so the host never
// waits for a script or a paint. Commands are queued for the page thread,
// which takes them in order; events go to the host from the page thread.
#pragma once

#include "engines/blink/channel/Channel.h"

#include <windows.h>

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZelPage {

struct Command {
    DWORD kind = 0;
    std::vector<BYTE> fields; // after the generation
};

class PageChannel {
public:
    PageChannel(HWND host, DWORD generation);
    ~PageChannel();
    PageChannel(const PageChannel&) = delete;
    PageChannel& operator=(const PageChannel&) = delete;

    // Starts the channel thread; false when its window could not be made.
    bool Start();
    HWND Window() const { return m_window; }
    // Signalled while commands wait.
    HANDLE Pending() const { return m_pending; }
    bool Pop(Command& command);

    // Sends one event to the host; waits until the host has queued it.
    bool Send(DWORD kind, const ZelChannel::Writer& message);
    ZelChannel::Writer Message() const { return ZelChannel::Writer(m_generation); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Run(HANDLE started);
    bool Queue(LPARAM copyData);

    HWND m_host;
    DWORD m_generation;
    HWND m_window = nullptr;
    HANDLE m_pending;
    std::mutex m_lock;
    std::deque<Command> m_commands;
    std::thread m_thread;
};

} // namespace ZelPage
