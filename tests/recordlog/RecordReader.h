// A reader of the record-log format, written from the format alone: it takes a
// file (or a viewer's copies) apart record by record, checks every size and
// offset, and undoes the scrambling of tag and message.
#pragma once

#include "web/recordlog/RecordLogFormat.h"

#include <string>
#include <vector>

namespace recordtest {

struct ReadRecord {
    Kavio::LogRecordHeader header;
    std::wstring scope;
    std::wstring tag;
    std::wstring message;
    std::vector<unsigned char> data;
    std::vector<unsigned char> bytes; // the record as stored
};

// A malformed record fails the calling test and ends the reading.
std::vector<ReadRecord> ParseRecords(const std::vector<unsigned char>& bytes);
std::vector<ReadRecord> ReadRecordFile(const std::wstring& path);

// The file's bytes; empty when it is absent.
std::vector<unsigned char> ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);

// The records a collecting viewer wrote: each with the dwData and wParam it came with.
struct ViewerCopy {
    unsigned tag;
    unsigned sender;
    std::vector<unsigned char> bytes;
};
std::vector<ViewerCopy> ReadViewerFile(const std::wstring& path);

} // namespace recordtest
