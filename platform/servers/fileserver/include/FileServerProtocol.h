// The file server's messages, as the server reads and writes them (little-endian, packed).
#pragma once

#include <stdint.h>

namespace fileserver
{

const uint16_t kVersion = 0x9901;
const uint16_t kReqSend = 0x1301;
const uint16_t kReqRec = 0x1303;
const uint16_t kReqRecEx = 0x1401;
const uint16_t kReqSendResult = 0x2301;
const uint16_t kReqRecResult = 0x2303;
const uint16_t kReqRecExResult = 0x2401;
const uint16_t kSendStatus = 0x2304;
const uint16_t kData = 0x2000;
const uint16_t kFileEof = 0x2001;
// Largest data message the client takes: its 8,192-byte buffer less the 4-byte head.
const int kMaxDownloadChunk = 8188;

#pragma pack(push, 1)
struct Request
{
    uint16_t wcmd;
    uint16_t wVersion;
    uint32_t dwConfId;
    unsigned char szFileId[16];
    uint16_t wFileNo;
    uint32_t dwOffset;
    uint32_t dwFileSize;
    uint32_t dwAccess;
};
struct RequestEx
{
    Request base;
    uint16_t wExtra;
};
struct SendResult
{
    uint16_t wcmd;
    uint16_t wVersion;
    uint16_t wFileNo;
    uint16_t wResult;
};
struct RecResult
{
    uint16_t wcmd;
    uint16_t wVersion;
    uint16_t wResult;
    uint16_t wFileNo;
    uint32_t dwFileSize;
};
struct SendStatus
{
    uint16_t wcmd;
    uint16_t wFileNo;
    uint32_t dwPosition;
};
struct FileEof
{
    uint16_t wcmd;
    uint16_t wFileNo;
    uint32_t dwSize;
};
struct DataHead
{
    uint16_t wcmd;
    uint16_t wLength;
};
#pragma pack(pop)

static_assert(sizeof(Request) == 38, "request size");
static_assert(sizeof(RequestEx) == 40, "extended request size");
static_assert(sizeof(SendResult) == 8, "upload reply size");
static_assert(sizeof(RecResult) == 12, "download reply size");
static_assert(sizeof(SendStatus) == 8, "position report size");
static_assert(sizeof(FileEof) == 8, "end-of-file size");
static_assert(sizeof(DataHead) == 4, "data head size");

} // namespace fileserver
