// DocListEntry: one record of the document store's list payload, and the reader that walks the payload.
#pragma once

#include <afx.h>
#include <windows.h>

// Packed, little-endian: id[16], kind, u16 pages, u16 attribute 3, parent[16], attribute byte, u16
// attribute 1, u16 attribute 2, u32 access, name length, path length, then the name and the path.
struct DocListEntry
{
    BYTE id[16];
    BYTE bKind;
    WORD wPageCount;
    WORD wAttribute3;
    BYTE parentId[16];
    BYTE bAttribute;
    WORD wAttribute1;
    WORD wAttribute2;
    DWORD dwAccess;
    CString strName;       // copied out, ends at its first NUL byte
    CString strServerPath; // likewise
};

const int DOC_LIST_ENTRY_HEAD = 48;

// Reads the entry at nOffset; FALSE when its head or its texts would run past nLength. On success nNext is
// the offset of the following entry.
BOOL ReadDocListEntry(const BYTE* pData, int nLength, int nOffset, DocListEntry& entry, int& nNext);
