// CDlgRemoteControl: the assistance handshake (request prompt, answers), the screen object's life on both
// sides, its events, the keys typed into the viewer and the viewer's full-screen form.
#include "DlgRemoteControl.h"

#include <string.h>
#include "LangText.h"
#include "PanelTemplate.h"
#include "PromptDlg.h"
#include "RemoteControlCodes.h"
#include "ScreenLibrary.h"
#include "TraceLog.h"

namespace
{
const COLORREF kViewBack = RGB(162, 179, 223);
const RECT kViewRect = {0, 0, 400, 300};
// "远程协助", the viewer's caption.
const wchar_t kCaption[] = L"\x8fdc\x7a0b\x534f\x52a9";
const int kSendBitrate = 2000000;
const int kSendValue = 10000;

// The caption stored as it is: through the window's own (ANSI) procedure a code page without these characters
// would lose them.
void SetCaption(HWND hWnd)
{
    ::DefWindowProcW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kCaption));
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgRemoteControl, CDialog)
ON_MESSAGE(WM_CONF_NOTIFY, OnConfNotify)
ON_MESSAGE(WM_PROMPT_RESULT, OnPromptResult)
ON_WM_SYSCOMMAND()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_SIZE()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgRemoteControl::CDlgRemoteControl(CWnd* pParent)
    : CDialog(), m_sink(*this), m_pHost(NULL), m_pScreen(NULL), m_nState(STATE_IDLE), m_szServer(),
      m_wPort(0), m_wUserID(0), m_dwAccess(0), m_bLoggedIn(FALSE), m_wPeer(0), m_dwPeerAccess(0), m_nKeys(0)
{
    m_pParentWnd = pParent;
}

CDlgRemoteControl::~CDlgRemoteControl()
{
    if (m_pScreen != NULL)
    {
        m_pScreen->Stop();
        m_pScreen->Logout();
        DestroyScreenObject(m_pScreen);
        m_pScreen = NULL;
    }
}

BOOL CDlgRemoteControl::Create(CWnd* pParent)
{
    CPanelTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
                         WS_CLIPCHILDREN,
                     0, 400, 300);
    if (!CreateIndirect(t.Get(), pParent))
        return FALSE;
    SetCaption(m_hWnd);
    return TRUE;
}

BOOL CDlgRemoteControl::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_float.Create())
    {
        m_float.ShowWindow(SW_HIDE);
        m_float.SetTarget(m_hWnd);
        m_float.SetWindowPos(NULL, 0, 0, CDlgFloatButton::WINDOW_SIZE, CDlgFloatButton::WINDOW_SIZE,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_bar.Create(this))
        m_bar.ShowWindow(SW_HIDE);
    return TRUE;
}

void CDlgRemoteControl::OnDestroy()
{
    if (m_float.GetSafeHwnd() != NULL)
        m_float.DestroyWindow();
    if (m_bar.GetSafeHwnd() != NULL)
        m_bar.DestroyWindow();
    for (const auto& prompt : m_prompts)
        if (::IsWindow(prompt.second))
            ::DestroyWindow(prompt.second);
    m_prompts.clear();
    m_questions.clear();
    m_queued.clear();
    CDialog::OnDestroy();
}

int CDlgRemoteControl::SetScreenServer(const char* pszServer, uint16_t wPort, uint16_t wUserID,
                                       uint32_t dwAccess)
{
    strncpy(m_szServer, pszServer != NULL ? pszServer : "", sizeof(m_szServer) - 1);
    m_szServer[sizeof(m_szServer) - 1] = 0;
    m_wPort = wPort;
    m_wUserID = wUserID;
    m_dwAccess = dwAccess;
    return 1;
}

BOOL CDlgRemoteControl::SendAnswer(uint16_t wUser, uint8_t bValue)
{
    return m_pHost != NULL && m_pHost->SendRemoteControlAnswer(wUser, bValue);
}

BOOL CDlgRemoteControl::SendRequest(uint16_t wUser, uint8_t bValue)
{
    return m_pHost != NULL && m_pHost->SendRemoteControlRequest(wUser, bValue);
}

