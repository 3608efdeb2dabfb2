// RecordLogger: the record log of the Blink browser control's pages (format and
// viewer protocol: RecordLogFormat.h). One per process, made on first use and
// destroyed at process exit, when it writes what is still queued.
//
// A record is built on the caller's thread (the host UI thread), sent at once to
// an attached viewer window, and queued for the file. The queue is written in
// batches of the flush count (1000), or record by record when the viewer turned
// buffering off, through one open, seek and close of the file per batch; the file
// is open only for one write.
//
// Where the file cannot be opened, the records wait in the queue and a write is
// tried again after another flush count of records, or at Flush. Nothing waits on
// the UI thread for the file, and the queue keeps at most QueueRecordLimit records
// and QueueByteLimit bytes: later records are dropped (a viewer still gets them)
// until a write succeeds. A viewer that does not take a record within
// ViewerSendTimeoutMs is forgotten; it may attach again.
//
// Records are written in whole: the 16-bit text offsets must reach every text, so
// a page message is cut to fit (a record stays below 64 KiB).
#pragma once

#include "web/recordlog/RecordLogFormat.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace Kavio {

class RecordLogger {
public:
    enum : unsigned {
        DefaultFlushCount = 1000,
        QueueRecordLimit = 10 * DefaultFlushCount,
        QueueByteLimit = 8 * 1024 * 1024,
        ViewerSendTimeoutMs = 1000,
        // A log grown past this is rotated when the next process makes its logger.
        RotationLimit = 0xA00000,
        StagingSize = 102400,
    };

    static RecordLogger* Instance();

    // The record level for a host logger level: 0-2 give 3, 3-4 give 4, any
    // other value 2.
    static int MapHostLevel(int hostLevel);

    void SetLevel(int level);
    // Writes the queue (when the file opens) and releases it.
    void Flush();
    // One page record: source 0, no scope, no source file, no data. It is built
    // only when the threshold is 0 or more and level is at most the threshold.
    // Both texts are trimmed of white space; null counts as empty.
    void Log(const wchar_t* text, const wchar_t* tag, int level);

private:
    using Record = std::unique_ptr<unsigned char[]>;

    struct Capture {
        int level;
        DWORD threadId;
        DWORD tick;
        int64_t time;
        int64_t performanceCounter;
        const void* caller;
    };

    class QueueLock {
    public:
        QueueLock() { InitializeCriticalSection(&m_section); }
        ~QueueLock() { DeleteCriticalSection(&m_section); }
        QueueLock(const QueueLock&) = delete;
        QueueLock& operator=(const QueueLock&) = delete;
        void Enter() { EnterCriticalSection(&m_section); }
        void Leave() { LeaveCriticalSection(&m_section); }

    private:
        CRITICAL_SECTION m_section;
    };

    class Locked {
    public:
        explicit Locked(QueueLock& lock) : m_lock(lock) { m_lock.Enter(); }
        ~Locked() { m_lock.Leave(); }
        Locked(const Locked&) = delete;
        Locked& operator=(const Locked&) = delete;

    private:
        QueueLock& m_lock;
    };

    RecordLogger();
    ~RecordLogger();
    RecordLogger(const RecordLogger&) = delete;
    RecordLogger& operator=(const RecordLogger&) = delete;

    static Capture CaptureNow(int level, const void* caller);
    static Record BuildRecord(const Capture& capture, const wchar_t* text, const wchar_t* tag);
    void Enqueue(Record record);
    void SendToViewer(const LogRecordHeader& record);
    // With the queue lock held.
    bool WouldOverflow(size_t size) const;
    bool MayWrite() const;
    void WriteQueued();
    HANDLE OpenLogFile();

    void SetPath();
    void RotateFile();
    void CreateCommandWindow();
    LRESULT OnCommand(WPARAM command, LPARAM value);
    static LRESULT CALLBACK CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    QueueLock m_queueLock;
    DWORD m_processId = 0;
    DWORD m_processKey = 1;
    DWORD m_processStartTick = 0;
    wchar_t m_filePath[260] = {};
    HWND m_viewer = nullptr;
    HWND m_commandWindow = nullptr;
    int m_levelThreshold = 2;
    unsigned m_flushCount = DefaultFlushCount;
    bool m_buffered = true;
    bool m_flushByCount = true;
    // The host executable exports "NoKWLog", or the log's path does not fit.
    bool m_fileOutputOff = false;
    std::vector<Record> m_queue;
    size_t m_queuedBytes = 0;
    // The last write could not open the file; records offered since then.
    bool m_writeFailing = false;
    unsigned m_offeredSinceFailure = 0;
};

} // namespace Kavio
