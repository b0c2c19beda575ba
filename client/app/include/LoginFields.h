// LoginFields: the main dialog's login members that the login sequence and its dialogs share.
#pragma once

#include <afx.h>

// The main dialog holds one (it may derive from it); the login sequence, the login dialog, the room and
// server pages and the server settings read and write it.
struct LoginFields
{
    // The three configured server addresses (client INI, section login, server1..server3). A connect
    // attempt never changes them: the server actually connected is the session's current server.
    CString m_strServer1;
    CString m_strServer2;
    CString m_strServer3;
    int m_bGuestLogin = 0;
    // 1 when the chosen room needs no password.
    int m_bRoomOpen = 1;
    // The room password typed on the server page or at the conference login; emptied after each attempt.
    CString m_strRoomPassword;
    // The user name of a guest login, shown again when the login dialog reopens.
    CString m_strGuestName;
};
