#include "tests/hostaccess/FakeHostServices.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstring>

namespace hostaccesstest {
namespace {

FakeHost* OwnerOf(void* object)
{
    return static_cast<FakeHost::Object*>(object)->owner;
}

void __attribute__((thiscall)) UnexpectedSlot(void*)
{
    ADD_FAILURE() << "a slot the library must not call was called";
}

void* __attribute__((thiscall)) ServicesGetLogger(void* self)
{
    FakeHost* host = OwnerOf(self);
    return host->withLogger ? host->Logger() : nullptr;
}

void* __attribute__((thiscall)) ServicesGetDispatcher(void* self)
{
    return OwnerOf(self)->Dispatcher();
}

int __attribute__((thiscall)) LoggerGetLevel(void*)
{
    return 2;
}

void __attribute__((thiscall)) LoggerLog(void* self, const wchar_t* text, int level)
{
    OwnerOf(self)->lines.push_back({text ? text : L"(null)", level});
}

void __attribute__((thiscall)) DispatcherCallScript(void* self, const char* function, const char* format,
                                                    va_list* args)
{
    int first = va_arg(*args, int);
    OwnerOf(self)->calls.push_back({function, format, first});
}

const void* const kServicesTable[] = {
    reinterpret_cast<const void*>(&ServicesGetLogger),
    reinterpret_cast<const void*>(&ServicesGetDispatcher),
};
const void* const kLoggerTable[] = {
    reinterpret_cast<const void*>(&UnexpectedSlot),
    reinterpret_cast<const void*>(&LoggerGetLevel),
    reinterpret_cast<const void*>(&LoggerLog),
};
const void* const kDispatcherTable[] = {
    reinterpret_cast<const void*>(&UnexpectedSlot), reinterpret_cast<const void*>(&UnexpectedSlot),
    reinterpret_cast<const void*>(&UnexpectedSlot), reinterpret_cast<const void*>(&UnexpectedSlot),
    reinterpret_cast<const void*>(&UnexpectedSlot), reinterpret_cast<const void*>(&DispatcherCallScript),
};

} // namespace

FakeHost::FakeHost()
    : services{kServicesTable, this}, logger{kLoggerTable, this}, dispatcher{kDispatcherTable, this}
{
}

std::wstring ShareMemNameOfThisProcess()
{
    return std::to_wstring(GetCurrentProcessId()) + L"KVL_Share_Mem";
}

PublishedBlock::PublishedBlock(const void* value)
{
    m_mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096,
                                   ShareMemNameOfThisProcess().c_str());
    if (m_mapping)
        m_view = MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, 0);
    Set(value);
}

PublishedBlock::~PublishedBlock()
{
    if (m_view)
        UnmapViewOfFile(m_view);
    if (m_mapping)
        CloseHandle(m_mapping);
}

void PublishedBlock::Set(const void* value)
{
    if (m_view)
        std::memcpy(m_view, &value, sizeof(value));
}

} // namespace hostaccesstest
