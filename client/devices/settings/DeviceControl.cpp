// CDeviceControl: start, stop and settings of the own media devices, and their events.
#include "DeviceControl.h"

#include <windows.h>
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "CameraCtrl.h"
#include "CameraCtrlFactory.h"
#include "DeviceStateSink.h"
#include "MediaDeviceLists.h"
#include "Sonoveil.h"
#include "TraceLog.h"

namespace
{
// Starts, stops and reconfigures the own audio capture and player and up to MAX_MEDIA video
// positions, and drives one camera controller for pan, tilt and zoom. StartAVCapture maps engine
// video devices onto positions in m_deviceAt, skipping a banned one. It records each position's
// started size, input names and sizes. ApplyVideoParam and ExecutePtzCommand later use that
// mapping to reach the right device's settings. m_bVideoMask and the reported audio and mask
// values are shared with ApplyDeviceParam, so that only changes are reported. Video device events
// are either dispatched directly or queued and dispatched from a timer.
const int kNameSize = 260;

// Lower-case, without blanks at either end: how device names are compared.
CString NormalisedName(const char* pszName)
{
    // Applied to both the configured ban name and every engine device name, so case and
    // surrounding blanks never decide a match.
    CString str(pszName);
    str.MakeLower();
    str.Trim();
    return str;
}

void ApplyNetStatus(ISonoveilVideo* pVideo, int nStatus)
{
    // Statuses 0 to 3 map to fixed SetNetStatus arguments. Any other value leaves the device's net
    // status as it is.
    switch (nStatus)
    {
    case 0: pVideo->SetNetStatus(0, 0, 0); break;
    case 1: pVideo->SetNetStatus(1, 12, 3); break;
    case 2: pVideo->SetNetStatus(1, 12, 6); break;
    case 3: pVideo->SetNetStatus(1, 12, 12); break;
    default: break;
    }
}

bool CaptureSettingsDiffer(const VideoConfig& a, const VideoConfig& b)
{
    // These are the fields that need a capture restart. Input and NetStatus are applied without
    // one.
    return a.Size != b.Size || a.Codec != b.Codec || a.EncodeMode != b.EncodeMode ||
           a.LevelSelect != b.LevelSelect || a.FrameRate != b.FrameRate || a.KeyInterval != b.KeyInterval ||
           a.MaxBitrate != b.MaxBitrate;
}

// The lists of an engine that reports no devices.
class CNoDeviceLists : public IMediaDeviceLists
{
public:
    // Every count is 0, so every list loop over these lists runs zero times.
    int GetAudioCaptureCount() override { return 0; }
    int GetAudioCaptureName(int, char*, int) override { return 0; }
    int GetAudioFormatCount() override { return 0; }
    int GetAudioFormat(int, int*, char*, int) override { return 0; }
    int GetAudioPlayerCount() override { return 0; }
    int GetAudioPlayerName(int, char*, int) override { return 0; }
    int GetVideoCodecCount() override { return 0; }
    int GetVideoCodecName(int, char*, int) override { return 0; }
    int GetVideoDeviceCount() override { return 0; }
    int GetVideoDeviceName(int, char*, int) override { return 0; }
};

bool CameraSettingsDiffer(const VideoConfig& a, const VideoConfig& b)
{
    // A difference here rebuilds the camera controller of the position that owns it.
    return a.CameraType != b.CameraType || a.CommPort != b.CommPort || a.CommAddr != b.CommAddr ||
           a.CameBtl != b.CameBtl;
}
} // namespace

// A null factory falls back to the shared library factory, so m_pFactory is never null.
CDeviceControl::CDeviceControl(IMediaDeviceLists* pLists, IDeviceStateSink* pSink, ICameraCtrlFactory* pFactory)
    : m_pLists(pLists), m_pSink(pSink), m_pFactory(pFactory ? pFactory : ICameraCtrlFactory::Default()),
      m_ppMedia(NULL), m_nRoomMaxWidth(0), m_hEventWnd(NULL), m_pCameraParent(NULL),
      m_dwFallbackPause(FALLBACK_PAUSE_MS), m_nConfiguredCount(0), m_extras{3, 1}, m_bAudio(0), m_bVideoMask(0), m_bReportedAudio(0), m_bReportedMask(0), m_pCamera(NULL),
      m_nCameraChannel(-1), m_lQueuedEvent(0)
{
    // m_own stays zeroed until LoadSettings. Every position starts with no device (-1) and no
    // started size.
    memset(&m_own, 0, sizeof(m_own));
    for (int i = 0; i < MAX_MEDIA; ++i)
    {
        m_deviceAt[i] = -1;
        m_started[i] = VideoSize{0, 0};
    }
}

