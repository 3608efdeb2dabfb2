// The slot positions of the factory interface as the host calls them: an object
// built from include/kavio/ComponentFactory.h, called through raw slot numbers.
#include <kavio/ComponentFactory.h>

#include "tests/support/SlotCall.h"

#include <gtest/gtest.h>

#include <string>

using kvltest::CallSlot;

namespace {

class RecordingFactory final : public Kavio::IKavioComponentFactory {
public:
    std::wstring calls;

    int GetComponentID() override { return 361; }
    int GetVersion() override { return 1; }
    void Release(int) override { calls += L"Release;"; }
    int GetHostFlag() override { return 0; }
    void SetHostFlag(int) override {}
    void Reserved5() override {}
    void Reserved6() override {}
    void Reserved7() override {}
    Kavio::IComponent* CreateComponent(int id, const wchar_t* path) override
    {
        calls += L"Create(" + std::to_wstring(id) + L"," + (path ? path : L"null") + L");";
        return this;
    }
    void QueryLogSettings(const wchar_t* name, int id, Kavio::TLogHelpBase*, int* fileOutput,
                          Kavio::LogFileSettings** settings) override
    {
        calls += L"Query(" + std::wstring(name) + L"," + std::to_wstring(id) + L");";
        *fileOutput = 1;
        *settings = &record;
    }
    void Reserved10() override {}
    void Reserved11() override {}
    void Reserved12() override {}
    void Reserved13() override {}
    void Reserved14() override {}
    void Reserved15() override {}
    void Reserved16() override {}
    int IsManagedComponent(Kavio::IComponent*) override
    {
        calls += L"IsManaged;";
        return 7;
    }
    void Reserved18() override {}
    HANDLE RenewLogFile() override
    {
        calls += L"Renew;";
        return reinterpret_cast<HANDLE>(0x1234);
    }

    Kavio::LogFileSettings record = {nullptr, INVALID_HANDLE_VALUE, 99};
};

} // namespace

TEST(FactoryContract, SlotsAsTheHostCallsThem)
{
    RecordingFactory factory;
    void* object = static_cast<Kavio::IKavioComponentFactory*>(&factory);
    EXPECT_EQ(CallSlot<void*>(object, 8, 214, L"k.ini"), object);
    int fileOutput = 0;
    void* settings = nullptr;
    CallSlot<void>(object, 9, L"", 5, static_cast<void*>(nullptr), &fileOutput, &settings);
    EXPECT_EQ(CallSlot<int>(object, 17, object), 7);
    EXPECT_EQ(CallSlot<void*>(object, 19), reinterpret_cast<void*>(0x1234));
    CallSlot<void>(object, 2, 0);
    EXPECT_EQ(factory.calls, L"Create(214,k.ini);Query(,5);IsManaged;Renew;Release;");
    EXPECT_EQ(fileOutput, 1);
    EXPECT_EQ(settings, &factory.record);
    // The record's field order: lock, file, size limit.
    EXPECT_EQ(offsetof(Kavio::LogFileSettings, hFile), 4u);
    EXPECT_EQ(offsetof(Kavio::LogFileSettings, dwMaxSize), 8u);
}
