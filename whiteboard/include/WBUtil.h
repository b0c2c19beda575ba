// Library-wide paths and small helpers of the whiteboard: the program directory, GUID text, temporary files.
#pragma once

#include <afx.h>

// The whiteboard's temporary directory ("<program directory>Temp\WBTemp"), set at library start-up.
extern CString g_strWBTempDir;

// Drive and directory of the process's executable, with a trailing backslash.
CString GetModuleDirectory();

// The 36-character lower-case text form of a GUID and a terminator; 0 without writing when the output
// cannot take 37 bytes, else 1.
int GuidToText(const GUID& guid, char* pszOut, int nOutSize);

// The edition switch ([WBFileControl] KPVersion of the configuration): 1 shows the transfer status bar and
// tool tips; any nonzero value hides the filled shapes, keeps one board open and offers presentations.
extern int g_bKPVersion;

// Whether a named semaphore exists (a program holding it runs); looked at without creating it.
BOOL NamedSemaphoreExists(LPCSTR lpszName);
