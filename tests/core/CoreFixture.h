// Shared fixture of the core tests: a stand-in host, the process's host service
// object, recording layers and the test controls.
#pragma once

#include "framework/bag/VariableParam2.h"
#include "framework/core/WinCore.h"
#include "framework/scaffold/CustomImpl.h"
#include "host/log/CallLog.h"
#include "host/ui/Host.h"
#include "tests/support/CallLogTools.h"
#include "tests/support/LayerStub.h"
#include "tests/support/PublishedServices.h"
#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace coretest {

constexpr unsigned kTestControlId = 0x01F0F001;
constexpr unsigned kTestWinControlId = 0x01F0F002;

using kvltest::Hex;
using kvltest::PublishedServices;
using kvltest::TakeCallLog;

// A layer that records what the core asks of it.
class TestLayer final : public kvltest::LayerStub {
public:
    TestLayer(const wchar_t* name, int width, int height) : LayerStub(width, height), m_name(name) {}

    void Draw(Kavio::IUICanvas*, int x, int y) override { Log(L"Draw(%d,%d)", x, y); }
    void SetAlpha(BYTE alpha) override { Log(L"SetAlpha(%d)", alpha); }
    BOOL IsVisible() override { return m_visible; }
    void SetVisible(BOOL show) override
    {
        Log(L"SetVisible(%d)", show);
        m_visible = show != 0;
    }
    int HitTest(int x, int y) override
    {
        Log(L"HitTest(%d,%d)", x, y);
        return hitAnswer;
    }
    void SetOwner(int owner, int reserved) override { Log(L"SetOwner(%d,%d)", owner, reserved); }
    void SetClipRect(const RECT* clip) override
    {
        Log(L"SetClipRect({%ld,%ld,%ld,%ld})", clip->left, clip->top, clip->right, clip->bottom);
    }
    void SetOwnerCore(Kavio::IControlCore*) override { Log(L"SetOwnerCore()"); }

    int hitAnswer = 1;

private:
    template <class... Args>
    void Log(const wchar_t* format, Args... args)
    {
        KavioHost::LogCall(m_name.c_str(), format, args...);
    }

    std::wstring m_name;
    bool m_visible = true;
};

struct ITestControl : Kavio::IControl {
    virtual int Own65() = 0; // 65
    virtual int Own66() = 0; // 66

protected:
    ~ITestControl() = default;
};

} // namespace coretest

namespace Kavio {
template <>
struct ControlRow<coretest::kTestControlId> {
    static constexpr ControlInfo value{coretest::kTestControlId, 67, L"ITestControl"};
};
template <>
struct ControlRow<coretest::kTestWinControlId> {
    static constexpr ControlInfo value{coretest::kTestWinControlId, 67, L"ITestWinControl"};
};
} // namespace Kavio

namespace coretest {

// A bare control on a core: logs its finalisation and destruction, and reads
// the message keys in HandleMessage the way controls do.
template <class Core, unsigned ID>
class TestControlOn final : public Kavio::TCustomImpl<ITestControl, TestControlOn<Core, ID>, Core, ID> {
    using Base = Kavio::TCustomImpl<ITestControl, TestControlOn<Core, ID>, Core, ID>;

public:
    ~TestControlOn() { KavioHost::LogCall(L"TestControl", L"~TestControl()"); }

    int Own65() override { return 65; }
    int Own66() override { return 66; }

    BOOL CoreHandleMessage(Kavio::IVariableParam* msg)
    {
        Kavio::ReadWindowMessage(msg, &lastMessage);
        return 0;
    }

    void ControlFinalize()
    {
        KavioHost::LogCall(L"TestControl", L"ComponentFinalize()");
        Base::ControlFinalize();
    }

    Kavio::IControlCore* Core_() { return static_cast<Kavio::IControlCore*>(this); }
    Kavio::IControl* Control() { return static_cast<Kavio::IControl*>(this); }
    Kavio::UILibInfo* ContextOf() { return this->m_pUILibInfo; }

    Kavio::WindowMessage lastMessage = {};
};

using TestControl = TestControlOn<Kavio::CEventCore, kTestControlId>;
using TestWinControl = TestControlOn<Kavio::CWinCore, kTestWinControlId>;

// The first bag a host hands a control.
std::unique_ptr<Kavio::CVariableParam2> HostBag(KavioHost::Host& host, int parent, const wchar_t* name);

class CoreTest : public ::testing::Test {
protected:
    CoreTest();
    ~CoreTest() override;

    // Creates a test control in the host under `parent` (0: a root), as a host does:
    // the first bag through IControl::SetProperty, then IControl::Create.
    TestControl* Make(int parent, const wchar_t* name, RECT rect = RECT{0, 0, 100, 50})
    {
        return MakeA<TestControl>(parent, name, rect);
    }
    template <class T>
    T* MakeA(int parent, const wchar_t* name, RECT rect = RECT{0, 0, 100, 50})
    {
        auto* control = new T;
        Place(control->Control(), parent, name, rect);
        return control;
    }
    // Releases every control made here, last first.
    void ReleaseAll();
    // A layer that outlives the controls of the test.
    TestLayer& Layer(const wchar_t* name, int width = 10, int height = 10);

    std::vector<std::unique_ptr<TestLayer>> layers;
    KavioHost::Host host{400, 300};
    std::vector<Kavio::IControl*> made;

private:
    void Place(Kavio::IControl* control, int parent, const wchar_t* name, RECT rect);
};

} // namespace coretest
