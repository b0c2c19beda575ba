// The checks a file name offered by a peer passes before anything is written under the receive folder.
#pragma once

#include <afx.h>

enum OfferedNameResult
{
    OFFERED_NAME_OK = 0,
    OFFERED_NAME_EMPTY,  // nothing left after the last path separator
    OFFERED_NAME_DOTS,   // "." or ".."
    OFFERED_NAME_DEVICE, // a reserved device name (CON, NUL, COM1, LPT1, ...), with or without extension
    OFFERED_NAME_BAD_CHARACTER // ':', a control character or one of * ? " < > |
};

// Keeps the offered name's last path component (after the last '\' or '/', read as characters of the ANSI
// code page, so a double-byte character's trail byte is no separator) in *pstrName and says whether it may
// name a file in the receive folder.
OfferedNameResult CheckOfferedName(const char* pszOffered, CString* pstrName);

// The path in the folder for a checked name that names nothing yet: "folder\name", else "folder\title
// (n).ext" for the first n from 1 to 999 that is free. FALSE when no such path fits in MAX_PATH.
BOOL MakeReceivePath(const CString& strFolder, const CString& strName, CString* pstrPath);

// The same walk, but the path found is taken at once: an empty file is created there (the download opens it
// later), so no other download is given the same path. FALSE when no free path fits or the file cannot be made.
BOOL ReserveReceivePath(const CString& strFolder, const CString& strName, CString* pstrPath);

// Gives back a path ReserveReceivePath took for a download that ended without its file: the file goes when it
// is still empty (nothing arrived); a file with data in it stays.
void ReleaseReceivePath(const CString& strPath);
