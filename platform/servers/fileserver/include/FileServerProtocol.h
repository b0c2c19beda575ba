// The file server protocol: command codes, message records and sizes, as the server and its clients use them.
#pragma once

#include <stdint.h>

// Every message is one frame: a u16 command first, then the rest of its record (little-endian, packed).
const uint16_t FILE_PROTOCOL_VERSION = 0x9901;

enum FileCommand : uint16_t
{
    CMD_FILE_CTOS_REQSEND = 0x1301,          // FileTransferRequest: upload a file
    CMD_FILE_CTOS_REQREC = 0x1303,           // FileTransferRequest: download a file
    CMD_FILE_CTOS_REQREC_EX = 0x1401,        // FileTransferRequestEx: download, with the extra value
    CMD_FILE_STOC_REQSEND_RESULT = 0x2301,   // FileSendResult
    CMD_FILE_STOC_REQREC_RESULT = 0x2303,    // FileRecResult
    CMD_FILE_STOC_REQREC_EX_RESULT = 0x2401, // FileRecResult
    CMD_FILE_STOC_SENDSTATU = 0x2304,        // FileSendStatus: how much of an upload the server holds
    CMD_FILE_TRANS_DATA = 0x2000,            // FileDataHead, then wLength bytes of file data
    CMD_FILE_TRANS_FILEEOF = 0x2001,         // FileEofMsg, either way
};

// File data per message the client sends, and the buffer it receives messages into.
const int FILE_SEND_CHUNK = 4090;
const int FILE_MSG_BUFFER = 8192;
// Upload replies are received into a smaller buffer.
const int FILE_SEND_REPLY_BUFFER = 3072;

#pragma pack(push, 1)
struct FileTransferRequest
{
    uint16_t wcmd;
    uint16_t wVersion;
    uint32_t ConfiD;
    unsigned char szFileId[16];
    uint16_t wFileNo;
    uint32_t dwOffset;
    uint32_t dwFileSize;
    uint32_t dwFilepWd;
};
struct FileTransferRequestEx
{
    FileTransferRequest req;
    uint16_t wExtra;
};
struct FileSendResult
{
    uint16_t wcmd;
    uint16_t wVersion;
    uint16_t wFileNo;
    uint16_t wResult;
};
struct FileRecResult
{
    uint16_t wcmd;
    uint16_t wVersion;
    uint16_t wResult;
    uint16_t wFileNo;
    uint32_t dwFileSize;
};
struct FileSendStatus
{
    uint16_t wcmd;
    uint16_t wFileNo;
    uint32_t dwPosition;
};
struct FileDataHead
{
    uint16_t wcmd;
    uint16_t wLength;
};
struct FileEofMsg
{
    uint16_t wcmd;
    uint16_t wFileNo;
    uint32_t dwSize;
};
#pragma pack(pop)

static_assert(sizeof(FileTransferRequest) == 38, "FileTransferRequest is 38 bytes");
static_assert(sizeof(FileTransferRequestEx) == 40, "the extended download request is 40 bytes");
static_assert(sizeof(FileSendResult) == 8, "upload reply is 8 bytes");
static_assert(sizeof(FileRecResult) == 12, "download reply is 12 bytes");
static_assert(sizeof(FileSendStatus) == 8, "position report is 8 bytes");
static_assert(sizeof(FileDataHead) == 4, "data head is 4 bytes");
static_assert(sizeof(FileEofMsg) == 8, "end-of-file message is 8 bytes");

// Largest data message a download may carry: the client's receive buffer less the data head.
const int FILE_MAX_DOWNLOAD_CHUNK = FILE_MSG_BUFFER - int(sizeof(FileDataHead));
