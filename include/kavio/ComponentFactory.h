// The framework's component factory (component 361) that lives in "KavFact.dll"
// and creates the host parts that controls hold, and the export through which a
// loaded factory module hands it out.
// Binary contract: declaration order is slot order; no virtual destructors.
#pragma once

#include <windows.h>

#include <kavio/Component.h>

namespace Kavio {

enum : int { CID_COMPONENT_FACTORY = 361 };

// The per-control log writer's state; the factory receives its address with the
// settings query and may keep it, but needs no field of it.
struct TLogHelpBase;

// What the factory hands out for a component's file log. The factory owns the
// record, the lock and the file; a writer copies the three values and keeps no
// pointer to the record.
struct LogFileSettings {
    CRITICAL_SECTION* pLock; // guards every write to hFile; null = no locking
    HANDLE hFile;            // INVALID_HANDLE_VALUE = no file
    DWORD dwMaxSize;         // bytes a writer may add before it asks for a fresh file
};

struct IKavioComponentFactory : IComponent {
    // A new part of that component id, or null. settingsPath may be null.
    virtual IComponent* CreateComponent(int componentId, const wchar_t* settingsPath) = 0; // 8
    // Writes the file-output switch (bit 0) into *fileOutput and either leaves
    // *settings null (no file log) or points it at a record of the factory's.
    virtual void QueryLogSettings(const wchar_t* name, int componentId, TLogHelpBase* writer,
                                  int* fileOutput, LogFileSettings** settings) = 0;         // 9
    virtual void Reserved10() = 0;                                                           // 10
    virtual void Reserved11() = 0;                                                           // 11
    virtual void Reserved12() = 0;                                                           // 12
    virtual void Reserved13() = 0;                                                           // 13
    virtual void Reserved14() = 0;                                                           // 14
    virtual void Reserved15() = 0;                                                           // 15
    virtual void Reserved16() = 0;                                                           // 16
    // Non-zero when the factory keeps the part; 0 when the holder must Release(0) it.
    virtual int IsManagedComponent(IComponent* part) = 0;                                    // 17
    virtual void Reserved18() = 0;                                                           // 18
    // The handle of a fresh log file, or INVALID_HANDLE_VALUE.
    virtual HANDLE RenewLogFile() = 0;                                                       // 19

protected:
    ~IKavioComponentFactory() = default;
};

// The factory module's export "CreateComponent" (C calling convention, undecorated
// name): called with CID_COMPONENT_FACTORY and 0 it answers the factory, or null.
using FactoryCreateComponentProc = IKavioComponentFactory* (*)(int componentId, int reserved);

} // namespace Kavio
