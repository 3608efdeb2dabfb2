// The stand-in factory module: the export CreateComponent answers the one
// component factory (361), which creates the host parts, hands out the file
// log settings and renews the log file. Every call is recorded in the call
// log; the switches of KavFactControl.h turn on the failure modes.
#include "host/factory/KavFactControl.h"

#include <kavio/ComponentFactory.h>

#include "host/log/CallLog.h"
#include "host/parts/PartBase.h"
#include "host/parts/Parts.h"
#include "host/ui/OwnedHandles.h"

#include <algorithm>
#include <string>
#include <vector>

namespace KavioHost {

namespace {

class CFactory final : public Kavio::IKavioComponentFactory {
public:
    CFactory() { InitializeCriticalSection(&m_lock); }
    CFactory(const CFactory&) = delete;
    CFactory& operator=(const CFactory&) = delete;

    // IComponent: the factory lives as long as the module; Release keeps it.
    int GetComponentID() override
    {
        LogCall(L"Factory", L"GetComponentID()");
        return Kavio::CID_COMPONENT_FACTORY;
    }
    int GetVersion() override
    {
        LogCall(L"Factory", L"GetVersion()");
        return 1;
    }
    void Release(int force) override { LogCall(L"Factory", L"Release(%d)", force); }
    int GetHostFlag() override
    {
        LogCall(L"Factory", L"GetHostFlag()");
        return m_hostFlag;
    }
    void SetHostFlag(int value) override
    {
        LogCall(L"Factory", L"SetHostFlag(%d)", value);
        m_hostFlag = value;
    }
    void Reserved5() override { LogUnexpected(L"IComponent", 5); }
    void Reserved6() override { LogUnexpected(L"IComponent", 6); }
    void Reserved7() override { LogUnexpected(L"IComponent", 7); }

    Kavio::IComponent* CreateComponent(int componentId, const wchar_t* settingsPath) override
    {
        LogCall(L"Factory", L"CreateComponent(%d,%ls)", componentId, settingsPath ? settingsPath : L"null");
        if (m_partCreationNull)
            return nullptr;
        try {
            switch (componentId) {
            case Kavio::CID_WIN_CONTROL:
                return CreateWinControl();
            case Kavio::CID_MULTISTATE_BG_LAYER:
                return CreateBackgroundLayer();
            case Kavio::CID_ONE_LINE_TEXT_LAYER:
                return CreateTextLayer();
            case Kavio::CID_VORN_IMAGE_BOX:
                return CreateImageBox();
            case Kavio::CID_MULTISTATE_IMAGE_BOX:
                return CreateStateImageBox();
            case Kavio::CID_CURSOR_FACTORY:
                return CreateCursorFactory();
            case Kavio::CID_CUSTOM_DRAW_LAYER:
                return CreateCustomDrawLayer();
            case Kavio::CID_UI_PROPERTY:
                return CreateUIProperty();
            default:
                return nullptr;
            }
        } catch (...) {
            return nullptr;
        }
    }

    void QueryLogSettings(const wchar_t* name, int componentId, Kavio::TLogHelpBase* writer, int* fileOutput,
                          Kavio::LogFileSettings** settings) override
    {
        LogCall(L"Factory", L"QueryLogSettings(%ls,%d)", name ? name : L"null", componentId);
        const bool on = m_settings.hFile != INVALID_HANDLE_VALUE;
        if (fileOutput)
            *fileOutput = on ? 1 : 0;
        if (settings)
            *settings = on ? &m_settings : nullptr;
    }
    void Reserved10() override { LogUnexpected(L"IKavioComponentFactory", 10); }
    void Reserved11() override { LogUnexpected(L"IKavioComponentFactory", 11); }
    void Reserved12() override { LogUnexpected(L"IKavioComponentFactory", 12); }
    void Reserved13() override { LogUnexpected(L"IKavioComponentFactory", 13); }
    void Reserved14() override { LogUnexpected(L"IKavioComponentFactory", 14); }
    void Reserved15() override { LogUnexpected(L"IKavioComponentFactory", 15); }
    void Reserved16() override { LogUnexpected(L"IKavioComponentFactory", 16); }
    int IsManagedComponent(Kavio::IComponent* part) override
    {
        LogCall(L"Factory", L"IsManagedComponent(%ls)", part ? L"part" : L"null");
        if (!m_managed)
            return 0;
        if (part && std::find(m_kept.begin(), m_kept.end(), part) == m_kept.end())
            m_kept.push_back(part);
        return 1;
    }
    void Reserved18() override { LogUnexpected(L"IKavioComponentFactory", 18); }
    HANDLE RenewLogFile() override
    {
        LogCall(L"Factory", L"RenewLogFile()");
        if (m_renewalFails || m_path.empty())
            return INVALID_HANDLE_VALUE;
        const std::wstring path = m_path + L"." + std::to_wstring(m_files.size());
        HANDLE file = OpenLogFile(path.c_str(), CREATE_ALWAYS);
        if (file == INVALID_HANDLE_VALUE)
            return INVALID_HANDLE_VALUE;
        m_files.emplace_back(file);
        m_settings.hFile = file;
        return file;
    }

