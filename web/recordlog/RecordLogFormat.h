// The record log: the file "zel_web_log.tlg" in the folder "log" beside the host
// executable, and the records a log viewer window receives. Shared by the
// writer and every reader.
//
// The file is a plain sequence of records, appended, without a file header. A
// record is a LogRecordHeader followed by its variable part; integers are
// little-endian, texts UTF-16. The variable part, from offset 168: the scope
// text, the tag and the message, each with its terminating zero, then the data
// bytes, then 0-3 fill bytes up to the total size. Tag and message are stored
// scrambled (ScrambleUnit), their terminating zeros included.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace Kavio {

inline constexpr wchar_t RecordLogFolder[] = L"log";
inline constexpr wchar_t RecordLogFileName[] = L"zel_web_log.tlg";

struct LogRecordHeader {
    uint32_t totalSize;          // header included; a multiple of 4
    int32_t level;               // smaller is more important
    int32_t source;              // the caller's source number; 0 in page records
    uint32_t processId;
    uint32_t threadId;           // of the caller
    uint32_t tick;               // GetTickCount at capture
    uint32_t dataLength;         // bytes; 0 in page records
    uint32_t reserved;
    int64_t time;                // at capture, seconds since 1970-01-01 UTC
    int64_t performanceCounter;  // at capture for levels 4 and above, else 0
    uint32_t processKey;         // the process id, 1 for id 0
    uint32_t processStartTick;   // GetTickCount when the process started
    uint16_t scopeOffset;        // from the record start; always 168
    uint16_t tagOffset;
    uint16_t messageOffset;
    uint16_t dataOffset;
    // For levels below 4, "0x%X" of the base of the module whose code logged;
    // otherwise empty. Characters after the zero carry no meaning.
    wchar_t moduleBase[20];
    // The file name of the caller's source; empty in page records.
    wchar_t sourceFile[32];
};
static_assert(sizeof(wchar_t) == 2, "UTF-16 texts");
static_assert(offsetof(LogRecordHeader, time) == 32 && offsetof(LogRecordHeader, processKey) == 48
                  && offsetof(LogRecordHeader, scopeOffset) == 56 && offsetof(LogRecordHeader, moduleBase) == 64
                  && offsetof(LogRecordHeader, sourceFile) == 104,
              "the file's field offsets");
static_assert(sizeof(LogRecordHeader) == 168, "the file's header size");

// Unit i of a stored tag or message (0 for its first character, its terminating
// zero included) is the text's unit XOR entry i % 64. The same call undoes it.
inline constexpr uint16_t RecordScrambleTable[64] = {
    0x24B6, 0x9A74, 0xE1B3, 0x1746, 0xADBB, 0xD751, 0x9450, 0x751A,
    0x573F, 0xEA71, 0xD2EA, 0xB4CF, 0x0F4E, 0x43C2, 0x8A56, 0xE1F2,
    0xC01F, 0x8CA7, 0xBBE4, 0xCDF4, 0x95B9, 0xC049, 0xDFC4, 0xD703,
    0x219E, 0x6802, 0xCD66, 0x1E9E, 0xA30B, 0x0D22, 0xDFD0, 0xA31F,
    0x9E74, 0xE04D, 0xDE38, 0xB993, 0xCB91, 0x3DB8, 0x627B, 0xD025,
    0x4CDA, 0xE4FB, 0x5AE5, 0x4427, 0xA8CF, 0x30A9, 0xDC48, 0x00D4,
    0x7AD9, 0x5850, 0x0739, 0x3025, 0x1591, 0x339F, 0x4F3F, 0x05BA,
    0xCE02, 0xD336, 0x427D, 0xB57F, 0x90F5, 0xC30E, 0x4943, 0x3E98,
};

inline wchar_t ScrambleUnit(wchar_t unit, size_t position)
{
    return static_cast<wchar_t>(unit ^ RecordScrambleTable[position % 64]);
}

// The viewer protocol. The logger's command window is a message-only window of
// this class, registered for the host executable's module, titled
// "loger command window"; other programs find it by class. It answers
// RecordLoggerCommandMessage with wParam a command and lParam its value.
inline constexpr wchar_t RecordLoggerClassName[] = L"KWLOGGER_BYCORETEAM";
inline constexpr wchar_t RecordLoggerWindowTitle[] = L"loger command window";
inline constexpr UINT RecordLoggerCommandMessage = WM_USER + 1;

enum RecordLoggerCommand : WPARAM {
    LoggerSetViewer = 0x19820820,   // lParam: the viewer window, 0 removes it; answers 1
    LoggerGetViewer = 0x19820821,   // answers the viewer window
    LoggerSetLevel = 0x19820822,    // lParam: the level threshold; answers 1
    LoggerGetLevel = 0x19820823,    // answers the level threshold
    LoggerSetBuffered = 0x19820824, // lParam != 0: batches; 0: every record written at once; answers 1
    LoggerGetBuffered = 0x19820825, // answers 0 or 1
    // Any other command answers 1.
};

// Every record built while a viewer is set reaches it as WM_COPYDATA, wParam the
// command window, with this dwData and the record as cbData and lpData.
inline constexpr ULONG_PTR ViewerRecordTag = 1;

} // namespace Kavio
