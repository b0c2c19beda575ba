// The recording file (".vrf") container: packed little-endian records, stream ids and key offsets.
#pragma once

#include <stdint.h>

#pragma pack(push, 1)

// The file's first 344 bytes.
struct RecFileHeader
{
    uint32_t dwHeaderLength; // 344 until the first data record, then 414 + 70 x streams
    uint32_t dwPlayDuration; // ms from the first to the last data record
    uint32_t dwLayoutVersion;
    char szText[4][64];
    uint32_t dwConfID;
    char szConfName[64];
    uint32_t dwCreateTime; // seconds since 1970
    uint32_t dwReserved;
};

// The description the writer's caller hands in and the reader hands out: the header from offset 8
// without the creation time.
struct RecFileDesc
{
    uint32_t layoutVersion;
    char text[4][64];
    uint32_t ConfID;
    char ConfName[64];
    uint32_t reserved;
};

// One registered stream as stored in the file.
struct RecStreamRecord
{
    uint32_t dwLength; // 70
    uint16_t wStreamID;
    char szDesc[64];
};

// The caller's registration record of a stream.
struct RecStreamType
{
    uint16_t wStreamID;
    char szDesc[64];
};

// The head of a data record; the payload follows.
struct RecDataRecordHead
{
    uint16_t wStreamID;
    uint16_t wLength; // payload + 12
    uint32_t dwFlags; // bit 0: key record
    uint32_t dwTime;  // ms since the first data record
};

struct RecIndexEntry
{
    uint32_t dwSeq;
    uint32_t dwFrom;
    uint32_t dwTo;
    uint32_t dwOffset; // where the next data record after this entry begins
};

// The first 20 bytes of an index block.
struct RecIndexBlockHead
{
    uint16_t wType;   // 1
    uint32_t dwSize;  // 24000
    uint16_t wCount;  // at most 1498
    uint32_t dwNext;  // file offset of the next block; 0 in the last
    uint32_t dwStart; // ms
    uint32_t dwEnd;   // ms: the "to" time of the last entry
};

enum
{
    REC_INDEX_MAX_ENTRIES = 1498,
    REC_INDEX_BLOCK_SIZE = 24000,
};

struct RecIndexBlock
{
    RecIndexBlockHead head;
    RecIndexEntry entries[REC_INDEX_MAX_ENTRIES];
    uint8_t tail[12]; // zero
};

#pragma pack(pop)

static_assert(sizeof(RecFileHeader) == 344, "RecFileHeader is 344 bytes");
static_assert(sizeof(RecFileDesc) == 332, "RecFileDesc is 332 bytes");
static_assert(sizeof(RecStreamRecord) == 70, "RecStreamRecord is 70 bytes");
static_assert(sizeof(RecStreamType) == 66, "RecStreamType is 66 bytes");
static_assert(sizeof(RecDataRecordHead) == 12, "RecDataRecordHead is 12 bytes");
static_assert(sizeof(RecIndexEntry) == 16, "RecIndexEntry is 16 bytes");
static_assert(sizeof(RecIndexBlockHead) == 20, "RecIndexBlockHead is 20 bytes");
static_assert(sizeof(RecIndexBlock) == REC_INDEX_BLOCK_SIZE, "RecIndexBlock is 24000 bytes");

// Stream ids; stream 1 is created by the writer itself.
enum
{
    REC_STREAM_INDEX = 1,
    REC_STREAM_AUDIO = 2,
    REC_STREAM_VIDEO = 3,
    REC_STREAM_DATA = 5,
    REC_STREAM_COMMAND = 6,
    REC_STREAM_MEDIA = 7,
    REC_STREAM_CHAT = 8,
};

enum
{
    REC_FLAG_KEY = 1,
};

// Key offsets of the layout.
enum : uint32_t
{
    REC_HEADER_SIZE = 344, // header length while no data record was written
    REC_STREAM_RECORD_SIZE = 70,
    REC_FIRST_STREAM_OFFSET = 414, // first registered stream record; H = 414 + 70 x streams
    REC_MAX_HEADER_LENGTH = 4000,  // the reader's limit: at most 51 streams besides stream 1
    REC_DATA_HEAD_SIZE = 12,
};

inline uint32_t RecHeaderLength(uint32_t dwStreams)
{
    return REC_FIRST_STREAM_OFFSET + REC_STREAM_RECORD_SIZE * dwStreams;
}
