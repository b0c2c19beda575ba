// The conference recording's file name and full path as plain functions.
#pragma once

#include <afx.h>

// "<name>_tq<yyyymmddhhmmss>.vrf": the conference name made fit to be one file name (separators, ':',
// wildcards and device names never reach the path), then the start's local date and time.
CString MakeRecordFileName(const char* pszConfName, const SYSTEMTIME& st);

// The folder made absolute (against the current directory, which is not changed) joined with the name; when
// that file exists already, the first free "<title>_2.vrf", "<title>_3.vrf", ... instead. FALSE when the path
// would be longer than 259 characters or no free name is found.
BOOL MakeRecordFilePath(const char* pszFolder, const CString& strName, CString* pstrPath);
