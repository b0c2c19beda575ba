// CVideoCycleLink: how the video cycle's worker reaches the main window: window reads, and steps posted.
#include "VideoCycleLink.h"

#include "VDlgMain.h"
#include "Vdlgbase.h"

BOOL CVideoCycleLink::IsCycleWindowBigEnough(Vdlgbase* pWnd)
{
    return pWnd->IsBigEnough();
}

WORD CVideoCycleLink::GetCycleWindowMediaId(Vdlgbase* pWnd)
{
    return pWnd->GetMediaId();
}

void CVideoCycleLink::PostCycleStep(Vdlgbase* pWnd, WORD wNewID, WORD wOldID)
{
    // Never a send: the worker must not wait for the user-interface thread, which may be waiting for it.
    HWND hWnd = m_dlg.GetSafeHwnd();
    if (hWnd != NULL)
        ::PostMessageA(hWnd, WM_VIDEO_CYCLE_STEP, (WPARAM)pWnd->GetIndex(), MAKELPARAM(wNewID, wOldID));
}
