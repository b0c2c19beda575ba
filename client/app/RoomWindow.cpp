// CRoomWindow: the room's members pumped from the conference; closes when the user leaves or is removed.
#include "RoomWindow.h"

#include <memory>
#include "LangText.h"
#include "LoginErrorText.h"
#include "PromptDlg.h"
#include "TolvaneApp.h"
#include "TraceLog.h"

BEGIN_MESSAGE_MAP(CRoomWindow, CDialog)
    ON_WM_TIMER()
    ON_BN_CLICKED(IDC_ROOM_ABOUT, OnAbout)
END_MESSAGE_MAP()

namespace
{
// Each 50 ms tick handles at most 64 events, so a burst cannot hold the UI thread for long;
// whatever is left waits for the next tick.
const UINT PUMP_INTERVAL_MS = 50;
const int MAX_EVENTS_PER_TICK = 64;
} // namespace

CRoomWindow::CRoomWindow()
    : CDialog(IDD, NULL), m_bPumping(FALSE), m_bMembersChanged(FALSE), m_bRoomEnded(FALSE)
{
}

CRoomWindow::~CRoomWindow() {}

IAppFrame* CRoomWindow::Create()
{
    return new CRoomWindow();
}

BOOL CRoomWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(GetLangString("IDS_TOLVANE"));
    // Both sinks are set before the first ShowMembers and before the pump timer starts, so the
    // first Poll already reports to this window.
    if (GetUserList() != NULL)
        GetUserList()->SetUserSink(this);
    if (GetConference() != NULL)
        GetConference()->SetEventSink(this);
    ShowMembers();
    SetTimer(TIMER_PUMP, PUMP_INTERVAL_MS, NULL);
    return TRUE;
}

void CRoomWindow::ShowMembers()
{
    // The flag is cleared before the list is read, so a change reported while the list is rebuilt
    // is shown on a later tick.
    m_bMembersChanged = FALSE;
    CString strRoom;
    ConfLoginInfo* pInfo = GetLoginInfo();
    ConfUserInfo* pUsers = NULL;
    int nUsers = CopyUserList(&pUsers);
    // The copy from CopyUserList is owned here and freed with delete[] on every return, including
    // the early one when the list box is missing.
    std::unique_ptr<ConfUserInfo[]> users(pUsers);
    // With no login info, the room line is set to empty text. %.64s shows at most 64 characters of
    // the conference name.
    if (pInfo != NULL)
        strRoom.Format("%s: %.64s (%d)", (LPCSTR)GetLangString("IDS_CONFNAME"), pInfo->szConfName, nUsers);
    SetDlgItemText(IDC_ROOM_TEXT, strRoom);
    CListBox* pList = (CListBox*)GetDlgItem(IDC_ROOM_MEMBERS);
    if (pList == NULL)
        return;
    pList->ResetContent();
    for (int i = 0; i < nUsers; i++)
    {
        CString strLine;
        // The user's own entry is marked with a trailing " *", matched by user id.
        strLine.Format("%.64s%s", users[i].szUserName, users[i].wUserID == GetOwnUserId() ? " *" : "");
        pList->AddString(strLine);
    }
}

// Only records the end. The window closes in OnTimer after Poll has returned, and the prompt shows
// the login-error text built from wLeftTime rather than pszReason.
void CRoomWindow::OnKicked(uint16_t wLeftTime, const char* pszReason)
{
    (void)pszReason;
    m_bRoomEnded = TRUE;
    m_strEndText = LoginErrorText(0x1000, wLeftTime);
}

void CRoomWindow::OnDisconnect()
{
    m_bRoomEnded = TRUE;
}

void CRoomWindow::OnTimer(UINT_PTR nIDEvent)
{
    // m_bPumping keeps a tick that arrives while Poll is still running from polling a second time.
    if (nIDEvent != TIMER_PUMP || m_bPumping || GetConference() == NULL)
        return;
    // Events arrive inside Poll; what they change is acted on only after Poll has returned.
    m_bPumping = TRUE;
    int nResult = 0;
    // The loop stops when Poll returns 0, returns a negative value, or after 64 events. A negative
    // last result ends the room.
    for (int i = 0; i < MAX_EVENTS_PER_TICK && (nResult = GetConference()->Poll()) > 0; i++)
    {
    }
    m_bPumping = FALSE;
    if (nResult < 0)
        m_bRoomEnded = TRUE;
    if (m_bMembersChanged)
        ShowMembers();
    if (m_bRoomEnded)
    {
        // The timer is killed before the modal prompt, so no further tick runs while the prompt's
        // own message loop is active or afterwards.
        KillTimer(TIMER_PUMP);
        TraceLog("CRoomWindow: the room ended\n");
        if (!m_strEndText.IsEmpty())
        {
            CPromptDlg dlg(GetLangString("IDS_TOLVANE"), m_strEndText, 0, PROMPT_OK, this, CString());
            dlg.DoModal();
        }
        EndDialog(IDCANCEL);
    }
}

void CRoomWindow::OnCancel()
{
    // Leaving by Cancel stops the pump first and then logs out of the conference.
    KillTimer(TIMER_PUMP);
    LogOutConf();
    CDialog::OnCancel();
}

void CRoomWindow::OnAbout()
{
    if (GetTolvaneApp() != NULL)
        GetTolvaneApp()->OnAppAbout();
}
