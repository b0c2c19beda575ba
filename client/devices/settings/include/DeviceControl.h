// CDeviceControl: the own media devices behind the device settings dialog: starting and stopping audio and
// video capture through the media objects, bringing a running video device in line with changed settings,
// and handing the engine's device events back to it on the UI thread.
#pragma once

#include <afx.h>
#include <stdint.h>

#include "DeviceIni.h"
#include "DeviceParam.h"
#include "VideoLevels.h"

class CCameraCtrl;
class CWnd;
class ICameraCtrlFactory;
struct DeviceParamLists;
class IDeviceApplyHost;
class IDeviceStateSink;
class IMediaDeviceLists;
class ISonoveilMedia;
class ISonoveilVideo;

class CDeviceControl
{
public:
    enum
    {
        MAX_MEDIA = 8,                 // media objects of the main frame
        MAX_INPUTS = 16,               // input names kept per started device
        MAX_SIZES = 16,                // size texts kept per started device
        TIMER_VIDEO_EVENT = 1008,      // timer of a queued device event
        VIDEO_EVENT_DELAY_MS = 10,
        WM_VIDEO_DEVICE_EVENT = 2304,  // wParam: device index (low 16 bits), lParam: value (low byte)
        FALLBACK_PAUSE_MS = 200,       // pause before each further capture size is tried
        AUDIO_PARAM_FORMAT = 107,
        AUDIO_PARAM_ANS = 1,
        AUDIO_PARAM_AEC = 2,
        AUDIO_PARAM_AGC = 3,
        AUDIO_PARAM_LOSS = 104,
        AUDIO_PARAM_VAD = 103,
        AUDIO_PARAM_AUTOVOL = 4,
        AUDIO_PARAM_LOCALPLAY = 9,
    };

    // pFactory NULL: the camera library's factory.  The lists and the sink must outlive the object; NULL
    // lists read as an engine without devices.
    CDeviceControl(IMediaDeviceLists* pLists, IDeviceStateSink* pSink, ICameraCtrlFactory* pFactory = NULL);
    ~CDeviceControl();

    // --- Set-up --------------------------------------------------------------------------------------
    // The main frame's array of MAX_MEDIA media objects (entries may be NULL); kept, not copied.
    void SetMediaEngines(ISonoveilMedia** ppMedia) { m_ppMedia = ppMedia; }
    // The engine's device and format lists (kept, not copied); NULL: no devices.
    void SetDeviceLists(IMediaDeviceLists* pLists) { m_pLists = pLists; }
    void SetClientIni(const char* pszPath) { m_strClientIni = pszPath; }
    void SetConfigIni(const char* pszPath) { m_strConfigIni = pszPath; }
    // The room's widest video: larger capture sizes are not offered.
    void SetRoomMaxVideoWidth(int nWidth) { m_nRoomMaxWidth = nWidth; }
    // The window that owns the event timer (the dialog); it passes its timer and WM_VIDEO_DEVICE_EVENT here.
    void SetEventWindow(HWND hWnd) { m_hEventWnd = hWnd; }
    // The parent given to a new camera controller.
    void SetCameraParent(CWnd* pParent) { m_pCameraParent = pParent; }
    void SetFallbackPause(DWORD dwMs) { m_dwFallbackPause = dwMs; }

    // Reads the record and the levels from the client INI, with the engine's counts and the session's
    // transport; nRoomMaxBitrate bounds the listed levels.
    void LoadSettings(uint8_t bUseTcp, int nRoomMaxBitrate);

    // Writes the own record to the client INI with a section for every configured device: the devices
    // read at load time (at least the engine's), also those a start skipped or could not start. FALSE
    // when a write failed.
    bool SaveSettings() const;
    // The devices the settings describe (VideoCount as loaded, at least the engine's device count).
    int GetConfiguredCount() const { return m_nConfiguredCount; }

    DeviceParam& OwnParam() { return m_own; }
    DeviceIniExtras& Extras() { return m_extras; }
    CVideoLevels& Levels() { return m_levels; }

    // --- Start and stop ------------------------------------------------------------------------------
    // Starts audio on media object 0 and one video device per media object (a device the configuration
    // INI bars is skipped), then reports the state to the sink.  *pbAudio: the audio capture result;
    // *pbVideoMask: bit n set when the video of media object n runs.
    void StartAVCapture(uint8_t* pbAudio, uint8_t* pbVideoMask);
    void StopAVCapture();

    // What runs, by media object position: set by the start, kept current by ApplyVideoParam.
    uint8_t GetVideoMask() const { return m_bVideoMask; }
    uint8_t GetAudioResult() const { return m_bAudio; }
    // The engine's device index started on media object nPos; -1 when none.
    int GetDeviceAt(int nPos) const;
    // The media object position of engine device nDevice; -1 when it has none.
    int GetPositionOf(int nDevice) const;
    // The engine device whose settings media object nPos uses: the one it started, else (before a start)
    // the device of that number.
    int GetSettingsDeviceAt(int nPos) const { return GetDeviceAt(nPos) >= 0 ? GetDeviceAt(nPos) : nPos; }
    const CString& GetInputName(int nPos, int nInput) const { return m_inputs[nPos & 7][nInput & 15]; }
    const CString& GetSizeText(int nPos, int nSize) const { return m_sizes[nPos & 7][nSize & 15]; }
    // The capture size that started on media object nPos (after any fallback).
    VideoSize GetStartedSize(int nPos) const { return m_started[nPos & 7]; }

