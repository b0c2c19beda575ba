// VDlgMain's window: its size and tracking limits, the fit to the screen, the thick frame, topmost while the
// whiteboard asks, and its background.
#include "VDlgMain.h"

#include <algorithm>
#include <string.h>
#include "DlgMediaPlayer.h"
#include "LayoutSync.h"
#include "SkinConfig.h"

void VDlgMain::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_bTearingDown)
        return;
    if (m_pFullScreenVideo == NULL && nType != SIZE_MINIMIZED && m_btnUserListTab.GetSafeHwnd() != NULL)
        ApplyLayout(TRUE);
    // Where the chat lies below the data area, that part of the window is repainted.
    const RECT rcBelow = LayoutSync::ChatAreaBelowData(m_layout.bMode, m_rcLayout[VideoLayout::RECT_DATA],
                                                       m_rcLayout[VideoLayout::RECT_CHAT]);
    if (!IsRectEmpty(&rcBelow))
        InvalidateRect(&rcBelow, TRUE);
    // A shared media stream follows the new size.
    if (m_pMediaPlayer != NULL && m_pMediaPlayer->GetSafeHwnd() != NULL)
        m_pMediaPlayer->FitStreamToWindow();
}

void VDlgMain::OnGetMinMaxInfo(MINMAXINFO* lpMMI)
{
    CDialog::OnGetMinMaxInfo(lpMMI);
    RECT rcWork;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcWork, 0))
    {
        lpMMI->ptMaxPosition.x = rcWork.left;
        lpMMI->ptMaxPosition.y = rcWork.top;
        lpMMI->ptMaxSize.x = rcWork.right - rcWork.left;
        lpMMI->ptMaxSize.y = rcWork.bottom - rcWork.top;
    }
    lpMMI->ptMinTrackSize.x = MIN_TRACK_CX;
    lpMMI->ptMinTrackSize.y = MIN_TRACK_CY;
    lpMMI->ptMaxTrackSize.x = std::max<LONG>(MAX_TRACK_CX, m_sizeFitted.cx);
    lpMMI->ptMaxTrackSize.y = std::max<LONG>(MAX_TRACK_CY, m_sizeFitted.cy);
}

void VDlgMain::OnSysCommand(UINT nID, LPARAM lParam)
{
    CDialog::OnSysCommand(nID, lParam);
}

void VDlgMain::FitWindowToScreen(BOOL bOn)
{
    if (bOn)
    {
        CRect rcWindow, rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
        // The frame lies beyond the screen; the tracking limit must not cut the client area short of it.
        m_sizeFitted = CSize(cx + rcWindow.Width() - rcClient.Width(), cy + rcWindow.Height() - rcClient.Height());
        MoveWindow(rcWindow.left - rcClient.left, rcWindow.top - rcClient.top, m_sizeFitted.cx, m_sizeFitted.cy,
                   TRUE);
        return;
    }
    m_sizeFitted = CSize(0, 0);
    MINMAXINFO mmi;
    memset(&mmi, 0, sizeof(mmi));
    if (SendMessage(WM_GETMINMAXINFO, 0, (LPARAM)&mmi) != 0)
        MoveWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), TRUE);
    else
        MoveWindow(mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y, TRUE);
}

void VDlgMain::ToggleThickFrame()
{
    const BOOL bWasSet = m_bThickFrame;
    m_bThickFrame = !m_bThickFrame;
    if (bWasSet)
        ModifyStyle(WS_THICKFRAME, 0);
    else
        ModifyStyle(0, WS_THICKFRAME);
}

LRESULT VDlgMain::OnWBMainTopmost(WPARAM, LPARAM)
{
    SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

LRESULT VDlgMain::OnWBMainNoTopmost(WPARAM, LPARAM)
{
    SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
}

BOOL VDlgMain::OnEraseBkgnd(CDC* pDC)
{
    CDialog::OnEraseBkgnd(pDC);
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, g_crBackCol);
    return TRUE;
}
