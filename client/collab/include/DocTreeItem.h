// DocTreeItem: what the shared-document tree keeps for each folder and stored document.
#pragma once

#include <afx.h>
#include <windows.h>

enum
{
    DOC_KIND_FOLDER = 1,
    DOC_KIND_DOCUMENT = 2,
};

// Ids are the store's 16 bytes; 16 zero bytes name the root. The attributes are the store's, kept and
// passed on unchanged (attribute word 3 is kept only).
struct DocTreeItem
{
    BYTE bKind;
    BYTE id[16];
    BYTE parentId[16];
    DWORD dwAccess;
    BYTE bAttribute;
    WORD wAttribute1;
    WORD wAttribute2;
    WORD wPageCount;
    WORD wAttribute3;
    CString strName;
    CString strServerPath;
};