void CDlgRemoteControl::ShowStatus(const char* pszKey)
{
    if (m_pHost != NULL)
        m_pHost->ShowStatusText(GetLangString(pszKey));
}

// ---------------------------------------------------------------------------------------------------------
// The handshake

CString CDlgRemoteControl::FormatRequestText(const CString& strFormat, const char* pszName, uint16_t wUserID)
{
    CString strOut;
    bool bName = false, bId = false;
    const int n = strFormat.GetLength();
    for (int i = 0; i < n; i++)
    {
        const char c = strFormat[i];
        const char cNext = i + 1 < n ? strFormat[i + 1] : 0;
        if (c == '%' && cNext == 's' && !bName)
        {
            strOut += pszName != NULL ? pszName : "";
            bName = true;
            i++;
        }
        else if (c == '%' && cNext == 'd' && bName && !bId)
        {
            CString strId;
            strId.Format("%u", (unsigned)wUserID);
            strOut += strId;
            bId = true;
            i++;
        }
        else if (c == '%' && cNext == '%')
        {
            strOut += '%';
            i++;
        }
        else
            strOut += c;
    }
    return strOut;
}

void CDlgRemoteControl::OnControlRequest(uint16_t wFromUser, const char* pszName, uint8_t bValue)
{
    if (bValue == 0)
    {
        if (wFromUser == m_wPeer)
        {
            StopViewer();
            m_nState = STATE_IDLE;
        }
        else
            ClosePrompt(wFromUser); // a question withdrawn before it was answered (or asked)
        return;
    }
    // The question opens on a later turn, outside the conference pump.
    if (GetSafeHwnd() == NULL)
        return;
    m_queued.push_back(std::make_pair(wFromUser, CString(pszName != NULL ? pszName : "")));
    if (!PostMessage(WM_CONF_NOTIFY, CN_CONTROL_REQUEST, 0))
        m_queued.pop_back();
}

void CDlgRemoteControl::AskQueuedRequest()
{
    // A request whose user left or withdrew meanwhile is no longer queued: its turn asks nothing.
    if (m_queued.empty())
        return;
    const std::pair<uint16_t, CString> request = m_queued.front();
    m_queued.pop_front();
    // One question per user at a time: the user stays pending until the question is answered.
    if (m_pending.count(request.first) == 0)
        AskQuestion(request.first,
                    FormatRequestText(GetLangString("IDS_REMOTECOTROL"), request.second, request.first));
}

void CDlgRemoteControl::AskQuestion(uint16_t wUser, const CString& strText)
{
    CPromptDlg* pPrompt = new CPromptDlg(GetLangString("IDS_TOLVANE"), strText, 0, PROMPT_YESNO, this, "");
    if (!pPrompt->Create(CPromptDlg::IDD, this))
    {
        delete pPrompt;
        return;
    }
    pPrompt->SetCookie(wUser);
    pPrompt->SetModal(FALSE);
    pPrompt->CenterWindow();
    m_pending.insert(wUser);
    m_prompts[wUser] = pPrompt->GetSafeHwnd();
    m_questions[wUser] = strText;
}

HWND CDlgRemoteControl::GetPromptWindow(uint16_t wUserID) const
{
    const auto it = m_prompts.find(wUserID);
    return it != m_prompts.end() && ::IsWindow(it->second) ? it->second : NULL;
}

void CDlgRemoteControl::ClosePrompt(uint16_t wUser)
{
    for (auto it = m_queued.begin(); it != m_queued.end();)
        it = it->first == wUser ? m_queued.erase(it) : it + 1;
    const HWND hPrompt = GetPromptWindow(wUser);
    m_prompts.erase(wUser);
    m_pending.erase(wUser);
    m_questions.erase(wUser);
    // A modeless prompt destroyed without an answer posts nothing and frees itself.
    if (hPrompt != NULL)
        ::DestroyWindow(hPrompt);
}

