// The JavaScript bridge's own cost, without the page's script engine and the
// page process's channel: the bridge runs against an owner whose page takes
// each script and drops it. One call is a page request with seq_num, timeout
// and callback (read strictly, tracked, offered to the control's commands,
// forwarded to the host) and the host's answer through ExcecuteJSEx (read,
// the request retired, the script built and checked); both log as in the
// control, into a host logger that drops the lines. Measured with 1, 100 and
// 10^4 requests already waiting, and the time-out scan of one clock tick with
// 10^4 waiting, none expired. The three bridges and the peers take turns in
// rounds, so that the machine's load and a cold start fall on each alike; the
// table gives the median of the rounds.
//
// The platform's peers on the same work: a window message round trip that
// carries the call's text and the answer's text (WM_COPYDATA to a window of
// the same thread, twice), and the message loop's own idle check of a tick
// (PeekMessageW on an empty queue).
#include "bench/Measure.h"
#include "host/services/HostServices.h"
#include "web/blink/JsBridge.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCalls = 20000;
constexpr int kScans = 2000;
constexpr int kRounds = 7;
constexpr int kPendings[] = {1, 100, 10000};

using Bench::Clock;

// The host's logger, taking and dropping every line.
class DroppingLogger final : public Kavio::IHostLogger {
public:
    void Reserved0() override {}
    int GetLevel() override { return 1; }
    void Log(const wchar_t*, int) override {}
};

class BenchServices final : public Kavio::IHostServices {
public:
    Kavio::IHostLogger* GetLogger() override { return &m_logger; }
    Kavio::IScriptDispatcher* GetScriptDispatcher() override { return nullptr; }

private:
    DroppingLogger m_logger;
};

// The control as the bridge sees it: the page takes the script, no command is
// the control's own, the host hears the call.
class Owner final : public Kavio::Bridge::IJsBridgeOwner {
public:
    size_t scriptChars = 0;
    int forwarded = 0;
    void RunBridgeScript(const std::wstring& script) override { scriptChars += script.size(); }
    bool HandleBridgeCommand(const std::wstring&, const std::wstring&) override { return false; }
    void ForwardBridgeCall(const std::wstring&, const std::wstring&, int) override { ++forwarded; }
    int BridgeLogHandle() override { return 1; }
    bool BridgeCallEnded() override { return false; }
};

std::wstring RequestJson(const std::wstring& seq, int timeout)
{
    return L"{\"callback_func\":\"on_reply\",\"cmd\":\"user.profile\",\"data\":{\"id\":12345,\"fields\":[\"name\","
           L"\"avatar\",\"level\"]},\"seq_num\":\"" +
           seq + L"\",\"timeout\":\"" + std::to_wstring(timeout) + L"\"}";
}

std::wstring AnswerJson(const std::wstring& seq)
{
    return L"{\"data\":{\"avatar\":\"http://img.test/a.png\",\"level\":7,\"name\":\"\\u5F20\\u4E09\"},\"msg\":\"ok\","
           L"\"retCode\":0,\"seq_num\":\"" +
           seq + L"\"}";
}

LRESULT CALLBACK PeerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // The receiver takes its copy, as the bridge takes the texts.
        std::wstring text(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
        return static_cast<LRESULT>(text.size());
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

double PeerCallMicroseconds(HWND window, const std::wstring& call, const std::wstring& answer)
{
    COPYDATASTRUCT first = {1, static_cast<DWORD>(call.size() * sizeof(wchar_t)), const_cast<wchar_t*>(call.data())};
    COPYDATASTRUCT second = {2, static_cast<DWORD>(answer.size() * sizeof(wchar_t)),
                             const_cast<wchar_t*>(answer.data())};
    const Clock clock;
    for (int i = 0; i < kCalls; ++i) {
        SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&first));
        SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&second));
    }
    return clock.Microseconds() / kCalls;
}

// A bridge with requests waiting, and its measured rounds.
struct WaitingBridge {
    explicit WaitingBridge(int waiting) : waiting(waiting), bridge(owner)
    {
        for (int i = 0; i < waiting; ++i)
            bridge.OnJsCall(L"ask", RequestJson(L"w" + std::to_wstring(i), 600000), 1000);
    }
    int waiting;
    Owner owner;
    Kavio::Bridge::JsBridge bridge;
    std::vector<double> samples;
};

