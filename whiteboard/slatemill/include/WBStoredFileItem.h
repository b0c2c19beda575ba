// WBStoredFileItem: one stored document of the meeting's file store, as the host's tree hands it over.
#pragma once

#include <windows.h>

struct WBStoredFileItem
{
    BYTE id[16];
    DWORD dwAccess;     // the file's access value
    BYTE bAttribute;    // compress flag of the stored pages
    WORD wAttribute1;   // page width in pixels
    WORD wAttribute2;   // page height in pixels
    WORD wPageCount;
    const char* pszName;
    const char* pszServerPath;
};
