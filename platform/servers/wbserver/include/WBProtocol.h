// The whiteboard server protocol: packet header, commands both ways, board records, list entries, codecs.
#pragma once

#include <stddef.h>
#include <stdint.h>

// All integers little-endian, every record packed. Texts behind a length byte carry no terminating zero.
// Each packet is one whole message of the transport: a 10-byte header, then wLen data bytes.

const uint32_t CMD_HEADER_MAGIC = 0x8801;

enum : uint16_t
{
    // Client to server.
    CMD_CTOS_WBDATA = 0x8101,
    CMD_CTOS_UPLOADREQ = 0x8103,
    CMD_CTOS_UPLOADRESULT = 0x8104,
    CMD_CTOS_LOGININ = 0x8108,
    CMD_CTOS_RENAMEFILE = 0x8501,
    CMD_CTOS_DELFILE = 0x8503,
    CMD_CTOS_MOVEFILE = 0x8505,
    CMD_CTOS_NEWFOLDER = 0x8507,
    CMD_CTOS_REFRESHLIST = 0x8509,
    // Both ways.
    CMD_HEARTBEAT = 0x8338,
    // Server to client.
    CMD_STOC_WBDATA = 0x8201,
    CMD_STOC_UPLOADREQ_RESULT = 0x8203,
    CMD_STOC_LOGININ = 0x8208,
    CMD_STOC_WBDATA_EX = 0x8213,
    CMD_STOC_RENAMEFILE_RESULT = 0x9501,
    CMD_STOC_DELFILE_RESULT = 0x9503,
    CMD_STOC_MOVEFILE_RESULT = 0x9505,
    CMD_STOC_NEWFOLDER_RESULT = 0x9507,
    CMD_STOC_REFRESHLIST_RESULT = 0x9509,
};

// Board record types (the first byte of every record of a record run).
enum : uint8_t
{
    WBR_VIEWDATA = 1,
    WBR_NEWVIEW = 2,
    WBR_CLOSEVIEW = 3,
    WBR_ACTIVATEVIEW = 4,
    WBR_ZOOM = 5,
    WBR_VIEWPAGE = 6,
    WBR_POINTER = 0xD0,
};

const size_t WB_HEADER_SIZE = 10;
const size_t WB_ID_SIZE = 16;
// Largest packet: the header and a data area of up to 65,535 bytes.
const size_t WB_MAX_PACKET = WB_HEADER_SIZE + 0xFFFF;
// The client's send buffer holds 65,536 bytes: the header and 65,526 data bytes, of which a board data
// packet spends 2 on its record count, leaving 65,524 record bytes.
const size_t WB_SEND_BUFFER = 65536;
const size_t WB_MAX_SEND_DATA = WB_SEND_BUFFER - WB_HEADER_SIZE;
const size_t WB_MAX_RUN = WB_MAX_SEND_DATA - 2;
// Texts behind a length byte.
const size_t WB_MAX_TEXT = 255;
// Size of the pointer-position view record carried by WBR_POINTER.
const size_t WB_POINTER_RECORD = 19;

#pragma pack(push, 1)

struct WBPacketHeader
{
    uint32_t dwMagic;
    uint16_t wCmd;
    uint16_t wResult;
    uint16_t wLen;
};

// CMD_CTOS_LOGININ data.
struct WBLoginIn
{
    uint32_t dwMeetingId;
    uint32_t dwUserId;
    uint32_t dwExtra;
};

// CMD_CTOS_UPLOADREQ data, followed by the title.
struct WBUploadReq
{
    uint16_t wRequest;
    uint32_t dwConfId; // 0 when bSilent is nonzero
    uint8_t parentId[16];
    uint8_t bKind;
    uint8_t bZero;
    uint16_t wWidth;
    uint16_t wHeight;
    uint16_t wFileCount;
    uint8_t bSilent;
    uint8_t bTitleLen;
};

