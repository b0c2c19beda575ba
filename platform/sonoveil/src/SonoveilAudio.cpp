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
        *pnValue = Level(nID == SONOVEIL_AUDIO_LEVEL_MIC ? "Microphone" : "Speaker");
        return 1;
    }
    auto it = m_params.find(nID);
    *pnValue = it == m_params.end() ? 0 : it->second;
    return 1;
}

int32_t CSonoveilAudio::Level(const char* pszKey)
{
    const std::string strPath = CDeviceList::Path();
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    const bool bExists = GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data) != 0;
    // A file written in the last two seconds is read again in any case: its time stamp may not have moved
    // between two quick writes (the file system's clock ticks in milliseconds).
    FILETIME ftNow;
    GetSystemTimeAsFileTime(&ftNow);
    const ULONGLONG nNow = (ULONGLONG(ftNow.dwHighDateTime) << 32) | ftNow.dwLowDateTime;
    const ULONGLONG nWritten = (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) |
                               data.ftLastWriteTime.dwLowDateTime;
    const bool bSettled = nNow > nWritten && nNow - nWritten > 2 * 10000000ULL;
    CachedLevel& cached = m_levels[pszKey];
    if (bExists && bSettled && cached.bRead && CompareFileTime(&cached.ftWritten, &data.ftLastWriteTime) == 0 &&
        cached.dwSize == data.nFileSizeLow)
        return cached.nValue;
    cached.nValue = int32_t(GetPrivateProfileIntA("Levels", pszKey, 0, strPath.c_str()));
    cached.ftWritten = data.ftLastWriteTime;
    cached.dwSize = data.nFileSizeLow;
    cached.bRead = bExists;
    return cached.nValue;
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
