// IMediaDeviceLists: the media engine's device and format lists (its flat functions), as the device
// settings use them; tests give their own lists.
#pragma once

class IMediaDeviceLists
{
public:
    virtual ~IMediaDeviceLists() {}
    // Names are written into pszBuffer (nSize bytes); the result is > 0 when a name was written.
    virtual int GetAudioCaptureCount() = 0;
    virtual int GetAudioCaptureName(int nIndex, char* pszBuffer, int nSize) = 0;
    virtual int GetAudioFormatCount() = 0;
    // Non-zero when the entry was written; *pnFormatID gets the engine's id of the format.
    virtual int GetAudioFormat(int nIndex, int* pnFormatID, char* pszBuffer, int nSize) = 0;
    virtual int GetAudioPlayerCount() = 0;
    virtual int GetAudioPlayerName(int nIndex, char* pszBuffer, int nSize) = 0;
    virtual int GetVideoCodecCount() = 0;
    virtual int GetVideoCodecName(int nIndex, char* pszBuffer, int nSize) = 0;
    virtual int GetVideoDeviceCount() = 0;
    virtual int GetVideoDeviceName(int nIndex, char* pszBuffer, int nSize) = 0;
};
