// CDlgDevice: the audio/video settings dialog, running the own devices through CDeviceControl.
#include "DlgDevice.h"

#include <string.h>

#include "ConfSession.h"
#include "ControlPlaces.h"
#include "DeviceFieldRules.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "TraceLog.h"

BEGIN_MESSAGE_MAP(CDlgDevice, CShellPanel)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_CLOSE()
ON_BN_CLICKED(IDC_DEV_APPLY, OnApply)
ON_BN_CLICKED(IDC_DEV_CANCEL, OnCancelButton)
ON_BN_CLICKED(IDC_DEV_DEFAULTS, OnDefaults)
ON_BN_CLICKED(IDC_DEV_VIDEO_PROPERTIES, OnProperties)
ON_CBN_DROPDOWN(IDC_DEV_VIDEO_DEVICE, OnDeviceDropDown)
ON_CBN_SELCHANGE(IDC_DEV_VIDEO_DEVICE, OnDeviceSelChange)
ON_MESSAGE(CDeviceControl::WM_VIDEO_DEVICE_EVENT, OnVideoDeviceEvent)
END_MESSAGE_MAP()

namespace
{
HWND NoCommandPanel()
{
    return NULL;
}
} // namespace

// Supplies the command panel window that ShowForUser hides; the default gives no panel.
HWND (*CDlgDevice::s_pfnCommandPanel)() = NoCommandPanel;

CDlgDevice::CDlgDevice()
    : CShellPanel("CDlgDevice", IDD), m_report(*this), m_applyHost(*this), m_control(NULL, &m_report),
      m_remote(m_control, m_applyHost)
{
    // m_edited holds the settings shown and edited in the dialog, apart from m_control's own
    // settings until Apply. It stays zeroed until LoadSettings or ShowForUser fills it.
    memset(&m_edited, 0, sizeof(m_edited));
}

CDlgDevice::~CDlgDevice() {}

BOOL CDlgDevice::OnInitDialog()
{
    BOOL bResult = CShellPanel::OnInitDialog();
    // Removes the caption and makes it a tool window, which keeps it off the taskbar.
    ModifyStyle(WS_CAPTION, 0, SWP_FRAMECHANGED);
    ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    SetWindowText(GetLangString("IDS_MENU_OPTION"));
    CreateControls();
    FillFixedLists();
    // The event timer and WM_VIDEO_DEVICE_EVENT come to this window; camera controllers are made with it.
    m_control.SetEventWindow(m_hWnd);
    m_control.SetCameraParent(this);
    return bResult;
}

void CDlgDevice::OnDestroy()
{
    // Device events stop coming to this window before it is destroyed.
    m_control.SetEventWindow(NULL);
    // The controls go with the window: their objects let go of the handles.
    for (CWnd* pCtl : {(CWnd*)&m_cbCapture, (CWnd*)&m_cbFormat, (CWnd*)&m_cbPlayer, (CWnd*)&m_cbDevice,
                       (CWnd*)&m_cbInput, (CWnd*)&m_cbCodec, (CWnd*)&m_cbSize, (CWnd*)&m_cbLevel,
                       (CWnd*)&m_cbMaxBitrate, (CWnd*)&m_cbNetStatus, (CWnd*)&m_cbPort, (CWnd*)&m_cbCameraType,
                       (CWnd*)&m_cbAddress, (CWnd*)&m_cbBaud, (CWnd*)&m_cbEncodeMode, (CWnd*)&m_cbFirstDevice,
                       (CWnd*)&m_spinFrameRate, (CWnd*)&m_spinKeyInterval})
        if (pCtl->m_hWnd != NULL)
            pCtl->Detach();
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
    // Null paths are passed on as empty strings.
    m_control.SetClientIni(pszClientIni != NULL ? pszClientIni : "");
    m_control.SetConfigIni(pszConfigIni != NULL ? pszConfigIni : "");
}

void CDlgDevice::SetRoomLimits(int nMaxVideoWidth, int nMaxBitrate)
{
    m_control.SetRoomMaxVideoWidth(nMaxVideoWidth);
    m_nRoomMaxBitrate = nMaxBitrate;
}

