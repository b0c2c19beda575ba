// WBLoginInfo: what the host hands the whiteboard library to log in (in-process, read during the call).
#pragma once

#include <windows.h>

struct WBLoginInfo
{
    const char* pszCaption1; // not read
    const char* pszCaption2; // not read
    DWORD dwUserId;
    DWORD dwMeetingId;
    WORD wServerPort;        // whiteboard server
    const char* pszServerIP; // whiteboard server address text
    DWORD dwPassword;        // not read: the whiteboard server's login carries no credential
    const char* pszFileServer; // file server address: 16 bytes, terminated by the library
    WORD wFileServerPort;
};
