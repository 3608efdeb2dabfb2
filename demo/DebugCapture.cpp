#include "demo/DebugCapture.h"

#include <chrono>
#include <cstring>

namespace kvldemo {

namespace {

const char kMarker[] = "\x02kvl-demo-capture-marker\x02";

struct DbwinBuffer {
    DWORD processId;
    char text[4096 - sizeof(DWORD)];
};

void CloseIf(HANDLE& handle)
{
    if (handle)
        CloseHandle(handle);
    handle = nullptr;
}

} // namespace

DebugCapture::DebugCapture()
{
    m_bufferReady = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY");
    m_dataReady = CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY");
    m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(DbwinBuffer),
                                   L"DBWIN_BUFFER");
    if (m_mapping)
        m_view = static_cast<const char*>(MapViewOfFile(m_mapping, FILE_MAP_READ, 0, 0, sizeof(DbwinBuffer)));
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!m_bufferReady || !m_dataReady || !m_view || !m_stop)
        return;
    m_thread = std::thread([this] { Run(); });
    SetEvent(m_bufferReady);
}

DebugCapture::~DebugCapture()
{
    if (m_thread.joinable()) {
        SetEvent(m_stop);
        m_thread.join();
    }
    if (m_view)
        UnmapViewOfFile(m_view);
    CloseIf(m_mapping);
    CloseIf(m_bufferReady);
    CloseIf(m_dataReady);
    CloseIf(m_stop);
}

void DebugCapture::Run()
{
    const DWORD self = GetCurrentProcessId();
    const HANDLE waits[] = {m_stop, m_dataReady};
    while (WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        const auto* buffer = reinterpret_cast<const DbwinBuffer*>(m_view);
        if (buffer->processId == self) {
            std::string text(buffer->text, strnlen(buffer->text, sizeof buffer->text));
            std::lock_guard<std::mutex> lock(m_mutex);
            if (text == kMarker)
                ++m_markersSeen;
            else
                m_lines.push_back(std::move(text));
            m_changed.notify_all();
        }
        SetEvent(m_bufferReady);
    }
}

std::vector<std::string> DebugCapture::Take()
{
    if (!Active())
        return {};
    OutputDebugStringA(kMarker);
    std::unique_lock<std::mutex> lock(m_mutex);
    ++m_markersSent;
    m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_markersSeen >= m_markersSent; });
    std::vector<std::string> lines;
    lines.swap(m_lines);
    return lines;
}

} // namespace kvldemo
