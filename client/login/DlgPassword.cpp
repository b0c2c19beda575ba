// CDlgPassword: password prompt with its two refusals (empty, longer than 31 characters).
#include "DlgPassword.h"

#include "LangText.h"
#include "PromptDlg.h"
#include "UIFont.h"

BEGIN_MESSAGE_MAP(CDlgPassword, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_BN_CLICKED(1118, OnCloseButton)
END_MESSAGE_MAP()

CDlgPassword::CDlgPassword(CWnd* pParent, const CString& strTitle)
    : CSkinDialog(IDD, pParent), m_strTitle(strTitle), m_bShown(FALSE)
{
}

// The prompt replaces the template's label text unless it is blank.
CDlgPassword::CDlgPassword(const CString& strPrompt, const CString& strTitle, CWnd* pParent)
    : CSkinDialog(IDD, pParent), m_strTitle(strTitle), m_strPrompt(strPrompt), m_bShown(FALSE)
{
}

CDlgPassword::~CDlgPassword()
{
    // The entered password is overwritten in place before the string is freed.
    SecureZeroMemory(m_strPassword.GetBuffer(0), m_strPassword.GetLength());
    m_strPassword.ReleaseBuffer(0);
}

void CDlgPassword::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    DDX_Text(pDX, 1046, m_strPassword);
}

BOOL CDlgPassword::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    m_lblTitle.SubclassDlgItem(1121, this);
    m_lblTitle.SetBoldFont();
    m_lblTitle.SetAlignLeft();
    m_lblTitle.SetTextColor(RGB(255, 255, 255));
    m_lblTitle.SetWindowText(m_strTitle);
    m_lblPrompt.SubclassDlgItem(1110, this);
    // A prompt of only spaces counts as empty and leaves the template text.
    CString strPrompt = m_strPrompt;
    strPrompt.TrimLeft();
    strPrompt.TrimRight();
    if (!strPrompt.IsEmpty())
        m_lblPrompt.SetWindowText(strPrompt);

    m_btnOK.SubclassDlgItem(IDOK, this);
    m_btnCancel.SubclassDlgItem(IDCANCEL, this);
    m_btnClose.SubclassDlgItem(1118, this);
    m_btnOK.SetBitmaps(119, 116, 118, 117);
    m_btnCancel.SetBitmaps(119, 116, 118, 117);
    m_btnClose.SetBitmaps(120, 122, 121, 120);
    m_btnOK.SetWindowText(GetLangString("IDD158_1"));
    m_btnCancel.SetWindowText(GetLangString("IDD158_2"));
    m_btnOK.ShowCaption(TRUE);
    m_btnCancel.ShowCaption(TRUE);
    m_btnOK.SetFont(&g_fontUI);
    m_btnCancel.SetFont(&g_fontUI);
    m_btnClose.SetFont(&g_fontUI);
    GetDlgItem(1046)->SetFont(&g_fontUI);

    m_lblTitle.MoveWindow(6, 8, 105, 21);
    m_lblPrompt.MoveWindow(-24, 51, 140, 21);
    GetDlgItem(1046)->MoveWindow(123, 47, 150, 21);
    m_btnOK.MoveWindow(132, 86, 55, 22);
    m_btnCancel.MoveWindow(210, 86, 55, 22);
    m_btnClose.MoveWindow(300, 4, 22, 20);
    // The dialog gets a fixed size and rounded corners whatever its template or skin.
    SetWindowPos(NULL, 0, 0, 332, 122, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowRgn(CreateRoundRectRgn(0, 0, 332, 122, 7, 7), TRUE);
    CenterWindow();
    // The window is shown by the first timer tick, and the next tick stops the timer.
    SetTimer(TIMER_SHOW, 10, NULL);
    GetDlgItem(1046)->SetFocus();
    return FALSE;
}

// A failed DDX keeps the dialog open.
void CDlgPassword::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CString strMessage;
    if (m_strPassword.IsEmpty())
        strMessage = GetLangString("IDS_MES19");
    else if (m_strPassword.GetLength() > MAX_LENGTH)
        strMessage = GetLangString("IDS_MES20");
    // A refused password shows a notice and the dialog stays open for another entry.
    if (!strMessage.IsEmpty())
    {
        CPromptDlg dlg(GetLangString("IDS_TOLVANE"), strMessage, 0, PROMPT_OK, this, CString());
        dlg.DoModal();
        return;
    }
    // Only a password that passes both checks ends with IDOK.
    EndDialog(IDOK);
}

void CDlgPassword::OnClose()
{
    // Closing the window and the close button both act as Cancel, never as OK.
    OnCancel();
}

void CDlgPassword::OnCloseButton()
{
    OnCancel();
}

void CDlgPassword::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TIMER_SHOW)
        return;
    if (m_bShown)
    {
        KillTimer(TIMER_SHOW);
        return;
    }
    ShowWindow(SW_SHOW);
    m_bShown = TRUE;
}

HBRUSH CDlgPassword::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Statics are drawn transparent over the skin background.
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CSkinDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
