// Captures this process's debugger output (OutputDebugStringA/W) as the
// DBWIN_BUFFER protocol delivers it, the way a debugger-output viewer of the
// host would; under wine wide text arrives converted to ANSI, so messages are
// narrow strings. The DBWIN objects are machine-wide: only one monitor may run
// on the machine at a time.
//
//     DebugMonitor monitor;                 // capturing from here on
//     CallSomething();
//     std::vector<std::string> lines = monitor.Take();
//
// Take() first waits until every message sent before it has been received, so
// no message of the action is missed, and returns them in order, clearing the
// list.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KavioHost {

class DebugMonitor {
public:
    // Throws std::runtime_error when the DBWIN objects cannot be made.
    DebugMonitor();
    ~DebugMonitor();
    DebugMonitor(const DebugMonitor&) = delete;
    DebugMonitor& operator=(const DebugMonitor&) = delete;

    // The messages of this process received since construction or the last
    // Take.
    std::vector<std::string> Take();
    // Forgets what was received so far.
    void Clear() { Take(); }

private:
    void Run();
    void CloseHandles();

    HANDLE m_bufferReady = nullptr;
    HANDLE m_dataReady = nullptr;
    HANDLE m_mapping = nullptr;
    const char* m_view = nullptr;
    HANDLE m_stop = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_messages;
    unsigned m_markersSeen = 0;
    unsigned m_markersSent = 0;
    std::thread m_thread;
};

} // namespace KavioHost
