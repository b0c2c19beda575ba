// VMainFrame's ordered release: the shares, recording and conference ended, then the panels, the whiteboard
// and the media in their order; safe to run twice.
#include "VMainFrame.h"

#include "DlgAudioLevel.h"
#include "DlgConfInfoBar.h"
#include "DlgDocList.h"
#include "DlgMediaPlayer.h"
#include "DlgRemoteControl.h"
#include "DlgShareArea.h"
#include "DlgWhiteboard.h"
#include "TraceLog.h"

void VMainFrame::Release()
{
    // A relogin under way ends first: from here on only this thread uses the conference object, past the
    // session's gate that a stopped relogin leaves closed.
    StopRelogin();
    CReloginPass pass(*this);
    if (GetSafeHwnd() != NULL)
        KillTimer(TIMER_PUMP);
    if (m_hasRelease)
    {
        TraceLog("VMainFrame::Release m_hasRelease 12%d\n", (int)GetTickCount());
        return;
    }
    m_hasRelease = 1;
    m_bTearingDown = TRUE;
    TraceLog("VMainFrame::Release StopScreenBroadcast %d\n", (int)GetTickCount());
    StopScreenBroadcast();
    TraceLog("VMainFrame::Release %d\n", (int)GetTickCount());
    StopRecordConf();
    TraceLog("VMainFrame::Release 0,%d\n", (int)GetTickCount());
    if (GetConference() != NULL)
        LogOutConf();
    TraceLog("VMainFrame::Release 1,%d\n", (int)GetTickCount());
    ClearVideoWindows();
    TraceLog("VMainFrame::Release 2 %d\n", (int)GetTickCount());
    m_cycle.Close();
    TraceLog("VMainFrame::Release 3,%d\n", (int)GetTickCount());
    if (m_pInfoBar != NULL)
        m_pInfoBar->StopTimers();
    if (m_pAudioLevel != NULL)
        m_pAudioLevel->Release();
    TraceLog("VMainFrame::Release 4,%d\n", (int)GetTickCount());
    StopScreenSender();
    TraceLog("VMainFrame::Release 5,%d\n", (int)GetTickCount());
    if (m_pRemoteControl != NULL)
        m_pRemoteControl->StopControl();
    TraceLog("VMainFrame::Release 5-1,%d\n", (int)GetTickCount());
    WBRelease();
    TraceLog("VMainFrame::Release 6,%d\n", (int)GetTickCount());
    MediaRelease();
    TraceLog("VMainFrame::Release 7,%d\n", (int)GetTickCount());
    DestroyChildWindows();
    TraceLog("VMainFrame::Release 8%d\n", (int)GetTickCount());
    if (GetConference() != NULL)
        ConfRelease();
    TraceLog("VMainFrame::Release 9,%d\n", (int)GetTickCount());
    MediaServerLogout();
    TraceLog("VMainFrame::Release 10,%d\n", (int)GetTickCount());
    if (GetSafeHwnd() != NULL && IsWindowVisible())
        ShowWindow(SW_HIDE);
    TraceLog("VMainFrame::Release 11,%d\n", (int)GetTickCount());
}

void VMainFrame::WBRelease()
{
    TraceLog("VMainFrame::WBRelease 1\n");
    WBLogout();
    TraceLog("VMainFrame::WBRelease 2\n");
    // The tree lets go of the file store before the whiteboard library is destroyed.
    if (m_pDocList != NULL)
        m_pDocList->SetFileTrsMgr(NULL);
    if (m_pWhiteboard != NULL)
    {
        if (m_pWhiteboard->GetSafeHwnd() != NULL)
            m_pWhiteboard->DestroyWindow();
        delete m_pWhiteboard;
        m_pWhiteboard = NULL;
        m_pWhiteboardRef = NULL;
    }
    TraceLog("VMainFrame::WBRelease 3\n");
    if (m_pDocList != NULL)
    {
        if (m_pDocList->GetSafeHwnd() != NULL)
            m_pDocList->DestroyWindow();
        delete m_pDocList;
        m_pDocList = NULL;
        m_pDocListRef = NULL;
    }
    TraceLog("VMainFrame::WBRelease 4\n");
}

void VMainFrame::WBLogout()
{
    if (m_pWhiteboard != NULL)
        m_pWhiteboard->Logout();
}

void VMainFrame::MediaServerLogout()
{
    if (m_pMediaPlayer != NULL)
        m_pMediaPlayer->DisconnectServer();
}

void VMainFrame::StopScreenSender()
{
    if (m_pShareArea != NULL)
        m_pShareArea->StopSender();
}
