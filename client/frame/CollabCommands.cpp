// The main window's commands of the collaboration windows: roll call, local settings, room address book.
#include "CollabCommands.h"

#include "DlgLocalSettings.h"
#include "DlgRollCall.h"
#include "DlgRoomList.h"
#include "TraceLog.h"
#include "VMainFrame.h"

// Opens the main window's collaboration windows. The roll call and the room list are shown only
// when their objects exist, and the roll call only once it also has a window. Local settings runs
// as a modal dialog that passes its cycle interval to the frame.
void ShowRollCall(VDlgMain& dlg)
{
    if (dlg.m_pRollCall == NULL || dlg.m_pRollCall->GetSafeHwnd() == NULL)
    {
        TraceLog("VDlgMain: no roll call (usecall is off)\n");
        return;
    }
    dlg.m_pRollCall->CenterWindow();
    dlg.m_pRollCall->ShowWindow(SW_SHOW);
}

void RunLocalSettings(VMainFrame& frame)
{
    CDlgLocalSettings dlg(frame, g_strClientIni, NULL);
    // The frame is captured by reference. The dialog can then apply a new cycle interval to the
    // frame directly while DoModal runs.
    dlg.m_onCycleInterval = [&frame](int nMs) { frame.SetCycleInterval(nMs); };
    dlg.DoModal();
}

void ShowRoomList(VDlgMain& dlg)
{
    if (dlg.m_pRoomList != NULL)
        dlg.m_pRoomList->ShowCentred();
}
