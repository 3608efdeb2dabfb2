#include "tests/pagecommands/PageFixture.h"

#include "framework/hostaccess/HostLog.h"
#include "tests/host_lib/HostLib.h"
#include "web/common/ScriptText.h"
#include "web/common/PageJson.h"

#include <duktape.h>

#include <set>

namespace pagetest {
namespace {

std::set<const FakeBrowser*>& LiveBrowsers()
{
    static std::set<const FakeBrowser*> live;
    return live;
}

// Script text as the page's engine takes it: UTF-8, with a unit of a broken
// surrogate pair written on its own (as the engine itself keeps such units).
std::string ToEngine(const std::wstring& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned unit = static_cast<unsigned short>(text[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
            const unsigned next = static_cast<unsigned short>(text[i + 1]);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                const unsigned code = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
                out += static_cast<char>(0xF0 | (code >> 18));
                out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
                ++i;
                continue;
            }
        }
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (unit < 0x800) {
            out += static_cast<char>(0xC0 | (unit >> 6));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (unit >> 12));
            out += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return out;
}

std::wstring FromEngine(const char* bytes, size_t length)
{
    std::wstring out;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length;) {
        unsigned code = b[i];
        size_t more = 0;
        if (code >= 0xF0) {
            code &= 0x07;
            more = 3;
        } else if (code >= 0xE0) {
            code &= 0x0F;
            more = 2;
        } else if (code >= 0xC0) {
            code &= 0x1F;
            more = 1;
        }
        ++i;
        for (; more > 0 && i < length; --more, ++i)
            code = (code << 6) | (b[i] & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}

const char kPageScript[] = "var sentinel = 'untouched';"
                           "var received = [];"
                           "function on_hostapp_callback(f, j) { received.push([f, j]); }";

} // namespace

std::wstring Wide(const std::string& utf8)
{
    return Kavio::Utf8ToWide(utf8.data(), static_cast<int>(utf8.size()));
}

std::string Utf8(const std::wstring& wide)
{
    return Kavio::WideToUtf8(wide.data(), static_cast<int>(wide.size()));
}

// ---- ScriptPage

ScriptPage::ScriptPage() : m_context(duk_create_heap_default())
{
    duk_eval_string_noresult(m_context, kPageScript);
}

ScriptPage::~ScriptPage()
{
    duk_destroy_heap(m_context);
}

bool ScriptPage::Run(const std::wstring& script)
{
    const std::string source = ToEngine(script);
    if (duk_peval_lstring(m_context, source.data(), source.size()) != 0) {
        duk_size_t length = 0;
        const char* text = duk_safe_to_lstring(m_context, -1, &length);
        m_error = FromEngine(text, length);
        duk_pop(m_context);
        return false;
    }
    duk_pop(m_context);
    m_error.clear();
    return true;
}

std::wstring ScriptPage::StringResult(const char* expression)
{
    duk_eval_string(m_context, expression);
    duk_size_t length = 0;
    const char* text = duk_safe_to_lstring(m_context, -1, &length);
    std::wstring value = FromEngine(text, length);
    duk_pop(m_context);
    return value;
}

std::wstring ScriptPage::Sentinel()
{
    return StringResult("String(sentinel)");
}

std::vector<std::vector<std::wstring>> ScriptPage::Received()
{
    std::vector<std::vector<std::wstring>> calls;
    duk_get_global_string(m_context, "received");
    const duk_size_t count = duk_get_length(m_context, -1);
    for (duk_size_t i = 0; i < count; ++i) {
        duk_get_prop_index(m_context, -1, static_cast<duk_uarridx_t>(i));
        std::vector<std::wstring> args;
        const duk_size_t argCount = duk_get_length(m_context, -1);
        for (duk_size_t a = 0; a < argCount; ++a) {
            duk_get_prop_index(m_context, -1, static_cast<duk_uarridx_t>(a));
            if (duk_is_string(m_context, -1)) {
                duk_size_t length = 0;
                const char* text = duk_get_lstring(m_context, -1, &length);
                args.push_back(FromEngine(text, length));
            } else {
                args.push_back(L"<not a string>");
            }
            duk_pop(m_context);
        }
        calls.push_back(args);
        duk_pop(m_context);
    }
    duk_pop(m_context);
    return calls;
}

// ---- RecordingWindow

RecordingWindow::RecordingWindow()
{
    static const wchar_t kClass[] = L"PageCommandTestWindow";
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = &RecordingWindow::Procedure;
    info.hInstance = GetModuleHandleW(nullptr);
    info.lpszClassName = kClass;
    RegisterClassExW(&info);
    m_window = CreateWindowExW(0, kClass, L"", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                               GetModuleHandleW(nullptr), this);
}

RecordingWindow::~RecordingWindow()
{
    DestroyWindow(m_window);
}

LRESULT CALLBACK RecordingWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_NCLBUTTONDOWN) {
        self->received.push_back({message, wParam, lParam});
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// ---- Printing

void PrintTo(const Reply& reply, std::ostream* out)
{
    *out << "Reply(" << reply.request << ", " << reply.data << ", " << reply.retCode << ", " << reply.msg << ")";
}

void PrintTo(const HostAppCall& call, std::ostream* out)
{
    *out << "HostAppCallback(" << ::testing::PrintToString(Utf8(call.function)) << ", "
         << ::testing::PrintToString(Utf8(call.json)) << ")";
}

void PrintTo(const LogLine& line, std::ostream* out)
{
    *out << line.level << ":" << ::testing::PrintToString(Utf8(line.text));
}

void PrintTo(const ScriptCallText& call, std::ostream* out)
{
    *out << call.function << "(" << call.format << "," << ::testing::PrintToString(call.text) << ")";
}

// ---- FakeBrowser

Kavio::SavedDataStore* FakeBrowser::storeForNext = nullptr;

FakeBrowser::FakeBrowser() : commands(*this, this->m_pLifetime, *storeForNext)
{
    LiveBrowsers().insert(this);
}

FakeBrowser::~FakeBrowser()
{
    LiveBrowsers().erase(this);
    KavioHost::LogCall(L"Owner", L"~FakeBrowser()");
}

bool FakeBrowser::IsAlive(const FakeBrowser* browser)
{
    return LiveBrowsers().count(browser) != 0;
}

void FakeBrowser::Note(const wchar_t* operation)
{
    EXPECT_TRUE(IsAlive(this)) << "the commands called " << Utf8(operation) << " on a control that is gone";
    KavioHost::LogCall(L"Owner", L"%ls", operation);
}

Kavio::CEventCore& FakeBrowser::PageCore()
{
    EXPECT_TRUE(IsAlive(this));
    return *this;
}

Kavio::UILibInfo* FakeBrowser::PageHostContext()
{
    EXPECT_TRUE(IsAlive(this));
    return this->m_pUILibInfo;
}

void FakeBrowser::SendPageReply(const Json::Value& request, const Json::Value& data, int retCode,
                                const std::string& msg)
{
    Note(L"SendPageReply");
    EXPECT_TRUE(request.isObject());
    replies.push_back({Kavio::PageJson::CompactText(request), Kavio::PageJson::CompactText(data), retCode, msg});
}

void FakeBrowser::CallHostAppCallback(const std::wstring& function, const std::wstring& json)
{
    Note(L"CallHostAppCallback");
    hostAppCalls.push_back({function, json});
    if (page) {
        EXPECT_TRUE(page->Run(Kavio::HostCallbackScript(function, json))) << Utf8(page->LastError());
    }
    if (onHostAppCallback)
        onHostAppCallback();
}

bool FakeBrowser::NavigatePage(const std::wstring& url)
{
    Note(L"NavigatePage");
    navigations.push_back(url);
    if (url.empty())
        return false;
    previousUrl = currentUrl;
    currentUrl = url;
    return true;
}

std::wstring FakeBrowser::PreviousPageUrl()
{
    Note(L"PreviousPageUrl");
    return previousUrl;
}

void FakeBrowser::RefreshPage()
{
    Note(L"RefreshPage");
    ++refreshes;
}

void FakeBrowser::MarkPageClosed()
{
    Note(L"MarkPageClosed");
    closed = true;
}

HWND FakeBrowser::PageWindow()
{
    Note(L"PageWindow");
    return window;
}

Kavio::IPageCommandOwner::FlashState FakeBrowser::PageFlashState()
{
    Note(L"PageFlashState");
    return flash;
}

// ---- PageCommandTest

PageCommandTest::PageCommandTest()
{
    FakeBrowser::storeForNext = &store;
    browser = MakeBrowser();
    ClearHost();
}

PageCommandTest::~PageCommandTest()
{
    ReleaseAll();
    FakeBrowser::storeForNext = nullptr;
}

FakeBrowser* PageCommandTest::MakeBrowser(int parent, const wchar_t* name)
{
    return MakeA<FakeBrowser>(parent, name);
}

FakeBrowser* PageCommandTest::MakeBrowserOverNewStore()
{
    otherStores.emplace_back();
    FakeBrowser::storeForNext = &otherStores.back();
    FakeBrowser* made = MakeBrowser();
    FakeBrowser::storeForNext = &store;
    return made;
}

int PageCommandTest::MakeHostControl(unsigned type, const wchar_t* name, int parent, RECT rect)
{
    return host.UILib()->CreateChild(hostlib::TypeBag(type, rect).get(), name, parent);
}

std::vector<LogLine> PageCommandTest::LogLines()
{
    std::vector<LogLine> lines;
    for (const KavioHost::LoggedLine& line : kvltest::PublishedServices().Logger().Lines())
        lines.push_back({line.level, line.text});
    return lines;
}

std::vector<ScriptCallText> PageCommandTest::ScriptCalls()
{
    std::vector<ScriptCallText> calls;
    for (const KavioHost::ScriptCall& call : kvltest::PublishedServices().Dispatcher().Calls()) {
        ScriptCallText entry{call.function, call.format, ""};
        if (call.arguments.size() == 1 && call.arguments[0].kind == 's')
            entry.text = call.arguments[0].text;
        else
            entry.text = "<" + std::to_string(call.arguments.size()) + " arguments>";
        calls.push_back(entry);
    }
    return calls;
}

void PageCommandTest::ClearHost()
{
    kvltest::PublishedServices().Logger().Clear();
    kvltest::PublishedServices().Dispatcher().Clear();
    KavioHost::ClearCallLog();
}

} // namespace pagetest
