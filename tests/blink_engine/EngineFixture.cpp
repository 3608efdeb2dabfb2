#include "tests/blink_engine/EngineFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/Process.h"
#include "tests/support/SlotCall.h"

#include <cwchar>

namespace blinktest {

std::vector<JsCall> EngineTest::jsCalls;

std::wstring Hex(const void* p)
{
    return kvltest::Hex(p);
}

namespace {

std::wstring Text(const wchar_t* text)
{
    return text ? text : L"(null)";
}

} // namespace

std::vector<std::wstring> RecordingSink::Calls(const std::wstring& prefix) const
{
    std::vector<std::wstring> found;
    for (const std::wstring& call : calls) {
        if (call.compare(0, prefix.size(), prefix) == 0)
            found.push_back(call);
    }
    return found;
}

HRESULT RecordingSink::Record(const std::wstring& call)
{
    EXPECT_EQ(GetCurrentThreadId(), m_thread) << "the engine called its sink on another thread";
    calls.push_back(call);
    if (onCall)
        onCall(call);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingSink::QueryInterface(REFIID, void** out)
{
    if (!out)
        return E_POINTER;
    *out = static_cast<Blink::IUIWebBrowserEvents*>(this);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnTitleChanged(const wchar_t* title)
{
    return Record(L"OnTitleChanged(" + Text(title) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnBeforeNavigate(const wchar_t* url)
{
    return Record(L"OnBeforeNavigate(" + Text(url) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnNavigateError(BOOL mainFrame, const wchar_t* frameName, const wchar_t* url,
                                                         int errorCode)
{
    return Record(L"OnNavigateError(" + std::to_wstring(mainFrame) + L"," + Text(frameName) + L"," + Text(url) + L"," +
                  std::to_wstring(errorCode) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnCommandStateChange(BOOL canGoBack, BOOL canGoForward)
{
    return Record(L"OnCommandStateChange(" + std::to_wstring(canGoBack) + L"," + std::to_wstring(canGoForward) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnDocumentComplete(const wchar_t* url)
{
    return Record(L"OnDocumentComplete(" + Text(url) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnCrashed(unsigned statusCode)
{
    return Record(L"OnCrashed(" + std::to_wstring(statusCode) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnOffscreenFrame(HANDLE mapping, HWND view)
{
    CopyFrame(mapping, view, true, 0, 0, 0, 0);
    const FrameCopy& f = frames.back();
    return Record(L"OnOffscreenFrame(" + std::to_wstring(f.width) + L"x" + std::to_wstring(f.height) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnIFrameDocumentComplete(const wchar_t* frameName, const wchar_t* url)
{
    return Record(L"OnIFrameDocumentComplete(" + Text(frameName) + L"," + Text(url) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnIFrameBeforeNavigate(const wchar_t* frameName, const wchar_t* url)
{
    return Record(L"OnIFrameBeforeNavigate(" + Text(frameName) + L"," + Text(url) + L")");
}

int STDMETHODCALLTYPE RecordingSink::OnOffscreenFrameRect(HANDLE mapping, HWND view, int x, int y, int width,
                                                          int height)
{
    CopyFrame(mapping, view, false, x, y, width, height);
    Record(L"OnOffscreenFrameRect(" + std::to_wstring(x) + L"," + std::to_wstring(y) + L"," + std::to_wstring(width) +
           L"," + std::to_wstring(height) + L")");
    return 0;
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnCacheFailed(const wchar_t* message)
{
    return Record(L"OnCacheFailed(" + Text(message) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnBeforeDownload(const wchar_t* url, const wchar_t* suggestedName)
{
    return Record(L"OnBeforeDownload(" + Text(url) + L"," + Text(suggestedName) + L")");
}

HRESULT STDMETHODCALLTYPE RecordingSink::OnDownloadComplete(int status, const wchar_t* url,
                                                            const wchar_t* localFileName)
{
    return Record(L"OnDownloadComplete(" + std::to_wstring(status) + L"," + Text(url) + L"," + Text(localFileName) +
                  L")");
}

void RecordingSink::CopyFrame(HANDLE mapping, HWND view, bool whole, int x, int y, int width, int height)
{
    FrameCopy frame;
    frame.whole = whole;
    RECT client = {};
    GetClientRect(view, &client);
    frame.viewWidth = client.right;
    frame.viewHeight = client.bottom;
    frame.x = x;
    frame.y = y;
    frame.width = whole ? client.right : width;
    frame.height = whole ? client.bottom : height;
    if (mapping && frame.width > 0 && frame.height > 0) {
        const SIZE_T count = static_cast<SIZE_T>(frame.width) * frame.height;
        const BYTE* view = static_cast<const BYTE*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 54 + count * 4));
        if (view) {
            const auto* file = reinterpret_cast<const BITMAPFILEHEADER*>(view);
            const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(view + sizeof(BITMAPFILEHEADER));
            frame.fileType = file->bfType;
            frame.headerWidth = info->biWidth;
            frame.headerHeight = info->biHeight;
            const DWORD* pixels = reinterpret_cast<const DWORD*>(view + 54);
            frame.pixels.assign(pixels, pixels + count);
            UnmapViewOfFile(view);
        }
    }
    if (mapping && closeMappings)
        CloseHandle(mapping);
    else
        frame.mapping = mapping;
    frames.push_back(std::move(frame));
}

void TestPage::Close()
{
    if (host) {
        host->Unadvise(&sink);
        host->SetRect(0, 0, 0, 0);
        host->Release();
        host = nullptr;
    }
    if (browser) {
        browser->Quit();
        browser->Release();
        browser = nullptr;
    }
}

std::wstring EngineTest::EngineFolder()
{
    return kvltest::ExeDirectory() + L"\\ZRBlink";
}

void EngineTest::SetUpTestSuite()
{
    // Loaded once for the program, as a host keeps its engine.
    static HMODULE engine = LoadLibraryW((EngineFolder() + L"\\zrclient.dll").c_str());
    (void)engine;
}

void STDMETHODCALLTYPE EngineTest::JsCallback(void* engineValue, const wchar_t* first, const wchar_t* second)
{
    jsCalls.push_back({engineValue, first ? first : L"(null)", second ? second : L"(null)"});
}

void EngineTest::SetUp()
{
    ASSERT_NE(zr.module, nullptr) << "zrclient.dll did not load from the engine folder";
    zr.Reset();
    KavioHost::ClearCallLog();
    jsCalls.clear();
    window = CreateWindowExW(0, L"Static", L"blink test host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 300,
                             nullptr, nullptr, nullptr, nullptr);
    hiddenParent = CreateWindowExW(0, L"Static", L"web_parent", 0, 0, 0, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                                   nullptr, nullptr, nullptr);
    if (!window || !hiddenParent)
        GTEST_SKIP() << "no display";
}

void EngineTest::TearDown()
{
    if (m_engine) {
        m_engine->Release();
        m_engine = nullptr;
    }
    if (window)
        DestroyWindow(window);
    if (hiddenParent)
        DestroyWindow(hiddenParent);
    EXPECT_EQ(zr.OpenScriptExpectations(), 0) << "an expected script error did not come";
}

Blink::IBlinkEngine* EngineTest::Engine()
{
    if (!m_engine) {
        auto get = zr.Find<Blink::GetClassObjectProc>("GetClassObject");
        EXPECT_NE(get, nullptr);
        if (get) {
            EXPECT_EQ(get(Blink::CLSID_BlinkEngine, &m_engine), S_OK);
        }
    }
    return m_engine;
}

std::unique_ptr<TestPage> EngineTest::OpenPage(bool windowless, RECT rect)
{
    auto page = std::make_unique<TestPage>();
    Blink::IBlinkEngine* engine = Engine();
    if (!engine || engine->CreateWebPageHost(&page->host) != S_OK || !page->host) {
        ADD_FAILURE() << "no page host";
        return page;
    }
    page->id = zr.LastPageId();
    Blink::IWebPageHost* host = page->host;
    EXPECT_EQ(host->Advise(&page->sink), S_OK);
    EXPECT_EQ(host->SetBrowserExePath((EngineFolder() + L"\\zel_browser.exe").c_str()), S_OK);
    EXPECT_EQ(host->AppendSwitch(L"--watch-plugins"), S_OK);
    EXPECT_EQ(host->RegisterJsMethod(L"external", L"callcpp", &JsCallback), S_OK);
    EXPECT_EQ(host->SetHostFlags(windowless ? 0x349791 : 0x24A301), S_OK);
    EXPECT_EQ(host->SetBackgroundColor(0x011C1E22), S_OK);
    const RECT placed = windowless ? RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top} : rect;
    EXPECT_EQ(host->Initialize(windowless ? hiddenParent : window, placed, L"", 500000), S_OK);
    EXPECT_EQ(host->GetWebBrowser(&page->browser), S_OK);
    return page;
}

HRESULT EngineTest::Navigate(TestPage& page, const wchar_t* url, const wchar_t* target)
{
    VARIANT address, flags, frame, post, headers;
    VariantInit(&address);
    VariantInit(&flags);
    VariantInit(&frame);
    VariantInit(&post);
    VariantInit(&headers);
    V_VT(&address) = VT_BSTR;
    V_BSTR(&address) = SysAllocString(url);
    if (target) {
        V_VT(&frame) = VT_BSTR;
        V_BSTR(&frame) = SysAllocString(target);
    }
    const HRESULT hr = page.browser->Navigate2(&address, &flags, &frame, &post, &headers);
    VariantClear(&address);
    VariantClear(&frame);
    return hr;
}

void EngineTest::Idle()
{
    ASSERT_EQ(zr.RunUntilIdle(15000), 1) << "the pages did not become idle";
}

unsigned CallChecked(const void* function, std::initializer_list<unsigned> words, int expectedPop)
{
    std::vector<std::uint32_t> pushed(words.begin(), words.end());
    int popped = -1;
    const std::uint64_t result =
        kvltest_call_checked(function, nullptr, pushed.data(), static_cast<int>(pushed.size()), &popped);
    EXPECT_EQ(popped, expectedPop) << "the callee popped the wrong number of argument bytes";
    return static_cast<unsigned>(result);
}

} // namespace blinktest
