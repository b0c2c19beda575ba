// UpgradeArgs: the upgrader's command line, as the main program composes it, and its reader.
#pragma once

#include <windows.h>

struct UpgradeArgs
{
    char szServerIp[32];    // file server address, at most 31 characters
    WORD wPort;             // file server port
    DWORD ConfiD;           // conference under which the installer is stored
    DWORD dwFilepWd;        // file access number of the download
    char szFileId[17];      // the file id GUID's 16 bytes in memory layout, then a zero byte
    char szLocalFile[260];  // where the installer is written, at most 259 characters
    int bHideCancel;        // 1 hides the close button
};

// Number of command-line elements the upgrader needs, its own path included.
const int UPGRADE_ARG_COUNT = 8;

// Reads a decimal argument as atoi does (leading blanks, an optional sign, the leading digits; 0 when
// none); the value wraps at 32 bits, so a conference id written with "%d" comes back whole.
DWORD ParseDecimalArg(const char* pszText);

// A full path: a drive letter, a colon and a backslash, or a network path (two backslashes and a server
// name). A name without them would be hashed in the current folder but looked for elsewhere when it runs.
bool IsAbsolutePath(const char* pszPath);

// Fills *pArgs from argv (argv[0] is the program). FALSE, with *pArgs cleared, when there are fewer
// than 8 elements, when the file id is not a GUID in the 36-character 8-4-4-4-12 form, when the
// server address or the target path does not fit its field, or when the target path is not a full
// path: the upgrader then ends without a window rather than reach another server or write or run
// another file than the one it was given.
BOOL ParseUpgradeArgs(int argc, char** argv, UpgradeArgs* pArgs);
