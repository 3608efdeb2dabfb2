// The JavaScript bridge's full fuzz run: 10^5 seeded cases (the test suite runs
// a slice of the same generator, tests/blink_browser/BridgeFuzz.h) through a
// Blink browser control in the stand-in host with the real engine stand-in.
// Page calls enter the control's own entry code as the engine calls it, host
// texts go in through IZRWebBrowser's slots, a comm center in this process
// answers service calls, and every script runs in the page. The run passes
// when no entry call lost its stack, nothing was thrown out of a call-back,
// no script failed in the page, the page's sentinel stayed and every checked
// host text arrived unchanged. A fresh control (and page) serves each round of
// 10^4 cases, so the stand-in's records of scripts stay small. The control
// finds the engine through the Kavio.ini the build puts beside this program.
#include "engines/blink/StandInControl.h"
#include "framework/hostaccess/HostLog.h"
#include "framework/registry/Exports.h"
#include "framework/registry/ModuleRegistry.h"
#include "host/log/CallLog.h"
#include "host/services/HostServices.h"
#include "host/ui/Host.h"
#include "host/ui/HostBag.h"
#include "tests/blink_browser/BridgeFuzz.h"
#include "tests/commcenter/FakeCommCenter.h"
#include "web/blink/ZRlinkWebBrowser.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" std::uint64_t kvltest_call_checked(const void* fn, void* ecx, const std::uint32_t* words, int count,
                                              int* popped);

namespace {

constexpr std::uint32_t kSeed = 20170117;
constexpr int kRounds = 10;
constexpr int kCasesPerRound = 10000;
const wchar_t kFuzzUrl[] = L"http://site.test/fuzz";

DWORD g_ticks = 1000;

DWORD WINAPI FuzzTicks()
{
    return g_ticks;
}

// The host's services: the lines of the log are counted and kept only when
// they tell of an exception; scripts are dropped.
class Logger final : public Kavio::IHostLogger {
public:
    int exceptions = 0;
    std::wstring firstException;
    void Reserved0() override {}
    int GetLevel() override { return 1; }
    void Log(const wchar_t* text, int) override
    {
        if (text && std::wcsstr(text, L"Exception")) {
            if (exceptions++ == 0)
                firstException = text;
        }
    }
};

class Dispatcher final : public Kavio::IScriptDispatcher {
public:
    void Reserved0() override {}
    void Reserved1() override {}
    void Reserved2() override {}
    void Reserved3() override {}
    void Reserved4() override {}
    void CallScript(const char*, const char*, va_list*) override {}
};

class Services final : public Kavio::IHostServices {
public:
    Logger logger;
    Dispatcher dispatcher;
    Kavio::IHostLogger* GetLogger() override { return &logger; }
    Kavio::IScriptDispatcher* GetScriptDispatcher() override { return &dispatcher; }
};

// One control showing the fuzz page, made as the host's UI library makes its
// children, and driven through its slots and its entry code.
class ControlDriver final : public bridgefuzz::Driver {
public:
    ControlDriver(KavioHost::Host& host, commtest::FakeCommCenter& center) : m_host(host), m_center(center) {}
    ~ControlDriver()
    {
        if (m_control)
            m_control->Release(0);
    }

    bool Make()
    {
        m_zr.MapUrl(kFuzzUrl, bridgefuzz::kFuzzPage);
        Kavio::IComponent* component = CreateComponent(0x01F0000A, 0);
        if (!component)
            return false;
        m_control = static_cast<Kavio::IZRlinkWebBrowser*>(static_cast<Kavio::IControl*>(component));
        KavioHost::UniqueBag bag(KavioHost::NewBag());
        bag->SetDword(0x300009, static_cast<unsigned>(reinterpret_cast<UINT_PTR>(m_host.Context())));
        bag->SetDword(0x300063, 0);
        bag->SetString(5, L"fuzz");
        bag->SetInt(0x100003, 320);
        bag->SetInt(0x100004, 200);
        bag->SetString(0x10020C, kFuzzUrl);
        m_control->SetProperty(bag.get());
        m_control->Create(0, m_host.LayerManager()->GetOwnerHWND(0));
        LRESULT result = 0;
        m_host.LayerManager()->SendMessage(WM_CREATE, 0, 0, &result, m_control->GetHandle());
        m_page = m_zr.LastPageId();
        Idle();
        m_entry = EntryOfLastPage();
        return m_page != 0 && m_entry && Evaluate(L"sentinel") == L"untouched";
    }
    int Page() const { return m_page; }
    ZrStandIn& Engine() { return m_zr; }

