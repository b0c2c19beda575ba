// VDlgMain's second-display commands: the videos or a content window onto the wall and back, and what the
// wall asks of the main window.
#include "VDlgMain.h"

#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgShareArea.h"

namespace
{
// Each command's wall mode; 0 for the commands of the video windows.
struct SecondDisplayRow
{
    UINT nID;
    int nMode;
};
// Command IDs with their wall modes; any other ID maps to mode 0, and the command does nothing.
const SecondDisplayRow kRows[] = {{32875, 1}, {32879, 3}, {32877, 6}, {32878, 5}, {32876, 4}};
} // namespace

// 0 when there is no second-display object.
int VDlgMain::GetSecondDisplayMode() const
{
    return m_pSecondDisplay != NULL ? m_pSecondDisplay->GetMode() : 0;
}

BOOL VDlgMain::HasSecondMonitor() const
{
    // TRUE only when a second-display object exists and more than one monitor is counted.
    return m_pSecondDisplay != NULL && m_pSecondDisplay->GetMonitorCount() > 1;
}

// The timer ticks every 100 ms while on and every 1000 ms otherwise; it is not set before the
// window exists.
void VDlgMain::EnableSecondDisplayTimer(BOOL bOn)
{
    if (GetSafeHwnd() != NULL)
        SetTimer(TIMER_SECOND, bOn ? 100 : 1000, NULL);
}

int VDlgMain::ShowShareAreaWnd(int nShow)
{
    return m_pShareArea != NULL && m_pShareArea->GetSafeHwnd() != NULL ? m_pShareArea->ShowArea(nShow) : 0;
}

void VDlgMain::RunSecondDisplayCommand(UINT nID)
{
    int nMode = 0;
    for (const SecondDisplayRow& row : kRows)
        if (row.nID == nID)
            nMode = row.nMode;
    if (nMode == 0 || m_pSecondDisplay == NULL || m_pSecondDisplay->GetSafeHwnd() == NULL)
        return;
    uint8_t& bMain = m_layout.bMainDisplay;
    // Repeating the command for the mode the wall already shows brings its windows back, so
    // everything is detached first.
    const BOOL bBack = m_pSecondDisplay->GetMode() == nMode;
    if (bBack)
        m_pSecondDisplay->DetachAll(TRUE);
    switch (nMode)
    {
    case 1:
    case 3:
        if (bBack)
        {
            // Coming back from the video modes, the main display becomes 2 before the layout is
            // applied.
            bMain = 2;
            ApplyLayout(FALSE);
            break;
        }
        m_pSecondDisplay->AttachVideoWindows(m_pVideo, nMode);
        // One video at a time leaves co-browsing too; the grid only the video display.
        if (bMain == 2 || (nMode == 1 && bMain == 18))
            bMain = 4;
        LayoutSingle(TRUE);
        break;
    case 6:
        // Coming back restores main display 16 only while a screen broadcast runs and this side is
        // operator; otherwise the main display stays as it was.
        if (bBack && IsScreenBroadcastRunning() && IsOperator())
            bMain = 16;
        else if (!bBack)
        {
            m_pSecondDisplay->AttachWindow(m_pShareArea, 6);
            // A main display of 16 or 18 falls back to 2 here, just as 8 does for mode 5 and 4
            // does for mode 4.
            if (bMain == 16 || bMain == 18)
                bMain = 2;
        }
        ApplyLayout(FALSE);
        break;
    case 5:
        if (bBack && IsMediaShareRunning() && IsOperator())
            bMain = 8;
        else if (!bBack)
        {
            m_pSecondDisplay->AttachWindow(m_pMediaPlayer, 5);
            if (bMain == 8 || bMain == 18)
                bMain = 2;
        }
        ApplyLayout(FALSE);
        break;
    case 4:
        if (bBack)
            bMain = 4;
        else
        {
            m_pSecondDisplay->AttachWindow(m_pWhiteboardRef, 4);
            if (bMain == 4 || bMain == 18)
                bMain = 2;
        }
        ApplyLayout(FALSE);
        break;
    default:
        break;
    }
    // Only modes 4 and 5 repaint the main window.
    if (nMode == 4 || nMode == 5)
        Invalidate();
    if (m_pToolbar != NULL && m_pToolbar->GetSafeHwnd() != NULL)
        m_pToolbar->UpdateButtonStates();
}
