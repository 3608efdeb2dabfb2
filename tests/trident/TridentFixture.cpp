#include "tests/trident/TridentFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/Process.h"

#include <servprov.h>

#include <iostream>

namespace trident_test {

namespace Slots {
HRESULT Initialize(void* engine, void* delegate) { return kvltest::CallStdSlot<HRESULT>(engine, 3, delegate); }
HRESULT CreateBrowser(void* engine, void** browser) { return kvltest::CallStdSlot<HRESULT>(engine, 7, browser); }
HRESULT GetChannel(void* engine, void** channel) { return kvltest::CallStdSlot<HRESULT>(engine, 8, channel); }
HRESULT GetWebBrowser(void* browser, IUnknown** out) { return kvltest::CallStdSlot<HRESULT>(browser, 5, out); }
HWND GetHWND(void* browser) { return kvltest::CallStdSlot<HWND>(browser, 6); }
HWND GetRenderHWND(void* browser) { return kvltest::CallStdSlot<HWND>(browser, 8); }
HRESULT SetRect(void* browser, const RECT* rect) { return kvltest::CallStdSlot<HRESULT>(browser, 9, rect); }
HRESULT Close(void* browser) { return kvltest::CallStdSlot<HRESULT>(browser, 10); }
HRESULT Navigate(void* browser, const wchar_t* url) { return kvltest::CallStdSlot<HRESULT>(browser, 12, url); }
HRESULT Refresh(void* browser, int level) { return kvltest::CallStdSlot<HRESULT>(browser, 13, level); }
HRESULT Stop(void* browser) { return kvltest::CallStdSlot<HRESULT>(browser, 14); }
HRESULT GoForward(void* browser) { return kvltest::CallStdSlot<HRESULT>(browser, 15); }
HRESULT GoBack(void* browser) { return kvltest::CallStdSlot<HRESULT>(browser, 16); }
HRESULT Advise(void* browser, void* sink) { return kvltest::CallStdSlot<HRESULT>(browser, 17, sink); }
HRESULT Unadvise(void* browser, void* sink) { return kvltest::CallStdSlot<HRESULT>(browser, 18, sink); }
HRESULT ExecScript(void* browser, int kind, const wchar_t* text)
{
    return kvltest::CallStdSlot<HRESULT>(browser, 22, kind, text);
}
HRESULT Create(void* browser, HWND parent, const wchar_t* reserved, int index)
{
    return kvltest::CallStdSlot<HRESULT>(browser, 23, parent, reserved, index);
}
HRESULT Send(void* channel, DWORD kind, const wchar_t* text, DWORD byteCount)
{
    return kvltest::CallStdSlot<HRESULT>(channel, 4, kind, text, byteCount);
}
HWND ChannelWindow(void* channel) { return kvltest::CallStdSlot<HWND>(channel, 8); }
ULONG AddRef(void* object) { return kvltest::CallStdSlot<ULONG>(object, 1); }
ULONG Release(void* object) { return kvltest::CallStdSlot<ULONG>(object, 2); }
} // namespace Slots

namespace {

std::wstring Text(const VARIANT& v)
{
    switch (V_VT(&v)) {
    case VT_BSTR:
        return V_BSTR(&v) ? L"'" + std::wstring(V_BSTR(&v), SysStringLen(V_BSTR(&v))) + L"'" : L"null BSTR";
    case VT_I4:
        return std::to_wstring(V_I4(&v));
    case VT_R8:
        return L"R8 " + std::to_wstring(V_R8(&v));
    case VT_BOOL:
        return V_BOOL(&v) ? L"true" : L"false";
    case VT_NULL:
        return L"NULL";
    case VT_EMPTY:
        return L"EMPTY";
    case VT_DISPATCH:
        return L"DISPATCH";
    default:
        return L"vt " + std::to_wstring(V_VT(&v));
    }
}

// The string of an argument; a null BSTR is the empty string.
bool StringArgument(const VARIANT& v, std::wstring& text)
{
    if (V_VT(&v) != VT_BSTR)
        return false;
    text = V_BSTR(&v) ? std::wstring(V_BSTR(&v), SysStringLen(V_BSTR(&v))) : std::wstring();
    return true;
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int TestMainParts::RunMessageLoop()
{
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

HRESULT TestExternal::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids)
{
    if (!names || !ids || count < 1)
        return E_INVALIDARG;
    const std::wstring name = names[0];
    if (name == L"refused")
        return DISP_E_UNKNOWNNAME;
    ids[0] = name == L"callcpp" ? 10000 : 0;
    return S_OK;
}

HRESULT TestExternal::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                             UINT*)
{
    std::wstring call = std::to_wstring(id) + L"(";
    for (UINT i = 0; params && i < params->cArgs; ++i)
        call += (i ? L"," : L"") + Text(params->rgvarg[i]);
    call += flags == DISPATCH_METHOD ? L")" : L") flags " + std::to_wstring(flags);
    calls.push_back(call);
    const HRESULT answer = invokeResult;
    invokeResult = S_OK;
    if (result) {
        V_VT(result) = VT_I4;
        V_I4(result) = static_cast<LONG>(calls.size());
    }
    std::wstring name;
    std::wstring data;
    if (id == 10000 && params && params->cArgs >= 2 && StringArgument(params->rgvarg[params->cArgs - 1], name) &&
        StringArgument(params->rgvarg[params->cArgs - 2], data)) {
        void* channel = nullptr;
        channelResult = Slots::GetChannel(m_engine, &channel);
        if (channel && keepChannel && !keptChannel) {
            keptChannel = channel;
        } else if (channel) {
            std::wstring text = name + L";" + data;
            sendResult = Slots::Send(channel, 0, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
            Slots::Release(channel);
        }
    }
    return answer;
}

HRESULT TestDelegate::QueryService(REFGUID, REFIID iid, void** out)
{
    ++serviceQueries;
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if (!IsEqualIID(iid, Trident::IID_IZRTrident3UIMainParts))
        return E_NOTIMPL;
    *out = Com::Ptr<Trident::IZRTrident3UIMainParts>(m_mainParts.get()).Detach();
    return S_OK;
}

int TestDelegate::Operation4()
{
    ++operation4Calls;
    return 1;
}

HRESULT TestDelegate::GetExternal(IDispatch** out)
{
    ++externalQueries;
    *out = Com::Ptr<IDispatch>(m_external.get()).Detach();
    return S_OK;
}

HRESULT TestDelegate::GetRenderPath(BSTR* out)
{
    const std::wstring path = renderPath.empty() ? kvltest::ExeDirectory() + L"\\zel_render.exe" : renderPath;
    *out = SysAllocString(path.c_str());
    return S_OK;
}

HRESULT TestDelegate::OnMessage(Trident::ITridentBrowser* page, int type, const wchar_t* text)
{
    messages.push_back(std::to_wstring(type) + L":" + text);
    if (type == Trident::TRIDENT_MESSAGE_STATE) {
        state = 1;
        return S_OK;
    }
    Com::Ptr<IUnknown> unknown;
    if (FAILED(Slots::GetWebBrowser(page, unknown.Receive())))
        return S_OK;
    Com::Ptr<IWebBrowser2> webBrowser = unknown.As<IWebBrowser2>();
    if (!webBrowser)
        return S_OK;
    if (type == Trident::TRIDENT_MESSAGE_NAVIGATE) {
        const std::wstring all = text;
        const size_t first = all.find(L"\r\n");
        const size_t last = all.rfind(L"\r\n");
        Com::Variant url(all.substr(0, first).c_str());
        Com::Variant target(first == std::wstring::npos ? L"" : all.substr(first + 2, last - first - 2).c_str());
        Com::Variant none;
        scriptResults.push_back(webBrowser->Navigate2(url.get(), none.get(), target.get(), none.get(), none.get()));
        return S_OK;
    }
    Com::Ptr<IDispatch> document;
    if (SUCCEEDED(webBrowser->get_Document(document.Receive())) && document)
        RunScriptInFrames(document.get(), text);
    return S_OK;
}

void TestDelegate::RunScriptInFrames(IDispatch* document, const wchar_t* script)
{
    Com::Ptr<IHTMLDocument2> html = Com::Ptr<IDispatch>(document).As<IHTMLDocument2>();
    if (!html)
        return;
    Com::Bstr url;
    html->get_URL(url.Receive());
    Com::Bstr readyState;
    if (SUCCEEDED(html->get_readyState(readyState.Receive()))) {
        const std::wstring ready = readyState.Text();
        if (ready == L"complete" || ready == L"interactive" || ready == L"initialized") {
            Com::Ptr<IHTMLWindow2> window;
            if (SUCCEEDED(html->get_parentWindow(window.Receive())) && window) {
                Com::Bstr code(script);
                Com::Variant result;
                scriptResults.push_back(window->execScript(code.get(), nullptr, result.get()));
                walk.push_back(L"ran " + url.Text());
            }
        } else {
            walk.push_back(L"skipped " + url.Text() + L" (" + ready + L")");
        }
    }
    Com::Ptr<IHTMLFramesCollection2> frames;
    LONG length = 0;
    if (FAILED(html->get_frames(frames.Receive())) || !frames || FAILED(frames->get_length(&length)))
        return;
    for (LONG i = 0; i < length; ++i) {
        Com::Variant index(static_cast<int>(i));
        Com::Variant item;
        if (frames->item(index.get(), item.Receive()) != S_OK || item.Type() != VT_DISPATCH)
            continue;
        Com::Ptr<IHTMLWindow2> window = Com::Ptr<IDispatch>(V_DISPATCH(item.get())).As<IHTMLWindow2>();
        Com::Ptr<IServiceProvider> services = window ? window.As<IServiceProvider>() : nullptr;
        Com::Ptr<IWebBrowser2> frameBrowser;
        if (!services ||
            FAILED(services->QueryService(IID_IWebBrowserApp, IID_IWebBrowser2, frameBrowser.ReceiveVoid())) ||
            !frameBrowser)
            continue;
        Com::Ptr<IDispatch> frameDocument;
        if (SUCCEEDED(frameBrowser->get_Document(frameDocument.Receive())) && frameDocument)
            RunScriptInFrames(frameDocument.get(), script);
    }
}

HRESULT TestDelegate::GetState(int* out)
{
    *out = state;
    return S_OK;
}

void TestSink::Hear(Trident::ITridentBrowser* browser, const std::wstring& what)
{
    heard.push_back(browser == expectedBrowser ? what : L"(another browser) " + what);
    if (onHeard)
        onHeard(what);
}

HRESULT TestSink::OnJsCall(Trident::ITridentBrowser* browser, DWORD kind, const wchar_t* text, DWORD byteCount)
{
    Hear(browser, L"OnJsCall(" + std::to_wstring(kind) + L"," + std::wstring(text, byteCount / 2) + L"," +
                      std::to_wstring(byteCount) + L")");
    return S_OK;
}

HRESULT TestSink::OnHangStateChanged(Trident::ITridentBrowser* browser, BOOL isHang)
{
    Hear(browser, L"OnHangStateChanged(" + std::to_wstring(isHang) + L")");
    return S_OK;
}

HRESULT TestSink::OnCrash(Trident::ITridentBrowser* browser)
{
    Hear(browser, L"OnCrash()");
    return S_OK;
}

HRESULT TestSink::OnBeforeNavigate(Trident::ITridentBrowser* browser, const wchar_t* url)
{
    Hear(browser, L"OnBeforeNavigate(" + std::wstring(url) + L")");
    return S_OK;
}

HRESULT TestSink::OnNavigateComplete(Trident::ITridentBrowser* browser, const wchar_t* url)
{
    Hear(browser, L"OnNavigateComplete(" + std::wstring(url) + L")");
    return S_OK;
}

HRESULT TestSink::OnDocumentComplete(Trident::ITridentBrowser* browser, const wchar_t* url)
{
    Hear(browser, L"OnDocumentComplete(" + std::wstring(url) + L")");
    return S_OK;
}

HRESULT TestSink::OnTitleChanged(Trident::ITridentBrowser* browser, const wchar_t* title)
{
    Hear(browser, L"OnTitleChanged(" + std::wstring(title) + L")");
    return S_OK;
}

HRESULT TestSink::Reserved12(Trident::ITridentBrowser* browser, DWORD_PTR)
{
    Hear(browser, L"Reserved12");
    return S_OK;
}

HRESULT TestSink::OnCommandStateChange(Trident::ITridentBrowser* browser, int command, BOOL enable)
{
    Hear(browser, L"OnCommandStateChange(" + std::to_wstring(command) + L"," + std::to_wstring(enable) + L")");
    return S_OK;
}

HRESULT TestSink::Reserved14(Trident::ITridentBrowser* browser, DWORD_PTR)
{
    Hear(browser, L"Reserved14");
    return S_OK;
}

HRESULT TestSink::OnNavigateError(Trident::ITridentBrowser* browser, const wchar_t* url, int status)
{
    wchar_t hex[16];
    swprintf(hex, 16, L"0x%08X", static_cast<unsigned>(status));
    Hear(browser, L"OnNavigateError(" + std::wstring(url) + L"," + hex + L")");
    return S_OK;
}

HRESULT TestSink::OnIFrameNavigateError(Trident::ITridentBrowser* browser, const wchar_t* text, int status)
{
    wchar_t hex[16];
    swprintf(hex, 16, L"0x%08X", static_cast<unsigned>(status));
    Hear(browser, L"OnIFrameNavigateError(" + std::wstring(text) + L"," + hex + L")");
    return S_OK;
}

Engine& TheEngine()
{
    static Engine engine;
    if (engine.engine)
        return engine;
    engine.module = LoadLibraryW(L"ZRTrident3.dll");
    if (!engine.module) {
        ADD_FAILURE() << "ZRTrident3.dll does not load";
        return engine;
    }
    auto getClassObject = reinterpret_cast<Trident::GetClassObjectProc>(
        reinterpret_cast<void*>(GetProcAddress(engine.module, "GetClassObject")));
    if (!getClassObject || FAILED(getClassObject(Trident::CLSID_TridentEngine,
                                                 reinterpret_cast<Trident::ITridentEngine**>(&engine.engine)))) {
        ADD_FAILURE() << "no engine class object";
        return engine;
    }
    engine.mainParts = new TestMainParts;
    engine.external = new TestExternal(engine.engine);
    engine.delegate = new TestDelegate(engine.mainParts, engine.external);
    EXPECT_EQ(S_OK, Slots::Initialize(engine.engine, static_cast<Trident::IZRTrident3Delegate*>(engine.delegate)));

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"TridentTestHost";
    RegisterClassW(&windowClass);
    engine.host = CreateWindowExW(0, L"TridentTestHost", L"host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 640,
                                  480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(nullptr, engine.host);
    return engine;
}

void TridentTest::SetUp()
{
    ASSERT_NE(nullptr, engine.engine);
    stand.Reset();
    KavioHost::ClearCallLog();
    engine.delegate->renderPath.clear();
    engine.delegate->messages.clear();
    engine.delegate->walk.clear();
    engine.delegate->scriptResults.clear();
    engine.external->calls.clear();
}

void TridentTest::TearDown()
{
    for (void* browser : m_browsers) {
        Slots::Close(browser);
        Slots::Release(browser);
    }
    m_browsers.clear();
    EXPECT_EQ(1, stand.RunUntilIdle(10000));
    EXPECT_EQ(0, stand.OpenScriptExpectations()) << "expected script errors that did not happen";
    if (HasFailure()) {
        for (int i = 0; i < KavioHost::CallLogSize(); ++i)
            std::wcerr << KavioHost::CallLogEntry(i) << L"\n";
    }
}

void* TridentTest::NewBrowser(TestSink* sink, HRESULT* createResult)
{
    void* browser = nullptr;
    EXPECT_EQ(S_OK, Slots::CreateBrowser(engine.engine, &browser));
    if (!browser)
        return nullptr;
    m_browsers.push_back(browser);
    if (sink) {
        sink->expectedBrowser = browser;
        EXPECT_EQ(S_OK, Slots::Advise(browser, static_cast<Trident::IUIWebBrowserEvents*>(sink)));
    }
    const HRESULT hr = Slots::Create(browser, engine.host, L"", LastId());
    if (createResult)
        *createResult = hr;
    else
        EXPECT_EQ(S_OK, hr);
    return browser;
}

void TridentTest::Idle()
{
    EXPECT_EQ(1, stand.RunUntilIdle(10000)) << "the engine did not become idle";
}

std::wstring TridentTest::ExeFolderUrl(const std::wstring& name)
{
    return L"file:///" + kvltest::ExeDirectory() + L"\\" + name;
}

} // namespace trident_test
