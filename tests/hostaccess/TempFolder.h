// A fresh folder under the temp folder, removed with what it holds at the end.
#pragma once

#include <string>

namespace hostaccesstest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return m_path; }
    // Path() + "\" + relative.
    std::wstring operator/(const std::wstring& relative) const { return m_path + L"\\" + relative; }
    // Writes text as an 8-bit file at Path()\relative, creating sub-folders.
    void Write(const std::wstring& relative, const std::string& text) const;
    bool CopyHere(const std::wstring& from, const std::wstring& relative) const;

private:
    std::wstring m_path;
};

// Runs "<exe> --gtest_also_run_disabled_tests --gtest_filter=<filter>" and returns
// its exit code (-1 when it could not be started).
int RunTestProgram(const std::wstring& exe, const std::string& filter);
std::wstring ThisExePath();

} // namespace hostaccesstest
