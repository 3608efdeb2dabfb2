/*
 * Answers logger and script calls in place of a host, keeping what was logged or called and
 * echoing it to the call log. CHostServices hands out pointers to its own member logger and
 * dispatcher, so these live only as long as it does. A script call's variadic arguments are
 * decoded by its format string into a ScriptCall, which is then turned into text for the log and
 * stored. HostServiceBlock works apart from them: it holds the address of a service object in a
 * named shared mapping the size of one pointer.
 */
#include "host/services/HostServices.h"

#include "host/log/CallLog.h"

namespace KavioHost {

namespace {

std::wstring Widen(const char* text, UINT codePage)
{
    if (!text || !*text)
        return std::wstring();
    // With length -1 the count includes the terminator: "abc" gives 4, an empty result 1 and a
    // failure 0. The string is therefore made one shorter, and the second call writes its
    // terminator over the string's own.
    const int count = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    if (count <= 1)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(count - 1), L'\0');
    MultiByteToWideChar(codePage, 0, text, -1, &wide[0], count);
    return wide;
}

std::wstring Describe(const ScriptArgument& argument)
{
    switch (argument.kind) {
    case 'o':
        return argument.object ? L"o" : L"o:null";
    case 'i':
        return std::to_wstring(argument.number);
    case 'b':
        return argument.number ? L"true" : L"false";
    // Only 's' arguments get here from CallScript, which stores no other kinds.
    default:
        return Widen(argument.text.c_str(), CP_UTF8);
    }
}

} // namespace

void CHostLogger::Reserved0()
{
    LogUnexpected(L"IHostLogger", 0);
}

int CHostLogger::GetLevel()
{
    LogCall(L"Logger", L"GetLevel()");
    return m_level;
}

void CHostLogger::Log(const wchar_t* text, int level)
{
    LogCall(L"Logger", L"Log(%d,%ls)", level, text ? text : L"null");
    // A null text is logged as "null" but kept as an empty line.
    m_lines.push_back(LoggedLine{level, text ? text : L""});
}

void CScriptDispatcher::Reserved0() { LogUnexpected(L"IScriptDispatcher", 0); }
void CScriptDispatcher::Reserved1() { LogUnexpected(L"IScriptDispatcher", 1); }
void CScriptDispatcher::Reserved2() { LogUnexpected(L"IScriptDispatcher", 2); }
void CScriptDispatcher::Reserved3() { LogUnexpected(L"IScriptDispatcher", 3); }
void CScriptDispatcher::Reserved4() { LogUnexpected(L"IScriptDispatcher", 4); }

// The letters must match the caller's arguments in order and type, because va_arg cannot check
// them. With null `args` nothing is decoded, but the call is still recorded.
void CScriptDispatcher::CallScript(const char* function, const char* format, va_list* args)
{
    ScriptCall call{function ? function : "", format ? format : "", {}, false};
    for (const char* letter = call.format.c_str(); args && *letter; ++letter) {
        ScriptArgument argument{*letter, nullptr, 0, std::string()};
        if (*letter == 'o') {
            argument.object = va_arg(*args, void*);
        } else if (*letter == 'i') {
            argument.number = va_arg(*args, int);
        } else if (*letter == 'b') {
            argument.number = va_arg(*args, int) ? 1 : 0; // a BOOL: one 32-bit word
        } else if (*letter == 's') {
            const char* text = va_arg(*args, const char*);
            argument.text = text ? text : "";
        } else if (letter[0] == '>' && letter[1] == 'b') {
            BOOL* result = va_arg(*args, BOOL*); // a 32-bit BOOL, as a real host writes it
            if (result)
                *result = m_result ? TRUE : FALSE;
            call.askedResult = true;
            break;
        } else {
            break;
        }
        call.arguments.push_back(argument);
    }

    // Function and format are read in the ANSI code page, while Describe reads string arguments as
    // UTF-8.
    std::wstring entry = L"CallScript(" + Widen(call.function.c_str(), CP_ACP) + L"," + Widen(call.format.c_str(), CP_ACP);
    for (const ScriptArgument& argument : call.arguments)
        entry += L"," + Describe(argument);
    entry += L")";
    // The entry goes through "%ls" so that a percent sign in a script text is not taken as a
    // format.
    LogCall(L"Script", L"%ls", entry.c_str());
    m_calls.push_back(std::move(call));
}

Kavio::IHostLogger* CHostServices::GetLogger()
{
    LogCall(L"HostServices", L"GetLogger()");
    return m_withoutLogger ? nullptr : &m_logger;
}

Kavio::IScriptDispatcher* CHostServices::GetScriptDispatcher()
{
    LogCall(L"HostServices", L"GetScriptDispatcher()");
    return m_withoutDispatcher ? nullptr : &m_dispatcher;
}

std::wstring HostShareMemName()
{
    // The process id in the name gives each running process a block of its own.
    return std::to_wstring(GetCurrentProcessId()) + Kavio::HostShareMemSuffix;
}

HostServiceBlock::~HostServiceBlock()
{
    Close();
}

bool HostServiceBlock::Create()
{
    // An open block is left as it is, so a second Create does not wipe a published address.
    if (m_view)
        return true;
    m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(void*),
                                   HostShareMemName().c_str());
    if (!m_mapping)
        return false;
    m_view = MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, sizeof(void*));
    // Close releases the mapping made above, which lets a later Create start afresh.
    if (!m_view) {
        Close();
        return false;
    }
    *static_cast<void* volatile*>(m_view) = nullptr;
    return true;
}

// Only the address is stored. The block does not keep the object alive, so the object must outlive
// its use through the block.
bool HostServiceBlock::Publish(Kavio::IHostServices* services)
{
    if (!Create())
        return false;
    *static_cast<void* volatile*>(m_view) = services;
    return true;
}

void HostServiceBlock::Close()
{
    // Both are tested separately because Create can fail with a mapping but no view. Resetting
    // them makes a second Close harmless and lets Create run again.
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
    m_view = nullptr;
    m_mapping = nullptr;
}

} // namespace KavioHost
