// Captures this process's debugger output (OutputDebugString) through the
// DBWIN_BUFFER protocol, so the demo can show what the library reported,
// its leak report above all. One capture per machine at a time.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kvldemo {

class DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // False when the DBWIN objects could not be made (another capture runs).
    bool Active() const { return m_thread.joinable(); }
    // Every line received since the last Take, after all lines sent before
    // this call have arrived (or a few seconds passed).
    std::vector<std::string> Take();

private:
    void Run();

    HANDLE m_bufferReady = nullptr;
    HANDLE m_dataReady = nullptr;
    HANDLE m_mapping = nullptr;
    const char* m_view = nullptr;
    HANDLE m_stop = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
    unsigned m_markersSent = 0;
    unsigned m_markersSeen = 0;
    std::thread m_thread;
};

} // namespace kvldemo
