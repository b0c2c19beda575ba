// VMainFrame's media engines: the cameras' objects made, connected and started at start-up and released, the
// own devices' state, and a video's reception started in its window and stopped.
#include "VMainFrame.h"

#include <string.h>
#include "ChildPlace.h"
#include "DlgAudioLevel.h"
#include "DlgDevice.h"
#include "DlgMainToolbar.h"
#include "DlgUserList.h"
#include "LangText.h"
#include "MediaEngine.h"
#include "TraceLog.h"
#include "VideoWindowIds.h"
#include "WmvRecorder.h"

// Slot 0 is not made here. Each camera index from 1 up to the device count, kept below
// MAX_CAMERAS, gets its own media object; for example, 3 devices with MAX_CAMERAS of 4 fills slots
// 1 and 2. A slot that is already set is kept, so a repeated call does not replace live objects.
BOOL VMainFrame::MediaInit()
{
    const MediaEngineApi& api = GetMediaEngineApi();
    TraceLog("VMainFrame::MediaInit 1\n");
    const int nDevices = api.pfnVideoDeviceCount != NULL ? api.pfnVideoDeviceCount() : 0;
    for (int i = 1; i < nDevices && i < MAX_CAMERAS; i++)
    {
        if (m_pMedia[i] != NULL)
            continue;
        // If the create entry is missing, the slot stays NULL. Every later loop over m_pMedia
        // skips NULL slots.
        m_pMedia[i] = api.pfnCreate != NULL ? api.pfnCreate(1) : NULL;
        if (m_pMedia[i] != NULL)
            m_pMedia[i]->SetEventSink(this);
    }
    // Without the primary object, nothing is captured or connected and the caller gets FALSE.
    // Camera objects made just above stay in m_pMedia until MediaRelease.
    if (m_pRecvMedia == NULL)
    {
        m_strStatus = GetLangString("IDS_MULTIERROR");
        ShowStatusText(m_strStatus);
        return FALSE;
    }
    if (m_pDevice != NULL)
        m_pDevice->SetMediaEngines(m_pMedia);
    // The primary object carries the audio of the video windows' local recordings.
    InitWmvRecorders(m_pRecvMedia);
    TraceLog("VMainFrame::MediaInit 2\n");
    // Both engines come from the primary object. MediaRelease clears these pointers before it
    // destroys the camera objects.
    m_pAudioEngine = m_pRecvMedia->GetAudioEngine();
    m_pVideoEngine = m_pRecvMedia->GetVideoEngine();

    // The panel reports the audio capture result and a mask of the cameras that run.
    uint8_t bAudio = 0, bVideoMask = 0;
    if (m_pDevice != NULL)
        m_pDevice->StartAVCapture(&bAudio, &bVideoMask);
    if (bAudio)
    {
        m_strStatus = GetLangString("IDS_AUDIOOK");
        ShowStatusText(m_strStatus);
    }
    else
        ShowErrorPrompt(GetLangString("IDS_ERROR"), GetLangString("IDS_AUDIOINERROR"), 5);
    if (bVideoMask != 0)
    {
        m_strStatus = GetLangString("IDS_VIDEOOK");
        ShowStatusText(m_strStatus);
    }
    else if (nDevices < 1)
    {
        m_strStatus = GetLangString("IDS_NOVIDEO");
        ShowStatusText(m_strStatus);
    }
    else
        ShowErrorPrompt(GetLangString("IDS_ERROR"), GetLangString("IDS_VIDEOERROR"), 5);

    TraceLog("VMainFrame::MediaInit 11\n");
    ConfLoginInfo* pInfo = GetLoginInfo();
    for (int i = 0; i < MAX_CAMERAS && pInfo != NULL; i++)
    {
        if (m_pMedia[i] == NULL)
            continue;
        // Each camera object logs in as the user id plus its slot index. For example, user 40 with
        // slot 2 becomes 42, and MediaFor maps 42 back to slot 2 by its low three bits.
        m_pMedia[i]->ConnectAVServer((uint16_t)(pInfo->wUserID + i),
                                     CString(pInfo->szAVServerIP, (int)strnlen(pInfo->szAVServerIP, 16)),
                                     pInfo->wAVServerPort, pInfo->dwAVPassword);
        m_pMedia[i]->SetUseTcp((uint8_t)m_bUseTcp);
    }
    if (m_pAudioLevel != NULL)
        m_pAudioLevel->SetMediaEngine(static_cast<ISonoveilAudio*>(m_pAudioEngine));
    TraceLog("VMainFrame::MediaInit 12\n");
    // This blocks the calling thread for the configured wait before the room options below start
    // speech or video.
    if (m_dwMediaStartWaitMs > 0)
        Sleep(m_dwMediaStartWaitMs);

    ConfOptions* pOptions = GetConfOptions();
    if (pOptions != NULL)
    {
        // Room option bits act here: 0x80 of bFlags19 requests speech, 0x01 of bFlags20 receives
        // the own video, and 0x02 of bFlags20 marks the own user as broadcasting in the list.
        if (pOptions->bFlags19 & 0x80)
            RequestSpeek();
        if (pOptions->bFlags20 & 0x01)
            RecvVideo(GetOwnUserId(), 1);
        if ((pOptions->bFlags20 & 0x02) && m_pUserListDlg != NULL)
            m_pUserListDlg->SetUserBroadcast(GetOwnUserId(), TRUE);
    }
    return TRUE;
}

