// CSonoveilAudio: the audio part of the primary media object; silent, with a store of parameters.
#include "SonoveilAudio.h"

#include <windows.h>

#include "DeviceList.h"
#include "SonoveilLog.h"

uint8_t CSonoveilAudio::StartCapture(uint8_t bDevice)
{
    m_bCapturing = !CDeviceList::Fails("AudioStartCapture") && bDevice < CDeviceList::Read("AudioCapture", "Stand-in microphone").size();
    return m_bCapturing ? 1 : 0;
}

int CSonoveilAudio::StartPlayer(int nDevice)
{
    m_bPlaying = !CDeviceList::Fails("AudioStartPlayer") &&
        nDevice >= 0 && size_t(nDevice) < CDeviceList::Read("AudioPlayers", "Stand-in speaker").size();
    return m_bPlaying ? 1 : 0;
}

int CSonoveilAudio::GetParam(int nID, int32_t* pnValue)
{
    if (!pnValue)
        return 0;
    if (nID == SONOVEIL_AUDIO_LEVEL_MIC || nID == SONOVEIL_AUDIO_LEVEL_SPEAKER)
    {
        // The signal levels Sonoveil.ini gives ([Levels] Microphone, Speaker); silence without them.
        const char* pszKey = nID == SONOVEIL_AUDIO_LEVEL_MIC ? "Microphone" : "Speaker";
        *pnValue = int32_t(GetPrivateProfileIntA("Levels", pszKey, 0, CDeviceList::Path().c_str()));
        return 1;
    }
    auto it = m_params.find(nID);
    *pnValue = it == m_params.end() ? 0 : it->second;
    return 1;
}

int CSonoveilAudio::SetParam(int nID, int32_t* pnValue)
{
    if (!pnValue || nID == SONOVEIL_AUDIO_LEVEL_MIC || nID == SONOVEIL_AUDIO_LEVEL_SPEAKER ||
        CDeviceList::Fails("AudioSetParam"))
        return 0;
    m_params[nID] = *pnValue;
    SonoveilLog("AudioSetParam %d %d", nID, int(*pnValue));
    return 1;
}