// CMD_CTOS_UPLOADRESULT data.
struct WBUploadResult
{
    uint8_t fileId[16];
    uint16_t wResult; // files sent, 0 = failed
};

// CMD_CTOS_RENAMEFILE, CMD_CTOS_NEWFOLDER and CMD_STOC_RENAMEFILE_RESULT data: an id, then a name.
struct WBIdName
{
    uint8_t id[16];
    uint8_t bNameLen;
};

// CMD_CTOS_MOVEFILE and CMD_STOC_MOVEFILE_RESULT data.
struct WBMoveFile
{
    uint8_t id[16];
    uint8_t oldParentId[16];
    uint8_t newParentId[16];
};

// CMD_STOC_UPLOADREQ_RESULT data, followed by the server path.
struct WBUploadReqResult
{
    uint16_t wRequest;
    uint8_t fileId[16];
    uint32_t dwAccess;
    uint8_t bPathLen;
};

// CMD_STOC_NEWFOLDER_RESULT data, followed by the name.
struct WBNewFolderResult
{
    uint8_t id[16];
    uint8_t parentId[16];
    uint8_t bNameLen;
};

// CMD_STOC_REFRESHLIST_RESULT data, followed by wDataLen bytes of the list.
struct WBListChunk
{
    uint32_t dwTotalSize;
    uint32_t dwPos;
    uint16_t wDataLen;
};

// CMD_STOC_WBDATA_EX data head, followed by the record run.
struct WBDataEx
{
    uint8_t reserved[8];
    uint16_t wCount;
};

// WBR_VIEWDATA head, followed by one view record of m bytes.
struct WBRViewData
{
    uint8_t bType;
    uint32_t dwViewId;
    uint16_t wLen;
};

// WBR_NEWVIEW fixed part, followed by the title, the second text and the third text (server path).
struct WBRNewView
{
    uint8_t bType;
    uint32_t dwViewId;
    uint8_t fileId[16];
    uint32_t dwAccess;
    uint32_t dwScrollX; // low word numerator, high word denominator
    uint32_t dwScrollY;
    uint16_t wZoom;
    uint16_t wZoomBase;
    int32_t nPageWidth;
    int32_t nPageHeight;
    uint16_t wCurPage;
    uint16_t wPageCount;
    uint16_t wImagePages;
    uint8_t bDocMarker;
    uint8_t bCompress;
    uint8_t bTitleLen;
    uint8_t bSecondLen;
    uint8_t bThirdLen;
};

// WBR_CLOSEVIEW and WBR_ACTIVATEVIEW.
struct WBRView
{
    uint8_t bType;
    uint32_t dwViewId;
};

struct WBRZoom
{
    uint8_t bType;
    uint16_t wZoom; // 0 = fit, else a percentage
    uint16_t wZoomBase;
};

struct WBRViewPage
{
    uint8_t bType;
    uint32_t dwViewId;
    uint16_t wPage;
};

struct WBRPointer
{
    uint8_t bType;
    uint32_t dwViewId;
    uint8_t pointer[19];
};

// One entry of the file-store list (the refresh-list payload), followed by the name and the server path.
struct DocListEntry
{
    uint8_t id[16];
    uint8_t bKind; // 1 folder, 2 document
    uint16_t wPageCount;
    uint16_t wAttr3;
    uint8_t parentId[16];
    uint8_t bAttr;
    uint16_t wAttr1;
    uint16_t wAttr2;
    uint32_t dwAccess;
    uint8_t bNameLen;
    uint8_t bPathLen;
};

#pragma pack(pop)