    // Switches and file log, driven through the module's control exports.
    void SetExportAnswersNull(bool on) { m_exportAnswersNull = on; }
    bool ExportAnswersNull() const { return m_exportAnswersNull; }
    void SetPartCreationNull(bool on) { m_partCreationNull = on; }
    void SetManaged(bool on) { m_managed = on; }
    void SetRenewalFails(bool on) { m_renewalFails = on; }
    // Releases the parts that the factory said it keeps.
    void ReleaseKeptParts()
    {
        std::vector<Kavio::IComponent*> kept;
        kept.swap(m_kept);
        for (Kavio::IComponent* part : kept)
            part->Release(0);
    }

    bool EnableFileLog(const wchar_t* path, DWORD maxSize)
    {
        DisableFileLog();
        if (!path || !*path)
            return false;
        HANDLE file = OpenLogFile(path, OPEN_ALWAYS);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        m_path = path;
        m_files.emplace_back(file);
        m_settings = Kavio::LogFileSettings{&m_lock, file, maxSize};
        return true;
    }
    void DisableFileLog()
    {
        m_files.clear();
        m_path.clear();
        m_settings = Kavio::LogFileSettings{&m_lock, INVALID_HANDLE_VALUE, 0};
    }

private:
    static HANDLE OpenLogFile(const wchar_t* path, DWORD disposition)
    {
        return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    int m_hostFlag = 1;
    bool m_exportAnswersNull = false;
    bool m_partCreationNull = false;
    bool m_managed = false;
    bool m_renewalFails = false;
    CRITICAL_SECTION m_lock;
    std::wstring m_path;
    // Every file handed out stays open until the file log is switched off,
    // since writers keep the handles they received.
    std::vector<UniqueHandle> m_files;
    std::vector<Kavio::IComponent*> m_kept;
    Kavio::LogFileSettings m_settings{&m_lock, INVALID_HANDLE_VALUE, 0};
};

// Never destroyed: holders ask it about their parts, and writers use its lock
// and files, until the process ends, whatever the order of module shutdown.
CFactory& Factory()
{
    static CFactory* const factory = new CFactory;
    return *factory;
}

} // namespace

} // namespace KavioHost

extern "C" Kavio::IKavioComponentFactory* CreateComponent(int componentId, int reserved)
{
    KavioHost::LogCall(L"KavFact", L"CreateComponent(%d,%d)", componentId, reserved);
    try {
        KavioHost::CFactory& factory = KavioHost::Factory();
        if (componentId != Kavio::CID_COMPONENT_FACTORY || factory.ExportAnswersNull())
            return nullptr;
        return &factory;
    } catch (...) {
        return nullptr;
    }
}

extern "C" void KavFactSetSwitch(int which, int on)
{
    try {
        KavioHost::CFactory& factory = KavioHost::Factory();
        switch (which) {
        case KAVFACT_EXPORT_ANSWERS_NULL:
            factory.SetExportAnswersNull(on != 0);
            break;
        case KAVFACT_PART_CREATION_NULL:
            factory.SetPartCreationNull(on != 0);
            break;
        case KAVFACT_PARTS_MANAGED:
            factory.SetManaged(on != 0);
            break;
        case KAVFACT_RENEWAL_FAILS:
            factory.SetRenewalFails(on != 0);
            break;
        default:
            break;
        }
    } catch (...) {
        // Only making the factory can fail: no switch was set.
    }
}

extern "C" void KavFactReset()
{
    try {
        KavioHost::CFactory& factory = KavioHost::Factory();
        factory.SetExportAnswersNull(false);
        factory.SetPartCreationNull(false);
        factory.SetManaged(false);
        factory.SetRenewalFails(false);
        factory.ReleaseKeptParts();
        factory.DisableFileLog();
        KavioHost::ResetPartNames();
    } catch (...) {
        // Only making the factory can fail: there was nothing to reset.
    }
}

extern "C" int KavFactEnableFileLog(const wchar_t* path, DWORD maxSize)
{
    try {
        return KavioHost::Factory().EnableFileLog(path, maxSize) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

extern "C" int KavFactLiveParts()
{
    return KavioHost::LivePartCount();
}