// Capture stops and the level meter drops its engine before the engine pointers are cleared.
// m_pRecvMedia is only cleared here; the loop disconnects and destroys the objects held in
// m_pMedia. Each slot is set to NULL, so a second call skips it and MediaInit can make it again.
void VMainFrame::MediaRelease()
{
    const MediaEngineApi& api = GetMediaEngineApi();
    TraceLog("VMainFrame::MediaRelease 0,%d\n", (int)GetTickCount());
    if (m_pDevice != NULL)
        m_pDevice->StopAVCapture();
    if (m_pAudioLevel != NULL)
        m_pAudioLevel->SetMediaEngine(NULL);
    TraceLog("VMainFrame::MediaRelease 1,%d\n", (int)GetTickCount());
    ReleaseWmvRecorders();
    m_pAudioEngine = NULL;
    m_pVideoEngine = NULL;
    m_pRecvMedia = NULL;
    for (int i = 0; i < MAX_CAMERAS; i++)
    {
        if (m_pMedia[i] == NULL)
            continue;
        m_pMedia[i]->DisconnectAVServer();
        if (api.pfnDestroy != NULL)
            api.pfnDestroy(m_pMedia[i]);
        m_pMedia[i] = NULL;
        TraceLog("VMainFrame::MediaRelease 2 i=%d\n", i);
    }
    TraceLog("VMainFrame::MediaRelease 3,%d\n", (int)GetTickCount());
}

// 0xFF in any argument except the video mask means "keep the stored value". For example,
// UpdateDevice(1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF) changes only the mask.
int VMainFrame::UpdateDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount, uint8_t bVideoIndex,
                             uint8_t bAudioCount, uint8_t bAudioIndex)
{
    if (bAudio == 0xFF)
        bAudio = (uint8_t)m_nAudio;
    if (bVideoCount == 0xFF)
        bVideoCount = m_bVideoCount;
    if (bVideoIndex == 0xFF)
        bVideoIndex = m_bVideoIndex;
    if (bAudioCount == 0xFF)
        bAudioCount = m_bAudioCount;
    if (bAudioIndex == 0xFF)
        bAudioIndex = m_bAudioIndex;
    // When nothing differs after that substitution, the call returns 0. The toolbar, the user list
    // and the session base are then left alone.
    if (bVideoMask == (uint8_t)m_nVideoMask && bAudio == (uint8_t)m_nAudio && bVideoCount == m_bVideoCount &&
        bVideoIndex == m_bVideoIndex && bAudioCount == m_bAudioCount && bAudioIndex == m_bAudioIndex)
        return 0;
    m_nVideoMask = bVideoMask;
    m_nAudio = bAudio;
    m_bVideoCount = bVideoCount;
    m_bVideoIndex = bVideoIndex;
    m_bAudioCount = bAudioCount;
    m_bAudioIndex = bAudioIndex;
    if (HasWindow(m_pToolbar))
        m_pToolbar->EnableSpeakButton(bAudio != 0);
    if (m_pUserListDlg != NULL)
        m_pUserListDlg->UpdateOwnDevice(bVideoMask, bAudio, bVideoCount, bVideoIndex, bAudioCount, bAudioIndex);
    return CConfSession::UpdateDevice(bVideoMask, bAudio, bVideoCount, bVideoIndex, bAudioCount, bAudioIndex);
}

