// The view records' builders and checked parsers.
#include "ViewRecords.h"

#include "BlobBytes.h"

size_t DelObjLength(size_t nIds)
{
    return VD_DELOBJ_HEAD + 4 * nIds;
}

size_t MoveObjLength(size_t nIds)
{
    return VD_MOVEOBJ_HEAD + 4 * nIds;
}

// pOut must hold DelObjLength(nIds) bytes: a tag byte, the page at offset 1, the count at offset
// 3, then one 32-bit id each.
size_t BuildDelObj(BYTE* pOut, WORD wPage, const DWORD* pIds, WORD nIds)
{
    pOut[0] = VD_DELOBJ;
    PutU16(pOut + 1, wPage);
    PutU16(pOut + 3, nIds);
    for (WORD i = 0; i < nIds; i++)
        PutU32(pOut + VD_DELOBJ_HEAD + 4 * i, pIds[i]);
    return DelObjLength(nIds);
}

// The delta is stored as two 32-bit words at offsets 3 and 7, with the count at 11, so pOut needs
// MoveObjLength(nIds) bytes.
size_t BuildMoveObj(BYTE* pOut, WORD wPage, POINT delta, const DWORD* pIds, WORD nIds)
{
    pOut[0] = VD_MOVEOBJ;
    PutU16(pOut + 1, wPage);
    // Negative deltas go out as their two's-complement DWORD and are read back as signed by GetI32
    // in ParseMoveObj.
    PutU32(pOut + 3, (DWORD)delta.x);
    PutU32(pOut + 7, (DWORD)delta.y);
    PutU16(pOut + 11, nIds);
    for (WORD i = 0; i < nIds; i++)
        PutU32(pOut + VD_MOVEOBJ_HEAD + 4 * i, pIds[i]);
    return MoveObjLength(nIds);
}

size_t BuildMoveHandle(BYTE* pOut, const VDMoveHandle& rec)
{
    pOut[0] = VD_MOVEHANDLE;
    PutU16(pOut + 1, rec.wPage);
    PutU32(pOut + 3, rec.dwId);
    PutU16(pOut + 7, rec.wHandle);
    PutU32(pOut + 9, (DWORD)rec.delta.x);
    PutU32(pOut + 13, (DWORD)rec.delta.y);
    return VD_MOVEHANDLE_LEN;
}

size_t BuildMovePage(BYTE* pOut, const VDMovePage& rec)
{
    pOut[0] = VD_MOVEPAGE;
    PutU16(pOut + 1, rec.wPage);
    PutU32(pOut + 3, rec.dwHorz);
    PutU32(pOut + 7, rec.dwVert);
    return VD_MOVEPAGE_LEN;
}

size_t BuildPointer(BYTE* pOut, const VDPointer& rec)
{
    pOut[0] = VD_POINTER;
    PutU16(pOut + 1, rec.wPage);
    PutU32(pOut + 3, (DWORD)rec.cxClient);
    PutU32(pOut + 7, (DWORD)rec.cyClient);
    PutU32(pOut + 11, (DWORD)rec.pt.x);
    PutU32(pOut + 15, (DWORD)rec.pt.y);
    return VD_POINTER_LEN;
}

void WriteAddObjHead(BYTE* pOut, DWORD nCount, WORD wEntriesLength)
{
    pOut[0] = VD_ADDOBJ;
    PutU32(pOut + 1, nCount);
    PutU16(pOut + 5, wEntriesLength);
}

void WriteAddEntryHead(BYTE* pOut, WORD wPage, BYTE nType, DWORD dwId, WORD wBlobLength)
{
    PutU16(pOut, wPage);
    pOut[2] = nType;
    PutU32(pOut + 3, dwId);
    PutU16(pOut + 7, wBlobLength);
}

