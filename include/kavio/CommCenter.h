// The host's comm center: a service hub inside the host process that publishes
// its entry points as a table of five plain functions in the shared-memory block
// "comm_center<process id>" (the id in decimal). The block holds the five
// addresses in the order below, 20 bytes; each address is a function of the host
// process with the C calling convention (the caller removes the arguments).
// Every text is NUL-terminated UTF-8. A null entry is a function the host does
// not offer.
// Binary contract: the field order is the table's order.
#pragma once

namespace Kavio {

// Formats the block name with the current process id.
inline constexpr wchar_t CommCenterBlockFormat[] = L"comm_center%u";

// What Listen keeps and calls, on the host UI thread, for every broadcast of the
// command: context as given to Listen; both texts valid during the call only.
typedef void(__cdecl* CommBroadcastProc)(void* context, const char* cmd, const char* data);

struct CommCenterTable {
    // *result receives null or a text of the comm center's that stays valid
    // until FreeResult.
    void(__cdecl* CallService)(const char* cmd, const char* dataJson, char** result); // +0
    // Keeps (cmd, context, callback) until Unlisten(context).
    void(__cdecl* Listen)(const char* cmd, void* context, CommBroadcastProc callback); // +4
    // Ends every registration of context; once it returns, no callback with that
    // context follows.
    void(__cdecl* Unlisten)(void* context); // +8
    void(__cdecl* FreeResult)(char* result); // +12
    // Copies both texts before it returns.
    void(__cdecl* SendBroadcast)(const char* cmd, const char* dataJson); // +16
};
static_assert(sizeof(CommCenterTable) == 20, "five 32-bit addresses");

} // namespace Kavio