CDeviceControl::~CDeviceControl()
{
    DestroyCameraCtrl();
}

void CDeviceControl::LoadSettings(uint8_t bUseTcp, int nRoomMaxBitrate)
{
    // The engine counts bound the stored audio indexes and raise the video count to at least the
    // engine's number of devices.
    DeviceEngineCounts counts{Lists().GetAudioCaptureCount(), Lists().GetAudioPlayerCount(),
                              Lists().GetVideoDeviceCount()};
    LoadIniSettings(m_strClientIni, counts, bUseTcp, &m_own, &m_extras);
    // Kept because StartAVCapture replaces VideoCount with the number of positions used, and
    // SaveSettings needs the larger of the two.
    m_nConfiguredCount = m_own.VideoCount;
    m_levels.Build(m_strClientIni, m_extras.nLevelNum, nRoomMaxBitrate);
}

bool CDeviceControl::SaveSettings() const
{
    // After a start VideoCount counts the media objects used, while the sections are numbered by engine
    // device: a skipped device would move every later device's section out of reach.
    DeviceParam param = m_own;
    // Example: configured 3, one device banned so VideoCount is 2, engine 3. Three sections are
    // written, capped at DEVICE_MAX_VIDEO.
    int nCount = m_nConfiguredCount > param.VideoCount ? m_nConfiguredCount : param.VideoCount;
    const int nEngine = Lists().GetVideoDeviceCount();
    if (nEngine > nCount)
        nCount = nEngine;
    param.VideoCount = uint8_t(nCount > DEVICE_MAX_VIDEO ? DEVICE_MAX_VIDEO : nCount);
    return SaveIniSettings(m_strClientIni, param);
}

IMediaDeviceLists& CDeviceControl::Lists() const
{
    // When no lists were given, every caller gets this empty set, so callers need no null check.
    static CNoDeviceLists s_none;
    return m_pLists ? *m_pLists : s_none;
}

ISonoveilMedia* CDeviceControl::Media(int nPos) const
{
    // NULL for a missing array or for any position outside 0..MAX_MEDIA-1; callers test for it.
    if (!m_ppMedia || nPos < 0 || nPos >= MAX_MEDIA)
        return NULL;
    return m_ppMedia[nPos];
}

int CDeviceControl::GetDeviceAt(int nPos) const
{
    // -1 means the position started no device; an out of range position also gives -1.
    return (nPos < 0 || nPos >= MAX_MEDIA) ? -1 : m_deviceAt[nPos];
}

int CDeviceControl::GetPositionOf(int nDevice) const
{
    // Returns the first position holding the device. A negative device never matches, not even the
    // -1 of unused positions.
    for (int n = 0; n < MAX_MEDIA; ++n)
        if (m_deviceAt[n] == nDevice && nDevice >= 0)
            return n;
    return -1;
}

int CDeviceControl::StartVideo(ISonoveilVideo* pVideo, int nDevice, const VideoConfig& cfg, VideoSize size)
{
    // The bitrate is passed as the level table's entry for cfg.MaxBitrate. The result is the
    // engine's success flag.
    return pVideo->StartCapture(nDevice, cfg.Codec, cfg.EncodeMode, cfg.FrameRate, cfg.PresetB, cfg.PresetD,
                                cfg.PresetA, cfg.PresetC, m_levels.GetEntry(cfg.MaxBitrate), size.nWidth,
                                size.nHeight);
}

