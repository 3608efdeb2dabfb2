// A host service object for tests, built from raw tables of thiscall operations
// written here independently of include/kavio/, so a shifted slot in the
// library's interface headers fails the tests. The block helper publishes an
// address in the shared-memory block "<pid>KVL_Share_Mem" as a host would.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace hostaccesstest {

struct LoggedLine {
    std::wstring text;
    int level;
};

struct ScriptCall {
    std::string function;
    std::string format;
    int firstInt; // the first argument, read as a 32-bit int through the list
};

// Logger slots 0-2 (2 = Log), dispatcher slots 0-5 (5 = CallScript), service
// object slots 0-1 (GetLogger, GetScriptDispatcher).
struct FakeHost {
    FakeHost();
    void* Services() { return &services; }
    void* Logger() { return &logger; }
    void* Dispatcher() { return &dispatcher; }

    struct Object {
        const void* const* table;
        FakeHost* owner;
    };
    Object services;
    Object logger;
    Object dispatcher;
    bool withLogger = true;
    std::vector<LoggedLine> lines;
    std::vector<ScriptCall> calls;
};

class PublishedBlock {
public:
    // Creates the block of this process holding value in its first 4 bytes.
    explicit PublishedBlock(const void* value);
    ~PublishedBlock();
    PublishedBlock(const PublishedBlock&) = delete;
    PublishedBlock& operator=(const PublishedBlock&) = delete;
    void Set(const void* value);

private:
    HANDLE m_mapping = nullptr;
    void* m_view = nullptr;
};

std::wstring ShareMemNameOfThisProcess();

} // namespace hostaccesstest
