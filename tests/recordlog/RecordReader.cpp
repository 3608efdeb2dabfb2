/*
 * Splits a log file or a viewer's output file into its entries and checks the layout before
 * handing anything back. File reading and parsing are separate steps, so the same record parser
 * serves a log on disk and the bytes of one viewer copy. A malformed entry is reported as a
 * non-fatal test failure, and the entries before it are still returned. An absent file yields no
 * bytes and so no entries, without a failure.
 */
#include "tests/recordlog/RecordReader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace recordtest {
namespace {

constexpr size_t HeaderSize = sizeof(Kavio::LogRecordHeader);

// Reads the text at offset up to its zero, which must stand right before end.
bool ReadText(const unsigned char* record, size_t offset, size_t end, bool scrambled, std::wstring& text)
{
    text.clear();
    // i counts units from the start of this text, not of the record, because the scrambling
    // restarts with each text. The ending zero is scrambled too, so the unit is decoded before it
    // is compared.
    for (size_t at = offset, i = 0; at + 2 <= end; at += 2, ++i) {
        wchar_t unit;
        std::memcpy(&unit, record + at, 2);
        if (scrambled)
            unit = Kavio::ScrambleUnit(unit, i);
        if (unit == L'\0')
            return at + 2 == end;
        text += unit;
    }
    return false;
}

} // namespace

std::vector<ReadRecord> ParseRecords(const std::vector<unsigned char>& bytes)
{
    std::vector<ReadRecord> records;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t left = bytes.size() - at;
        if (left < HeaderSize) {
            ADD_FAILURE() << "a record header is cut at byte " << at;
            break;
        }
        ReadRecord record;
        std::memcpy(&record.header, &bytes[at], HeaderSize);
        const Kavio::LogRecordHeader& h = record.header;
        // A size of at least one header also guarantees that the loop moves forward.
        if (h.totalSize < HeaderSize || h.totalSize % 4 != 0 || h.totalSize > left) {
            ADD_FAILURE() << "record at byte " << at << " has the size " << h.totalSize;
            break;
        }
        const unsigned char* p = &bytes[at];
        // Each text ends where the next offset begins, and up to 3 bytes of fill may follow the
        // data. With offsets 168, 170, 178, 182, no data and a total of 184, the fill is 2 bytes.
        const bool offsetsInOrder = h.scopeOffset == HeaderSize && h.scopeOffset < h.tagOffset
            && h.tagOffset < h.messageOffset && h.messageOffset < h.dataOffset
            && h.dataOffset + h.dataLength <= h.totalSize && h.totalSize - (h.dataOffset + h.dataLength) < 4;
        if (!offsetsInOrder || !ReadText(p, h.scopeOffset, h.tagOffset, false, record.scope)
            || !ReadText(p, h.tagOffset, h.messageOffset, true, record.tag)
            || !ReadText(p, h.messageOffset, h.dataOffset, true, record.message)) {
            ADD_FAILURE() << "record at byte " << at << " has texts that do not fit its offsets";
            break;
        }
        record.data.assign(p + h.dataOffset, p + h.dataOffset + h.dataLength);
        record.bytes.assign(p, p + h.totalSize);
        records.push_back(record);
        at += h.totalSize;
    }
    return records;
}

std::vector<unsigned char> ReadFileBytes(const std::wstring& path)
{
    std::vector<unsigned char> bytes;
    // Sharing for writing lets this open a file that its writer still holds open, such as the
    // output of a running viewer.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size = {};
    GetFileSizeEx(file, &size);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    // Keeps just what was read; a failed read leaves the result empty.
    bytes.resize(read);
    CloseHandle(file);
    return bytes;
}

std::vector<ReadRecord> ReadRecordFile(const std::wstring& path)
{
    return ParseRecords(ReadFileBytes(path));
}

// True for a folder of that name as well.
bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<ViewerCopy> ReadViewerFile(const std::wstring& path)
{
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    std::vector<ViewerCopy> copies;
    size_t at = 0;
    while (at + 12 <= bytes.size()) {
        unsigned fields[3];
        std::memcpy(fields, &bytes[at], 12);
        at += 12;
        // Compared with what is left rather than added to at, so a huge length cannot wrap around.
        if (fields[2] > bytes.size() - at) {
            ADD_FAILURE() << "a viewer copy is cut";
            break;
        }
        copies.push_back({fields[0], fields[1], std::vector<unsigned char>(&bytes[at], &bytes[at] + fields[2])});
        at += fields[2];
    }
    return copies;
}

} // namespace recordtest
