// The whiteboard library's start-up settings read from the program directory, as plain functions.
#pragma once

#include <afx.h>

// Set up by the library's start-up.
extern CString g_strDownloadDir;
extern CString g_strSaveTempDir;
// The file server of the last login (terminated address text and port), for the file transfers.
extern char g_szFileServer[17];
extern WORD g_wFileServerPort;

struct WBAppSettings
{
    CString strConfigIni;   // program directory + Com.ini's [Find] INI (the bare directory without one)
    int nKPVersion;         // [WBFileControl] KPVersion, 0 by default
    CString strDownloadDir; // [appinfo] downloadpath, "<program directory>Download" by default
};

// Settings for a program directory ending with a backslash.
WBAppSettings ReadWBAppSettings(const CString& strAppDir);

// The working directories made at start-up, in order, with the message shown when one cannot be made.
struct WBWorkDir
{
    CString strPath;
    const char* pszFailure;
};
// "Temp", "Temp\WBTemp", "Temp\SaveTemp" under the program directory, then the download directory.
int WBWorkDirs(const CString& strAppDir, const CString& strDownloadDir, WBWorkDir* pOut, int nMax);

// Copies a 16-byte address field into a terminated text (at most 16 characters); "" for NULL.
void CopyAddress16(const char* pszField, char (&szOut)[17]);
