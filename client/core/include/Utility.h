// Small free functions of the main program: GUID texts, server address tests and look-ups, splitting.
#pragma once

#include <afxcoll.h>

#include "MemoryProbe.h"

// Writes the 36-character lower-case text of a GUID and its terminator (37 bytes); FALSE when `pszOut`
// is not writable for 37 bytes.
BOOL GuidToString(GUID guid, char* pszOut);
// Converts a GUID text; FALSE when `pszText` is not readable for 37 bytes. A text the system cannot
// convert is not reported.
BOOL StringToGuid(const char* pszText, GUID* pGuid);
// TRUE when every character is "." or a decimal digit (the empty text included).
BOOL IsDottedNumber(const char* pszText);
// Resolves a host name to its first IPv4 address in dotted form (at most 127 characters).
BOOL ResolveHostName(const char* pszName, char* pszOut);
// Empties `pOut`, then adds the pieces of `strText` between delimiters: inner empty pieces are kept, an
// empty last piece is dropped, and an empty text gives none.
void SplitString(CString strText, CStringArray* pOut, char chDelimiter);