void CDlgDevice::SetRoomMaxFrameRate(int nMaxFrameRate)
{
    // A non-positive limit falls back to 30. The spin range becomes 1 to the limit at once if the
    // control exists; otherwise only the stored value changes.
    m_nRoomMaxFrameRate = nMaxFrameRate > 0 ? nMaxFrameRate : 30;
    if (m_spinFrameRate.GetSafeHwnd() != NULL)
        m_spinFrameRate.SetRange(1, short(m_nRoomMaxFrameRate));
}

void CDlgDevice::LoadSettings(uint8_t bUseTcp)
{
    m_control.LoadSettings(bUseTcp, m_nRoomMaxBitrate);
    // The dialog's copy starts as the loaded own settings; the level lists are refilled only if
    // the window exists.
    m_edited = m_control.OwnParam();
    if (GetSafeHwnd() != NULL)
        FillLevelLists();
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
    // Locals let the caller pass null for either result.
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
    // m_control returns true for timers it owns; any other ID goes to the base class.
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
    if (GetSafeHwnd() == NULL)
        return;
    LoadButtonPictures();
    m_frame.Load(110, 113);
    PlaceForLanguage();
    Invalidate();
}

void CDlgDevice::UpdateTexts()
{
    Record("UpdateTexts");
    if (GetSafeHwnd() == NULL)
        return;
    // Each selection is saved and set again around the refill, because ResetContent clears it.
    const int nNet = m_cbNetStatus.GetCurSel();
    m_cbNetStatus.ResetContent();
    for (const char* pszKey : {"IDS_NO", "IDS_LIT", "IDS_SOM", "IDS_MAY"})
        m_cbNetStatus.AddString(GetLangString(pszKey));
    m_cbNetStatus.SetCurSel(nNet);
    const int nMax = m_cbMaxBitrate.GetCurSel();
    // Only the first max-bitrate entry is language text; replacing it in place keeps the other
    // entries and the selection.
    if (m_cbMaxBitrate.GetCount() > 0)
    {
        m_cbMaxBitrate.DeleteString(0);
        m_cbMaxBitrate.InsertString(0, GetLangString("IDS_INFINITE"));
        m_cbMaxBitrate.SetCurSel(nMax);
    }
    const struct
    {
        UINT nID;
        const char* pszKey;
    } buttons[] = {{IDC_DEV_APPLY, "IDS_APPLY"}, {IDC_DEV_CANCEL, "IDS_POPCANCEL"}, {IDC_DEV_DEFAULTS, "IDS_DS"},
                   {IDC_DEV_VIDEO_PROPERTIES, "IDS_VA"}};
    for (const auto& b : buttons)
        SetDlgItemText(b.nID, GetLangString(b.pszKey));
    ApplyDlgLangText(m_hWnd, IDD);
    PlaceForLanguage();
    Invalidate();
}

int CDlgDevice::CStateReport::UpdateDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount,
                                           uint8_t bVideoIndex, uint8_t bAudioCount, uint8_t bAudioIndex)
{
    // With no command interface the report is dropped and 0 returned.
    if (m_owner.m_pCommand == NULL)
        return 0;
    return m_owner.m_pCommand->UpdateDevice(bVideoMask, bAudio, bVideoCount, bVideoIndex, bAudioCount,
                                            bAudioIndex);
}

