#include "host/debug/DebugMonitor.h"

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace KavioHost {

namespace {

// Sent by Take: every message before it has been received once it arrives.
const char kMarker[] = "\x01kavio-host-debug-monitor-marker\x01";

struct DbwinBuffer {
    DWORD processId;
    char text[4096 - sizeof(DWORD)];
};

} // namespace

DebugMonitor::DebugMonitor()
{
    m_bufferReady = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
    m_dataReady = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
    m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DbwinBuffer),
                                   L"DBWIN_BUFFER");
    if (m_mapping)
        m_view = static_cast<const char*>(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, sizeof(DbwinBuffer)));
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_bufferReady || !m_dataReady || !m_view || !m_stop) {
        CloseHandles();
        throw std::runtime_error("cannot create the DBWIN_BUFFER monitor");
    }
    try {
        m_thread = std::thread([this] { Run(); });
    } catch (...) {
        CloseHandles();
        throw;
    }
    SetEvent(m_bufferReady);
}

DebugMonitor::~DebugMonitor()
{
    if (m_thread.joinable()) {
        SetEvent(m_stop);
        m_thread.join();
    }
    CloseHandles();
}

void DebugMonitor::CloseHandles()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    for (HANDLE* handle : {&m_mapping, &m_bufferReady, &m_dataReady, &m_stop}) {
        if (*handle)
            CloseHandle(*handle);
        *handle = nullptr;
    }
    m_view = nullptr;
}

void DebugMonitor::Run()
{
    const DWORD self = GetCurrentProcessId();
    const HANDLE waits[] = {m_stop, m_dataReady};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        const auto* buffer = reinterpret_cast<const DbwinBuffer*>(m_view);
        if (buffer->processId == self) {
            std::string text(buffer->text, strnlen(buffer->text, sizeof(buffer->text)));
            std::lock_guard<std::mutex> lock(m_mutex);
            if (text == kMarker)
                ++m_markersSeen;
            else
                m_messages.push_back(std::move(text));
            m_changed.notify_all();
        }
        SetEvent(m_bufferReady);
    }
}

std::vector<std::string> DebugMonitor::Take()
{
    OutputDebugStringA(kMarker);
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_markersSent;
    // A generous bound only so that a broken monitor fails the test instead of
    // hanging it; in practice the marker arrives at once.
    m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_markersSeen >= m_markersSent; });
    std::vector<std::string> messages;
    messages.swap(m_messages);
    return messages;
}

} // namespace KavioHost
