// RunMainMenuCommand: the toolbar's menu commands that go to the session or close the main window; the
// others are logged until their work is built.
#include "MainMenuCommands.h"

#include <afxres.h>

#include "ToolbarIds.h"
#include "TraceLog.h"
#include "VMainFrame.h"

BOOL RunMainMenuCommand(VMainFrame& frame, UINT nID)
{
    if (nID < ID_TB_OPTION || nID > ID_TB_SPEAKER_MUTE)
        return FALSE;
    switch (nID)
    {
    case ID_TB_EXIT:
        // The close asks the exit question.
        frame.PostMessage(WM_CLOSE);
        return TRUE;
    case ID_TB_APPLY_SPEAK:
    case ID_TB_GIVEUP_SPEAK:
        // One toggle asks for the speech and gives it up.
        frame.RequestSpeek();
        return TRUE;
    case ID_TB_APPLY_PRESENTER:
        frame.ObtainLeading();
        return TRUE;
    case ID_TB_GIVEUP_PRESENTER:
        frame.AbandonLeading();
        return TRUE;
    case ID_TB_ABOUT:
        // The application object's own About command opens the box.
        if (AfxGetApp() != NULL)
            AfxGetApp()->OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, NULL, NULL);
        return TRUE;
    case ID_TB_GIVEUP_CHAIR:
        frame.AbandonChair();
        return TRUE;
    case ID_TB_LOCK:
        frame.LockConf();
        return TRUE;
    case ID_TB_UNLOCK:
        frame.UnlockConf();
        return TRUE;
    case ID_TB_NOT_FOLLOW:
        frame.ToggleFollowPresenter();
        return TRUE;
    case ID_TB_MANUAL_SYNC:
        // The presenter's layout names only the videos the others receive.
        if (!frame.m_bCheckReceivers)
        {
            frame.ToggleCheckReceivers();
            frame.m_bCheckReceivers = TRUE;
        }
        return TRUE;
    case ID_TB_AUTO_SYNC:
        // The presenter's layout names every video shown.
        if (frame.m_bCheckReceivers)
        {
            frame.ToggleCheckReceivers();
            frame.m_bCheckReceivers = FALSE;
        }
        return TRUE;
    case ID_TB_START_SCREEN:
        // The documents in a single cell, the screen in the main area, then the broadcast of that area.
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_LAYOUT_DATA, 0), 0);
        frame.ShowMainScreen();
        frame.StartScreenBroadcast();
        return TRUE;
    case ID_TB_STOP_SCREEN:
        frame.ShowMainDocuments();
        frame.StopScreenBroadcast();
        return TRUE;
    case ID_TB_START_MEDIA:
        // The main area shows the media only when a file plays.
        if (frame.StartMediaShare())
        {
            frame.ShowMainMedia();
            frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_LAYOUT_DATA, 0), 0);
        }
        return TRUE;
    case ID_TB_STOP_MEDIA:
        frame.ShowMainDocuments();
        frame.StopMediaShare();
        return TRUE;
    case ID_TB_START_WEBSHARE:
        frame.ShowMainWeb();
        frame.StartWebShare();
        frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_TB_LAYOUT_DATA, 0), 0);
        return TRUE;
    case ID_TB_STOP_WEBSHARE:
        frame.ShowMainDocuments();
        frame.StopWebShare();
        return TRUE;
    default:
        TraceLog("VMainFrame: menu command %u is not built yet\n", nID);
        return TRUE;
    }
}