void CDlgDevice::ShowForUser(uint16_t wMediaID)
{
    // The low 3 bits of the media ID are the channel and the rest is the user, e.g. 0x13 gives
    // channel 3 and user 0x10.
    const int nChannel = wMediaID & 7;
    const uint16_t wUser = uint16_t(wMediaID - nChannel);
    Record("ShowForUser %u", wMediaID);
    const HWND hCommandPanel = s_pfnCommandPanel();
    if (hCommandPanel != NULL && ::IsWindowVisible(hCommandPanel))
        ::ShowWindow(hCommandPanel, SW_HIDE);
    if (GetSafeHwnd() != NULL)
    {
        // Sized, centred and shown topmost before any filling, for both own and remote settings.
        SizeRounded(*this, DIALOG_CX, DIALOG_CY, 7);
        CenterWindow(CWnd::GetDesktopWindow());
        SetWindowPos(&wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    if (wUser == m_wOwnUserID)
    {
        m_remote.SetOwnMode();
        DeviceParam& own = m_control.OwnParam();
        // The channel is a media object position; the list shows the engine's devices, of which a barred one
        // has no position.
        own.VideoSel = uint8_t(nChannel < own.VideoCount ? m_control.GetSettingsDeviceAt(nChannel) : 0);
        if (GetSafeHwnd() != NULL)
        {
            RefreshDeviceLists();
            UpdateDataDeviceParam(&own, FALSE);
            GetDlgItem(IDC_DEV_VIDEO_PROPERTIES)->EnableWindow(own.VideoCount > 0);
            GetDlgItem(IDC_DEV_APPLY)->EnableWindow(TRUE);
        }
        // m_edited is copied after the controls are filled, so OnApply starts from the own
        // settings.
        m_edited = own;
        return;
    }
    // For another user the lists are emptied and Apply disabled until OnHandleRespParam brings the
    // answer and ShowRemoteAnswer fills them.
    if (GetSafeHwnd() != NULL)
        ClearForRemote();
    m_remote.Request(wUser, nChannel);
}

void CDlgDevice::OnUserLeft(uint16_t wUserID)
{
    // Only the departure of the user whose settings are shown hides the dialog; other departures
    // are ignored.
    if (!m_remote.IsRemote() || m_remote.GetTargetUser() != wUserID)
        return;
    Record("UserLeft %u", wUserID);
    m_remote.SetOwnMode();
    if (GetSafeHwnd() != NULL)
        ShowWindow(SW_HIDE);
}

void CDlgDevice::ClearForRemote()
{
    for (CComboBox* pList : {&m_cbCapture, &m_cbFormat, &m_cbPlayer, &m_cbDevice, &m_cbInput, &m_cbCodec,
                             &m_cbFirstDevice})
        pList->ResetContent();
    for (UINT nID : {IDC_DEV_VAD, IDC_DEV_AUTOVOL, IDC_DEV_HIGHLOST})
        CheckDlgButton(nID, BST_UNCHECKED);
    m_cbSize.SetCurSel(-1);
    m_spinFrameRate.SetPos(0);
    m_spinKeyInterval.SetPos(0);
    m_cbEncodeMode.SetCurSel(0);
    GetDlgItem(IDC_DEV_VIDEO_PROPERTIES)->EnableWindow(FALSE);
    GetDlgItem(IDC_DEV_APPLY)->EnableWindow(FALSE);
}

void CDlgDevice::ShowRemoteAnswer()
{
    const DeviceParamLists& lists = m_remote.GetRemoteLists();
    m_cbCapture.ResetContent();
    for (const std::string& str : lists.audioCapture)
        m_cbCapture.AddString(str.c_str());
    m_cbFormat.ResetContent();
    for (const AudioFormatEntry& f : lists.formats)
        m_cbFormat.SetItemData(m_cbFormat.AddString(f.strName.c_str()), DWORD_PTR(f.nID));
    m_cbPlayer.ResetContent();
    for (const std::string& str : lists.players)
        m_cbPlayer.AddString(str.c_str());
    m_cbDevice.ResetContent();
    m_cbFirstDevice.ResetContent();
    for (const std::string& str : lists.videoDevices)
    {
        m_cbDevice.AddString(str.c_str());
        m_cbFirstDevice.AddString(str.c_str());
    }
    // Inputs and sizes follow the remote's selected device, which OnRespParam has written into
    // m_edited.
    FillInputsAndSizes(m_edited.VideoSel);
    m_cbCodec.ResetContent();
    for (const std::string& str : lists.codecs)
        m_cbCodec.AddString(str.c_str());
    // The other program takes changed settings from the chair only: anyone else may read them.
    GetDlgItem(IDC_DEV_APPLY)->EnableWindow(OwnUserIsChair());
    UpdateDataDeviceParam(&m_edited, FALSE);
}

void CDlgDevice::OnHandleGetParam(uint16_t wSender)
{
    m_remote.OnGetParam(wSender);
}

void CDlgDevice::OnHandleRespParam(uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    // When m_remote returns false, m_edited and the controls are left as they were.
    if (!m_remote.OnRespParam(wSender, pData, wLen, &m_edited))
        return;
    Record("RespParam VideoCount=%u", m_edited.VideoCount);
    if (GetSafeHwnd() != NULL)
        ShowRemoteAnswer();
}

void CDlgDevice::OnHandleSetParam(const uint8_t* pData, uint16_t wLen)
{
    // A successful remote set clears m_bDirty, so the next Apply saves only if it changes
    // something itself.
    if (m_remote.OnSetParam(pData, wLen, &m_edited))
    {
        m_bDirty = false;
        Record("SetParam applied");
    }
}

void CDlgDevice::OnApply()
{
    // The dialog hides first, then the controls are read into m_edited.
    ShowWindow(SW_HIDE);
    UpdateDataDeviceParam(&m_edited, TRUE);
    if (m_remote.IsRemote())
    {
        // Only the chair's edits are sent to the other user; anyone else's are logged and dropped.
        if (!OwnUserIsChair())
        {
            TraceLog("CDlgDevice::OnApply settings of %u not sent: only the chair's are taken\n",
                     unsigned(m_remote.GetTargetUser()));
            return;
        }
        m_remote.SendEdited(m_edited);
        Record("Apply sent to %u", m_remote.GetTargetUser());
        return;
    }
    bool bChanged = false;
    m_control.ApplyDeviceParam(&m_edited, m_applyHost, &bChanged);
    // m_bDirty keeps changes from an earlier Apply whose save failed, so they are saved again
    // later even when nothing changes this time.
    m_bDirty = m_bDirty || bChanged;
    if (m_bDirty && m_control.SaveSettings())
        m_bDirty = false;
    Record("Apply changed=%d", int(bChanged));
}

bool CDlgDevice::OwnUserIsChair()
{
    ConfUserInfo own;
    // User type 0 counts as chair; with no command interface, or no own info, the answer is false.
    return m_pCommand != NULL && m_pCommand->GetOwnUserInfo(&own) && own.bUserType == 0;
}

void CDlgDevice::OnCancelButton()
{
    // Cancel clears the pending-save flag; m_edited keeps the edits until it is next filled.
    m_bDirty = false;
    ShowWindow(SW_HIDE);
}

void CDlgDevice::OnClose()
{
    ShowWindow(SW_HIDE);
}

BOOL CDlgDevice::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
    {
        // An open drop-down list takes the key itself (Enter chooses, Esc closes the list).
        if (::SendMessageA(pMsg->hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0)
            return FALSE;
        if (pMsg->wParam == VK_ESCAPE)
            ShowWindow(SW_HIDE);
        // Both keys are consumed: Escape hides the dialog and Enter does nothing, so neither
        // reaches the dialog's default handling.
        return TRUE;
    }
    return CShellPanel::PreTranslateMessage(pMsg);
}

void CDlgDevice::OnDefaults()
{
    // Only m_edited and the controls change; the devices get nothing until Apply.
    RestoreDeviceDefaults(&m_edited);
    UpdateDataDeviceParam(&m_edited, FALSE);
}

void CDlgDevice::OnProperties()
{
    // The list shows the engine's devices; the property page is that of the media object the device runs on.
    const int nSel = m_cbDevice.GetCurSel();
    // The list index becomes a media object position; a barred device has no position, gives -1,
    // and nothing opens.
    const int nPos = nSel >= 0 ? m_control.GetPositionOf(nSel) : -1;
    if (nPos < 0 || m_ppMedia == NULL || m_ppMedia[nPos] == NULL)
        return;
    if (ISonoveilVideo* pVideo = m_ppMedia[nPos]->GetVideo())
        pVideo->ShowProperties(m_hWnd);
}

void CDlgDevice::OnDeviceDropDown()
{
    // The shown device's edits are kept before another device is chosen.
    const int nSel = m_cbDevice.GetCurSel();
    if (nSel < 0)
        return;
    // VideoSel is set to the device still shown, so the controls are read into that device's
    // entry.
    m_edited.VideoSel = uint8_t(nSel);
    UpdateDataVideoParam(nSel, &m_edited, TRUE);
}

void CDlgDevice::OnDeviceSelChange()
{
    const int nSel = m_cbDevice.GetCurSel();
    if (nSel < 0)
        return;
    // Inputs and sizes are refilled for the new device before its saved values go into the
    // controls, so those selections find their entries.
    FillInputsAndSizes(nSel);
    m_edited.VideoSel = uint8_t(nSel);
    UpdateDataVideoParam(nSel, &m_edited, FALSE);
}

void CDlgDevice::ExecutePtzCommand(int nChannel, int nCommand)
{
    if (!m_control.ExecutePtzCommand(nChannel, nCommand))
        TraceLog("CDlgDevice::ExecutePtzCommand channel %d refused\n", nChannel);
}

uint8_t CDlgDevice::CApplyHost::GetSessionUseTcp()
{
    // With no session TCP counts as off, and a set is dropped.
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
