// CDlgMediaPlayer: the media sharing page: server connection and receptions recorded, no stream engine yet.
#include "DlgMediaPlayer.h"

CDlgMediaPlayer::CDlgMediaPlayer(CWnd* pParent)
    : CShellPanel("CDlgMediaPlayer", IDD)
{
    // The parent is given again when the window is created.
    (void)pParent;
}

void CDlgMediaPlayer::SetMainFrame(CWnd* pMain)
{
    (void)pMain;
    Record("SetMainFrame");
}

void CDlgMediaPlayer::ConnectServer(const char* pszAddress, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword, IMediaServerEvent* pSink)
{
    (void)dwPassword;
    (void)pSink;
    Record("ConnectServer %s:%u user=%u", pszAddress, wPort, wUserID);
}

void CDlgMediaPlayer::DisconnectServer()
{
    Record("DisconnectServer");
}

void CDlgMediaPlayer::StartReceive(uint16_t wUserID, uint32_t dwPassword)
{
    (void)dwPassword;
    Record("StartReceive %u", wUserID);
}

void CDlgMediaPlayer::RestartReceive(uint16_t wUserID, uint32_t dwPassword)
{
    (void)dwPassword;
    Record("RestartReceive %u", wUserID);
}

void CDlgMediaPlayer::StopReceive()
{
    Record("StopReceive");
}

int CDlgMediaPlayer::IsSharing()
{
    return m_bPlaying ? 1 : 0;
}

void* CDlgMediaPlayer::GetStreamObject()
{
    return NULL;
}

void CDlgMediaPlayer::FitStreamToWindow()
{
    // Without a stream engine there is no stream to size yet; the call is recorded.
    Record("FitStreamToWindow");
}

BOOL CDlgMediaPlayer::OpenAndPlay()
{
    Record("OpenAndPlay");
    m_bPlaying = m_bOpenResult;
    return m_bOpenResult;
}

void CDlgMediaPlayer::StopPlay()
{
    Record("StopPlay");
    m_bPlaying = FALSE;
}
