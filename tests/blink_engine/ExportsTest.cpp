// The engine library's exports, its class object and the failure switches,
// as the control's engine loading meets them.
#include "tests/blink_engine/EngineFixture.h"

#include "host/log/CallLog.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/Process.h"

using blinktest::CallChecked;
using blinktest::EngineTest;

namespace {

using Calls = std::vector<std::wstring>;

class ExportsTest : public EngineTest {
protected:
    void* Export(const char* name) { return zr.Find<void*>(name); }
    HRESULT GetClassObject(const GUID& clsid, Blink::IBlinkEngine** out)
    {
        return static_cast<HRESULT>(CallChecked(Export("GetClassObject"),
                                                {static_cast<unsigned>(reinterpret_cast<UINT_PTR>(&clsid)),
                                                 static_cast<unsigned>(reinterpret_cast<UINT_PTR>(out))},
                                                8));
    }
};

} // namespace

TEST_F(ExportsTest, GetClassObjectHandsOutTheOneEngineForItsClassOnly)
{
    const int before = zr.EngineReferences();
    Blink::IBlinkEngine* engine = nullptr;
    Blink::IBlinkEngine* again = nullptr;
    EXPECT_EQ(GetClassObject(Blink::CLSID_BlinkEngine, &engine), S_OK);
    EXPECT_EQ(GetClassObject(Blink::CLSID_BlinkEngine, &again), S_OK);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine, again);
    EXPECT_EQ(zr.EngineReferences(), before + 2);
    engine->Release();
    again->Release();
    EXPECT_EQ(zr.EngineReferences(), before);

    Blink::IBlinkEngine* other = reinterpret_cast<Blink::IBlinkEngine*>(1);
    EXPECT_EQ(GetClassObject(IID_IUnknown, &other), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(GetClassObject(Blink::CLSID_BlinkEngine, nullptr), E_POINTER);
    EXPECT_EQ(kvltest::CallLogEntries({L"ZrClient.GetClassObject"}).front(),
              L"ZrClient.GetClassObject({F74A0135-1F32-44EF-B67A-DBD69A79F989})");
}

TEST_F(ExportsTest, GetClassObjectFailsOnRequest)
{
    Blink::IBlinkEngine* engine = reinterpret_cast<Blink::IBlinkEngine*>(1);
    zr.FailStep("GetClassObject", E_ACCESSDENIED, 1);
    EXPECT_EQ(GetClassObject(Blink::CLSID_BlinkEngine, &engine), E_ACCESSDENIED);
    EXPECT_EQ(engine, nullptr);
    EXPECT_EQ(GetClassObject(Blink::CLSID_BlinkEngine, &engine), S_OK) << "for one call only";
    engine->Release();

    // Failing after writing the out-pointer: what it wrote is no engine.
    zr.FailStep("GetClassObject.written", E_FAIL, -1);
    Blink::IBlinkEngine* written = nullptr;
    EXPECT_EQ(GetClassObject(Blink::CLSID_BlinkEngine, &written), E_FAIL);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(GetClassObject(Blink::CLSID_BlinkEngine, &written), E_FAIL) << "for every call";
    AllowUnexpected(1);
    written->Release();
    EXPECT_FALSE(
        kvltest::CallLogEntries({L"unexpected call: IBlinkEngine (left by a refused GetClassObject), 2"}).empty());
    zr.FailStep("GetClassObject.written", S_OK, 0);
    EXPECT_EQ(GetClassObject(Blink::CLSID_BlinkEngine, &engine), S_OK);
    engine->Release();
}

TEST_F(ExportsTest, GetCurrentStateAndPrefetch)
{
    auto state = zr.Find<Blink::GetCurrentStateProc>("GetCurrentState");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state(), 1);
    zr.SetEngineState(7);
    EXPECT_EQ(state(), 7);
    CallChecked(Export("Prefetch"), {0}, 4);
    EXPECT_EQ(kvltest::CallLogEntries({L"ZrClient."}),
              (Calls{L"ZrClient.GetCurrentState()=1", L"ZrClient.GetCurrentState()=7", L"ZrClient.Prefetch(0)"}));
}

