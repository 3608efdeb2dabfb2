// The requests of a page that wait for the host's answer. A page call whose JSON
// carries "seq_num" and a positive "timeout" (both JSON strings) is kept under its
// seq_num until an answer of the host names that seq_num, or until the clock
// finds it expired and the bridge answers it with a time-out.
//
// Page JSON is outside input: it is read strictly, member types are tested before
// a member is read, and nothing here throws out of a malformed text. Ticks are
// GetTickCount values; differences are taken modulo 2^32, so the counter's wrap
// does no harm.
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace Kavio::Bridge {

// The keys of one page call; a member counts only as a JSON string.
struct RequestKeys {
    bool parsed = false;      // the text was read strictly: an object or array root
    std::string seqNum;       // "seq_num", UTF-8; empty when absent
    int timeout = -1;         // "timeout" as decimal text; -1 when absent
    std::string callbackFunc; // "callback_func", UTF-8
    int dest = -1;            // "dest" as decimal text; -1 when absent or unread
};

RequestKeys ReadRequestKeys(const std::wstring& json);

// The value of a decimal text read like atoi: blanks, an optional sign, the
// leading digits; 0 without digits. A value beyond int saturates.
int DecimalValue(const std::string& text);

struct PendingJsRequest {
    int timeout;      // milliseconds, > 0
    int reserved[2];  // 0; nothing reads them
    DWORD startTick;
    std::string seqNum;
    std::string callbackFunc; // may be empty
};

// Ordered by seq_num, compared byte by byte.
class PendingRequests {
public:
    // Keeps the request when timeout > 0 and seqNum is not empty; a request of
    // the same seq_num that waits already stays as it is.
    void Add(const std::string& seqNum, int timeout, const std::string& callbackFunc, DWORD now);
    // The answer's JSON (strictly read) names a waiting request by its string
    // member "seq_num": that request is removed and true answered.
    bool Retire(const std::wstring& answerJson);
    // The first waiting request, in seq_num order, that is older than its
    // timeout: moved to *out and removed. False when none has expired.
    bool TakeExpired(DWORD now, PendingJsRequest* out);

    size_t Size() const { return m_table.size(); }

private:
    std::map<std::string, PendingJsRequest> m_table;
};

} // namespace Kavio::Bridge
