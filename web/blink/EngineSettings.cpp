#include "web/blink/EngineSettings.h"

#include "framework/hostaccess/FactoryLocation.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

namespace Kavio::ZRlink {

namespace {

const wchar_t kSwitchPrefix[] = L"--remote-debugging-port=";

std::wstring SettingFile()
{
    wchar_t file[PathCapacity] = {};
    return MakeExeRelativePath(L"zr_setting.ini", file, PathCapacity) ? file : L"";
}

bool IsPortText(const wchar_t* text)
{
    const size_t length = std::wcslen(text);
    if (length == 0 || length > 5)
        return false;
    unsigned port = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        port = port * 10 + static_cast<unsigned>(text[i] - L'0');
    }
    return port >= 1 && port <= 65535;
}

class ArgumentList {
public:
    explicit ArgumentList(const wchar_t* commandLine)
        : m_arguments(commandLine && *commandLine ? CommandLineToArgvW(commandLine, &m_count) : nullptr)
    {
    }
    ~ArgumentList()
    {
        if (m_arguments)
            LocalFree(m_arguments);
    }
    ArgumentList(const ArgumentList&) = delete;
    ArgumentList& operator=(const ArgumentList&) = delete;

    int Count() const { return m_arguments ? m_count : 0; }
    const wchar_t* At(int i) const { return m_arguments[i]; }

private:
    int m_count = 0;
    wchar_t** m_arguments;
};

} // namespace

std::wstring ReadEngineFolder()
{
    const wchar_t* exe = GetExeDirectory();
    if (!*exe)
        return std::wstring();
    wchar_t iniFile[PathCapacity] = {};
    wchar_t path[PathCapacity] = {};
    if (ResolveIniPath(nullptr, iniFile, PathCapacity))
        ReadIniString(iniFile, L"ZRlink", L"Path", L"ZRBlink", path, PathCapacity);
    else
        wcscpy(path, L"ZRBlink");
    return std::wstring(exe) + L"\\" + path;
}

std::wstring ReadExtraCmd()
{
    const std::wstring file = SettingFile();
    if (file.empty())
        return std::wstring();
    wchar_t text[PathCapacity] = {};
    ReadIniString(file.c_str(), L"setting", L"extra_cmd", L"", text, PathCapacity);
    return text;
}

int ReadSingleProcessDebug()
{
    const std::wstring file = SettingFile();
    return file.empty() ? 0 : static_cast<int>(GetPrivateProfileIntW(L"setting", L"single_process_debug", 0, file.c_str()));
}

std::wstring HostExeName()
{
    wchar_t path[PathCapacity] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, PathCapacity);
    if (length == 0 || length >= PathCapacity)
        return std::wstring();
    const wchar_t* slash = std::wcsrchr(path, L'\\');
    return slash ? slash + 1 : path;
}

std::wstring RemoteDebuggingSwitch(const wchar_t* commandLine)
{
    const ArgumentList arguments(commandLine);
    const size_t prefix = std::wcslen(kSwitchPrefix);
    for (int i = 1; i < arguments.Count(); ++i) {
        const wchar_t* argument = arguments.At(i);
        if (std::wcsncmp(argument, kSwitchPrefix, prefix) == 0 && IsPortText(argument + prefix))
            return argument;
    }
    return std::wstring();
}

std::wstring ProcessRemoteDebuggingSwitch()
{
    return RemoteDebuggingSwitch(GetCommandLineW());
}

} // namespace Kavio::ZRlink
