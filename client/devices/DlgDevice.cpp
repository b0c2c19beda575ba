// CDlgDevice: the audio/video settings dialog, running the own devices through CDeviceControl.
#include "DlgDevice.h"

#include <string.h>

#include "ConfSession.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "TraceLog.h"

BEGIN_MESSAGE_MAP(CDlgDevice, CShellPanel)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(CDeviceControl::WM_VIDEO_DEVICE_EVENT, OnVideoDeviceEvent)
END_MESSAGE_MAP()

CDlgDevice::CDlgDevice()
    : CShellPanel("CDlgDevice", IDD), m_report(*this), m_applyHost(*this), m_control(NULL, &m_report),
      m_remote(m_control, m_applyHost)
{
    memset(&m_edited, 0, sizeof(m_edited));
}

CDlgDevice::~CDlgDevice() {}

BOOL CDlgDevice::OnInitDialog()
{
    BOOL bResult = CShellPanel::OnInitDialog();
    // The event timer and WM_VIDEO_DEVICE_EVENT come to this window; camera controllers are made with it.
    m_control.SetEventWindow(m_hWnd);
    m_control.SetCameraParent(this);
    return bResult;
}

void CDlgDevice::OnDestroy()
{
    m_control.SetEventWindow(NULL);
    CShellPanel::OnDestroy();
}

void CDlgDevice::SetConfManager(IConfCommand* pCommand)
{
    m_pCommand = pCommand;
    m_remote.SetCommand(pCommand);
}

void CDlgDevice::SetSession(CConfSession* pSession)
{
    m_pSession = pSession;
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

void CDlgDevice::SetDeviceLists(IMediaDeviceLists* pLists)
{
    m_control.SetDeviceLists(pLists);
}

void CDlgDevice::SetIniPaths(const char* pszClientIni, const char* pszConfigIni)
{
    m_control.SetClientIni(pszClientIni != NULL ? pszClientIni : "");
    m_control.SetConfigIni(pszConfigIni != NULL ? pszConfigIni : "");
}

void CDlgDevice::SetRoomLimits(int nMaxVideoWidth, int nMaxBitrate)
{
    m_control.SetRoomMaxVideoWidth(nMaxVideoWidth);
    m_nRoomMaxBitrate = nMaxBitrate;
}

void CDlgDevice::LoadSettings(uint8_t bUseTcp)
{
    m_control.LoadSettings(bUseTcp, m_nRoomMaxBitrate);
    m_edited = m_control.OwnParam();
    Record("LoadSettings VideoCount=%u", m_control.OwnParam().VideoCount);
}

void CDlgDevice::SetMediaEngines(ISonoveilMedia** ppMedia)
{
    m_ppMedia = ppMedia;
    m_control.SetMediaEngines(ppMedia);
    Record("SetMediaEngines");
}

void CDlgDevice::StartAVCapture(uint8_t* pbAudio, uint8_t* pbVideoMask)
{
    uint8_t bAudio = 0, bMask = 0;
    m_control.StartAVCapture(&bAudio, &bMask);
    if (pbAudio != NULL)
        *pbAudio = bAudio;
    if (pbVideoMask != NULL)
        *pbVideoMask = bMask;
    Record("StartAVCapture audio=%u mask=%u", bAudio, bMask);
}

void CDlgDevice::StopAVCapture()
{
    m_control.StopAVCapture();
    Record("StopAVCapture");
}

void CDlgDevice::QueueVideoEvent(uint16_t wDevice, uint16_t wValue)
{
    // The engine's thread: nothing here but the queue (no recorded call, whose list is the UI thread's).
    m_control.QueueVideoEvent(wDevice, wValue);
}

void CDlgDevice::OnTimer(UINT_PTR nIDEvent)
{
    if (!m_control.OnTimer(nIDEvent))
        CShellPanel::OnTimer(nIDEvent);
}

LRESULT CDlgDevice::OnVideoDeviceEvent(WPARAM wParam, LPARAM lParam)
{
    m_control.OnVideoDeviceEvent(wParam, lParam);
    return 0;
}

void CDlgDevice::ReloadSkin()
{
    Record("ReloadSkin");
}

void CDlgDevice::UpdateTexts()
{
    Record("UpdateTexts");
}

int CDlgDevice::CStateReport::UpdateDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount,
                                           uint8_t bVideoIndex, uint8_t bAudioCount, uint8_t bAudioIndex)
{
    if (m_owner.m_pCommand == NULL)
        return 0;
    return m_owner.m_pCommand->UpdateDevice(bVideoMask, bAudio, bVideoCount, bVideoIndex, bAudioCount,
                                            bAudioIndex);
}

void CDlgDevice::ShowForUser(uint16_t wMediaID)
{
    const int nChannel = wMediaID & 7;
    const uint16_t wUser = uint16_t(wMediaID - nChannel);
    Record("ShowForUser %u", wMediaID);
    if (wUser == m_wOwnUserID)
    {
        m_remote.SetOwnMode();
        DeviceParam& own = m_control.OwnParam();
        own.VideoSel = uint8_t(own.VideoCount > 0 && nChannel <= own.VideoCount - 1 ? nChannel : 0);
        m_edited = own;
    }
    else
        m_remote.Request(wUser, nChannel);
    if (GetSafeHwnd() != NULL)
    {
        CenterWindow();
        SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
}

void CDlgDevice::OnHandleGetParam(uint16_t wSender)
{
    m_remote.OnGetParam(wSender);
}

void CDlgDevice::OnHandleRespParam(uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    if (m_remote.OnRespParam(wSender, pData, wLen, &m_edited))
        Record("RespParam VideoCount=%u", m_edited.VideoCount);
}

void CDlgDevice::OnHandleSetParam(const uint8_t* pData, uint16_t wLen)
{
    if (m_remote.OnSetParam(pData, wLen, &m_edited))
    {
        m_bDirty = false;
        Record("SetParam applied");
    }
}

void CDlgDevice::ExecutePtzCommand(int nChannel, int nCommand)
{
    if (!m_control.ExecutePtzCommand(nChannel, nCommand))
        TraceLog("CDlgDevice::ExecutePtzCommand channel %d refused\n", nChannel);
}

uint8_t CDlgDevice::CApplyHost::GetSessionUseTcp()
{
    return uint8_t(m_owner.m_pSession != NULL && m_owner.m_pSession->m_bUseTcp != 0);
}

void CDlgDevice::CApplyHost::SetSessionUseTcp(uint8_t bTcp)
{
    if (m_owner.m_pSession != NULL)
        m_owner.m_pSession->m_bUseTcp = bTcp != 0;
}

void CDlgDevice::CApplyHost::OnVideoFailed(int nPos)
{
    if (m_owner.m_pSession != NULL)
        m_owner.m_pSession->OnVideoResult(uint16_t(m_owner.m_wOwnUserID + nPos), 0, 0);
}

void CDlgDevice::CApplyHost::OnAllVideoFailed()
{
    m_owner.Record("AllVideoFailed");
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_MES21"), 0, PROMPT_OK, &m_owner, CString());
    dlg.DoModal();
}
