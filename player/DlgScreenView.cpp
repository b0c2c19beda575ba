// CDlgScreenView: passes its left-button clicks on to the replay panel.
#include "DlgScreenView.h"

LRESULT CDlgScreenView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK)
    {
        if (CWnd* pParent = GetParent())
            pParent->SendMessage(message, wParam, lParam);
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