    // --- Settings applied to a running device --------------------------------------------------------
    // Brings the video of media object nPos in line with newCfg (the old settings in oldCfg): restarts the
    // capture only when a capture setting changed, always selects the input, sets the network-loss mode and
    // remakes the camera controller of that channel when its camera settings changed.  Non-zero when the
    // device runs afterwards, which the video mask then says too.  newCfg's presets are reloaded from its
    // level.
    int ApplyVideoParam(int nPos, const VideoConfig& oldCfg, VideoConfig* pNewCfg, ISonoveilVideo* pVideo);

    // Applies the edited record to the own devices against the own record: transport, the audio settings
    // that differ, then every started video device (by the device its position started).  Reports a new
    // audio result or video mask to the sink; when the edited record differs from the own one the own one
    // takes it and *pbChanged is set.  Returns the weighted sum of the audio steps that failed (999999
    // without an audio interface).
    int ApplyDeviceParam(DeviceParam* pEdited, IDeviceApplyHost& host, bool* pbChanged);

    // The lists another user is sent with the own record: the engine's device, format and codec names, and
    // the input names and size texts each started device reported, under that device's index.
    void CollectDeviceLists(DeviceParamLists* pLists) const;

    // --- Camera controller ---------------------------------------------------------------------------
    CCameraCtrl* GetCameraCtrl() const { return m_pCamera; }
    int GetCameraChannel() const { return m_nCameraChannel; }
    // Runs camera command nCommand (0 stop, 1 pan left, 2 pan right, 3 tilt up, 4 tilt down, 5 zoom wide,
    // 6 zoom tele, anything else stop) on the own camera of media object nChannel: one controller is kept,
    // made for the channel of the first command and remade when a command names another channel; nothing
    // without a camera model and port.  Channels outside the started objects are refused (FALSE).
    bool ExecutePtzCommand(int nChannel, int nCommand);
    // Takes a controller made for nChannel (the camera commands make one on demand).
    void SetCameraCtrl(CCameraCtrl* pCtrl, int nChannel);
    void DestroyCameraCtrl();

    // --- Device events -------------------------------------------------------------------------------
    // From the engine's threads: keeps the event (a later one replaces it) and starts the event timer.
    void QueueVideoEvent(uint16_t wDevice, uint16_t wValue);
    // The event window's timer; TRUE when it was the event timer.
    BOOL OnTimer(UINT_PTR nIDEvent);
    // WM_VIDEO_DEVICE_EVENT reaching the event window: handled at once.
    void OnVideoDeviceEvent(WPARAM wParam, LPARAM lParam);
    void DispatchVideoEvent(uint16_t wDevice, uint16_t wValue);

private:
    ISonoveilMedia* Media(int nPos) const;
    IMediaDeviceLists& Lists() const;
    int StartVideo(ISonoveilVideo* pVideo, int nDevice, const VideoConfig& cfg, VideoSize size);
    void StartAudio();
    void ReadBannedDevice(int* pnNumber, CString* pstrName) const;

    IMediaDeviceLists* m_pLists;
    IDeviceStateSink* m_pSink;
    ICameraCtrlFactory* m_pFactory;
    ISonoveilMedia** m_ppMedia;
    CString m_strClientIni;
    CString m_strConfigIni;
    int m_nRoomMaxWidth;
    HWND m_hEventWnd;
    CWnd* m_pCameraParent;
    DWORD m_dwFallbackPause;

    DeviceParam m_own;
    int m_nConfiguredCount; // devices described by the settings, whatever the last start used
    DeviceIniExtras m_extras;
    CVideoLevels m_levels;

    uint8_t m_bAudio;
    uint8_t m_bVideoMask;
    uint8_t m_bReportedAudio; // last pair reported to the sink
    uint8_t m_bReportedMask;
    int m_deviceAt[MAX_MEDIA];       // engine device index of each media object position
    VideoSize m_started[MAX_MEDIA];
    CString m_inputs[MAX_MEDIA][MAX_INPUTS];
    CString m_sizes[MAX_MEDIA][MAX_SIZES];

    CCameraCtrl* m_pCamera;
    int m_nCameraChannel;

    // The queued event: device index in the high half, value in the low half, swapped as one value so
    // that the timer never sees half of two events.
    volatile LONG m_lQueuedEvent;

    CDeviceControl(const CDeviceControl&) = delete;
    CDeviceControl& operator=(const CDeviceControl&) = delete;
};
