// CDlgDevice: the audio/video settings dialog: capture start and stop through the media objects, settings page not built yet.
#include "DlgDevice.h"

#include "TraceLog.h"

CDlgDevice::CDlgDevice()
    : CShellPanel("CDlgDevice", IDD)
{
}

void CDlgDevice::SetConfManager(IConfCommand* pCommand)
{
    m_pCommand = pCommand;
}

void CDlgDevice::SetMainFrame(CWnd* pMain)
{
    m_pMainFrame = pMain;
}

void CDlgDevice::SetOwnUserId(uint16_t wUserID)
{
    m_wOwnUserID = wUserID;
    Record("SetOwnUserId %u", wUserID);
}

void CDlgDevice::SetMediaEngines(ISonoveilMedia** ppMedia)
{
    m_ppMedia = ppMedia;
    Record("SetMediaEngines");
}

void CDlgDevice::StartAVCapture(bool* pbAudio, bool* pbVideo)
{
    // Audio on the primary object (device 0, player 0), video on every camera's object.
    bool bAudio = false, bVideo = false;
    ISonoveilMedia* pPrimary = m_ppMedia != NULL ? m_ppMedia[0] : NULL;
    if (pPrimary != NULL && pPrimary->GetAudioEngine() != NULL)
    {
        ISonoveilAudio* pAudio = pPrimary->GetAudioEngine();
        bAudio = pAudio->StartCapture(0) != 0;
        pAudio->StartPlayer(0);
    }
    for (int i = 0; m_ppMedia != NULL && i < 8; i++)
    {
        if (m_ppMedia[i] == NULL || m_ppMedia[i]->GetVideoEngine() == NULL)
            continue;
        // The device's first picture size (CIF when it names none).
        ISonoveilVideo* pVideo = m_ppMedia[i]->GetVideoEngine();
        int32_t nWidth = 352, nHeight = 288;
        if (pVideo->GetSizeCount() > 0)
            pVideo->GetSize(0, &nWidth, &nHeight);
        if (pVideo->StartCapture(i, 0, 0, 15, 0, 0, 0, 0, 256, nWidth, nHeight) != 0)
            bVideo = true;
    }
    if (pbAudio != NULL)
        *pbAudio = bAudio;
    if (pbVideo != NULL)
        *pbVideo = bVideo;
    Record("StartAVCapture audio=%d video=%d", (int)bAudio, (int)bVideo);
}

void CDlgDevice::StopAVCapture()
{
    for (int i = 0; m_ppMedia != NULL && i < 8; i++)
    {
        if (m_ppMedia[i] == NULL)
            continue;
        if (i == 0 && m_ppMedia[0]->GetAudioEngine() != NULL)
        {
            m_ppMedia[0]->GetAudioEngine()->StopCapture();
            m_ppMedia[0]->GetAudioEngine()->StopPlayer();
        }
        if (m_ppMedia[i]->GetVideoEngine() != NULL)
            m_ppMedia[i]->GetVideoEngine()->Stop();
    }
    Record("StopAVCapture");
}

void CDlgDevice::QueueVideoEvent(uint16_t wDevice, uint16_t wValue)
{
    // Called on the media engine's threads: only the trace log, which has its own lock.
    TraceLog("CDlgDevice(151) QueueVideoEvent %u %u\n", wDevice, wValue);
}

void CDlgDevice::ReloadSkin()
{
    Record("ReloadSkin");
}

void CDlgDevice::UpdateTexts()
{
    Record("UpdateTexts");
}