double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

} // namespace

int wmain()
{
    BenchServices services;
    KavioHost::HostServiceBlock block;
    if (!block.Publish(&services)) {
        std::printf("bridge_bench: the host service object could not be published\n");
        return 1;
    }
    WNDCLASSW type = {};
    type.lpfnWndProc = &PeerWindowProc;
    type.lpszClassName = L"bridge_bench_peer";
    RegisterClassW(&type);
    HWND peerWindow = CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                      nullptr);
    if (!peerWindow) {
        std::printf("bridge_bench: no window for the platform's peer\n");
        return 1;
    }
    const std::wstring peerCallText = RequestJson(L"c1", 600000), peerAnswerText = AnswerJson(L"c1");

    std::vector<std::unique_ptr<WaitingBridge>> benches;
    for (int waiting : kPendings)
        benches.push_back(std::make_unique<WaitingBridge>(waiting));
    std::vector<std::wstring> calls, answers;
    for (int i = 0; i < kCalls; ++i) {
        calls.push_back(RequestJson(L"c" + std::to_wstring(i), 600000));
        answers.push_back(AnswerJson(L"c" + std::to_wstring(i)));
    }
    WaitingBridge scanned(10000);
    std::vector<double> peerCalls, scans, idles;
    MSG message;
    for (int round = 0; round < kRounds; ++round) {
        for (const std::unique_ptr<WaitingBridge>& bench : benches) {
            const Clock clock;
            for (int i = 0; i < kCalls; ++i) {
                bench->bridge.OnJsCall(L"ask", calls[static_cast<size_t>(i)], 1000);
                bench->bridge.ExcecuteJSEx(L"on_reply", answers[static_cast<size_t>(i)].c_str());
            }
            bench->samples.push_back(clock.Microseconds() / kCalls);
        }
        peerCalls.push_back(PeerCallMicroseconds(peerWindow, peerCallText, peerAnswerText));

        const Clock scanClock;
        for (int i = 0; i < kScans; ++i)
            scanned.bridge.CheckTimeouts(1000 + static_cast<DWORD>(i));
        scans.push_back(scanClock.Microseconds() / kScans);
        const Clock idleClock;
        for (int i = 0; i < kScans; ++i)
            PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        idles.push_back(idleClock.Microseconds() / kScans);
    }
    DestroyWindow(peerWindow);

    for (const std::unique_ptr<WaitingBridge>& bench : benches) {
        if (bench->bridge.PendingCount() != static_cast<size_t>(bench->waiting)
            || bench->owner.forwarded != bench->waiting + kRounds * kCalls) {
            std::printf("bridge_bench: the requests were not tracked and retired as they should be\n");
            return 1;
        }
    }
    if (scanned.bridge.PendingCount() != 10000) {
        std::printf("bridge_bench: the time-out scan answered a request that had not expired\n");
        return 1;
    }

    const double peerCall = Median(peerCalls);
    std::printf("bridge_bench: medians of %d rounds of %d calls and %d ticks\n", kRounds, kCalls, kScans);
    std::printf("%-44s %12s %12s %8s\n", "work", "bridge us", "peer us", "ratio");
    for (const std::unique_ptr<WaitingBridge>& bench : benches) {
        char name[64];
        std::snprintf(name, sizeof name, "call and answer, %d waiting", bench->waiting);
        const double perCall = Median(bench->samples);
        std::printf("%-44s %12.2f %12.2f %8.2f\n", name, perCall, peerCall, perCall / peerCall);
    }
    const double scan = Median(scans), idle = Median(idles);
    std::printf("%-44s %12.2f %12.2f %8.2f\n", "time-out scan of a tick, 10000 waiting", scan, idle, scan / idle);
    std::printf("\nflatness, 10000 against 1 waiting: %.2fx (target <= 1.2x)\n",
                Median(benches.back()->samples) / Median(benches.front()->samples));
    return 0;
}