LRESULT CDlgRemoteControl::OnPromptResult(WPARAM wAnswer, LPARAM lCookie)
{
    const uint16_t wUser = (uint16_t)lCookie;
    if (m_pending.erase(wUser) == 0)
        return 0; // not a question of this viewer, or withdrawn meanwhile
    m_prompts.erase(wUser);
    const CString strQuestion = m_questions[wUser];
    m_questions.erase(wUser);
    if (wAnswer == 0 || wAnswer == 2)
    {
        // A refusal the asker never hears of: the user is told and the question comes back, to be answered
        // again once the conference is back.
        if (!SendAnswer(wUser, 0))
        {
            ShowStatus("IDS_RELOGIN_NOT_SENT");
            AskQuestion(wUser, strQuestion);
        }
    }
    else if (wAnswer == 1)
        AcceptRequest(wUser);
    return 0;
}

void CDlgRemoteControl::AcceptRequest(uint16_t wUser)
{
    if (!m_bLoggedIn)
    {
        StartViewer();
        m_nState = STATE_CONTROLLED;
        m_wPeer = wUser;
        return;
    }
    const int nOld = m_nState;
    const uint16_t wOldPeer = m_wPeer;
    // The new peer first: an answer to a user who has left ends the session at once.
    m_nState = STATE_CONTROLLED;
    m_wPeer = wUser;
    if (nOld == STATE_CONTROLLING)
    {
        SendRequest(wOldPeer, 0);
        if (m_pScreen != NULL)
            m_pScreen->SetFlag(1);
        if (!StartSending())
        {
            // The own screen cannot be sent: the asker hears a refusal, not an acceptance.
            StopViewer();
            m_nState = STATE_IDLE;
            SendAnswer(wUser, 0);
            return;
        }
    }
    else if (nOld == STATE_CONTROLLED)
        SendAnswer(wOldPeer, 2);
    if (!SendAnswer(wUser, 1))
        EndUnsentAcceptance();
}

void CDlgRemoteControl::EndUnsentAcceptance()
{
    // The asker never hears of the acceptance (a relogin runs): the own screen is not left going out to
    // nobody, and the user hears that nothing was sent.
    StopViewer();
    m_nState = STATE_IDLE;
    m_wPeer = 0;
    ShowControlBar(SW_HIDE);
    ShowStatus("IDS_RELOGIN_NOT_SENT");
}

void CDlgRemoteControl::OnUserLeft(uint16_t wUserID)
{
    ClosePrompt(wUserID);
    if (m_wPeer == wUserID)
        StopControl();
}

void CDlgRemoteControl::OnControlAccepted(uint8_t bAccepted, uint16_t wPeer, uint32_t dwPeerAccess)
{
    // A session with somebody else ends for that user too, rather than leave it open without a viewer.
    if (m_nState != STATE_IDLE && m_wPeer != wPeer)
        StopControl();
    StopViewer();
    m_dwPeerAccess = dwPeerAccess;
    m_wPeer = wPeer;
    if (bAccepted != 0)
    {
        m_nState = STATE_CONTROLLING;
        StartViewer();
    }
    else
        m_nState = STATE_IDLE;
}

void CDlgRemoteControl::StopControl()
{
    const int nOld = m_nState;
    TraceLog("CDlgRemoteControl::StopControl state %d\n", nOld);
    m_nState = STATE_IDLE;
    if (nOld == STATE_CONTROLLING)
        SendRequest(m_wPeer, 0);
    else if (nOld == STATE_CONTROLLED)
        SendAnswer(m_wPeer, 2);
    ShowControlBar(SW_HIDE);
    StopViewer();
}

// ---------------------------------------------------------------------------------------------------------
// The screen object

void CDlgRemoteControl::StartViewer()
{
    StopViewer();
    m_pScreen = CreateScreenObject();
    if (m_pScreen != NULL)
        m_pScreen->Login(m_szServer, (WORD)(m_wPort + 2), m_wUserID, m_dwAccess, &m_sink);
}