void CDeviceControl::StartAudio()
{
    ISonoveilMedia* pMedia = Media(0);
    ISonoveilAudio* pAudio = pMedia ? pMedia->GetAudio() : NULL;
    if (!pAudio)
        return;
    // m_bAudio holds the capture result. The parameters below are set even when capture failed,
    // and their results are not checked.
    m_bAudio = pAudio->StartCapture(m_own.Capture);
    TraceLog("CDlgDevice::StartAVCapture 2\n");
    // The loss parameter carries the FEC level when HighLost is on, else 2, the same way
    // ApplyDeviceParam sends it.
    const int32_t params[][2] = {
        {AUDIO_PARAM_FORMAT, m_own.FormateID},
        {AUDIO_PARAM_ANS, m_own.ANS},
        {AUDIO_PARAM_AEC, m_own.AEC},
        {AUDIO_PARAM_AGC, m_own.AGC},
        {AUDIO_PARAM_LOSS, m_own.HighLost ? m_extras.nFECLevel : 2},
        {AUDIO_PARAM_VAD, m_own.VAD},
        {AUDIO_PARAM_AUTOVOL, m_own.AutoVol},
        {AUDIO_PARAM_LOCALPLAY, m_own.LocalPlay},
    };
    for (const auto& p : params)
    {
        int32_t nValue = p[1];
        pAudio->SetParam(p[0], &nValue);
    }
    // A player that does not start is only logged; it does not change m_bAudio.
    if (!pAudio->StartPlayer(m_own.Player))
        TraceLog("启动出错\n");
    TraceLog("CDlgDevice::StartAVCapture 3\n");
}

void CDeviceControl::ReadBannedDevice(int* pnNumber, CString* pstrName) const
{
    *pnNumber = 0;
    pstrName->Empty();
    // Without a config INI, no device is banned.
    if (m_strConfigIni.IsEmpty())
        return;
    char szBan[kNameSize] = "";
    GetPrivateProfileStringA("VideoPara", "banVideo", "", szBan, sizeof(szBan), m_strConfigIni);
    // Example: "3" bans the third engine device (index 2), while " USB Cam " bans the device whose
    // normalised name is "usb cam".
    const CString strBan = NormalisedName(szBan);
    // A single digit 1-9 is a device number; anything else ("10" too) is a device name.
    if (strBan.GetLength() == 1 && strBan[0] >= '1' && strBan[0] <= '9')
        *pnNumber = strBan[0] - '0';
    else
        *pstrName = strBan;
}

