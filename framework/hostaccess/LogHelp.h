// The per-control file log. Every control carries a writer, TLogHelp<C, ID>,
// that asks the factory at construction for the log settings of its component
// id (file switch, file handle, lock, size limit). Lines go to the debugger
// output and/or the file the factory handed out; in the file each line is
// UTF-16LE without a BOM:
//   <line number> TAB <hh:mm:ss> TAB [P<pid>][T<tid>][M<component id>][<level>]<message> LF
// The writer owns neither the handle nor the lock: the factory does.
#pragma once

#include <kavio/ComponentFactory.h>

#include <windows.h>

#include <cstdarg>

namespace Kavio {

enum : DWORD { DefaultMaxLogSize = 0x2800000 };
enum : int { LogLineCapacity = 1024, LogPatternCapacity = 256 };

// A plain record without a table of virtual operations: the factory receives its
// address with the settings query, so the fields keep this order and these widths.
struct TLogHelpBase {
    int m_nDebugOutput;          // bit 0: each line also goes to the debugger output
    int m_nFileOutput;           // bit 0: each line goes to the file; written by the factory
    HANDLE m_hLogFile;           // INVALID_HANDLE_VALUE = no file
    CRITICAL_SECTION* m_pLogLock; // null = no locking
    DWORD m_dwMaxLogSize;        // bytes this module may write before the file is renewed
    wchar_t m_szExtra1[16];
    wchar_t m_szExtra2[16];

    // The process id (0xFFFFFFFF until the first writer reads it), the running line
    // number and the bytes written since load or the last renewal, shared by all
    // writers of the module.
    static DWORD s_dwProcessId;
    static int s_nLineCounter;
    static DWORD s_dwBytesWritten;

    // Sets the defaults, then runs the settings query for componentId.
    void Initialize(int componentId);
    void QueryLogSettings(int componentId);

    // The factory of the "KavFact.dll" already loaded in the process; the writer
    // never loads it. Looked up afresh at every use.
    static IKavioComponentFactory* GetLogFactory();
    static IKavioComponentFactory* CreateLogFactory(HMODULE module, int componentId);

    void Output(int toDebugger, int toFile, int componentId, const wchar_t* level,
                const wchar_t* format, va_list args);
    // "[T<tid>][M<id>][<level>]" + format + "\n" (cut at 255 characters) is the
    // pattern, then formatted with args into at most size - 1 (and 1023) characters.
    static wchar_t* FormatLine(wchar_t* out, int size, int componentId, const wchar_t* level,
                               const wchar_t* format, va_list args);
    void WriteToFile(const wchar_t* line);
    // Prefixes line number, local time and process id into 1024 characters; the
    // line number advances whether or not the line is then written.
    static void StampLine(const wchar_t* line, wchar_t* out);
    void LockFile();
    void UnlockFile();
};

template <class C, int ID>
class TLogHelp : public TLogHelpBase {
public:
    TLogHelp() { Initialize(ID); }

    // In the format "%s" takes a wide string.
    void Error(const wchar_t* format, ...)
    {
        va_list args;
        va_start(args, format);
        Output(m_nDebugOutput & 1, m_nFileOutput & 1, L"Error", format, args);
        va_end(args);
    }

    void Output(int toDebugger, int toFile, const wchar_t* level, const wchar_t* format, va_list args)
    {
        TLogHelpBase::Output(toDebugger, toFile, ID, level, format, args);
    }
};

} // namespace Kavio
