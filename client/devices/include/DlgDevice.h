// CDlgDevice: the audio/video settings dialog, running the own devices through CDeviceControl.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <stdint.h>
#include "ConfCommand.h"
#include "DeviceApplyHost.h"
#include "DeviceControl.h"
#include "DeviceStateSink.h"
#include "RemoteDeviceParams.h"
#include "ShellPanel.h"
#include "SkinButton.h"
#include "SkinFramePainter.h"
#include "Sonoveil.h"

class CConfSession;
class IMediaDeviceLists;

// The main dialog creates the panel (hidden) and gives it the session and the main frame; before the media
// start it gets the engine's device lists, the INI paths and the room's limits, reads the own settings, then
// the main frame's media objects.  The own device state goes to the main frame's UpdateDevice through the
// session's command interface, which the main frame overrides.
class CDlgDevice : public CShellPanel
{
public:
    CDlgDevice();
    ~CDlgDevice() override;
    enum
    {
        IDD = 151,
        // Controls (the template's ids).
        IDC_DEV_AUDIO_CAPTURE = 1061,
        IDC_DEV_AUDIO_FORMAT = 1062,
        IDC_DEV_AUDIO_PLAYER = 1059,
        IDC_DEV_VAD = 1035,
        IDC_DEV_AUTOVOL = 2044,
        IDC_DEV_HIGHLOST = 1022,
        IDC_DEV_AEC = 1048,
        IDC_DEV_ANS = 1049,
        IDC_DEV_AGC = 1050,
        IDC_DEV_LOCALPLAY = 1051,
        IDC_DEV_USETCP = 1107,
        IDC_DEV_VIDEO_DEVICE = 1066,
        IDC_DEV_VIDEO_INPUT = 1029,
        IDC_DEV_VIDEO_PROPERTIES = 1091,
        IDC_DEV_CODEC = 1027,
        IDC_DEV_SIZE = 1040,
        IDC_DEV_LEVEL = 1060,
        IDC_DEV_MAX_BITRATE = 1090,
        IDC_DEV_FRAMERATE = 1025,
        IDC_DEV_FRAMERATE_SPIN = 1026,
        IDC_DEV_NETSTATUS = 1089,
        IDC_DEV_COMM_PORT = 1052,
        IDC_DEV_CAMERA_TYPE = 1053,
        IDC_DEV_COMM_ADDR = 1054,
        IDC_DEV_BAUD = 1055,
        IDC_DEV_DEFAULTS = 1092,
        IDC_DEV_APPLY = 1015,
        IDC_DEV_CANCEL = 1016,
        IDC_DEV_ENCODE_MODE = 2030,
        IDC_DEV_KEY_INTERVAL = 1032,
        IDC_DEV_KEY_INTERVAL_SPIN = 1033,
        IDC_DEV_FIRST_DEVICE = 1067,
        IDC_DEV_TITLE = 2033,
        IDC_DEV_AUDIO_TITLE = 2034,
        IDC_DEV_VIDEO_TITLE = 2035,
        DIALOG_CX = 422,
        DIALOG_CY = 473,
    };

    void SetConfManager(IConfCommand* pCommand);
    void SetMainFrame(CWnd* pMain);
    void SetOwnUserId(uint16_t wUserID);

    // --- What the own settings are read against ------------------------------------------------------
    // The engine's device and format lists (kept, not copied); NULL: an engine without devices.
    void SetDeviceLists(IMediaDeviceLists* pLists);
    // The client INI (device record, bitrate levels) and the configuration INI (the barred camera).
    void SetIniPaths(const char* pszClientIni, const char* pszConfigIni);
    // The room's widest video (wider capture sizes are not offered) and highest bitrate (higher levels are
    // not listed), in pixels and kbit/s.
    void SetRoomLimits(int nMaxVideoWidth, int nMaxBitrate);
    // The room's highest frame rate: the frame-rate field's upper bound.
    void SetRoomMaxFrameRate(int nMaxFrameRate);
    // Reads the own device record and the bitrate levels from the client INI; bUseTcp: the session's
    // transport setting.
    void LoadSettings(uint8_t bUseTcp);

    // --- Media start, stop and device events -----------------------------------------------------------
    // The main frame's array of 8 media objects (kept, not copied; entry 0 carries the audio).
    void SetMediaEngines(ISonoveilMedia** ppMedia);
    // Starts the own audio and up to 8 cameras and reports them to the main frame.  *pbAudio: the audio
    // capture result; *pbVideoMask: bit n set when the camera on media object n runs.
    void StartAVCapture(uint8_t* pbAudio, uint8_t* pbVideoMask);
    void StopAVCapture();
    // Any thread (the media engine's): keeps the event and hands it to the camera on the UI thread.
    void QueueVideoEvent(uint16_t wDevice, uint16_t wValue);

    // The session whose transport flag an apply may switch, whose video-result event takes a camera that
    // stopped out of the display, and whose prompt tells that every camera stopped.
    void SetSession(CConfSession* pSession);

