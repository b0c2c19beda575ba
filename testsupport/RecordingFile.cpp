// Reading a finished recording raw, by the offsets of its format.
#include "RecordingFile.h"

#include <string.h>

#include "TestFiles.h"

namespace
{
// Reads the little-endian 16-bit value at byte n, so the bytes 0x34 0x12 give 0x1234; the caller
// keeps n + 1 inside the string.
uint16_t Get16(const std::string& s, size_t n)
{
    return (uint16_t)((uint8_t)s[n] | ((uint8_t)s[n + 1] << 8));
}

uint32_t Get32(const std::string& s, size_t n)
{
    // Two little-endian halves, the lower one first, make the 32-bit value.
    return (uint32_t)Get16(s, n) | ((uint32_t)Get16(s, n + 2) << 16);
}

// Cuts a fixed field of nField bytes at its first zero byte; a field without one keeps all its
// bytes, and substr shortens a field that runs past the end.
std::string Text(const std::string& s, size_t n, size_t nField)
{
    std::string t = s.substr(n, nField);
    return t.substr(0, t.find('\0'));
}
} // namespace

std::vector<RecordingFile::Record> RecordingFile::Of(uint16_t wStreamID) const
{
    std::vector<Record> out;
    for (const Record& r : records)
        if (r.wStreamID == wStreamID)
            out.push_back(r);
    return out;
}

RecordingFile ReadRecordingFile(const std::string& strPath)
{
    RecordingFile f;
    const std::string s = ReadWholeFile(strPath);
    // The fixed part of the header is 414 bytes and 70-byte stream entries follow it, so the
    // length in the first four bytes must be 414 plus a multiple of 70: 554 for two streams.
    if (s.size() < 414)
    {
        f.strError = "shorter than a header: " + std::to_string(s.size());
        return f;
    }
    const uint32_t dwHeader = Get32(s, 0);
    if (dwHeader < 414 || (dwHeader - 414) % 70 != 0 || dwHeader > s.size())
    {
        f.strError = "header length " + std::to_string(dwHeader);
        return f;
    }
    f.strHeader = s.substr(0, dwHeader);
    f.dwLayoutVersion = Get32(s, 8);
    f.dwConfID = Get32(s, 268);
    f.strConfName = Text(s, 272, 64);
    // Each 70-byte stream entry holds the stream id at offset 4 and a 64-byte description at
    // offset 6.
    for (size_t n = 414; n < dwHeader; n += 70)
        f.streams.push_back({Get16(s, n + 4), Text(s, n + 6, 64)});
    size_t n = dwHeader;
    // Each record has a 12-byte head: stream id, total length, then two 32-bit values stored as
    // the record's flags and time; fewer than 12 bytes left over are ignored.
    while (n + 12 <= s.size())
    {
        const uint16_t wStream = Get16(s, n);
        if (wStream == 1) // an index block: 24000 bytes
        {
            n += 24000;
            continue;
        }
        const uint16_t wLength = Get16(s, n + 2);
        // A length under 12 would not cover the head and could never move n forward, and one past
        // the end cannot be cut out.
        if (wLength < 12 || n + wLength > s.size())
        {
            f.strError = "record at " + std::to_string(n) + " of length " + std::to_string(wLength);
            return f;
        }
        f.records.push_back({wStream, Get32(s, n + 4), Get32(s, n + 8), s.substr(n + 12, wLength - 12)});
        n += wLength;
    }
    f.bRead = true;
    return f;
}
