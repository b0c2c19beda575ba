// COnlineNotifyDlg: layout at the bottom right of the work area, close button and hiding timer.
#include "OnlineNotifyDlg.h"

#include "LangText.h"

BEGIN_MESSAGE_MAP(COnlineNotifyDlg, CSkinDialog)
    ON_WM_ERASEBKGND()
    ON_BN_CLICKED(IDC_NOTIFY_CLOSE, OnCloseButton)
    ON_WM_TIMER()
END_MESSAGE_MAP()

COnlineNotifyDlg::COnlineNotifyDlg(CWnd* pParent) : CSkinDialog(IDD, pParent) {}

void COnlineNotifyDlg::DoDataExchange(CDataExchange* pDX)
{
    CSkinDialog::DoDataExchange(pDX);
    // Bound without a length limit: a long user name must not keep the toast from closing.
    DDX_Text(pDX, IDC_NOTIFY_TEXT, m_strText);
}

BOOL COnlineNotifyDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    SetWindowPos(NULL, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowRgn(CreateRoundRectRgn(0, 0, 200, 100, 7, 7), TRUE);

    m_label.SubclassDlgItem(IDC_NOTIFY_TEXT, this);
    m_label.MoveWindow(0, 50, 200, 40);
    m_label.SetWordWrap();

    m_btnClose.SubclassDlgItem(IDC_NOTIFY_CLOSE, this);
    m_btnClose.SetBitmaps(120, 122, 121);
    m_btnClose.MoveWindow(175, 4, 20, 20);

    RECT rcWork;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0);
    SetWindowPos(&wndTopMost, rcWork.right - 200 - 1, rcWork.bottom - 100 - 1, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);

    UpdateData(FALSE);
    return TRUE;
}

void COnlineNotifyDlg::SetUserName(const CString& strName)
{
    m_strText.Format("%s %s!", (LPCSTR)strName, (LPCSTR)GetLangString("IDS_POPUSERINF"));
    if (m_label.m_hWnd != NULL)
        m_label.SetWindowText(m_strText);
}

void COnlineNotifyDlg::ReloadSkin()
{
    m_btnClose.LoadBitmaps();
    ReloadFrameBitmaps();
    if (m_hWnd != NULL)
        Invalidate();
}

void COnlineNotifyDlg::OnCloseButton() { OnOK(); }

void COnlineNotifyDlg::OnTimer(UINT_PTR)
{
    // The timer is left running: it keeps hiding the toast until the next showing restarts it.
    ShowWindow(SW_HIDE);
}
