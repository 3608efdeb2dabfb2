// What the engine stand-in keeps for the whole process: the switches and the
// URL map that tests set, the pages alive, and the records tests read back
// (launches, scripts run, script errors). Used on the host's UI thread only.
#pragma once

#include "engines/blink/channel/Channel.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZrClient {

class Page;

struct UrlEntry {
    DWORD kind = ZelChannel::URL_PAGE;
    std::wstring text;
    std::wstring name;
    int code = 0;
};

struct PageRecord {
    std::vector<std::wstring> launches; // command lines
    std::vector<std::wstring> scripts;  // ExecuteScript texts
};

class EngineState {
public:
    // True, with the result to answer, when a test asked `step` to fail now;
    // the refusal is logged as "<object>.Failed(<step>,<hr>)".
    bool Refuses(const wchar_t* object, const char* step, HRESULT& hr);
    void SetFailure(const char* step, HRESULT hr, int count);

    int engineState = 1;
    int engineReferences = 0;
    int livePageHosts = 0;
    int liveBrowsers = 0;
    int framesLeftOpen = 0;
    std::wstring lastEvaluation;
    // Windows that a page's browser object answers for get_HWND instead of the
    // page's own (ZrSetBrowserWindow).
    std::map<int, HWND> browserWindows;

    void MapUrl(const std::wstring& url, const UrlEntry& entry);
    void UnmapUrl(const std::wstring& url);
    const std::map<std::wstring, UrlEntry>& UrlMap() const { return m_urlMap; }

    int NewPageId() { return ++m_lastPageId; }
    int LastPageId() const { return m_lastPageId; }
    void AddPage(const std::shared_ptr<Page>& page);
    std::vector<std::shared_ptr<Page>> Pages();
    std::shared_ptr<Page> FindPage(int id);
    PageRecord& Record(int pageId) { return m_records[pageId]; }
    const PageRecord* FindRecord(int pageId) const;

    // Records a page's script error: it uses up the first matching
    // expectation, or else it is an unexpected call.
    void ScriptError(int pageId, const std::wstring& text);
    void ExpectScriptError(const std::wstring& fragment) { m_expectations.push_back(fragment); }
    const std::vector<std::wstring>& ScriptErrors() const { return m_errors; }
    int OpenExpectations() const { return static_cast<int>(m_expectations.size()); }

    void Reset();

private:
    struct Failure {
        HRESULT hr;
        int count;
    };
    std::map<std::string, Failure> m_failures;
    std::map<std::wstring, UrlEntry> m_urlMap;
    int m_lastPageId = 0;
    std::vector<std::weak_ptr<Page>> m_pages;
    std::map<int, PageRecord> m_records;
    std::vector<std::wstring> m_errors;
    std::vector<std::wstring> m_expectations;
};

EngineState& State();

// Texts for the call log: "(null)" for a null pointer.
inline const wchar_t* Shown(const wchar_t* text)
{
    return text ? text : L"(null)";
}

} // namespace ZrClient