void CDeviceControl::StartAVCapture(uint8_t* pbAudio, uint8_t* pbVideoMask)
{
    TraceLog("CDlgDevice::StartAVCapture 1\n");
    // Reset before StartAudio, so a missing audio interface leaves it 0.
    m_bAudio = 0;
    uint8_t bMask = 0;
    StartAudio();

    for (int n = 0; n < MAX_MEDIA; ++n)
    {
        // Every position is cleared first, so nothing from a previous start survives in positions
        // this start does not reach.
        m_deviceAt[n] = -1;
        m_started[n] = VideoSize{0, 0};
        for (int k = 0; k < MAX_INPUTS; ++k)
            m_inputs[n][k].Empty();
        for (int k = 0; k < MAX_SIZES; ++k)
            m_sizes[n][k].Empty();
    }
    int nBanNumber = 0;
    CString strBanName;
    ReadBannedDevice(&nBanNumber, &strBanName);

    int n = 0;
    // i walks engine devices and n walks positions; they part once a device is banned. With
    // devices 0, 1, 2 and number 2 banned, m_deviceAt becomes {0, 2}. The loop ends at the first
    // position without a media object.
    const int nDevices = Lists().GetVideoDeviceCount();
    // The record describes at most 32 devices.
    for (int i = 0; i < nDevices && i < DEVICE_MAX_VIDEO && n < MAX_MEDIA && Media(n); ++i)
    {
        char szName[kNameSize] = "";
        Lists().GetVideoDeviceName(i, szName, sizeof(szName));
        szName[sizeof(szName) - 1] = '\0';
        const CString strName = NormalisedName(szName);
        // Settings are taken by engine device, not by position.
        const VideoConfig& cfg = m_own.Video[i];
        if ((strBanName.IsEmpty() && nBanNumber == i + 1) || (!strBanName.IsEmpty() && strBanName == strName))
            continue;

        // The position keeps the device it started, so that later settings reach that device.
        m_deviceAt[n] = i;
        ISonoveilVideo* pVideo = Media(n)->GetVideo();
        // A position without a video interface keeps its device mapping and uses up the position,
        // but its mask bit stays clear.
        if (!pVideo)
        {
            ++n;
            continue;
        }
        VideoSize size = GetVideoSize(cfg.Size);
        int bOk = StartVideo(pVideo, i, cfg, size);
        // When the configured size fails, the table rows are tried in order, each after a pause of
        // m_dwFallbackPause ms. The first size that starts is kept.
        for (int row = 0; !bOk && row < VIDEO_SIZE_COUNT; ++row)
        {
            Sleep(m_dwFallbackPause);
            size = VideoSizeTable[row];
            bOk = StartVideo(pVideo, i, cfg, size);
        }
        // The input is selected whether or not capture started.
        pVideo->SelectInput(cfg.Input);
        if (bOk)
        {
            bMask |= uint8_t(1u << n);
            m_started[n] = size;
            // Inputs beyond MAX_INPUTS are dropped. An input the engine gives no name for leaves
            // its slot empty.
            int nInputs = pVideo->GetInputCount();
            if (nInputs > MAX_INPUTS)
                nInputs = MAX_INPUTS;
            for (int k = 0; k < nInputs; ++k)
            {
                char szInput[kNameSize] = "";
                if (pVideo->GetInputName(k, szInput, sizeof(szInput)) > 0)
                {
                    szInput[sizeof(szInput) - 1] = '\0';
                    m_inputs[n][k] = szInput;
                }
            }
            const int nSizes = pVideo->GetSizeCount();
            int nKept = 0;
            for (int k = 0; k < nSizes && nKept < MAX_SIZES; ++k)
            {
                int32_t nWidth = 0, nHeight = 0;
                // Sizes the engine cannot report, or wider than m_nRoomMaxWidth, are left out, and
                // at most MAX_SIZES are kept. They are kept as text in the form SizeTextToIndex
                // matches.
                if (pVideo->GetSize(k, &nWidth, &nHeight) < 0 || nWidth > m_nRoomMaxWidth)
                    continue;
                m_sizes[n][nKept++].Format("%d X %d", int(nWidth), int(nHeight));
            }
            ApplyNetStatus(pVideo, cfg.NetStatus);
        }
        ++n;
    }

    // From here on, VideoCount counts the positions used, not the engine devices.
    m_own.VideoCount = uint8_t(n);
    m_bVideoMask = bMask;
    *pbAudio = m_bAudio;
    *pbVideoMask = bMask;
    // Setting the reported values here means ApplyDeviceParam reports only later changes.
    m_bReportedAudio = m_bAudio;
    m_bReportedMask = bMask;
    // The sink gets the mask, the audio state, the number of positions and the low byte of the
    // format count.
    if (m_pSink)
        m_pSink->UpdateDevice(bMask, m_bAudio, uint8_t(n), 0, uint8_t(Lists().GetAudioFormatCount() & 0xFF), 0);
    TraceLog("CDlgDevice::StartAVCapture 10\n");
}

void CDeviceControl::StopAVCapture()
{
    // Audio stops before video. Without media object 0 nothing is stopped, but the camera
    // controller is still destroyed.
    ISonoveilMedia* pMedia0 = Media(0);
    if (pMedia0)
    {
        ISonoveilAudio* pAudio = pMedia0->GetAudio();
        TraceLog("CDlgDevice::StopAVCapture 1,%d\n", int(GetTickCount()));
        if (pAudio)
            pAudio->StopCapture();
        TraceLog("CDlgDevice::StopAVCapture 2,%d\n", int(GetTickCount()));
        if (pAudio)
            pAudio->StopPlayer();
        TraceLog("CDlgDevice::StopAVCapture 3,%d\n", int(GetTickCount()));
        // Covers the positions used by the last start and ends at the first one without a media
        // object.
        for (int i = 0; i < m_own.VideoCount && i < MAX_MEDIA && Media(i); ++i)
        {
            TraceLog("CDlgDevice::StopAVCapture 4 i = %d,TS = %d\n", i, int(GetTickCount()));
            if (ISonoveilVideo* pVideo = Media(i)->GetVideo())
                pVideo->Stop();
            TraceLog("CDlgDevice::StopAVCapture 5 i = %d,TS = %d\n", i, int(GetTickCount()));
        }
    }
    DestroyCameraCtrl();
    TraceLog("CDlgDevice::StopAVCapture 7,%d\n", int(GetTickCount()));
}

