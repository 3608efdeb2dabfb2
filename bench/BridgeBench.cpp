// The JavaScript bridge's own cost, without the page's script engine and the
// page process's channel: the bridge runs against an owner whose page takes
// each script and drops it. One call is a page request with seq_num, timeout
// and callback (read strictly, tracked, offered to the control's commands,
// forwarded to the host) and the host's answer through ExcecuteJSEx (read,
// the request retired, the script built and checked); both log as in the
// control, into a host logger that drops the lines. Measured with 1, 100 and
// 10^4 requests already waiting, and the time-out scan of one clock tick with
// 10^4 waiting, none expired.
//
// The platform's peers on the same work: a window message round trip that
// carries the call's text and the answer's text (WM_COPYDATA to a window of
// the same thread, twice), and the message loop's own idle check of a tick
// (PeekMessageW on an empty queue).
#include "host/services/HostServices.h"
#include "web/blink/JsBridge.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kCalls = 20000;
constexpr int kScans = 2000;
constexpr int kPendings[] = {1, 100, 10000};

class Clock {
public:
    Clock()
    {
        QueryPerformanceFrequency(&m_frequency);
        QueryPerformanceCounter(&m_start);
    }
    double Microseconds() const
    {
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        return static_cast<double>(now.QuadPart - m_start.QuadPart) * 1e6 / static_cast<double>(m_frequency.QuadPart);
    }

private:
    LARGE_INTEGER m_frequency;
    LARGE_INTEGER m_start;
};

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
    const double peerCall = PeerCallMicroseconds(peerWindow, RequestJson(L"c1", 600000), AnswerJson(L"c1"));

    std::printf("%-44s %12s %12s %8s\n", "work", "bridge us", "peer us", "ratio");
    double perCall[3] = {};
    for (int p = 0; p < 3; ++p) {
        Owner owner;
        Kavio::Bridge::JsBridge bridge(owner);
        const DWORD now = 1000;
        for (int i = 0; i < kPendings[p]; ++i)
            bridge.OnJsCall(L"ask", RequestJson(L"w" + std::to_wstring(i), 600000), now);
        std::vector<std::wstring> calls, answers;
        for (int i = 0; i < kCalls; ++i) {
            calls.push_back(RequestJson(L"c" + std::to_wstring(i), 600000));
            answers.push_back(AnswerJson(L"c" + std::to_wstring(i)));
        }
        const Clock clock;
        for (int i = 0; i < kCalls; ++i) {
            bridge.OnJsCall(L"ask", calls[static_cast<size_t>(i)], now);
            bridge.ExcecuteJSEx(L"on_reply", answers[static_cast<size_t>(i)].c_str());
        }
        perCall[p] = clock.Microseconds() / kCalls;
        if (bridge.PendingCount() != static_cast<size_t>(kPendings[p]) || owner.forwarded != kPendings[p] + kCalls) {
            std::printf("bridge_bench: the requests were not tracked and retired as they should be\n");
            return 1;
        }
        char name[64];
        std::snprintf(name, sizeof name, "call and answer, %d waiting", kPendings[p]);
        std::printf("%-44s %12.2f %12.2f %8.2f\n", name, perCall[p], peerCall, perCall[p] / peerCall);
    }

    Owner owner;
    Kavio::Bridge::JsBridge bridge(owner);
    for (int i = 0; i < 10000; ++i)
        bridge.OnJsCall(L"ask", RequestJson(L"w" + std::to_wstring(i), 600000), 1000);
    const Clock scanClock;
    for (int i = 0; i < kScans; ++i)
        bridge.CheckTimeouts(1000 + static_cast<DWORD>(i));
    const double scan = scanClock.Microseconds() / kScans;
    MSG message;
    const Clock idleClock;
    for (int i = 0; i < kScans; ++i)
        PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    const double idle = idleClock.Microseconds() / kScans;
    std::printf("%-44s %12.2f %12.2f %8.2f\n", "time-out scan of a tick, 10000 waiting", scan, idle, scan / idle);
    std::printf("\nflatness, 10000 against 1 waiting: %.2fx (target <= 1.2x)\n", perCall[2] / perCall[0]);
    DestroyWindow(peerWindow);
    return bridge.PendingCount() == 10000 ? 0 : 1;
}
