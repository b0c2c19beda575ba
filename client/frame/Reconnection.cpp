// VMainFrame's reconnection: the notice when the pump finds the connection lost, the teardown of the lost
// conference, the relogin with the remembered login and the rebuild with the roles held before.
#include "VMainFrame.h"

#include <string.h>
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgReconnect.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "LangText.h"
#include "MainMenuCommands.h"
#include "TolvaneApp.h"
#include "TraceLog.h"
#include "Vdlgbase.h"

namespace
{
// The login to repeat: the application object's remembered login, else (no application object, as in a
// test) the session's record of its last successful login.
struct RememberedLogin
{
    uint32_t dwConfID = 0;
    CString strUser;
    CString strPassword;
    uint8_t bKind = 0;
    bool bValid = false;
};

RememberedLogin LoadRememberedLogin(const CConfSession& session)
{
    RememberedLogin login;
    const CTolvaneApp* pApp = GetTolvaneApp();
    if (pApp != NULL && pApp->m_szLastUser[0] != 0)
    {
        login.dwConfID = (uint32_t)pApp->m_nLastConfID;
        login.strUser =
            CString(pApp->m_szLastUser, (int)strnlen(pApp->m_szLastUser, sizeof(pApp->m_szLastUser)));
        login.strPassword = CString(pApp->m_szLastPassword,
                                    (int)strnlen(pApp->m_szLastPassword, sizeof(pApp->m_szLastPassword)));
        login.bKind = pApp->m_bLastLoginKind;
        login.bValid = true;
        return login;
    }
    const ReloginData& data = session.GetReloginData();
    if (!data.bValid)
        return login;
    login.dwConfID = data.dwConfID;
    login.strUser = (LPCSTR)data.strUser;
    login.strPassword = (LPCSTR)data.strPassword;
    login.bKind = data.bKind;
    login.bValid = true;
    return login;
}

template <class T> bool HasWindow(T* p)
{
    return p != NULL && p->GetSafeHwnd() != NULL;
}
} // namespace

void VMainFrame::OpenReconnectNotice()
{
    // One notice at a time: while one tries, the pump does not run; a notice whose reconnection succeeded
    // and that timer 101 has not closed yet goes now.
    if (m_bRelogin)
        return;
    if (m_pReconnect != NULL)
    {
        if (m_pReconnect->GetSafeHwnd() != NULL)
            m_pReconnect->DestroyWindow();
        delete m_pReconnect;
        m_pReconnect = NULL;
    }
    // To the others the own user has left, and they end what they had going with it: so does this side, for
    // each of them, while the session's reads still answer (what was asked of them meanwhile cannot come).
    EndExchangesAtLoss();
    // The roles as they stand at the loss, read while the session is still the window's: the role queries
    // answer from them until the rebuild. From now until the rebuild the relogin thread alone uses the
    // conference object: the session's gate answers everyone else nothing.
    m_lossRoles = ReadOwnRoles();
    m_bRelogin = TRUE;
    BeginRelogin();
    CDlgReconnect* pNotice = new CDlgReconnect(this);
    pNotice->m_dwRetryMs = m_dwReloginRetryMs;
    m_pReconnect = pNotice;
    if (pNotice->Open())
        return;
    // Without its window the notice runs no relogin: the pump is not left stopped, and its next turn finds the
    // connection still lost and tries the notice again.
    TraceLog("VMainFrame: the reconnect notice could not be shown\n");
    m_pReconnect = NULL;
    delete pNotice;
    m_bRelogin = FALSE;
    EndRelogin();
    m_lossRoles = OwnRoles();
}

void VMainFrame::StopRelogin()
{
    if (m_pReconnect != NULL)
        m_pReconnect->StopRelogin();
}

void VMainFrame::ClearVideoWindows()
{
    for (int i = 0; i < VIDEO_COUNT; i++)
        if (m_pVideo[i] != NULL && m_pVideo[i]->GetMediaId() != 0)
            m_pVideo[i]->SetMediaId(0);
}

int VMainFrame::TearDownConf()
{
    // The relogin thread waits for this step: the teardown passes the session's gate.
    CReloginPass pass(*this);
    TraceLog("VMainFrame::TearDownConf begin\n");
    if (m_pUserListDlg != NULL)
    {
        m_pUserListDlg->RemoveAllUsers();
        m_pUserListDlg->ClearOwnUser();
    }
    StopScreenBroadcast();
    StopRecordConf();
    LogOutConf();
    ClearVideoWindows();
    WBLogout();
    StopScreenSender();
    MediaServerLogout();
    StopMediaShare();
    if (m_pShareArea != NULL)
        m_pShareArea->ShowFrame(FALSE);
    if (HasWindow(m_pToolbar))
    {
        m_pToolbar->SetSpeakState(0);
        m_pToolbar->SetLeadState(0);
    }
    if (m_layout.bMainDisplay == 16 || m_layout.bMainDisplay == 8)
        ShowMainDocuments();
    for (int i = 0; i < MAX_CAMERAS; i++)
        if (m_pMedia[i] != NULL)
            m_pMedia[i]->DisconnectAVServer();
    m_cycle.Close();
    if (m_pRemoteControl != NULL)
        m_pRemoteControl->StopControl();
    TraceLog("VMainFrame::TearDownConf end\n");
    return 1;
}

