// CDeviceControl::ApplyDeviceParam: bringing the own devices in line with an edited settings record.
#include "DeviceControl.h"

#include <string.h>

#include "DeviceApplyHost.h"
#include "DeviceParamResponse.h"
#include "MediaDeviceLists.h"
#include "DeviceStateSink.h"
#include "Sonoveil.h"

namespace
{
// Brings the own audio and video devices in line with an edited settings record, and gathers the
// engine's device lists for an answer. ApplyDeviceParam clamps the record and changes only what
// differs from m_own. It restarts video positions through ApplyVideoParam, reports a changed audio
// state or video mask to the sink, and then makes the record the new m_own. CollectDeviceLists
// reads each engine list through ReadName and adds the inputs and sizes recorded by the last
// start. kAudioSwitches drives the audio part as a table.
const int kNoAudioError = 999999;
const int kNameChars = 260;

// TRUE when the engine wrote a name (nResult > 0); the buffer is then terminated.
bool ReadName(char (&szName)[kNameChars], int nResult)
{
    // Writing a zero into the last char keeps the buffer a terminated string even when the engine
    // filled it. An empty name counts as no name, as does a result of 0 or less.
    szName[kNameChars - 1] = 0;
    return nResult > 0 && szName[0] != 0;
}

// An audio switch that is set through one engine parameter, with the weight its failure adds.
struct AudioSwitch
{
    // A member pointer into DeviceParam, so one loop can read both the edited and the own value of
    // each switch.
    uint8_t DeviceParam::*pField;
    int nParam;
    // Weights add up: a failed format and a failed VAD give 100 + 1000 = 1100.
    int nWeight;
};

const AudioSwitch kAudioSwitches[] = {
    {&DeviceParam::FormateID, CDeviceControl::AUDIO_PARAM_FORMAT, 100},
    {&DeviceParam::VAD, CDeviceControl::AUDIO_PARAM_VAD, 1000},
    {&DeviceParam::AutoVol, CDeviceControl::AUDIO_PARAM_AUTOVOL, 10000},
    {&DeviceParam::HighLost, CDeviceControl::AUDIO_PARAM_LOSS, 100000},
    {&DeviceParam::AEC, CDeviceControl::AUDIO_PARAM_AEC, 100000},
    {&DeviceParam::ANS, CDeviceControl::AUDIO_PARAM_ANS, 100000},
    {&DeviceParam::AGC, CDeviceControl::AUDIO_PARAM_AGC, 100000},
    {&DeviceParam::LocalPlay, CDeviceControl::AUDIO_PARAM_LOCALPLAY, 100000},
};
} // namespace

