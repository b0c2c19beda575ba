// CLoginDialogRunner: the login sequence's dialogs as the program shows them (login dialog, room and server
// pages, room password, prompts), kept for one run of the sequence.
#pragma once

#include <afxwin.h>
#include "DlgLogin.h"
#include "DlgRoomPage.h"
#include "DlgSelectServer.h"
#include "LoginDialogs.h"

class IAppFrame;

class CLoginDialogRunner : public ILoginDialogs
{
public:
    CLoginDialogRunner(CConfSession& session, LoginFields& fields, CWnd* pMainDialog, int bLeader);
    virtual ~CLoginDialogRunner();

    // The program's maker (CTolvaneApp::s_pfnCreateLoginDialogs).
    static ILoginDialogs* Create(IAppFrame& frame);

    INT_PTR RunLoginDialog(LoginValues& values) override;
    void LoadSavedLogin(LoginValues& values) override;
    void SaveLogin(const LoginValues& values) override;
    void SaveConfLogin(const LoginValues& values) override;
    void SaveServerHistory(const LoginValues& values) override;
    int RunRoomPage(const RoomInfo* pRooms, int nCount, RoomChoice& choice) override;
    int RunServerPage(const RoomServerInfo* pServers, int nCount, RoomServerInfo& chosen) override;
    INT_PTR AskRoomPassword(CString& strPassword) override;
    INT_PTR ShowPrompt(const CString& strText, int nStyle) override;

    CDlgLogin m_dlgLogin;
    CDlgRoomPage m_dlgRoomPage;
    CDlgSelectServer m_dlgSelectServer;

private:
    static void TakeValues(const CDlgLogin& dlg, LoginValues& values);
    CConfSession& m_session;
    LoginFields& m_fields;
    CWnd* m_pMainDialog;
};