    bool PageCall(const std::wstring& name, const std::wstring& json) override
    {
        const std::uint32_t words[3] = {0, static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(name.c_str())),
                                        static_cast<std::uint32_t>(reinterpret_cast<UINT_PTR>(json.c_str()))};
        int popped = -1;
        kvltest_call_checked(m_entry, nullptr, words, 3, &popped);
        return popped == 12;
    }
    void HostScript(const std::wstring& function, const std::wstring& json) override
    {
        m_control->ExcecuteJS(function.c_str(), json.c_str());
    }
    void HostAnswer(const std::wstring& function, const std::wstring& parameter) override
    {
        m_control->ExcecuteJSEx(function.c_str(), parameter.c_str());
    }
    void RunClock(int ticks, unsigned ms) override
    {
        g_ticks += ms;
        m_host.Clock().Step(ticks);
    }
    void SetCommAnswer(const std::wstring& answer) override
    {
        m_center.SetAnswer(Kavio::WideToUtf8(answer.c_str(), static_cast<int>(answer.size())).c_str());
        KavioHost::ClearCallLog();
    }
    void Idle() override { m_zr.RunUntilIdle(60000); }
    std::wstring Evaluate(const std::wstring& expression) override { return m_zr.Evaluate(m_page, expression.c_str()); }

private:
    // The entry the control registered, from the engine's call log.
    const void* EntryOfLastPage()
    {
        const std::wstring prefix = L"PageHost#" + std::to_wstring(m_page) + L".RegisterJsMethod(";
        for (int i = 0; i < KavioHost::CallLogSize(); ++i) {
            const std::wstring entry = KavioHost::CallLogEntry(i);
            if (entry.compare(0, prefix.size(), prefix) == 0)
                return reinterpret_cast<const void*>(
                    static_cast<UINT_PTR>(std::stoul(entry.substr(entry.rfind(L',') + 1), nullptr, 16)));
        }
        return nullptr;
    }

    KavioHost::Host& m_host;
    commtest::FakeCommCenter& m_center;
    ZrStandIn m_zr;
    Kavio::IZRlinkWebBrowser* m_control = nullptr;
    int m_page = 0;
    const void* m_entry = nullptr;
};

} // namespace

int wmain()
{
    Services services;
    KavioHost::HostServiceBlock block;
    if (!block.Publish(&services)) {
        std::printf("bridge_fuzz: the host service object could not be published\n");
        return 1;
    }
    // Loaded first, as the control keeps its engine; its test exports are found in it.
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring folder(program);
    folder = folder.substr(0, folder.find_last_of(L'\\'));
    folder = folder.substr(0, folder.find_last_of(L'\\')); // bin\bench -> bin
    if (!LoadLibraryW((folder + L"\\ZRBlink\\zrclient.dll").c_str())) {
        std::printf("bridge_fuzz: the engine did not load from %ls\\ZRBlink\n", folder.c_str());
        return 1;
    }
    Kavio::RegisterZRlinkWebBrowser();
    Kavio::SetDllSafeFlag(1);
    Kavio::g_hFactoryModule = LoadLibraryW(L"KavFact.dll");
    Kavio::SetBrowserTickSource(&FuzzTicks);
    KavioHost::Host host(640, 480);
    if (!host.CreateRootWindow(L"bridge fuzz")) {
        std::printf("bridge_fuzz: no display\n");
        return 1;
    }
    commtest::FakeCommCenter center;
    center.Publish();

    const DWORD start = GetTickCount();
    int cases[4] = {}, roundTrips = 0, scripts = 0, scriptErrors = 0;
    std::vector<std::string> failures;
    for (int round = 0; round < kRounds; ++round) {
        ControlDriver driver(host, center);
        if (!driver.Make()) {
            std::printf("bridge_fuzz: the control did not come up in round %d\n", round);
            return 1;
        }
        const bridgefuzz::Outcome outcome = bridgefuzz::Run(driver, kSeed + static_cast<std::uint32_t>(round),
                                                            kCasesPerRound);
        for (int k = 0; k < 4; ++k)
            cases[k] += outcome.cases[k];
        roundTrips += outcome.roundTrips;
        for (const std::string& failure : outcome.failures)
            failures.push_back("round " + std::to_string(round) + ", " + failure);
        scripts += driver.Engine().ExecutedScriptCount(driver.Page());
        scriptErrors += driver.Engine().ScriptErrorCount();
        driver.Engine().Reset();
        KavioHost::ClearCallLog();
    }
    const double seconds = (GetTickCount() - start) / 1000.0;

    const int total = cases[0] + cases[1] + cases[2] + cases[3];
    std::printf("bridge_fuzz: %d cases (seeds %u-%u) in %.1f s\n", total, kSeed, kSeed + kRounds - 1, seconds);
    std::printf("  page calls %d, host scripts %d, host answers %d, clock runs %d\n", cases[0], cases[1], cases[2],
                cases[3]);
    std::printf("  scripts run in the page %d, of them failed %d\n", scripts, scriptErrors);
    std::printf("  host texts compared in the page %d\n", roundTrips);
    std::printf("  exceptions out of call-backs %d%s%ls\n", services.logger.exceptions,
                services.logger.exceptions ? ", first: " : "", services.logger.firstException.c_str());
    std::printf("  unexpected calls %d\n", KavioHost::UnexpectedCallCount());
    for (size_t i = 0; i < failures.size() && i < 20; ++i)
        std::printf("  FAILED %s\n", failures[i].c_str());
    const bool passed = failures.empty() && scriptErrors == 0 && services.logger.exceptions == 0 &&
                        KavioHost::UnexpectedCallCount() == 0;
    std::printf("bridge_fuzz: %s\n", passed ? "passed" : "FAILED");
    return passed ? 0 : 1;
}