TEST_F(ExportsTest, StepsFailOnRequestWithoutEffect)
{
    Blink::IWebPageHost* host = reinterpret_cast<Blink::IWebPageHost*>(1);
    zr.FailStep("IBlinkEngine::CreateWebPageHost", E_OUTOFMEMORY, 1);
    EXPECT_EQ(Engine()->CreateWebPageHost(&host), E_OUTOFMEMORY);
    EXPECT_EQ(host, nullptr);
    zr.FailStep("IBlinkEngine::CreateWebPageHost", S_OK, 1);
    EXPECT_EQ(Engine()->CreateWebPageHost(&host), S_OK) << "succeeds without a page host";
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(zr.LivePageHosts(), 0);

    zr.FailStep("IWebPageHost::Initialize", E_FAIL, 1);
    zr.FailStep("IWebPageHost::GetWebBrowser", S_OK, 1);
    auto page = std::make_unique<blinktest::TestPage>();
    ASSERT_EQ(Engine()->CreateWebPageHost(&page->host), S_OK);
    page->id = zr.LastPageId();
    EXPECT_EQ(page->host->Initialize(window, RECT{0, 0, 50, 50}, L"", 1), E_FAIL);
    EXPECT_EQ(zr.LaunchCount(page->id), 0) << "a refused step has no effect";
    EXPECT_EQ(page->host->GetWebBrowser(&page->browser), S_OK);
    EXPECT_EQ(page->browser, nullptr);
    const std::wstring n = std::to_wstring(page->id);
    EXPECT_EQ(kvltest::CallLogEntries({L"PageHost#" + n}),
              (Calls{L"PageHost#" + n + L".Initialize(" + blinktest::Hex(window) + L",(0,0,50,50),,1)",
                     L"PageHost#" + n + L".Failed(IWebPageHost::Initialize,0x80004005)",
                     L"PageHost#" + n + L".GetWebBrowser()",
                     L"PageHost#" + n + L".Failed(IWebPageHost::GetWebBrowser,0x00000000)"}));

    EXPECT_EQ(page->host->Initialize(window, RECT{0, 0, 50, 50}, L"", 1), S_OK);
    EXPECT_EQ(page->host->GetWebBrowser(&page->browser), S_OK);
    zr.FailStep("IWebBrowser2::Navigate2", E_ABORT, -1);
    EXPECT_EQ(Navigate(*page, L"about:blank"), E_ABORT);
    Idle();
    EXPECT_TRUE(page->sink.calls.empty());
}

TEST_F(ExportsTest, TheVariantWithoutOptionalExports)
{
    EXPECT_EQ(kvltest::RunThisTestInChild("NoStateVariant.DISABLED_HasOnlyGetClassObject"), 0);
}

// Runs alone in a child process: one zrclient.dll per process.
TEST(NoStateVariant, DISABLED_HasOnlyGetClassObject)
{
    HMODULE module = LoadLibraryW((kvltest::ExeDirectory() + L"\\ZRBlinkNoState\\zrclient.dll").c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetProcAddress(module, "GetCurrentState"), nullptr);
    EXPECT_EQ(GetProcAddress(module, "Prefetch"), nullptr);
    auto get = reinterpret_cast<Blink::GetClassObjectProc>(reinterpret_cast<void*>(GetProcAddress(module, "GetClassObject")));
    ASSERT_NE(get, nullptr);
    Blink::IBlinkEngine* engine = nullptr;
    ASSERT_EQ(get(Blink::CLSID_BlinkEngine, &engine), S_OK);
    Blink::IWebPageHost* host = nullptr;
    ASSERT_EQ(engine->CreateWebPageHost(&host), S_OK);
    HWND parent = CreateWindowExW(0, L"Static", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(host->Initialize(parent, RECT{0, 0, 10, 10}, L"", 1), S_OK) << "its page process is beside it";
    host->Release();
    engine->Release();
    DestroyWindow(parent);
}