// Ids whose base (low three bits cleared) equals the own id go to the camera slot named by those
// bits. All other ids go to the shared receive object.
ISonoveilMedia* VMainFrame::MediaFor(uint16_t wMediaID, bool* pbOwnCamera)
{
    // While a relogin runs the session answers no own id: the own cameras keep the id they had at the loss,
    // which their media objects still use.
    const uint16_t wOwn = Admits() ? GetOwnUserId() : m_lossRoles.wUserID;
    // An own id of 0 counts as unknown, so every id is routed to m_pRecvMedia.
    const bool bOwn = wOwn != 0 && (uint16_t)(wMediaID & ~7) == wOwn;
    if (pbOwnCamera != NULL)
        *pbOwnCamera = bOwn;
    // An own camera's slot may be NULL when no object was made for that index.
    return bOwn ? m_pMedia[wMediaID & 7] : m_pRecvMedia;
}

BOOL VMainFrame::MediaVideoRecv(uint16_t wMediaID, int nRenderParam)
{
    TraceLog("VMainFrame::MediaVideoRecv 1\r\n");
    // The window is attached and the id leaves the cycle before the media is chosen. A FALSE
    // return below therefore leaves both done.
    HWND hVideo = AttachVideo(wMediaID, nRenderParam);
    m_cycle.RemoveVideo(wMediaID);
    bool bOwn = false;
    ISonoveilMedia* pMedia = MediaFor(wMediaID, &bOwn);
    if (pMedia == NULL)
    {
        // An own camera without an object counts as success with nothing started. A peer with no
        // receive object returns FALSE.
        if (bOwn)
            return TRUE;
        TraceLog("VMainFrame::MediaVideoRecv 7\r\n");
        return FALSE;
    }
    TraceLog("VMainFrame::MediaVideoRecv 2\r\n");
    pMedia->RecvVideo(wMediaID, nRenderParam, m_hWnd, hVideo, WM_VIDEO_RECEIVED);
    TraceLog("VMainFrame::MediaVideoRecv 3\r\n");
    ISonoveilRenderer* pRenderer = pMedia->QueryVideo(wMediaID);
    TraceLog("VMainFrame::MediaVideoRecv 4\r\n");
    char szName[70] = {0};
    CString strTitle;
    if (GetUserList() != NULL)
        GetUserList()->GetUserName((uint16_t)(wMediaID & ~7), szName, sizeof(szName));
    // The title appends the channel counted from 1. For example, channel 2 of a user named Ann
    // gives "Ann-3", while channel 0 gives just "Ann". If there is no user list, the name is
    // empty.
    const int nChannel = wMediaID & 7;
    if (nChannel > 0)
        strTitle.Format("%s-%d", szName, nChannel + 1);
    else
        strTitle = szName;
    TraceLog("VMainFrame::MediaVideoRecv 5\r\n");
    if (pRenderer != NULL)
        SetVideoOverlay(wMediaID, strTitle, pRenderer);
    TraceLog("VMainFrame::MediaVideoRecv 6\r\n");
    return TRUE;
}

void VMainFrame::MediaVideoStop(uint16_t wMediaID)
{
    // The media is chosen before the window is detached. The id goes back into the cycle even when
    // no media object exists to stop.
    ISonoveilMedia* pMedia = MediaFor(wMediaID, NULL);
    DetachVideo(wMediaID);
    m_cycle.PushBackVideo(wMediaID);
    if (pMedia != NULL)
        pMedia->StopRecvVideo(wMediaID);
}
