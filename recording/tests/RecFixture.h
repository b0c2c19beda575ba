// Recording files built byte by byte from the format's tables, independent of the writer; and a small
// parser of written files for the writer's tests.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Little-endian field access on a byte string.
void Put16(std::string& s, size_t nOffset, uint16_t v);
void Put32(std::string& s, size_t nOffset, uint32_t v);
void PutText(std::string& s, size_t nOffset, const std::string& strText, size_t nField);
uint16_t Get16(const std::string& s, size_t nOffset);
uint32_t Get32(const std::string& s, size_t nOffset);
std::string GetText(const std::string& s, size_t nOffset, size_t nField);

struct FixtureStream
{
    uint16_t wID;
    std::string strDesc;
};

struct FixtureRecord
{
    uint16_t wStreamID;
    uint32_t dwFlags;
    uint32_t dwTime;
    std::string strPayload;
};

struct FixtureEntry
{
    uint32_t dwSeq, dwFrom, dwTo;
    size_t nOffsetOfRecord; // index into the records: the entry points at that record's offset
};

// A recording with one index block holding the given entries, followed by the records.
struct Fixture
{
    std::vector<FixtureStream> streams;
    std::vector<FixtureRecord> records;
    std::vector<FixtureEntry> entries;
    uint32_t dwDuration = 0;
    uint32_t dwLayoutVersion = 6;
    std::string texts[4];
    uint32_t dwConfID = 0;
    std::string strConfName;
    uint32_t dwCreateTime = 0x5F000000;
    uint32_t dwReserved = 0;
    uint32_t dwBlockStart = 0;
    uint32_t dwBlockEnd = 0;

    uint32_t HeaderLength() const { return 414 + 70 * (uint32_t)streams.size(); }
    uint32_t FirstDataOffset() const { return HeaderLength() + 24000; }
    // File offset of the i-th record.
    uint32_t RecordOffset(size_t i) const;
    std::string Build() const;
};

// A 24,000-byte index block.
std::string BuildIndexBlock(uint16_t wCount, uint32_t dwNext, uint32_t dwStart, uint32_t dwEnd,
                            const std::vector<uint32_t>& entryWords);

// What a written file holds, walked record by record from the first data record.
struct ParsedRecord
{
    uint32_t dwOffset;
    uint16_t wStreamID;
    uint16_t wLength;
    uint32_t dwFlags;
    uint32_t dwTime;
    std::string strPayload;
};
struct ParsedEntry
{
    uint32_t dwSeq, dwFrom, dwTo, dwOffset;
};
struct ParsedBlock
{
    uint32_t dwOffset;
    uint16_t wType, wCount;
    uint32_t dwSize, dwNext, dwStart, dwEnd;
    std::vector<ParsedEntry> entries;
};
struct ParsedFile
{
    bool bOk = false;
    std::string strError;
    uint32_t dwHeaderLength = 0;
    uint32_t dwDuration = 0;
    std::vector<FixtureStream> streams; // in file order, stream 1 first
    std::vector<ParsedBlock> blocks;    // in chain order
    std::vector<ParsedRecord> records;  // data records only, in file order
    std::vector<ParsedRecord> indexRecords;
};
ParsedFile ParseRecording(const std::string& s);