// Returned entries point into p through pBlob, so p must outlive them.
bool ParseAddObj(const BYTE* p, size_t nLength, std::vector<VDAddEntry>& entries)
{
    entries.clear();
    if (p == NULL || nLength <= VD_ADDOBJ_HEAD || p[0] != VD_ADDOBJ)
        return false;
    DWORD nCount = GetU32(p + 1);
    size_t nEntries = GetU16(p + 5);
    // The entries length must account for every byte after the head exactly, and a record
    // announcing no objects is refused.
    if (nLength != VD_ADDOBJ_HEAD + nEntries || nCount == 0)
        return false;
    const BYTE* q = p + VD_ADDOBJ_HEAD;
    size_t nLeft = nEntries;
    // Parsing stops once nCount entries are read or fewer bytes than an entry head remain.
    while (entries.size() < nCount && nLeft >= VD_ENTRY_HEAD)
    {
        VDAddEntry e;
        e.wPage = GetU16(q);
        e.nType = q[2];
        e.dwId = GetU32(q + 3);
        e.wBlobLength = GetU16(q + 7);
        // An entry whose blob would run past the end ends the loop, but the entries read so far
        // are still returned with true.
        if ((size_t)VD_ENTRY_HEAD + e.wBlobLength > nLeft)
            break;
        e.pBlob = q + VD_ENTRY_HEAD;
        entries.push_back(e);
        q += VD_ENTRY_HEAD + e.wBlobLength;
        nLeft -= VD_ENTRY_HEAD + e.wBlobLength;
    }
    return true;
}

namespace
{
// The id count at nCountAt must make the record exactly nHead plus four bytes per id long, so
// trailing or missing bytes reject it.
bool ParseIds(const BYTE* p, size_t nLength, size_t nHead, size_t nCountAt, VDIdRecord& rec)
{
    if (nLength < nHead)
        return false;
    size_t n = GetU16(p + nCountAt);
    if (nLength != nHead + 4 * n)
        return false;
    rec.wPage = GetU16(p + 1);
    rec.ids.resize(n);
    for (size_t i = 0; i < n; i++)
        rec.ids[i] = GetU32(p + nHead + 4 * i);
    return true;
}
} // namespace

bool ParseDelObj(const BYTE* p, size_t nLength, VDIdRecord& rec)
{
    // Only the tag is checked here; ParseIds checks the length against the head.
    if (p == NULL || nLength < 1 || p[0] != VD_DELOBJ)
        return false;
    rec.delta = POINT{0, 0};
    return ParseIds(p, nLength, VD_DELOBJ_HEAD, 3, rec);
}

bool ParseMoveObj(const BYTE* p, size_t nLength, VDIdRecord& rec)
{
    if (p == NULL || nLength < VD_MOVEOBJ_HEAD || p[0] != VD_MOVEOBJ)
        return false;
    rec.delta = POINT{GetI32(p + 3), GetI32(p + 7)};
    return ParseIds(p, nLength, VD_MOVEOBJ_HEAD, 11, rec);
}

bool ParseMoveHandle(const BYTE* p, size_t nLength, VDMoveHandle& rec)
{
    // This record must match its length exactly, while the page-move and pointer parsers below
    // accept extra trailing bytes.
    if (p == NULL || nLength != VD_MOVEHANDLE_LEN || p[0] != VD_MOVEHANDLE)
        return false;
    rec.wPage = GetU16(p + 1);
    rec.dwId = GetU32(p + 3);
    rec.wHandle = GetU16(p + 7);
    rec.delta = POINT{GetI32(p + 9), GetI32(p + 13)};
    return true;
}

bool ParseMovePage(const BYTE* p, size_t nLength, VDMovePage& rec)
{
    if (p == NULL || nLength < VD_MOVEPAGE_LEN || p[0] != VD_MOVEPAGE)
        return false;
    rec.wPage = GetU16(p + 1);
    rec.dwHorz = GetU32(p + 3);
    rec.dwVert = GetU32(p + 7);
    return true;
}

bool ParsePointer(const BYTE* p, size_t nLength, VDPointer& rec)
{
    if (p == NULL || nLength < VD_POINTER_LEN || p[0] != VD_POINTER)
        return false;
    rec.wPage = GetU16(p + 1);
    rec.cxClient = GetI32(p + 3);
    rec.cyClient = GetI32(p + 7);
    rec.pt = POINT{GetI32(p + 11), GetI32(p + 15)};
    return true;
}
