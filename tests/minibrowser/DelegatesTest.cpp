// Registrations across several delegates, as several window controls make
// them: each browser reports to the delegate registered most recently when
// it was made; Uninit ends the most recent registration, and a delegate
// whose last registration ended is told nothing more, its browsers closed.
#include "tests/minibrowser/ServerFixture.h"

#include "tests/support/CallLogTools.h"

using mbtest::Calls;
using mbtest::RecordingDelegate;
using mbtest::ServerTest;

namespace {

class DelegatesTest : public ServerTest {
protected:
    void SetUp() override
    {
        ServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        zr.MapUrl(L"http://site.test/a", L"<title>A</title><script>window.external.callcpp('hello', 'a');</script>");
    }
    Calls Registrations()
    {
        Calls names;
        for (int i = 0; i < mb.RegistrationCount(); ++i)
            names.push_back(mb.Registration(i) == &delegate ? L"first" : mb.Registration(i) == &second ? L"second"
                                                                                                        : L"other");
        return names;
    }
};

} // namespace

TEST_F(DelegatesTest, EachBrowserReportsToTheDelegateRegisteredWhenItWasMade)
{
    ASSERT_EQ(server->Init(&delegate), S_OK);
    const int one = CreateAsTheControlDoes(L"http://site.test/a");
    ASSERT_EQ(server->Init(&second), S_OK);
    const int two = CreateAsTheControlDoes(L"http://site.test/a");
    EXPECT_EQ(Registrations(), (Calls{L"first", L"second"}));
    EXPECT_EQ(delegate.references, 1);
    EXPECT_EQ(second.references, 1);
    EXPECT_EQ(mb.BrowserDelegate(one), &delegate);
    EXPECT_EQ(mb.BrowserDelegate(two), &second);
    Idle();
    EXPECT_EQ(delegate.calls,
              (Calls{L"OnBrowserCreated(0x1001)", L"OnTabAdded(0x1001,1)", L"OnJSCall(0x1001,1,hello,a)"}));
    EXPECT_EQ(second.calls,
              (Calls{L"OnBrowserCreated(0x1002)", L"OnTabAdded(0x1002,2)", L"OnJSCall(0x1002,2,hello,a)"}));

    // The second control goes first: its browser closes untold.
    second.calls.clear();
    const HWND window = server->GetWindow(two);
    EXPECT_EQ(mb.RunCallBack(2, 1), 1);
    EXPECT_EQ(server->Uninit(), S_OK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(second.references, 0);
    EXPECT_EQ(Registrations(), (Calls{L"first"}));
    Idle();
    EXPECT_TRUE(second.calls.empty()) << "not even what was queued before";

    // The first one's browser goes on, and the next browser is the first's.
    delegate.calls.clear();
    EXPECT_EQ(mb.OpenTab(one, L"http://site.test/a"), 2);
    Idle();
    const int three = CreateAsTheControlDoes(L"");
    EXPECT_EQ(mb.BrowserDelegate(three), &delegate);
    Idle();
    EXPECT_EQ(delegate.calls, (Calls{L"OnTabAdded(0x1001,2)", L"OnJSCall(0x1001,2,hello,a)",
                                     L"OnBrowserCreated(0x1003)"}));
    EXPECT_EQ(server->Uninit(), S_OK);
    EXPECT_EQ(mb.BrowserCount(), 0);
    EXPECT_EQ(server->Uninit(), E_UNEXPECTED) << "no registration is open";
    EXPECT_EQ(delegate.references, 0);
}

TEST_F(DelegatesTest, ADelegateRegisteredTwiceStaysUntilItsSecondUninit)
{
    ASSERT_EQ(server->Init(&delegate), S_OK);
    ASSERT_EQ(server->Init(&delegate), S_OK);
    EXPECT_EQ(delegate.references, 2);
    const int browser = CreateAsTheControlDoes(L"");
    EXPECT_EQ(server->Uninit(), S_OK);
    EXPECT_NE(server->GetWindow(browser), nullptr);
    Idle();
    EXPECT_EQ(delegate.calls, (Calls{L"OnBrowserCreated(0x1001)"}));
    EXPECT_EQ(server->Uninit(), S_OK);
    EXPECT_EQ(server->GetWindow(browser), nullptr);
    EXPECT_EQ(delegate.references, 0);
    EXPECT_EQ(kvltest::CallLogEntries({L"Delegate#"}),
              (Calls{L"Delegate#1.AddRef()", L"Delegate#1.AddRef()", L"Delegate#1.Release()",
                     L"Delegate#1.OnBrowserCreated(0x1001)", L"Delegate#1.Release()"}));
}

TEST_F(DelegatesTest, RefusedRegistrations)
{
    EXPECT_EQ(server->Init(nullptr), E_POINTER);
    mb.FailStep("IMiniBrowserServer::Init", E_OUTOFMEMORY, 1);
    EXPECT_EQ(server->Init(&delegate), E_OUTOFMEMORY);
    EXPECT_EQ(mb.RegistrationCount(), 0);
    EXPECT_EQ(delegate.references, 0) << "a refused registration holds no reference";
    ASSERT_EQ(server->Init(&delegate), S_OK);
    mb.FailStep("IMiniBrowserServer::Uninit", E_FAIL, 1);
    EXPECT_EQ(server->Uninit(), E_FAIL);
    EXPECT_EQ(mb.RegistrationCount(), 1) << "a refused Uninit ends nothing";
    EXPECT_EQ(server->Uninit(), S_OK);
    EXPECT_EQ(mb.RegistrationCount(), 0);
}

TEST_F(DelegatesTest, ADelegateMayEndItsRegistrationOrOpenAnotherInsideANotice)
{
    ASSERT_EQ(server->Init(&delegate), S_OK);
    int made = 0;
    delegate.onCall = [&](const std::wstring& call) {
        if (call == L"OnBrowserCreated(0x1001)") {
            // As a window control released by a script it called: the
            // control ends its registration; another control comes.
            EXPECT_EQ(server->Uninit(), S_OK);
            EXPECT_EQ(server->Init(&second), S_OK);
            made = CreateAsTheControlDoes(L"http://site.test/a");
        }
    };
    CreateAsTheControlDoes(L"http://site.test/a");
    Idle();
    EXPECT_EQ(delegate.calls, (Calls{L"OnBrowserCreated(0x1001)"})) << "its tab's notices were dropped";
    EXPECT_EQ(made, 0x1002);
    EXPECT_EQ(second.calls,
              (Calls{L"OnBrowserCreated(0x1002)", L"OnTabAdded(0x1002,1)", L"OnJSCall(0x1002,1,hello,a)"}))
        << "the first browser's tab id is free again";
    EXPECT_EQ(mb.BrowserCount(), 1);
}