int VMainFrame::ReloginAttempt()
{
    // The relogin thread's attempt, the one caller the session's gate lets in meanwhile.
    CReloginPass pass(*this);
    RememberedLogin login = LoadRememberedLogin(*this);
    if (!login.bValid)
        return MH_ERR_NOT_CONNECTED;
    if (!m_strChangedPassword.IsEmpty())
        login.strPassword = m_strChangedPassword;
    uint16_t wExtra = 0;
    return Login(login.dwConfID, login.strUser, login.strPassword, &wExtra, login.bKind);
}

void VMainFrame::ReconnectConf()
{
    // The relogin thread's login is over: the session's gate opens, and the rebuild reads the new login
    // record and own user.
    EndRelogin();
    // A skin the login asked for from the relogin thread is applied here, on the window's thread.
    if (m_nPendingSkin >= 0)
    {
        const int nSkin = m_nPendingSkin;
        m_nPendingSkin = -1;
        VDlgMain::SetSkinIndex(nSkin);
    }
    if (m_pUserListDlg != NULL)
    {
        m_pUserListDlg->RemoveAllUsers();
        m_pUserListDlg->UpdateOwnDevice((uint8_t)m_nVideoMask, (uint8_t)m_nAudio, m_bVideoCount,
                                        m_bVideoIndex, m_bAudioCount, m_bAudioIndex);
    }
    CConfSession::UpdateDevice((uint8_t)m_nVideoMask, (uint8_t)m_nAudio, m_bVideoCount, m_bVideoIndex,
                               m_bAudioCount, m_bAudioIndex);
    Init();
    m_strStatus = GetLangString("IDS_RELOGININGOK");
    ShowStatusText(m_strStatus);
    if (HasWindow(m_pUserListDlg))
        m_pUserListDlg->Invalidate();

    // Media: object 0 with the own id, the further cameras with the own id + i, object 0 once more.
    ConfLoginInfo* pInfo = GetLoginInfo();
    if (pInfo != NULL)
    {
        const CString strServer(pInfo->szAVServerIP,
                                (int)strnlen(pInfo->szAVServerIP, sizeof(pInfo->szAVServerIP)));
        const int nCameras = m_bVideoCount < (int)MAX_CAMERAS ? (int)m_bVideoCount : (int)MAX_CAMERAS;
        auto logIn = [&](int i) {
            if (m_pMedia[i] == NULL)
                return;
            m_pMedia[i]->ConnectAVServer((uint16_t)(pInfo->wUserID + i), strServer, pInfo->wAVServerPort,
                                         pInfo->dwAVPassword);
            m_pMedia[i]->SetUseTcp((uint8_t)m_bUseTcp);
        };
        logIn(0);
        for (int i = 1; i < nCameras; i++)
            logIn(i);
        logIn(0);
    }

    TraceLog("VMainFrame::ReconnectConf RCLogin Begin %d \n", (int)GetTickCount());
    RCLogin();
    TraceLog("VMainFrame::ReconnectConf RCLogin End %d \n", (int)GetTickCount());
    TraceLog("VMainFrame::ReconnectConf WBLogin Begin %d \n", (int)GetTickCount());
    WBLogin();
    TraceLog("VMainFrame::ReconnectConf WBLogin End %d \n", (int)GetTickCount());
    TraceLog("VMainFrame::ReconnectConf WBLogin Begin %d \n", (int)GetTickCount());
    MediaServerLogin();
    TraceLog("VMainFrame::ReconnectConf WBLogin End %d \n", (int)GetTickCount());

    // The pump goes on from here; timer 101 closes the notice. A layout's sync held back during the relogin
    // goes out once the presenter role is back: now when the login gave it, else when the role applied for
    // below comes (OnUserLeadState); without an application it is given up. The others saw the presenter
    // leave, so the layout goes out whole, not compared with what went before the loss.
    m_bRelogin = FALSE;
    m_lossRoles = OwnRoles();
    memset(&m_lastSentLayout, 0, sizeof(m_lastSentLayout));
    AfterHeldLayout();
    if (!m_bOwnPresenter)
        DropHeldLayoutSync();
    SetTimer(TIMER_RECONNECTED, 50, NULL);
    SetTimer(TIMER_PUMP, 50, NULL);

    // The roles held before the loss are applied for again (the chair password never reaches the log).
    if (!m_strChairPassword.IsEmpty())
    {
        char szPassword[PASSWORD_BUFFER_SIZE] = {0};
        lstrcpynA(szPassword, m_strChairPassword, sizeof(szPassword));
        ObtainChair(szPassword);
        SecureZeroMemory(szPassword, sizeof(szPassword));
    }
    if (m_bOwnPresenter)
        ObtainLeading();
    if (m_bOwnSpeaking)
        RequestSpeek();
}

void VMainFrame::LeaveConference()
{
    m_bExitWithoutAsking = 1;
    if (GetSafeHwnd() != NULL)
        PostMessage(WM_CLOSE);
}

void VMainFrame::SetSkinIndex(int nSkin)
{
    // The relogin thread's login may ask for the room's skin: it waits for the rebuild.
    if (GetSafeHwnd() != NULL && GetWindowThreadProcessId(m_hWnd, NULL) != GetCurrentThreadId())
    {
        m_nPendingSkin = nSkin;
        return;
    }
    VDlgMain::SetSkinIndex(nSkin);
}
