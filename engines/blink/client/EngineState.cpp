/*
 * Keeps the process-wide record that the exports and the pages share. Refuses uses up the failures
 * set by SetFailure, MapUrl stores an entry and also passes it to the living pages, and
 * ScriptError sets page errors against the expected ones. Pages are held weakly here, so this
 * state does not keep one alive.
 */
#include "engines/blink/client/EngineState.h"

#include "engines/blink/client/Page.h"
#include "host/log/CallLog.h"

#include <algorithm>

namespace ZrClient {

// Never destroyed, like the class object that uses it.
EngineState& State()
{
    static EngineState* state = new EngineState;
    return *state;
}

// A positive count goes down by one per refusal; a negative one refuses until it is replaced or
// Reset runs. With count 2, two calls refuse and the third passes. `hr` stays untouched when the
// answer is false.
bool EngineState::Refuses(const wchar_t* object, const char* step, HRESULT& hr)
{
    auto it = m_failures.find(step);
    if (it == m_failures.end() || it->second.count == 0)
        return false;
    hr = it->second.hr;
    if (it->second.count > 0)
        --it->second.count;
    KavioHost::LogCall(object, L"Failed(%hs,0x%08X)", step, static_cast<unsigned>(hr));
    return true;
}

void EngineState::SetFailure(const char* step, HRESULT hr, int count)
{
    if (count == 0)
        m_failures.erase(step);
    else
        m_failures[step] = {hr, count};
}

void EngineState::MapUrl(const std::wstring& url, const UrlEntry& entry)
{
    m_urlMap[url] = entry;
    for (const auto& page : Pages())
        page->SendUrlEntry(url, entry);
}

void EngineState::UnmapUrl(const std::wstring& url)
{
    m_urlMap.erase(url);
    UrlEntry removed;
    removed.kind = ZelChannel::URL_REMOVED;
    for (const auto& page : Pages())
        page->SendUrlEntry(url, removed);
}

void EngineState::AddPage(const std::shared_ptr<Page>& page)
{
    // Expired entries are swept only here, so Pages has to skip them itself.
    m_pages.erase(std::remove_if(m_pages.begin(), m_pages.end(), [](const auto& p) { return p.expired(); }),
                  m_pages.end());
    m_pages.push_back(page);
}

std::vector<std::shared_ptr<Page>> EngineState::Pages()
{
    // Strong references, so a page cannot die while a caller loops over the list.
    std::vector<std::shared_ptr<Page>> pages;
    for (const auto& weak : m_pages) {
        if (auto page = weak.lock())
            pages.push_back(page);
    }
    return pages;
}

std::shared_ptr<Page> EngineState::FindPage(int id)
{
    for (const auto& page : Pages()) {
        if (page->Id() == id)
            return page;
    }
    return nullptr;
}

// Unlike Record, looks up without creating an entry.
const PageRecord* EngineState::FindRecord(int pageId) const
{
    auto it = m_records.find(pageId);
    return it == m_records.end() ? nullptr : &it->second;
}

void EngineState::ScriptError(int pageId, const std::wstring& text)
{
    m_errors.push_back(text);
    // One error uses up one expectation, so the same error twice needs two of them.
    auto it = std::find_if(m_expectations.begin(), m_expectations.end(),
                           [&](const std::wstring& fragment) { return text.find(fragment) != std::wstring::npos; });
    if (it != m_expectations.end())
        m_expectations.erase(it);
    else
        KavioHost::LogUnexpected(L"PageScript", pageId);
}

void EngineState::Reset()
{
    browserWindows.clear();
    m_failures.clear();
    while (!m_urlMap.empty())
        UnmapUrl(m_urlMap.begin()->first);
    m_errors.clear();
    m_expectations.clear();
    engineState = 1;
    framesLeftOpen = 0;
    lastEvaluation.clear();
    std::map<int, PageRecord> kept;
    // Living pages keep their launches and scripts; the records of pages already gone are dropped.
    for (const auto& page : Pages())
        kept[page->Id()] = m_records[page->Id()];
    m_records.swap(kept);
}

} // namespace ZrClient