void CDlgRemoteControl::StopViewer()
{
    if (m_pScreen != NULL)
    {
        m_pScreen->Stop();
        if (m_float.GetSafeHwnd() != NULL)
            m_float.ShowWindow(SW_HIDE);
        m_pScreen->SetFlag(1);
        m_pScreen->Logout();
        DestroyScreenObject(m_pScreen);
        m_pScreen = NULL;
    }
    m_bLoggedIn = FALSE;
    if (GetSafeHwnd() != NULL)
        ShowWindow(SW_HIDE);
}

BOOL CDlgRemoteControl::StartSending()
{
    if (m_pScreen == NULL)
        return FALSE;
    m_pScreen->Stop();
    m_pScreen->SetFlag(1);
    const RECT rcWhole = {0, 0, 0, 0};
    if (!m_pScreen->StartSend(rcWhole, TRUE))
        return FALSE;
    m_pScreen->SetSendParams(kSendBitrate, kSendValue);
    if (m_float.GetSafeHwnd() != NULL)
        m_float.SetWindowPos(&CWnd::wndTopMost, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return TRUE;
}

BOOL CDlgRemoteControl::StartViewing()
{
    if (m_pScreen == NULL)
        return FALSE;
    m_pScreen->Stop();
    m_pScreen->SetFlag(1);
    if (!m_pScreen->StartReceive(m_wPeer, m_dwPeerAccess, m_hWnd, kViewBack, TRUE))
        return FALSE;
    m_pScreen->EnableControl(1);
    if (m_bar.GetSafeHwnd() != NULL)
        m_bar.SetTrueColor(TRUE);
    PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ShowWindow(SW_SHOW);
    SetCaption(m_hWnd);
    return TRUE;
}

void CDlgRemoteControl::OnScreenLoggedIn()
{
    if (m_nState == STATE_CONTROLLED)
    {
        if (!StartSending())
        {
            // Nothing is sent: the asker hears a refusal and this side is idle again.
            const uint16_t wPeer = m_wPeer;
            StopViewer();
            m_nState = STATE_IDLE;
            SendAnswer(wPeer, 0);
            return;
        }
        m_bLoggedIn = TRUE;
        if (!SendAnswer(m_wPeer, 1))
            EndUnsentAcceptance();
    }
    else if (m_nState == STATE_CONTROLLING)
    {
        m_bLoggedIn = TRUE;
        // Nothing can be shown: the session ends on both sides rather than stay open without a picture.
        if (!StartViewing())
            StopControl();
    }
    else
        StopViewer();
}

LRESULT CDlgRemoteControl::OnConfNotify(WPARAM wCode, LPARAM lParam)
{
    switch ((int)wCode)
    {
    case CN_CONTROL_REQUEST:
        AskQueuedRequest();
        break;
    case RC_SCREEN_LOGIN:
        OnScreenLoggedIn();
        break;
    case RC_SCREEN_RECEIVE:
        if (m_pScreen == NULL || m_nState != STATE_CONTROLLING)
            break;
        if (lParam == 1)
        {
            if (m_pScreen->CheckReceive())
                m_pScreen->EnableControl(1);
            ShowStatus("IDS_RECONNECTCONTROL");
        }
        else if (lParam == 2)
        {
            m_pScreen->SetFlag(0);
            ShowStatus("IDS_STOPCONTROL");
            ShowWindow(SW_HIDE);
        }
        break;
    case RC_SCREEN_SEND:
        if (lParam == 3 && m_pScreen != NULL && m_nState == STATE_CONTROLLED)
            SendAnswer(m_wPeer, 1);
        break;
    case CN_CONTROL_VALUE:
        if (m_pScreen != NULL && m_nState == STATE_CONTROLLING)
            m_pScreen->SetTrueColor(lParam != 0);
        break;
    default:
        break;
    }
    return 0;
}

void CDlgRemoteControl::CSink::Post(int nCode, int nValue)
{
    const HWND hWnd = m_owner.GetSafeHwnd();
    if (hWnd != NULL)
        ::PostMessageA(hWnd, WM_CONF_NOTIFY, (WPARAM)nCode, (LPARAM)nValue);
}

void CDlgRemoteControl::CSink::OnScreenLogin(int nResult)
{
    Post(RC_SCREEN_LOGIN, nResult);
}

void CDlgRemoteControl::CSink::OnScreenNotice(int nValue)
{
    Post(RC_SCREEN_NOTICE, nValue);
}

int CDlgRemoteControl::CSink::OnScreenReceive(int nState, int nValue)
{
    (void)nValue;
    Post(RC_SCREEN_RECEIVE, nState);
    return 0;
}

int CDlgRemoteControl::CSink::OnScreenSend(int nState, int nValue)
{
    (void)nValue;
    Post(RC_SCREEN_SEND, nState);
    return 0;
}

// ---------------------------------------------------------------------------------------------------------
// Keys and the window

BOOL CDlgRemoteControl::PreTranslateMessage(MSG* pMsg)
{
    const bool bMine = pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd);
    if (pMsg->message == WM_KEYDOWN && bMine)
    {
        // Every key-down typed here is the peer's: none reaches the dialog, and none is written down.
        m_nKeys++;
        TraceLog("CDlgRemoteControl::PreTranslateMessage key %d\n", m_nKeys);
        if (m_nState == STATE_CONTROLLING && m_pScreen != NULL)
            m_pScreen->SendKey(WM_KEYDOWN, pMsg->wParam, pMsg->lParam);
        TraceLog("CDlgRemoteControl::PreTranslateMessage end\n");
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgRemoteControl::ShowBarOnTop()
{
    if (m_bar.GetSafeHwnd() != NULL)
        m_bar.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void CDlgRemoteControl::ShowControlBar(int nCmdShow)
{
    if (m_bar.GetSafeHwnd() == NULL)
        return;
    if (nCmdShow == SW_HIDE)
        m_bar.ShowWindow(SW_HIDE);
    else
        ShowBarOnTop();
}

BOOL CDlgRemoteControl::IsControlBarDocked()
{
    return m_bar.IsDocked();
}

void CDlgRemoteControl::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) != SC_MAXIMIZE)
    {
        CDialog::OnSysCommand(nID, lParam);
        return;
    }
    ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    ShowBarOnTop();
    if (IsZoomed())
    {
        CDialog::OnSysCommand(nID, lParam);
        return;
    }
    // Full screen has neither caption nor frame. Without a window manager the window system marks a window
    // maximised but leaves it its restored size (a maximised window is the manager's to size), and takes a
    // maximised window that does not cover the screen back to its restored form. So the viewer takes the work
    // area first, is then maximised, and keeps its restored place for a later restore.
    WINDOWPLACEMENT wpBefore;
    const BOOL bPlaced = GetWindowPlacement(&wpBefore);
    CRect rcFull;
    if (WorkAreaRect(rcFull))
        SetWindowPos(NULL, rcFull.left, rcFull.top, rcFull.Width(), rcFull.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    CDialog::OnSysCommand(nID, lParam);
    WINDOWPLACEMENT wpNow;
    if (bPlaced && IsZoomed() && GetWindowPlacement(&wpNow))
    {
        wpNow.rcNormalPosition = wpBefore.rcNormalPosition;
        SetWindowPlacement(&wpNow);
    }
    ShowBarOnTop();
}

BOOL CDlgRemoteControl::WorkAreaRect(CRect& rcWindow)
{
    MONITORINFO mi;
    mi.cbSize = sizeof(mi);
    if (!::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi))
        return FALSE;
    rcWindow = mi.rcWork;
    return ::AdjustWindowRectEx(&rcWindow, GetStyle() & ~WS_MAXIMIZE, FALSE, GetExStyle());
}

void CDlgRemoteControl::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    (void)nHitTest;
    (void)point;
    PostMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    ModifyStyle(WS_CAPTION | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    ShowBarOnTop();
}

void CDlgRemoteControl::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_nState == STATE_CONTROLLING && m_pScreen != NULL)
        m_pScreen->SetViewRect(m_hWnd, kViewRect);
}

void CDlgRemoteControl::OnClose()
{
    StopControl();
    TraceLog("CDlgRemoteControl::OnClose\n");
    CDialog::OnClose();
}
