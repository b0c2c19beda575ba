// The view records a whiteboard view sends and receives: layouts, lengths, builders and checked parsers.
#pragma once

#include <windows.h>

#include <vector>

enum ViewRecordType
{
    VD_ADDOBJ = 1,
    VD_DELOBJ = 2,
    VD_MOVEOBJ = 3,
    VD_MOVEHANDLE = 4,
    VD_MOVEPAGE = 5,
    VD_POINTER = 6,
};

enum
{
    VD_ADDOBJ_HEAD = 7,    // u8 1, u32 count, u16 L
    VD_ENTRY_HEAD = 9,     // u16 page, u8 type, u32 id, u16 blob length
    VD_DELOBJ_HEAD = 5,    // u8 2, u16 page, u16 n
    VD_MOVEOBJ_HEAD = 13,  // u8 3, u16 page, i32 dx, i32 dy, u16 n
    VD_MOVEHANDLE_LEN = 17,
    VD_MOVEPAGE_LEN = 11,
    VD_POINTER_LEN = 19,
    VD_SPLIT_LIMIT = 4093, // SendAllObjects starts a new record before one would pass this length
    // The longest record one board data packet carries: 65,524 record bytes less the 7-byte head that
    // wraps each view record.
    VD_RECORD_MAX = 65524 - 7,
};

// One object entry of a VD_ADDOBJ record; pBlob points into the record.
struct VDAddEntry
{
    WORD wPage;
    BYTE nType;
    DWORD dwId;
    WORD wBlobLength;
    const BYTE* pBlob;
};

struct VDIdRecord // VD_DELOBJ and VD_MOVEOBJ
{
    WORD wPage;
    POINT delta; // VD_MOVEOBJ only
    std::vector<DWORD> ids;
};

struct VDMoveHandle
{
    WORD wPage;
    DWORD dwId;
    WORD wHandle;
    POINT delta;
};

struct VDMovePage
{
    WORD wPage;
    DWORD dwHorz;
    DWORD dwVert;
};

struct VDPointer
{
    WORD wPage;
    int cxClient;
    int cyClient;
    POINT pt;
};

// Builders. Each writes the whole record into pOut (room for the returned length) and returns its length.
size_t DelObjLength(size_t nIds);
size_t MoveObjLength(size_t nIds);
size_t BuildDelObj(BYTE* pOut, WORD wPage, const DWORD* pIds, WORD nIds);
size_t BuildMoveObj(BYTE* pOut, WORD wPage, POINT delta, const DWORD* pIds, WORD nIds);
size_t BuildMoveHandle(BYTE* pOut, const VDMoveHandle& rec);
size_t BuildMovePage(BYTE* pOut, const VDMovePage& rec);
size_t BuildPointer(BYTE* pOut, const VDPointer& rec);
// VD_ADDOBJ in pieces: the head, then each entry's head followed by its blob of wBlobLength bytes.
void WriteAddObjHead(BYTE* pOut, DWORD nCount, WORD wEntriesLength);
void WriteAddEntryHead(BYTE* pOut, WORD wPage, BYTE nType, DWORD dwId, WORD wBlobLength);

// Checked parsers: false when the record is not one of that type, with the lengths its fields give.
// VD_ADDOBJ: length > 7, length = 7 + L, count not 0; the entries (at most count) that lie wholly within L.
bool ParseAddObj(const BYTE* p, size_t nLength, std::vector<VDAddEntry>& entries);
bool ParseDelObj(const BYTE* p, size_t nLength, VDIdRecord& rec);
bool ParseMoveObj(const BYTE* p, size_t nLength, VDIdRecord& rec);
// Exactly 17 bytes.
bool ParseMoveHandle(const BYTE* p, size_t nLength, VDMoveHandle& rec);
// 11 bytes or more.
bool ParseMovePage(const BYTE* p, size_t nLength, VDMovePage& rec);
// More than 18 bytes, type 6.
bool ParsePointer(const BYTE* p, size_t nLength, VDPointer& rec);