int CDeviceControl::ApplyVideoParam(int nPos, const VideoConfig& oldCfg, VideoConfig* pNewCfg, ISonoveilVideo* pVideo)
{
    VideoConfig& cfg = *pNewCfg;
    // Starts from whether the position was running, so a position that needs no restart keeps its
    // state.
    int bOk = (nPos >= 0 && nPos < MAX_MEDIA) ? (m_bVideoMask >> nPos) & 1 : 0;
    if (pVideo)
    {
        const VideoSize size = GetVideoSize(cfg.Size);
        // The level group follows the configured size and selects the preset loaded into *pNewCfg.
        // The edited record thus takes on the preset values for its LevelSelect and Codec.
        m_levels.SetLevelGroup(size.nWidth, size.nHeight);
        CVideoLevels::LoadVideoPreset(m_strClientIni, cfg.LevelSelect, cfg.Codec, &cfg, m_levels.GetLevelGroup());
        // Compared after the preset load, so a changed preset also restarts capture.
        if (CaptureSettingsDiffer(oldCfg, cfg))
        {
            // The device this position started, which differs from the position once a device was skipped.
            const int nDevice = GetSettingsDeviceAt(nPos);
            bOk = StartVideo(pVideo, nDevice, cfg, size);
            if (bOk)
                m_started[nPos & 7] = size;
            // The mask follows the restart, so the next apply sees whether the device runs now.
            if (nPos >= 0 && nPos < MAX_MEDIA)
            {
                const uint8_t bBit = uint8_t(1u << nPos);
                m_bVideoMask = bOk ? uint8_t(m_bVideoMask | bBit) : uint8_t(m_bVideoMask & ~bBit);
            }
        }
        // The input is selected on every apply, changed or not.
        pVideo->SelectInput(cfg.Input);
    }
    // A position that is not running gets no net status or camera change and yields 0.
    if (!bOk)
        return 0;
    if (oldCfg.NetStatus != cfg.NetStatus && pVideo)
        ApplyNetStatus(pVideo, cfg.NetStatus);
    // Only the position that owns the current controller rebuilds it here. Other positions get
    // theirs created on their next PTZ command.
    if (CameraSettingsDiffer(oldCfg, cfg) && m_pCamera && m_nCameraChannel == nPos)
    {
        m_pFactory->Destroy(&m_pCamera);
        if (cfg.CameraType > 0 && cfg.CommPort > 0)
        {
            // The library model is CameraType minus 1. A CameraType or CommPort of 0 or less means
            // no camera.
            m_pCamera = m_pFactory->Create(cfg.CameraType - 1, BYTE(cfg.CommAddr), m_pCameraParent);
            if (m_pCamera)
            {
                m_pCamera->SetBaudRate(cfg.CameBtl);
                m_pCamera->OpenPort(cfg.CommPort);
            }
        }
        // A controller that was not rebuilt frees the channel, so ExecutePtzCommand creates a new
        // one later.
        if (!m_pCamera)
            m_nCameraChannel = -1;
    }
    return bOk;
}

void CDeviceControl::SetCameraCtrl(CCameraCtrl* pCtrl, int nChannel)
{
    // Takes ownership of pCtrl. The previous controller is destroyed unless it is the same object.
    if (m_pCamera && m_pCamera != pCtrl)
        m_pFactory->Destroy(&m_pCamera);
    m_pCamera = pCtrl;
    // A null controller frees the channel.
    m_nCameraChannel = pCtrl ? nChannel : -1;
}

