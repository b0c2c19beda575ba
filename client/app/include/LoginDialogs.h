// ILoginDialogs: the dialogs of the interactive login as the login sequence runs them.
#pragma once

#include <afx.h>
#include "LoginValues.h"
#include "Moothub.h"

class IAppFrame;

// The room page's choice.
struct RoomChoice
{
    int nConfID = 0;
    CString strServer;
    int nPort = 0;
};

// One object serves one run of the login sequence: the dialogs it keeps live as long as it does, so each
// page keeps its state between visits. The program's implementation shows the real dialogs; tests script it.
class ILoginDialogs
{
public:
    enum
    {
        PAGE_BACK = 1,
        PAGE_NEXT = 2,
        PAGE_CANCEL = 3,
    };
    virtual ~ILoginDialogs() {}

    // The login dialog, modal: IDOK once connected (the session's current server is the one connected),
    // IDCANCEL otherwise (values.bNewerClient tells a server that wants a newer client). The values are
    // those of the dialog when it closed.
    virtual INT_PTR RunLoginDialog(LoginValues& values) = 0;
    // The saved server, user and password as the login dialog loads them when it opens, without showing it.
    virtual void LoadSavedLogin(LoginValues& values) = 0;
    // The saves of a successful login (the login dialog's SaveLogin, SaveConfLogin, SaveServerHistory).
    virtual void SaveLogin(const LoginValues& values) = 0;
    virtual void SaveConfLogin(const LoginValues& values) = 0;
    virtual void SaveServerHistory(const LoginValues& values) = 0;
    // The room page over a room list: PAGE_BACK, PAGE_NEXT (choice filled) or PAGE_CANCEL.
    virtual int RunRoomPage(const RoomInfo* pRooms, int nCount, RoomChoice& choice) = 0;
    // The server page over a room's servers: PAGE_BACK, PAGE_NEXT (chosen filled) or PAGE_CANCEL.
    virtual int RunServerPage(const RoomServerInfo* pServers, int nCount, RoomServerInfo& chosen) = 0;
    // The room password prompt: IDOK with the text, or IDCANCEL.
    virtual INT_PTR AskRoomPassword(CString& strPassword) = 0;
    // A prompt titled with the program's name (style PROMPT_OK or PROMPT_OKCANCEL): IDOK or IDCANCEL.
    virtual INT_PTR ShowPrompt(const CString& strText, int nStyle) = 0;
};

// Builds the dialogs of one login run over the main frame. The program sets it before it starts.
typedef ILoginDialogs* (*LoginDialogsFactory)(IAppFrame& frame);
