// Sonoveil.dll exports: media objects, the device lists and the player.
#include <string.h>
#include "DeviceList.h"
#include "SonoveilMedia.h"
#include "SonoveilPlayer.h"

namespace
{
// Each pair is the [Devices] key and the single entry used when that key is missing.
const char* const kAudioCapture[2] = {"AudioCapture", "Stand-in microphone"};
const char* const kAudioFormats[2] = {"AudioFormats", "1:PCM 8 kHz"};
const char* const kAudioPlayers[2] = {"AudioPlayers", "Stand-in speaker"};
const char* const kVideoCodecs[2] = {"VideoCodecs", "Stand-in codec"};
const char* const kVideoDevices[2] = {"VideoDevices", "Stand-in camera"};

int Count(const char* const list[2])
{
    // Reads the INI afresh, so a count and the names fetched after it can differ if the file
    // changes between the calls.
    return int(CDeviceList::Read(list[0], list[1]).size());
}
} // namespace

extern "C"
{

    __declspec(dllexport) ISonoveilMedia* SonoveilCreate(int nKind)
    {
        // Only kind 0 gets an audio engine; for any other kind GetAudioEngine returns null.
        return new CSonoveilMedia(nKind);
    }

    __declspec(dllexport) void SonoveilDestroy(ISonoveilMedia* pMedia)
    {
        // Casts back to the concrete type, so only objects from SonoveilCreate may be passed.
        delete static_cast<CSonoveilMedia*>(pMedia);
    }

    __declspec(dllexport) int SonoveilGetAudioCaptureCount()
    {
        return Count(kAudioCapture);
    }

    __declspec(dllexport) int SonoveilGetAudioCaptureName(int nIndex, char* pszBuffer, int nSize)
    {
        return CDeviceList::Name(kAudioCapture[0], kAudioCapture[1], nIndex, pszBuffer, nSize);
    }

    __declspec(dllexport) int SonoveilGetAudioFormatCount()
    {
        return Count(kAudioFormats);
    }

    // Entries are "id:name"; an entry without an id gets its 1-based position.
    __declspec(dllexport) int SonoveilGetAudioFormat(uint8_t bIndex, int* pnFormatID, char* pszBuffer,
                                                     int nSize)
    {
        char szEntry[260];
        // Read drops blank entries, so a zero return here means only that bIndex is past the list;
        // the entry is cut at 259 characters.
        if (!CDeviceList::Name(kAudioFormats[0], kAudioFormats[1], bIndex, szEntry, sizeof(szEntry)))
            return 0;
        const char* pszName = szEntry;
        int nID = bIndex + 1;
        // "3:PCM 16 kHz" gives id 3 and the name "PCM 16 kHz"; an entry without a colon, such as
        // "GSM" at index 1, keeps its whole text and gets id 2; text before a colon that is not a
        // number gives id 0.
        if (const char* pColon = strchr(szEntry, ':'))
        {
            nID = atoi(szEntry);
            pszName = pColon + 1;
        }
        // Both outputs are optional; the name is truncated to nSize - 1 characters and always
        // terminated.
        if (pnFormatID)
            *pnFormatID = nID;
        if (pszBuffer && nSize > 0)
        {
            strncpy(pszBuffer, pszName, size_t(nSize - 1));
            pszBuffer[nSize - 1] = 0;
        }
        return 1;
    }

    __declspec(dllexport) int SonoveilGetAudioPlayerCount()
    {
        return Count(kAudioPlayers);
    }

    __declspec(dllexport) int SonoveilGetAudioPlayerName(int nIndex, char* pszBuffer, int nSize)
    {
        return CDeviceList::Name(kAudioPlayers[0], kAudioPlayers[1], nIndex, pszBuffer, nSize);
    }

    __declspec(dllexport) int SonoveilGetVideoCodecCount()
    {
        return Count(kVideoCodecs);
    }

    __declspec(dllexport) int SonoveilGetVideoCodecName(int nIndex, char* pszBuffer, int nSize)
    {
        return CDeviceList::Name(kVideoCodecs[0], kVideoCodecs[1], nIndex, pszBuffer, nSize);
    }

    __declspec(dllexport) int SonoveilGetVideoDeviceCount()
    {
        return Count(kVideoDevices);
    }

    __declspec(dllexport) int SonoveilGetVideoDeviceName(int nIndex, char* pszBuffer, int nSize)
    {
        return CDeviceList::Name(kVideoDevices[0], kVideoDevices[1], nIndex, pszBuffer, nSize);
    }

    __declspec(dllexport) ISonoveilPlayer* SonoveilCreatePlayer()
    {
        // Each player is independent and is released with SonoveilDestroyPlayer, which casts back
        // to the concrete type.
        return new CSonoveilPlayer();
    }

    __declspec(dllexport) void SonoveilDestroyPlayer(ISonoveilPlayer* pPlayer)
    {
        delete static_cast<CSonoveilPlayer*>(pPlayer);
    }
}
