// CPromptDlg: styles, layout, countdown and the modal and modeless answers.
#include "PromptDlg.h"

#include "LangText.h"
#include "NoteCover.h"
#include "UIFont.h"

#include <shellapi.h>
#include <initializer_list>

namespace
{
const UINT_PTR kTimerCountdown = 100;
const UINT_PTR kTimerShow = 101;
}

CString CPromptDlg::s_strPhotoPath;
CString CPromptDlg::s_strUpdateUrl = "http://localhost/download/update.html";
// s_pfnOpen can be replaced. By default it opens URLs through the shell and runs anything else as
// a command line.
CPromptDlg::OpenFunc CPromptDlg::s_pfnOpen = CPromptDlg::DefaultOpen;

BEGIN_MESSAGE_MAP(CPromptDlg, CSkinDialog)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_NCHITTEST()
    ON_BN_CLICKED(IDC_PROMPT_CLOSE, OnCloseButton)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CPromptDlg::CPromptDlg(const CString& strTitle, const CString& strMessage, int nSeconds, int nStyle, CWnd* pOwner,
    const CString& strExtra)
    : CSkinDialog(IDD, pOwner), m_nResult(0), m_bModal(TRUE), m_pOwner(pOwner), m_hOwnerWnd(pOwner->GetSafeHwnd()),
      m_lCookie(0), m_nSeconds(nSeconds), m_nStyle(nStyle), m_strTitle(strTitle), m_strMessage(strMessage), m_bShown(FALSE), m_strExtra(strExtra)
{
}

