#include "framework/component/Reports.h"

#include "framework/hostaccess/HostLog.h"

#include <kavio/HostServices.h>
#include <kavio/LayerManager.h>

#include <windows.h>

#include <cstdio>
#include <string>

namespace Kavio {

namespace {

constexpr int kFullNameChars = 260;

// Every report goes out at level 0; a text that cannot be built is dropped.
void LogReport(const wchar_t* head, const wchar_t* name, const wchar_t* operation, const wchar_t* tail) noexcept
{
    IHostLogger* logger = GetHostLogger();
    if (!logger)
        return;
    try {
        const std::wstring text = std::wstring(head) + name + L") Function(" + operation + tail;
        logger->Log(text.c_str(), 0);
    } catch (...) {
    }
}

// The host's full name of the control; empty when the host gives none.
void FullName(const FenceSite& site, wchar_t (&name)[kFullNameChars])
{
    name[0] = L'\0';
    if (site.manager && site.handle != 0)
        site.manager->GetFullName(site.handle, name, kFullNameChars);
    name[kFullNameChars - 1] = L'\0';
}

} // namespace

void ReportUnimplemented(const FenceSite& site, const wchar_t* operation) noexcept
{
    if (!site.manager)
        return;
    wchar_t name[kFullNameChars];
    FullName(site, name);
    LogReport(L"Control:(", name, operation, L") UnImplemented!");
}

void ReportUnimplementedComponent(int componentId, const wchar_t* operation) noexcept
{
    wchar_t id[16];
    swprintf(id, 16, L"0x%08X", static_cast<unsigned>(componentId));
    LogReport(L"Component:(", id, operation, L") UnImplemented!");
}

void ReportFencedException(const FenceSite& site, const wchar_t* operation, const char* what) noexcept
{
    wchar_t name[kFullNameChars];
    FullName(site, name);
    wchar_t reason[256] = L"unknown";
    if (what && MultiByteToWideChar(CP_THREAD_ACP, 0, what, -1, reason, 256) == 0)
        reason[255] = L'\0';
    try {
        LogReport(L"Control:(", name, operation, (std::wstring(L") Exception: ") + reason).c_str());
    } catch (...) {
    }
}

} // namespace Kavio
