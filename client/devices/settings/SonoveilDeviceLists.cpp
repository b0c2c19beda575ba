// CSonoveilDeviceLists: the engine's list exports resolved by ordinal.
#include "SonoveilDeviceLists.h"

namespace
{
// Looks up an export by ordinal; a NULL module or a missing export gives NULL, which
// GetAudioFormat and Name check before calling.
template <typename T> T Resolve(HMODULE hModule, int nOrdinal)
{
    if (!hModule)
        return NULL;
    // The address passes through a plain function-pointer type before the cast to T.
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(GetProcAddress(hModule, MAKEINTRESOURCEA(nOrdinal))));
}
} // namespace

CSonoveilDeviceLists::CSonoveilDeviceLists(HMODULE h)
    : m_pfnAudioCaptureCount(Resolve<PFN_SonoveilGetCount>(h, SONOVEIL_ORD_AUDIO_CAPTURE_COUNT)),
      m_pfnAudioCaptureName(Resolve<PFN_SonoveilGetName>(h, SONOVEIL_ORD_AUDIO_CAPTURE_NAME)),
      m_pfnAudioFormatCount(Resolve<PFN_SonoveilGetCount>(h, SONOVEIL_ORD_AUDIO_FORMAT_COUNT)),
      m_pfnAudioFormat(Resolve<PFN_SonoveilGetAudioFormat>(h, SONOVEIL_ORD_AUDIO_FORMAT)),
      m_pfnAudioPlayerCount(Resolve<PFN_SonoveilGetCount>(h, SONOVEIL_ORD_AUDIO_PLAYER_COUNT)),
      m_pfnAudioPlayerName(Resolve<PFN_SonoveilGetName>(h, SONOVEIL_ORD_AUDIO_PLAYER_NAME)),
      m_pfnVideoCodecCount(Resolve<PFN_SonoveilGetCount>(h, SONOVEIL_ORD_VIDEO_CODEC_COUNT)),
      m_pfnVideoCodecName(Resolve<PFN_SonoveilGetName>(h, SONOVEIL_ORD_VIDEO_CODEC_NAME)),
      m_pfnVideoDeviceCount(Resolve<PFN_SonoveilGetCount>(h, SONOVEIL_ORD_VIDEO_DEVICE_COUNT)),
      m_pfnVideoDeviceName(Resolve<PFN_SonoveilGetName>(h, SONOVEIL_ORD_VIDEO_DEVICE_NAME))
{
}

int CSonoveilDeviceLists::GetAudioFormat(int nIndex, int* pnFormatID, char* pszBuffer, int nSize)
{
    // The engine takes the index as one byte, so only 0-255 are passed on.
    if (!m_pfnAudioFormat || nIndex < 0 || nIndex > 255 || !pszBuffer || nSize <= 0)
        return 0;
    // Clearing first leaves an empty string when the engine writes nothing; forcing the last byte
    // to NUL below keeps a name that fills the buffer terminated.
    pszBuffer[0] = '\0';
    int nID = 0;
    const int nResult = m_pfnAudioFormat(uint8_t(nIndex), &nID, pszBuffer, nSize);
    pszBuffer[nSize - 1] = '\0';
    if (pnFormatID)
        *pnFormatID = nID & 0xFF; // the engine's ids are one byte
    return nResult;
}

// Shared by the name lookups: the same buffer guard as GetAudioFormat for whichever resolved
// export pfn is, returning 0 when that export is missing.
int CSonoveilDeviceLists::Name(PFN_SonoveilGetName pfn, int nIndex, char* pszBuffer, int nSize)
{
    if (!pfn || !pszBuffer || nSize <= 0)
        return 0;
    pszBuffer[0] = '\0';
    const int nResult = pfn(nIndex, pszBuffer, nSize);
    pszBuffer[nSize - 1] = '\0';
    return nResult;
}