// The command is passed through a writable buffer because CreateProcessA may change its
// command-line argument. The process is not waited on: its handles are closed at once, and a
// failed launch is ignored.
void CPromptDlg::DefaultOpen(const CString& strTarget, BOOL bUrl)
{
    if (bUrl)
    {
        ShellExecuteA(NULL, "open", strTarget, NULL, NULL, SW_SHOWMAXIMIZED);
        return;
    }
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION pi = {};
    CString strCommand(strTarget);
    if (CreateProcessA(NULL, strCommand.GetBuffer(0), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
    {
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    strCommand.ReleaseBuffer();
}

void CPromptDlg::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_PROMPT_CLOSE, m_btnClose);
}

BOOL CPromptDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);

    m_lblTitle.SubclassDlgItem(IDC_PROMPT_TITLE, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));
    m_lblMessage.SubclassDlgItem(IDC_PROMPT_MESSAGE, this);
    m_lblMessage.SetAlignCenter();
    m_lblMessage.SetWordWrap();
    // The two arrays pair each label with its control ID by position. The label array is reused
    // below to hide the lines in every style but the new-version one.
    CTransparentStatic* lines[] = {&m_lblLine2, &m_lblLine3, &m_lblLine4, &m_lblLine1};
    const int lineIds[] = {IDC_PROMPT_LINE2, IDC_PROMPT_LINE3, IDC_PROMPT_LINE4, IDC_PROMPT_LINE1};
    for (int i = 0; i < 4; i++)
    {
        lines[i]->SubclassDlgItem(lineIds[i], this);
        lines[i]->SetAlignLeft();
    }
    m_lblTitle.SetWindowText(m_strTitle);
    m_lblMessage.SetWindowText(m_strMessage);

    m_btnClose.SetBitmaps(120, 122, 121, 0);
    m_btnOK.SetBitmaps(119, 116, 118, 117);
    m_btnCancel.SetBitmaps(119, 116, 118, 117);
    m_btnOK.SetWindowText(GetLangString("IDD1017_1"));
    m_btnCancel.SetWindowText(GetLangString("IDD1017_2"));
    m_btnOK.ShowCaption(TRUE);
    m_btnCancel.ShowCaption(TRUE);
    m_btnOK.SetFont(&g_fontUI);
    m_btnCancel.SetFont(&g_fontUI);
    m_btnClose.SetFont(&g_fontUI);

    m_lblTitle.MoveWindow(5, 5, 250, 21);
    // The new-version layout is used for the 360x220 window; every other style uses the 260x100
    // layout. The switch below then changes captions, and for PROMPT_OK it moves OK to the centre.
    if (m_nStyle == PROMPT_NEWVERSION)
    {
        m_btnClose.MoveWindow(330, 4, 22, 20);
        m_lblMessage.MoveWindow(40, 50, 240, 40);
        m_lblLine1.MoveWindow(68, 75, 240, 40);
        m_lblLine2.MoveWindow(90, 95, 240, 40);
        m_lblLine3.MoveWindow(108, 117, 240, 40);
        m_lblLine4.MoveWindow(90, 145, 240, 40);
        m_btnOK.MoveWindow(102, 180, 55, 22);
        m_btnCancel.MoveWindow(202, 180, 55, 22);
    }
    else
    {
        m_lblMessage.MoveWindow(6, 40, 240, 40);
        m_btnOK.MoveWindow(46, 66, 55, 22);
        m_btnCancel.MoveWindow(163, 66, 55, 22);
        m_btnClose.MoveWindow(230, 4, 22, 20);
        for (CTransparentStatic* p : lines)
            p->ShowWindow(SW_HIDE);
    }

    // The window is raised topmost and brought to the foreground, so it appears above other
    // windows and can take input at once.
    ReleaseCapture();
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow();
    // The show timer makes the window visible shortly after initialisation. The countdown runs
    // only for a positive number of seconds.
    SetTimer(kTimerShow, 10);
    if (m_nSeconds > 0)
        SetTimer(kTimerCountdown, 1000);

    switch (m_nStyle)
    {
    case PROMPT_OK:
        m_btnOK.SetWindowText(GetLangString("IDS_POPOK"));
        m_btnOK.MoveWindow(100, 66, 55, 22);
        m_btnCancel.ShowWindow(SW_HIDE);
        break;
    case PROMPT_OKCANCEL:
        m_btnOK.SetWindowText(GetLangString("IDS_POPOK"));
        m_btnCancel.SetWindowText(GetLangString("IDS_POPCANCEL"));
        break;
    case PROMPT_YESNO:
        m_btnOK.SetWindowText(GetLangString("IDS_POPYES"));
        m_btnCancel.SetWindowText(GetLangString("IDS_POPNO"));
        break;
    case PROMPT_OPENPHOTOS:
        m_btnOK.SetWindowText(GetLangString("IDS_MENU_OPENPIC"));
        m_btnOK.SetBitmaps(128, 128, 129, 130);
        m_btnOK.MoveWindow(46, 66, 99, 22);
        m_btnCancel.SetWindowText(GetLangString("IDS_BTN_CLOSE"));
        break;
    case PROMPT_OKCANCEL_TEXT:
        m_btnOK.SetWindowText(GetLangString("IDS_BTN_OK"));
        m_btnCancel.SetWindowText(GetLangString("IDS_BTN_CANCEL"));
        m_lblMessage.SetWindowText(m_strExtra);
        break;
    case PROMPT_NEWVERSION:
        m_lblLine1.SetWindowText(GetLangString("IDS_MAYCAN"));
        m_lblLine2.SetWindowText(GetLangString("IDS_MSG_HTTPDOWNLOAD1"));
        m_lblLine3.SetWindowText(GetLangString("IDS_MSG_HTTPDOWNLOAD2"));
        m_lblLine4.SetWindowText(GetLangString("IDS_HOTLINEUP"));
        m_lblMessage.SetWindowText(m_strMessage);
        m_btnOK.SetWindowText(GetLangString("IDD164_1"));
        break;
    }

    int cx = m_nStyle == PROMPT_NEWVERSION ? 360 : 260;
    int cy = m_nStyle == PROMPT_NEWVERSION ? 220 : 100;
    // The check box is added after the switch, so it moves buttons that are already in their final
    // places. For example, cy goes from 100 to 124, and buttons at y 66 move to y 90.
    if (!m_strCheck.IsEmpty() && m_nStyle != PROMPT_NEWVERSION)
    {
        // The box goes under the message; the buttons and the window move down by its height.
        const int kCheckHeight = 24;
        m_chkOption.Create(m_strCheck, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, CRect(20, 66, 240, 84),
                           this, IDC_PROMPT_CHECK);
        m_chkOption.SetFont(&g_fontUI);
        m_chkOption.SetCheck(m_bChecked ? BST_CHECKED : BST_UNCHECKED);
        for (CWnd* pButton : {(CWnd*)&m_btnOK, (CWnd*)&m_btnCancel})
        {
            CRect rc;
            pButton->GetWindowRect(&rc);
            ScreenToClient(&rc);
            pButton->MoveWindow(rc.left, rc.top + kCheckHeight, rc.Width(), rc.Height());
        }
        cy += kCheckHeight;
    }
    SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The rounded region is cut to the final size, after any check box has been added.
    SetWindowRgn(CreateRoundRectRgn(0, 0, cx, cy, 7, 7), TRUE);
    // A window kept above every other (the reconnect notice) would cover the buttons: the prompt is centred
    // as it would be after this, then moved beside that window.
    if (GetNoteCover() != NULL)
    {
        CenterWindow();
        PlaceNoteClearOfCover(m_hWnd);
    }
    return TRUE;
}

