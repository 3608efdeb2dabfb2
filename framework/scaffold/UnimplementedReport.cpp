#include "framework/scaffold/UnimplementedReport.h"

#include "framework/hostaccess/HostLog.h"

#include <kavio/HostServices.h>
#include <kavio/UILib.h>

#include <string>

namespace Kavio {

void ReportUnimplemented(const UILibInfo* context, int handle, const wchar_t* operation)
{
    if (!context || !context->LayerManager)
        return;
    constexpr int kFullNameChars = 260;
    wchar_t fullName[kFullNameChars] = {};
    if (handle != 0)
        context->LayerManager->GetFullName(handle, fullName, kFullNameChars);
    fullName[kFullNameChars - 1] = L'\0';
    IHostLogger* logger = GetHostLogger();
    if (!logger)
        return;
    std::wstring text;
    try {
        text = std::wstring(L"Control:(") + fullName + L") Function(" + operation + L") UnImplemented!";
    } catch (...) {
        return; // out of memory: the report is dropped
    }
    logger->Log(text.c_str(), 0);
}

} // namespace Kavio