    // --- Showing, and another user's settings ------------------------------------------------------------
    // Shows the settings of the camera wMediaID (user id + channel 0-7): the own devices, or another user's,
    // which are asked for and filled in when the answer comes.
    // The command panel goes out of the way first.
    void ShowForUser(uint16_t wMediaID);
    // The user left the room, or the own connection was lost: settings asked of that user or shown for it
    // are given up (its answer cannot come, an apply cannot reach it): the dialog goes back to the own
    // devices, hidden.
    void OnUserLeft(uint16_t wUserID);
    // The command panel's window (NULL: none); the main program gives its own.
    static HWND (*s_pfnCommandPanel)();
    // The three device-parameter messages (the main frame's data receiver).
    void OnHandleGetParam(uint16_t wSender);
    void OnHandleRespParam(uint16_t wSender, const uint8_t* pData, uint16_t wLen);
    void OnHandleSetParam(const uint8_t* pData, uint16_t wLen);
    // A camera command for the own camera of channel nChannel (local or from DM_PTZ).
    void ExecutePtzCommand(int nChannel, int nCommand);

    // Shows the record in the controls (bSave FALSE) or reads the controls into it (bSave TRUE).
    void UpdateDataDeviceParam(DeviceParam* pParam, BOOL bSave);
    void UpdateDataVideoParam(int nIndex, DeviceParam* pParam, BOOL bSave);
    // Refills the device lists from the engine and the inputs and sizes of the shown device.
    void RefreshDeviceLists();

    DeviceParam& EditedParam() { return m_edited; }
    CRemoteDeviceParams& Remote() { return m_remote; }
    bool IsDirty() const { return m_bDirty; }

    void ReloadSkin();
    void UpdateTexts();

    CDeviceControl& Control() { return m_control; }
    const CDeviceControl& Control() const { return m_control; }

    IConfCommand* m_pCommand = NULL;
    CWnd* m_pMainFrame = NULL;
    uint16_t m_wOwnUserID = 0;
    ISonoveilMedia** m_ppMedia = NULL;

    CComboBox m_cbCapture, m_cbFormat, m_cbPlayer, m_cbDevice, m_cbInput, m_cbCodec, m_cbSize, m_cbLevel,
        m_cbMaxBitrate, m_cbNetStatus, m_cbPort, m_cbCameraType, m_cbAddress, m_cbBaud, m_cbEncodeMode,
        m_cbFirstDevice;
    CSpinButtonCtrl m_spinFrameRate, m_spinKeyInterval;
    // Apply, Cancel, Restore defaults and Video properties, drawn from the skin's pictures.
    CSkinButton m_btnApply, m_btnCancel, m_btnDefaults, m_btnProperties;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnClose();
    afx_msg void OnApply();
    afx_msg void OnCancelButton();
    afx_msg void OnDefaults();
    afx_msg void OnProperties();
    afx_msg void OnDeviceDropDown();
    afx_msg void OnDeviceSelChange();
    afx_msg LRESULT OnVideoDeviceEvent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void CreateControls();
    void PlaceForLanguage();
    // The four buttons' skin pictures (at the start and after a skin change); each takes its picture's size.
    void LoadButtonPictures();
    void FillFixedLists();
    void FillLevelLists();
    void FillInputsAndSizes(int nDevice);
    void ClearForRemote();
    // Whether the own user is the chair, whose changed settings alone another program takes.
    bool OwnUserIsChair();
    void ShowRemoteAnswer();

    // Passes the device start's report on to the session's command interface.
    class CStateReport : public IDeviceStateSink
    {
    public:
        explicit CStateReport(CDlgDevice& owner) : m_owner(owner) {}
        int UpdateDevice(uint8_t bVideoMask, uint8_t bAudio, uint8_t bVideoCount, uint8_t bVideoIndex,
                         uint8_t bAudioCount, uint8_t bAudioIndex) override;

    private:
        CDlgDevice& m_owner;
    };

    // Gives the apply of a settings record the session's transport flag and the video-result event.
    class CApplyHost : public IDeviceApplyHost
    {
    public:
        explicit CApplyHost(CDlgDevice& owner) : m_owner(owner) {}
        uint8_t GetSessionUseTcp() override;
        void SetSessionUseTcp(uint8_t bTcp) override;
        void OnVideoFailed(int nPos) override;
        void OnAllVideoFailed() override;

    private:
        CDlgDevice& m_owner;
    };

    CStateReport m_report;
    CApplyHost m_applyHost;
    CDeviceControl m_control;
    CRemoteDeviceParams m_remote;
    DeviceParam m_edited;
    bool m_bDirty = false;
    CConfSession* m_pSession = NULL;
    int m_nRoomMaxFrameRate = 30;
    DeviceParamLists m_localLists; // what the engine and the start reported, as last shown
    CFont m_font;
    CBrush m_brBack;
    CSkinFramePainter m_frame; // the skin's title band (pictures 110-112) and bottom edge (113-115)
    int m_nRoomMaxBitrate = 0;
};