// The show timer shows the window once. On the next tick it sees m_bShown and stops itself.
void CPromptDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerShow)
    {
        if (m_bShown)
        {
            KillTimer(kTimerShow);
            return;
        }
        ShowWindow(SW_SHOWNORMAL);
        UpdateWindow();
        m_bShown = TRUE;
    }
    else if (nIDEvent == kTimerCountdown)
    {
        // Reaching zero counts as pressing OK. With 3 seconds, OnOK runs on the third tick.
        if (m_nSeconds > 0 && --m_nSeconds == 0)
        {
            KillTimer(kTimerCountdown);
            OnOK();
        }
    }
}

// Setting m_bShown here means a window shown by any other path also stops the show timer.
void CPromptDlg::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CSkinDialog::OnShowWindow(bShow, nStatus);
    if (bShow)
        m_bShown = TRUE;
}

// Result 1 means OK and 2 means cancel. It is posted with the caller's cookie, so the owner
// handles it after this window is gone. DestroyWindow leads to PostNcDestroy, which deletes this
// modeless object.
void CPromptDlg::AnswerModeless(int nResult)
{
    m_nResult = nResult;
    ShowWindow(SW_HIDE);
    // The owner's window is looked at, never its object, which may be gone.
    if (m_hOwnerWnd != NULL && ::IsWindow(m_hOwnerWnd))
        ::PostMessage(m_hOwnerWnd, WM_PROMPT_RESULT, (WPARAM)nResult, m_lCookie);
    DestroyWindow();
}

void CPromptDlg::OnOK()
{
    // The check box is read before the window closes, and the folder or update page is opened
    // before the dialog ends.
    UpdateData(TRUE);
    if (m_chkOption.GetSafeHwnd() != NULL)
        m_bChecked = m_chkOption.GetCheck() == BST_CHECKED;
    if (m_nStyle == PROMPT_OPENPHOTOS)
        s_pfnOpen("explorer \"" + s_strPhotoPath + "\"", FALSE); // quoted: folder names may hold spaces
    else if (m_nStyle == PROMPT_NEWVERSION)
        s_pfnOpen(s_strUpdateUrl, TRUE);
    if (m_bModal)
        EndDialog(IDOK);
    else
        AnswerModeless(1);
}

void CPromptDlg::OnCancel()
{
    if (m_bModal)
        EndDialog(IDCANCEL);
    else
        AnswerModeless(2);
}

void CPromptDlg::OnCloseButton() { OnCancel(); }

// A modeless prompt deletes itself here, so it must have been created with new. The object must
// not be used after it is destroyed.
void CPromptDlg::PostNcDestroy()
{
    CSkinDialog::PostNcDestroy();
    if (!m_bModal)
        delete this;
}
