// The engine class object of the stand-in, one per process, and the state
// its parts share: the host's delegate and main parts, the live browsers,
// the pages calling the host right now, and what tests set and read (the
// URL map, held addresses, failing steps, the render switch, script errors).
//
// The object is made on first use and never deleted: a count of 0 leaves it
// in place, and nothing of it is destroyed when the module unloads, because
// it may hold objects of host modules that are gone by then (see HostRef).
#pragma once

#include "engines/trident/CheckedCall.h"
#include "engines/trident/Resources.h"

#include <engines/trident/TridentEngine.h>

#include <map>
#include <string>
#include <vector>

namespace ZRTrident {

class Browser;

class Engine final : public Trident::ITridentEngine {
public:
    static Engine& Instance();

    // ITridentEngine
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Initialize(Trident::IZRTrident3Delegate* delegate) override;
    HRESULT STDMETHODCALLTYPE Operation4() override { return Placeholder(L"ITridentEngine", 4); }
    HRESULT STDMETHODCALLTYPE Operation5() override { return Placeholder(L"ITridentEngine", 5); }
    HRESULT STDMETHODCALLTYPE Operation6() override { return Placeholder(L"ITridentEngine", 6); }
    HRESULT STDMETHODCALLTYPE CreateBrowser(Trident::ITridentBrowser** out) override;
    HRESULT STDMETHODCALLTYPE GetChannel(Trident::ITridentChannel** out) override;

    LONG References() const { return m_refs; }

    // The host's objects (null before Initialize and after Shutdown).
    const HostRef& Delegate() const { return m_delegate; }
    const HostRef& MainParts() const { return m_mainParts; }

    // Browsers register while they live; ids count from 1 for the life of the module.
    int NextBrowserId() { return ++m_lastBrowserId; }
    int LastBrowserId() const { return m_lastBrowserId; }
    void Register(Browser* browser) { m_browsers.push_back(browser); }
    void Unregister(Browser* browser);
    Browser* FindBrowser(int id) const;
    const std::vector<Browser*>& Browsers() const { return m_browsers; }

    // A page's script calls its "external" object: GetChannel answers the
    // innermost caller's channel.
    void EnterPageCall(Browser* browser) { m_callers.push_back(browser); }
    void LeavePageCall() { m_callers.pop_back(); }

    // Whether the step is made to fail now; counts the failure down.
    bool Fails(const char* step, HRESULT& hr);
    void FailStep(const std::string& step, HRESULT hr, int count);

    Resources& Urls() { return m_urls; }
    void Hold(const std::wstring& url, const std::wstring& readyState) { m_holds[url] = readyState; }
    void Unhold(const std::wstring& url) { m_holds.erase(url); }
    // Whether documents of url are held, and the ready state they report.
    bool HeldAs(const std::wstring& url, std::wstring& readyState) const;

    bool RenderInProcess() const { return m_renderInProcess; }
    void SetRenderInProcess(bool on) { m_renderInProcess = on; }

    // "<where>: <message>"; fails the test (an unexpected call "PageScript",
    // browser) unless an open expectation's fragment is part of the text.
    void RecordScriptError(int browser, const std::wstring& text);
    void ExpectScriptError(const std::wstring& fragment) { m_expectations.push_back(fragment); }
    const std::vector<std::wstring>& ScriptErrors() const { return m_scriptErrors; }
    int OpenExpectations() const { return static_cast<int>(m_expectations.size()); }

    std::wstring& LastEvaluation() { return m_lastEvaluation; }

    // Switches, map, holds, expectations and records back to their defaults.
    void Reset();
    // Closes every browser and lets go of the delegate and its main parts,
    // as the engine does when it shuts down; Initialize may follow.
    void Shutdown();

private:
    Engine() = default;

    volatile LONG m_refs = 0;
    HostRef m_delegate;
    HostRef m_mainParts;
    int m_lastBrowserId = 0;
    std::vector<Browser*> m_browsers;
    std::vector<Browser*> m_callers;
    struct FailingStep {
        HRESULT hr;
        int count;
    };
    std::map<std::string, FailingStep> m_failing;
    Resources m_urls;
    std::map<std::wstring, std::wstring> m_holds;
    bool m_renderInProcess = false;
    std::vector<std::wstring> m_scriptErrors;
    std::vector<std::wstring> m_expectations;
    std::wstring m_lastEvaluation;
};

} // namespace ZRTrident
