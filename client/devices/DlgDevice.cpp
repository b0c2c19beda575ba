// CDlgDevice: the audio/video settings dialog, running the own devices through CDeviceControl.
#include "DlgDevice.h"

#include "TraceLog.h"

BEGIN_MESSAGE_MAP(CDlgDevice, CShellPanel)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(CDeviceControl::WM_VIDEO_DEVICE_EVENT, OnVideoDeviceEvent)
END_MESSAGE_MAP()

CDlgDevice::CDlgDevice() : CShellPanel("CDlgDevice", IDD), m_report(*this), m_control(NULL, &m_report) {}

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