void CDeviceControl::DestroyCameraCtrl()
{
    // Leaves m_pCamera null and no channel owning a controller, whether or not one existed.
    if (m_pCamera)
        m_pFactory->Destroy(&m_pCamera);
    m_pCamera = NULL;
    m_nCameraChannel = -1;
}

void CDeviceControl::QueueVideoEvent(uint16_t wDevice, uint16_t wValue)
{
    // The device goes in the high 16 bits and the value in the low 16: device 1 with value 5 gives
    // 0x00010005. A newer event overwrites an undispatched one, and setting the timer again
    // restarts its delay, so only the last event of a burst is dispatched.
    InterlockedExchange(&m_lQueuedEvent, LONG((uint32_t(wDevice) << 16) | wValue));
    if (m_hEventWnd)
        SetTimer(m_hEventWnd, TIMER_VIDEO_EVENT, VIDEO_EVENT_DELAY_MS, NULL);
}

BOOL CDeviceControl::OnTimer(UINT_PTR nIDEvent)
{
    // Other timer ids return FALSE so the caller can handle them.
    if (nIDEvent != TIMER_VIDEO_EVENT)
        return FALSE;
    // Killed first, so the timer fires once per queue.
    if (m_hEventWnd)
        KillTimer(m_hEventWnd, TIMER_VIDEO_EVENT);
    // Comparing with 0 and exchanging with 0 reads the value atomically without changing it; the
    // stored event stays in place.
    const uint32_t dwEvent = uint32_t(InterlockedCompareExchange(&m_lQueuedEvent, 0, 0));
    DispatchVideoEvent(uint16_t(dwEvent >> 16), uint16_t(dwEvent & 0xFFFF));
    return TRUE;
}

void CDeviceControl::OnVideoDeviceEvent(WPARAM wParam, LPARAM lParam)
{
    // The device is the low 16 bits of wParam; the value is only the low byte of lParam.
    DispatchVideoEvent(uint16_t(wParam & 0xFFFF), uint16_t(lParam & 0xFF));
}

void CDeviceControl::DispatchVideoEvent(uint16_t wDevice, uint16_t wValue)
{
    // The position comes from the low three bits of the device number.
    ISonoveilMedia* pMedia = Media(wDevice & 7);
    ISonoveilVideo* pVideo = pMedia ? pMedia->GetVideo() : NULL;
    if (pVideo)
        pVideo->OnDeviceEvent(uint8_t(wValue & 0xFF));
}

bool CDeviceControl::ExecutePtzCommand(int nChannel, int nCommand)
{
    // Channels are the positions of the last start.
    const int nLimit = m_own.VideoCount < MAX_MEDIA ? int(m_own.VideoCount) : int(MAX_MEDIA);
    if (nChannel < 0 || nChannel >= nLimit)
        return false;
    const int nDevice = GetSettingsDeviceAt(nChannel);
    const VideoConfig& cfg = m_own.Video[nDevice];
    // Only one controller exists at a time: moving to another channel destroys the current one.
    if (m_pCamera && m_nCameraChannel != nChannel)
        DestroyCameraCtrl();
    if (!m_pCamera && cfg.CameraType > 0 && cfg.CommPort > 0)
    {
        m_pCamera = m_pFactory->Create(cfg.CameraType - 1, BYTE(cfg.CommAddr), m_pCameraParent);
        if (m_pCamera)
        {
            m_pCamera->SetBaudRate(cfg.CameBtl);
            m_pCamera->OpenPort(cfg.CommPort);
        }
    }
    // The channel is recorded even when no controller could be made, and the call still returns
    // true. false means only that the channel is out of range.
    m_nCameraChannel = nChannel;
    if (!m_pCamera)
        return true;
    // Commands 1 to 6 move the camera; 0 and any other value stop it.
    switch (nCommand)
    {
    case 1: m_pCamera->PanLeft(); break;
    case 2: m_pCamera->PanRight(); break;
    case 3: m_pCamera->TiltUp(); break;
    case 4: m_pCamera->TiltDown(); break;
    case 5: m_pCamera->ZoomWide(); break;
    case 6: m_pCamera->ZoomTele(); break;
    default: m_pCamera->Stop(); break;
    }
    return true;
}