int CDeviceControl::ApplyDeviceParam(DeviceParam* pEdited, IDeviceApplyHost& host, bool* pbChanged)
{
    DeviceParam& ed = *pEdited;
    ClampDeviceParam(&ed);
    ISonoveilMedia* pMedia0 = Media(0);
    ISonoveilAudio* pAudio = pMedia0 ? pMedia0->GetAudio() : NULL;
    // Starts from the reported audio state, so it changes only when capture is restarted below.
    uint8_t bAudio = m_bReportedAudio;
    int nError = 0;

    // Positions at MAX_MEDIA and beyond have no media object and are not touched.
    const int nObjects = ed.VideoCount < MAX_MEDIA ? int(ed.VideoCount) : int(MAX_MEDIA);
    // Transport is switched only on a change: first on every media object, then in the host
    // session.
    if (ed.UseTCP != host.GetSessionUseTcp())
    {
        for (int i = 0; i < nObjects; ++i)
            if (ISonoveilMedia* pMedia = Media(i))
                pMedia->SetUseTcp(ed.UseTCP);
        host.SetSessionUseTcp(ed.UseTCP);
    }

    // Without an audio interface on media object 0, no audio setting is applied and the result is
    // kNoAudioError.
    if (pAudio)
    {
        // Each audio device is restarted only when its index changed. The capture result becomes
        // the audio state reported below.
        if (ed.Capture != m_own.Capture)
        {
            pAudio->StopCapture();
            bAudio = pAudio->StartCapture(ed.Capture);
        }
        if (ed.Player != m_own.Player)
        {
            pAudio->StopPlayer();
            if (!pAudio->StartPlayer(ed.Player))
                nError += 10;
        }
        // Only switches that differ from m_own are sent, so an unchanged record causes no audio
        // engine calls.
        for (const AudioSwitch& s : kAudioSwitches)
        {
            if (ed.*s.pField == m_own.*s.pField)
                continue;
            int32_t nValue = ed.*s.pField;
            // The loss switch is sent as a level, the same way StartAudio sends it: the FEC level
            // from the INI when it is on, else 2.
            if (s.nParam == AUDIO_PARAM_LOSS)
                nValue = ed.HighLost ? m_extras.nFECLevel : 2;
            if (!pAudio->SetParam(s.nParam, &nValue))
                nError += s.nWeight;
        }
    }
    else
        nError = kNoAudioError;

    // Rebuilt from scratch: bit j is set only when position j runs after ApplyVideoParam.
    uint8_t bMask = 0;
    for (int j = 0; j < nObjects; ++j)
    {
        ISonoveilMedia* pMedia = Media(j);
        if (!pMedia)
            continue;
        // The record is kept by engine device; the position may hold another one once a device was skipped.
        const int nDevice = GetSettingsDeviceAt(j);
        // ApplyVideoParam may write preset values into ed.Video, and those values are stored in
        // m_own below.
        const int bOk = ApplyVideoParam(j, m_own.Video[nDevice], &ed.Video[nDevice], pMedia->GetVideo());
        if (bOk)
            bMask |= uint8_t(1u << j);
        else
            host.OnVideoFailed(j);
    }
    // This fires only when the mask drops to zero from a nonzero reported mask, not on every apply
    // that finds no video.
    if (bMask == 0 && bMask != m_bReportedMask)
        host.OnAllVideoFailed();
    m_bAudio = bAudio;
    // The sink hears of the new state only when it differs from what was last reported. The four
    // remaining arguments are passed as 255.
    if (bMask != m_bReportedMask || bAudio != m_bReportedAudio)
    {
        m_bReportedMask = bMask;
        m_bReportedAudio = bAudio;
        if (m_pSink)
            m_pSink->UpdateDevice(bMask, bAudio, 255, 255, 255, 255);
    }
    // A byte compare of the whole record. m_own is replaced only on a difference, and pbChanged
    // tells the caller whether anything changed.
    const bool bChanged = memcmp(&ed, &m_own, sizeof(m_own)) != 0;
    if (bChanged)
        m_own = ed;
    if (pbChanged)
        *pbChanged = bChanged;
    return nError;
}

// Starts from an empty DeviceParamLists, so an entry the engine cannot name is simply absent.
void CDeviceControl::CollectDeviceLists(DeviceParamLists* pLists) const
{
    *pLists = DeviceParamLists();
    IMediaDeviceLists& lists = Lists();
    char szName[kNameChars];
    for (int i = 0; i < lists.GetAudioCaptureCount(); ++i)
        if (ReadName(szName, lists.GetAudioCaptureName(i, szName, sizeof(szName))))
            pLists->audioCapture.push_back(szName);
    for (int i = 0; i < lists.GetAudioFormatCount(); ++i)
    {
        int nID = 0;
        // Each format keeps its engine ID together with its name.
        if (ReadName(szName, lists.GetAudioFormat(i, &nID, szName, sizeof(szName))))
            pLists->formats.push_back(AudioFormatEntry{nID, szName});
    }
    for (int i = 0; i < lists.GetAudioPlayerCount(); ++i)
        if (ReadName(szName, lists.GetAudioPlayerName(i, szName, sizeof(szName))))
            pLists->players.push_back(szName);
    for (int i = 0; i < lists.GetVideoDeviceCount(); ++i)
        if (ReadName(szName, lists.GetVideoDeviceName(i, szName, sizeof(szName))))
            pLists->videoDevices.push_back(szName);
    for (int i = 0; i < lists.GetVideoCodecCount(); ++i)
        if (ReadName(szName, lists.GetVideoCodecName(i, szName, sizeof(szName))))
            pLists->codecs.push_back(szName);
    // Inputs and sizes are filed under the engine device the position started, matching how the
    // record indexes Video. Positions without a device are skipped.
    for (int n = 0; n < MAX_MEDIA && n < m_own.VideoCount; ++n)
    {
        const int nDevice = m_deviceAt[n];
        if (nDevice < 0 || nDevice >= DEVICE_MAX_VIDEO)
            continue;
        // Stops at the first empty slot of the position.
        for (int k = 0; k < MAX_INPUTS && !m_inputs[n][k].IsEmpty(); ++k)
            pLists->inputs[nDevice].push_back((const char*)m_inputs[n][k]);
        for (int k = 0; k < MAX_SIZES && !m_sizes[n][k].IsEmpty(); ++k)
            pLists->sizes[nDevice].push_back((const char*)m_sizes[n][k]);
    }
}