static_assert(sizeof(WBPacketHeader) == 10, "packet header");
static_assert(sizeof(WBLoginIn) == 12, "login data");
static_assert(sizeof(WBUploadReq) == 32, "upload request data");
static_assert(sizeof(WBUploadResult) == 18, "upload result data");
static_assert(sizeof(WBIdName) == 17, "id and name data");
static_assert(sizeof(WBMoveFile) == 48, "move data");
static_assert(sizeof(WBUploadReqResult) == 23, "upload reply data");
static_assert(sizeof(WBNewFolderResult) == 33, "new folder reply data");
static_assert(sizeof(WBListChunk) == 10, "list chunk head");
static_assert(sizeof(WBDataEx) == 10, "extended board data head");
static_assert(sizeof(WBRViewData) == 7, "view data record head");
static_assert(sizeof(WBRNewView) == 56, "new view record head");
static_assert(sizeof(WBRView) == 5, "view record");
static_assert(sizeof(WBRZoom) == 5, "zoom record");
static_assert(sizeof(WBRViewPage) == 7, "page record");
static_assert(sizeof(WBRPointer) == 24, "pointer record");
static_assert(sizeof(DocListEntry) == 48, "list entry head");

// ---- Packets. Every encoder writes one whole packet into out (capacity cap) and returns its size, or 0
// when an argument is missing, a text is longer than 255 bytes or the packet does not fit.

size_t WBEncodePacket(void* out, size_t cap, uint16_t wCmd, uint16_t wResult, const void* data, size_t len);

// Client to server.
size_t WBEncodeLogin(void* out, size_t cap, uint32_t dwMeetingId, uint32_t dwUserId, uint32_t dwExtra);
size_t WBEncodeHeartbeat(void* out, size_t cap);
// n from 1 to WB_MAX_RUN record bytes.
size_t WBEncodeWBData(void* out, size_t cap, const void* records, size_t n);
// head.bTitleLen is set from titleLen.
size_t WBEncodeUploadReq(void* out, size_t cap, const WBUploadReq& head, const char* title, size_t titleLen);
size_t WBEncodeUploadResult(void* out, size_t cap, const uint8_t* fileId, uint16_t wResult);
size_t WBEncodeRename(void* out, size_t cap, const uint8_t* id, const char* name, size_t nameLen);
size_t WBEncodeDelete(void* out, size_t cap, const uint8_t* id);
size_t WBEncodeMove(void* out, size_t cap, const uint8_t* id, const uint8_t* oldParent,
                    const uint8_t* newParent);
size_t WBEncodeNewFolder(void* out, size_t cap, const uint8_t* parentId, const char* name, size_t nameLen);
size_t WBEncodeRefreshList(void* out, size_t cap);

// Server to client. A refusal (wResult != 0) may leave the pointers NULL: the data is then zero-filled.
size_t WBEncodeLoginResult(void* out, size_t cap, uint16_t wResult);
// bEx: the CMD_STOC_WBDATA_EX form, with 8 zero bytes before the count.
size_t WBEncodeServerWBData(void* out, size_t cap, const void* records, size_t n, bool bEx);
size_t WBEncodeUploadReqResult(void* out, size_t cap, uint16_t wResult, uint16_t wRequest,
                               const uint8_t* fileId, uint32_t dwAccess, const char* path, size_t pathLen);
size_t WBEncodeRenameResult(void* out, size_t cap, uint16_t wResult, const uint8_t* id, const char* name,
                            size_t nameLen);
size_t WBEncodeDelResult(void* out, size_t cap, uint16_t wResult, const uint8_t* id);
size_t WBEncodeMoveResult(void* out, size_t cap, uint16_t wResult, const uint8_t* id,
                          const uint8_t* oldParent, const uint8_t* newParent);
size_t WBEncodeNewFolderResult(void* out, size_t cap, uint16_t wResult, const uint8_t* id,
                               const uint8_t* parentId, const char* name, size_t nameLen);
size_t WBEncodeListChunk(void* out, size_t cap, uint16_t wResult, uint32_t dwTotalSize, uint32_t dwPos,
                         const void* data, size_t len);

// ---- Decoding. WBParseHeader accepts a packet only when its size is exactly wLen + 10 (the magic is not
// checked). Every decoder takes the parsed header and the packet, checks that the fields it reads and
// the texts or runs they announce lie inside the data, and returns false otherwise. Pointers point into
// the packet.

