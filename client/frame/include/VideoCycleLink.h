// CVideoCycleLink: how the video cycle's worker reaches the main window: window reads, and steps posted.
#pragma once

#include <afxwin.h>
#include "VideoCycle.h"

// Posted by the cycle worker to the main window: wParam the window's slot, lParam MAKELPARAM(new id, old id).
#define WM_VIDEO_CYCLE_STEP (WM_USER + 260)

class VDlgMain;

class CVideoCycleLink : public IVideoCycleSink
{
public:
    explicit CVideoCycleLink(VDlgMain& dlg) : m_dlg(dlg) {}

    BOOL IsCycleWindowBigEnough(Vdlgbase* pWnd) override;
    WORD GetCycleWindowMediaId(Vdlgbase* pWnd) override;
    // Posts the step; the main window applies it (VMainFrame::OnCycleStep).
    void PostCycleStep(Vdlgbase* pWnd, WORD wNewID, WORD wOldID) override;

private:
    VDlgMain& m_dlg;
};
