// CLoginDialogRunner: runs the real login dialogs for the login sequence.
#include "LoginDialogRunner.h"

#include "AppFrame.h"
#include "ConfSession.h"
#include "DlgPassword.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "TolvaneApp.h"

// All three dialogs share one LoginFields, so the room page's m_bRoomOpen reaches the server page.
CLoginDialogRunner::CLoginDialogRunner(CConfSession& session, LoginFields& fields, CWnd* pMainDialog, int bLeader)
    : m_dlgLogin(&session, &fields), m_dlgRoomPage(&fields), m_dlgSelectServer(&fields), m_session(session),
      m_fields(fields), m_pMainDialog(pMainDialog)
{
    m_dlgLogin.m_bLeader = bLeader;
}

CLoginDialogRunner::~CLoginDialogRunner() {}

// The runner is allocated with new and the caller owns it. Without an application object,
// m_bLeader is 0.
ILoginDialogs* CLoginDialogRunner::Create(IAppFrame& frame)
{
    CTolvaneApp* pApp = GetTolvaneApp();
    return new CLoginDialogRunner(frame.GetSession(), frame.GetLoginFields(), frame.GetMainDialog(),
                                  pApp != NULL ? pApp->m_bLeader : 0);
}

void CLoginDialogRunner::TakeValues(const CDlgLogin& dlg, LoginValues& values)
{
    values.strUser = dlg.m_strUser;
    values.strPassword = dlg.m_strPassword;
    values.strConfID = dlg.m_strConfID;
    values.strConfPassword = dlg.m_strConfPassword;
    values.strServer = dlg.GetServerAddress();
    values.bNewerClient = dlg.m_bNewerClient;
    values.bSales = dlg.m_bSales;
    values.nLoginType = dlg.m_nLoginType;
}

INT_PTR CLoginDialogRunner::RunLoginDialog(LoginValues& values)
{
    // m_bNewerClient is reset before each run.
    m_dlgLogin.m_bNewerClient = FALSE;
    INT_PTR nResult = m_dlgLogin.DoModal();
    // Values are taken on cancel too; any answer other than IDOK is reported as IDCANCEL.
    TakeValues(m_dlgLogin, values);
    return nResult == IDOK ? IDOK : IDCANCEL;
}

void CLoginDialogRunner::LoadSavedLogin(LoginValues& values)
{
    // A hidden instance loads what the login dialog shows when it opens; the login dialog keeps it for the
    // saves after the login.
    CDlgLogin hidden(&m_session, &m_fields, NULL);
    hidden.m_bLeader = m_dlgLogin.m_bLeader;
    // Creating the hidden modeless instance runs its OnInitDialog, which loads the saved login. If
    // Create fails, the values come from its constructed state only.
    if (hidden.Create(CDlgLogin::IDD, NULL))
    {
        m_dlgLogin.CopyLoginFrom(hidden);
        hidden.DestroyWindow();
    }
    // The values are read after DestroyWindow; the members are still there because the object
    // lives until the function returns.
    TakeValues(hidden, values);
}

void CLoginDialogRunner::SaveLogin(const LoginValues& values)
{
    (void)values;
    // The values are ignored: each save uses m_dlgLogin's own state, filled by RunLoginDialog or
    // LoadSavedLogin.
    m_dlgLogin.SaveLogin();
}

void CLoginDialogRunner::SaveConfLogin(const LoginValues& values)
{
    (void)values;
    m_dlgLogin.SaveConfLogin();
}

void CLoginDialogRunner::SaveServerHistory(const LoginValues& values)
{
    (void)values;
    m_dlgLogin.SaveServerHistory();
}

int CLoginDialogRunner::RunRoomPage(const RoomInfo* pRooms, int nCount, RoomChoice& choice)
{
    m_dlgRoomPage.ClearRooms();
    m_dlgRoomPage.SetRooms(pRooms, nCount);
    // Preset so that a run ending without setting m_nResult is not read as a Next or Back left
    // from an earlier visit.
    m_dlgRoomPage.m_nResult = CDlgRoomPage::RESULT_CANCEL;
    INT_PTR nAnswer = m_dlgRoomPage.DoModal();
    // Back also ends with IDOK, so m_nResult separates Back from Next.
    if (nAnswer != IDOK)
        return PAGE_CANCEL;
    if (m_dlgRoomPage.m_nResult == CDlgRoomPage::RESULT_BACK)
        return PAGE_BACK;
    choice.nConfID = m_dlgRoomPage.m_nConfID;
    choice.strServer = m_dlgRoomPage.m_strServer;
    choice.nPort = m_dlgRoomPage.m_nPort;
    return PAGE_NEXT;
}

int CLoginDialogRunner::RunServerPage(const RoomServerInfo* pServers, int nCount, RoomServerInfo& chosen)
{
    m_dlgSelectServer.SetServers(pServers, nCount);
    m_dlgSelectServer.m_nResult = CDlgSelectServer::RESULT_CANCEL;
    INT_PTR nAnswer = m_dlgSelectServer.DoModal();
    if (nAnswer != IDOK)
        return PAGE_CANCEL;
    // Any IDOK end other than Next counts as Back.
    if (m_dlgSelectServer.m_nResult != CDlgSelectServer::RESULT_NEXT)
        return PAGE_BACK;
    chosen = m_dlgSelectServer.m_chosen;
    return PAGE_NEXT;
}

INT_PTR CLoginDialogRunner::AskRoomPassword(CString& strPassword)
{
    CDlgPassword dlg(NULL, GetLangString("IDS_CONFPWD"));
    INT_PTR nAnswer = dlg.DoModal();
    // On cancel, strPassword keeps its old value.
    if (nAnswer == IDOK)
        strPassword = dlg.m_strPassword;
    return nAnswer == IDOK ? IDOK : IDCANCEL;
}

INT_PTR CLoginDialogRunner::ShowPrompt(const CString& strText, int nStyle)
{
    // Parented to the main dialog; only IDOK passes through.
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), strText, 0, nStyle, m_pMainDialog, CString());
    return dlg.DoModal() == IDOK ? IDOK : IDCANCEL;
}
