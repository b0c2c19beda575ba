// CReconnectNotice: the busy notice of a lost server connection.
#include "ReconnectNotice.h"

#include "BusyBar.h"
#include "LangText.h"

CReconnectNotice::CReconnectNotice() : CDialog(IDD, NULL) {}

BOOL CReconnectNotice::Open()
{
    RegisterBusyBarClass();
    if (!Create(IDD, CWnd::GetDesktopWindow()))
        return FALSE;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

BOOL CReconnectNotice::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    CenterWindow();
    return TRUE;
}

// The notice stays until the main window goes; its button only hides it.
void CReconnectNotice::OnOK()
{
    ShowWindow(SW_HIDE);
}

void CReconnectNotice::OnCancel()
{
    ShowWindow(SW_HIDE);
}
