#include "tests/hostaccess/TempFolder.h"

#include <windows.h>

#include <cstdio>

namespace hostaccesstest {
namespace {

void RemoveTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found = {};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

void CreateFoldersFor(const std::wstring& file)
{
    for (size_t at = file.find(L'\\', 3); at != std::wstring::npos; at = file.find(L'\\', at + 1))
        CreateDirectoryW(file.substr(0, at).c_str(), nullptr);
}

} // namespace

TempFolder::TempFolder()
{
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    static unsigned serial = 0;
    wchar_t name[64] = {};
    std::swprintf(name, 64, L"kvlha_%lu_%u", GetCurrentProcessId(), ++serial);
    m_path = std::wstring(base) + name;
    if (!m_path.empty() && m_path.back() == L'\\')
        m_path.pop_back();
    CreateDirectoryW(m_path.c_str(), nullptr);
}

TempFolder::~TempFolder()
{
    RemoveTree(m_path);
}

void TempFolder::Write(const std::wstring& relative, const std::string& text) const
{
    std::wstring path = *this / relative;
    CreateFoldersFor(path);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

bool TempFolder::CopyHere(const std::wstring& from, const std::wstring& relative) const
{
    std::wstring path = *this / relative;
    CreateFoldersFor(path);
    return CopyFileW(from.c_str(), path.c_str(), FALSE) != FALSE;
}

std::wstring ThisExePath()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

int RunTestProgram(const std::wstring& exe, const std::string& filter)
{
    std::wstring command = L"\"" + exe + L"\" --gtest_also_run_disabled_tests --gtest_filter="
        + std::wstring(filter.begin(), filter.end());
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return static_cast<int>(code);
}

} // namespace hostaccesstest