bool WBParseHeader(const void* packet, size_t size, WBPacketHeader* header);

struct WBTextView
{
    const char* p;
    size_t len;
};

// CMD_CTOS_WBDATA, CMD_STOC_WBDATA, CMD_STOC_WBDATA_EX: the record run.
bool WBDecodeRun(const WBPacketHeader& h, const void* packet, const uint8_t** records, size_t* n);
bool WBDecodeLogin(const WBPacketHeader& h, const void* packet, WBLoginIn* login);
bool WBDecodeUploadReq(const WBPacketHeader& h, const void* packet, WBUploadReq* head, WBTextView* title);
bool WBDecodeUploadResult(const WBPacketHeader& h, const void* packet, WBUploadResult* result);
// CMD_CTOS_RENAMEFILE, CMD_CTOS_NEWFOLDER, CMD_STOC_RENAMEFILE_RESULT.
bool WBDecodeIdName(const WBPacketHeader& h, const void* packet, const uint8_t** id, WBTextView* name);
// CMD_CTOS_DELFILE, CMD_STOC_DELFILE_RESULT.
bool WBDecodeId(const WBPacketHeader& h, const void* packet, const uint8_t** id);
// CMD_CTOS_MOVEFILE, CMD_STOC_MOVEFILE_RESULT.
bool WBDecodeMove(const WBPacketHeader& h, const void* packet, WBMoveFile* move);
bool WBDecodeUploadReqResult(const WBPacketHeader& h, const void* packet, WBUploadReqResult* head,
                             WBTextView* path);
bool WBDecodeNewFolderResult(const WBPacketHeader& h, const void* packet, WBNewFolderResult* head,
                             WBTextView* name);
bool WBDecodeListChunk(const WBPacketHeader& h, const void* packet, WBListChunk* head, const uint8_t** data);

// ---- Board records.

// Size of the whole record at p when it is of a known type and lies inside avail bytes; else 0.
size_t WBRecordSize(const void* p, size_t avail);
// Bytes of the leading whole, known records of a run: parsing stops at the first record that is shorter
// than its own declared size or of an unknown type.
size_t WBValidRunPrefix(const void* run, size_t n);

size_t WBEncodeViewData(void* out, size_t cap, uint32_t dwViewId, const void* viewRecord, size_t m);
// head.bTitleLen, bSecondLen and bThirdLen are set from the text lengths; head.bType is set to WBR_NEWVIEW.
size_t WBEncodeNewView(void* out, size_t cap, const WBRNewView& head, const char* title, size_t titleLen,
                       const char* second, size_t secondLen, const char* third, size_t thirdLen);
// WBR_CLOSEVIEW or WBR_ACTIVATEVIEW.
size_t WBEncodeViewRecord(void* out, size_t cap, uint8_t bType, uint32_t dwViewId);
size_t WBEncodeZoom(void* out, size_t cap, uint16_t wZoom, uint16_t wZoomBase);
size_t WBEncodeViewPage(void* out, size_t cap, uint32_t dwViewId, uint16_t wPage);
size_t WBEncodePointer(void* out, size_t cap, uint32_t dwViewId, const uint8_t* pointerRecord);

// The record at p must have passed WBRecordSize.
bool WBDecodeViewData(const void* p, size_t size, WBRViewData* head, const uint8_t** viewRecord);
bool WBDecodeNewView(const void* p, size_t size, WBRNewView* head, WBTextView* title, WBTextView* second,
                     WBTextView* third);

// ---- File-store list entries.

// head.bNameLen and bPathLen are set from the text lengths.
size_t WBEncodeDocListEntry(void* out, size_t cap, const DocListEntry& head, const char* name, size_t nameLen,
                            const char* path, size_t pathLen);
// Size of the whole entry at p (48 + L1 + L2) when it lies inside avail bytes; else 0.
size_t WBDocListEntrySize(const void* p, size_t avail);
