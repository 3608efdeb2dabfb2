// The host's service object as this stand-in offers it: a logger that keeps
// every line with its level, and a script dispatcher that decodes the
// arguments of every call by its format string and keeps the call. Both also
// record into the call log ("Logger.Log(<level>,<text>)",
// "Script.CallScript(<function>,<format>,<arg>,...)": an object as "o" or
// "o:null", an int as its number, a bool as true or false, a string as its
// text).
// HostServiceBlock publishes an object in the shared-memory block
// "<pid>KVL_Share_Mem" the way the host process does; tests drive its states
// (absent, holding 0, published, published late) by hand.
#pragma once

#include <kavio/HostServices.h>

#include <windows.h>

#include <string>
#include <vector>

namespace KavioHost {

struct LoggedLine {
    int level;
    std::wstring text;
};

class CHostLogger final : public Kavio::IHostLogger {
public:
    void Reserved0() override;
    int GetLevel() override;
    void Log(const wchar_t* text, int level) override;

    void SetLevel(int level) { m_level = level; }
    const std::vector<LoggedLine>& Lines() const { return m_lines; }
    void Clear() { m_lines.clear(); }

private:
    int m_level = 3;
    std::vector<LoggedLine> m_lines;
};

// One decoded script argument; `kind` is its format letter.
struct ScriptArgument {
    char kind;
    void* object; // "o"
    int number;   // "i"; "b" as 0 or 1
    std::string text; // "s": the UTF-8 bytes as received
};

struct ScriptCall {
    std::string function;
    std::string format;
    std::vector<ScriptArgument> arguments;
    bool askedResult; // the format ended in ">b"
};

class CScriptDispatcher final : public Kavio::IScriptDispatcher {
public:
    void Reserved0() override;
    void Reserved1() override;
    void Reserved2() override;
    void Reserved3() override;
    void Reserved4() override;
    // Decoding stops at the first letter it does not know, since the size of
    // that argument is unknown; the call is kept with what was decoded.
    void CallScript(const char* function, const char* format, va_list* args) override;

    // The answer that a ">b" result receives.
    void SetResult(bool result) { m_result = result; }
    const std::vector<ScriptCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    bool m_result = false;
    std::vector<ScriptCall> m_calls;
};

class CHostServices final : public Kavio::IHostServices {
public:
    Kavio::IHostLogger* GetLogger() override;
    Kavio::IScriptDispatcher* GetScriptDispatcher() override;

    CHostLogger& Logger() { return m_logger; }
    CScriptDispatcher& Dispatcher() { return m_dispatcher; }
    // Makes GetLogger / GetScriptDispatcher answer null.
    void SetWithoutLogger(bool without) { m_withoutLogger = without; }
    void SetWithoutDispatcher(bool without) { m_withoutDispatcher = without; }

private:
    CHostLogger m_logger;
    CScriptDispatcher m_dispatcher;
    bool m_withoutLogger = false;
    bool m_withoutDispatcher = false;
};

// "<pid>KVL_Share_Mem" of the current process.
std::wstring HostShareMemName();

// The shared-memory block of this process. Absent until Create; holds 0 until
// Publish; gone again after Close or destruction.
class HostServiceBlock {
public:
    HostServiceBlock() = default;
    ~HostServiceBlock();
    HostServiceBlock(const HostServiceBlock&) = delete;
    HostServiceBlock& operator=(const HostServiceBlock&) = delete;

    bool Create();
    // Writes the object's address (null writes 0); creates the block when needed.
    bool Publish(Kavio::IHostServices* services);
    void Close();
    bool IsOpen() const { return m_view != nullptr; }

private:
    HANDLE m_mapping = nullptr;
    void* m_view = nullptr;
};

} // namespace KavioHost
