/*
 * Builds the surroundings the Trident browser tests run in and turns what the host and the engine
 * recorded into values a test can compare. The constructor prepares the root window and loads the
 * control module, SetUp empties the records, MakeBrowser creates controls and keeps their handles,
 * and TearDown destroys them, waits for the engine and looks for leftovers. Script calls and log
 * lines are held by the object PublishedServices() returns, not by the fixture, so they are
 * cleared between tests. UI events arrive through the EventRecorder that MakeBrowser attaches.
 */
#include "tests/tridentbrowser/BrowserFixture.h"

#include <kavio/LayerManager.h>
#include <kavio/UILib.h>

#include <cstdlib>
#include <iostream>

namespace tridentbrowser {

// Its address is what counts: it serves as the host's script context, and the value is not read
// here.
int BrowserTest::s_scriptObject = 0;

void PrintTo(const HeardEvent& event, std::ostream* out)
{
    char type[16];
    // The tests write event codes in hex, so failures print them alike; prefix, eight digits and
    // terminator need 11 of the 16 characters.
    snprintf(type, sizeof type, "0x%X", static_cast<unsigned>(event.type));
    *out << "{" << type << ", \"" << testing::PrintToString(event.text) << "\", " << testing::PrintToString(event.name)
         << ", " << testing::PrintToString(event.json) << ", " << event.back << ", " << event.forward << "}";
}

std::vector<std::string> ScriptCalls()
{
    std::vector<std::string> calls;
    for (const KavioHost::ScriptCall& call : kvltest::PublishedServices().Dispatcher().Calls()) {
        // The result reads function(format,arguments), for example "on_50(oiii,o,0,0,7)" for a
        // control with handle 7.
        std::string text = call.function + "(" + call.format;
        for (const KavioHost::ScriptArgument& argument : call.arguments) {
            text += ",";
            switch (argument.kind) {
            case 'o': text += argument.object ? "o" : "o:null"; break;
            case 'i':
            case 'b': text += std::to_string(argument.number); break;
            default: text += argument.text; break;
            }
        }
        calls.push_back(text + ")");
    }
    return calls;
}

std::vector<std::wstring> LogLines()
{
    std::vector<std::wstring> lines;
    for (const KavioHost::LoggedLine& line : kvltest::PublishedServices().Logger().Lines())
        lines.push_back(std::to_wstring(line.level) + L":" + line.text);
    return lines;
}

void ClearHostServices()
{
    kvltest::PublishedServices().Logger().Clear();
    kvltest::PublishedServices().Dispatcher().Clear();
}

void EventRecorder::OnUIEvent(int, Kavio::IVariableParam* bag)
{
    if (!bag)
        return;
    // Without a type the default 0 falls outside the range tested at the end, so the event is
    // dropped.
    HeardEvent event{bag->GetInt(4, 0)};
    auto text = [bag](unsigned key) {
        const wchar_t* value = bag->GetStringPtr(key);
        return value ? std::wstring(value) : std::wstring();
    };
    event.text = text(0x1300101);
    event.name = text(0x1300110);
    event.json = text(0x1300111);
    // A missing key leaves -1, which keeps "not sent" distinct from a sent 0.
    if (bag->HasInt(0x1300114))
        event.back = bag->GetInt(0x1300114, 0);
    if (bag->HasInt(0x1300115))
        event.forward = bag->GetInt(0x1300115, 0);
    // The host's own events of the root (shown, hidden, messages) are not the control's.
    if (event.type >= 0x1300100 && event.type < 0x1300200)
        heard.push_back(event);
}

BrowserTest::BrowserTest()
{
    kvltest::PublishedServices();
    host.SetScriptContext(&s_scriptObject);
    host.CreateRootWindow(L"Trident browser test");
    EXPECT_TRUE(host.LoadControlModule(L"KVLCustom.dll"));
}

BrowserTest::~BrowserTest()
{
    // Gives back the reference taken by the fixture's own LoadLibraryW.
    if (engineModule)
        FreeLibrary(engineModule);
}

void BrowserTest::SetUp()
{
    // A fatal failure here makes gtest skip the test body, which could do nothing without engine
    // or window.
    ASSERT_NE(nullptr, engineModule);
    ASSERT_NE(nullptr, host.RootWindow()) << "a display is needed";
    stand.Reset();
    KavioHost::ClearCallLog();
    ClearRecords();
}

void BrowserTest::TearDown()
{
    // Newest first. A handle the test has already destroyed, as in ClosingEndsTheBrowser, is still
    // listed and is passed again.
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
        lib->DestroyChild(*it);
    m_made.clear();
    EXPECT_EQ(1, stand.RunUntilIdle(10000));
    EXPECT_EQ(0, stand.OpenScriptExpectations()) << "expected script errors that did not happen";
    if (HasFailure()) {
        for (const std::wstring& line : kvltest::CallLogEntries())
            std::wcerr << line << L"\n";
    }
}

int BrowserTest::MakeBrowser(const BrowserOptions& options)
{
    KavioHost::UniqueBag bag(KavioHost::NewBag());
    bag->SetDword(kComponentType, kTridentBrowser);
    bag->SetInt(kX, options.x);
    bag->SetInt(kY, options.y);
    bag->SetInt(kWidth, options.width);
    bag->SetInt(kHeight, options.height);
    if (!options.initUrl.empty())
        bag->SetString(kInitUrl, options.initUrl.c_str());
    if (options.haveScroll >= 0)
        bag->SetInt(kHaveScroll, options.haveScroll);
    bag->SetInt(kHasScriptEvents, 1);
    // The bound name carries the code: key 0x400000 + 42 gets "on_42". Code 45 is left out, as it
    // is in the description's table.
    for (int code : {42, 43, 44, 46, 47, 48, 49, 50})
        bag->SetString(kScriptFunctionBase + code, (L"on_" + std::to_wstring(code)).c_str());
    const int handle = lib->CreateChild(bag.get(), L"browser", 0);
    // The listener needs the handle, so it is attached after creation; UI events raised during
    // CreateChild are not in events.heard.
    if (handle > 0) {
        m_made.push_back(handle);
        lib->AddUIEventListener(handle, &events);
    }
    return handle;
}

void* BrowserTest::Core(int handle)
{
    return host.LayerManager()->GetCore(handle);
}

void* BrowserTest::SinkOf(int browser) const
{
    // Reads the address out of the logged Advise call, where the hex digits end at the closing
    // bracket. Call it before ClearCallLog, which removes that entry.
    const std::wstring prefix = L"TridentBrowser#" + std::to_wstring(browser) + L".Advise(0x";
    for (const std::wstring& entry : kvltest::CallLogEntries({prefix}))
        return reinterpret_cast<void*>(std::wcstoul(entry.c_str() + prefix.size(), nullptr, 16));
    ADD_FAILURE() << "browser " << browser << " was not advised";
    return nullptr;
}

void BrowserTest::Idle()
{
    EXPECT_EQ(1, stand.RunUntilIdle(10000)) << "the engine did not become idle";
}

void BrowserTest::Load(int handle, const std::wstring& url, const std::wstring& html)
{
    stand.MapUrl(url.c_str(), html.c_str());
    EXPECT_TRUE(Navigate(handle, url.c_str()));
    Idle();
    // The call log is kept, so entries of the load can still be read.
    events.heard.clear();
    ClearHostServices();
}

std::wstring BrowserTest::Eval(int browser, const wchar_t* expression, const wchar_t* path)
{
    return stand.Evaluate(browser, path, expression);
}

void BrowserTest::ClearRecords()
{
    events.heard.clear();
    ClearHostServices();
}

std::wstring ExeFolderUrl(const std::wstring& name)
{
    return L"file:///" + kvltest::ExeDirectory() + L"\\" + name;
}

} // namespace tridentbrowser
