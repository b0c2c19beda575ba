// The device settings record in the client INI.
#include "DeviceIni.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "VideoLevels.h"

namespace
{
// Reads and writes the device settings record, plus two extra values, in the client INI through
// the Win32 private profile functions. Audio keys live in AudioConfig, the video count and
// selection in VideoParam, and each video device in its own section numbered from 1.
// LoadIniSettings bounds what it reads against the engine's device counts. SaveIniSettings clamps
// a copy, writes every key and reports whether all writes succeeded.
const char kAudio[] = "AudioConfig";
const char kVideo[] = "VideoParam";

int ReadInt(const char* pszSection, const char* pszKey, int nDefault, const char* pszIni)
{
    // Returns the default when the key or the file is missing.
    return int(GetPrivateProfileIntA(pszSection, pszKey, nDefault, pszIni));
}

// An index the engine does not have reads as 0.
uint8_t ReadIndex(const char* pszKey, int nCount, const char* pszIni)
{
    // Example: with 2 capture devices, a stored 5 or -1 reads as 0, while 1 reads as 1.
    const int n = ReadInt(kAudio, pszKey, 0, pszIni);
    return (n < 0 || n >= nCount || n > 255) ? 0 : uint8_t(n);
}

bool WriteInt(const char* pszSection, const char* pszKey, int nValue, const char* pszIni)
{
    char szValue[16];
    // Written as decimal text, which ReadInt reads back.
    snprintf(szValue, sizeof(szValue), "%d", nValue);
    return WritePrivateProfileStringA(pszSection, pszKey, szValue, pszIni) != FALSE;
}

void VideoSection(char* pszOut, size_t nSize, int nDevice)
{
    // Sections count from 1: device 0 is VideoConfig-1.
    snprintf(pszOut, nSize, "VideoConfig-%d", nDevice + 1);
}
} // namespace

void LoadIniSettings(const char* pszClientIni, const DeviceEngineCounts& counts, uint8_t bUseTcp,
                     DeviceParam* pParam, DeviceIniExtras* pExtras)
{
    const char* ini = pszClientIni;
    // Zeroed first, so every field not read below, FirstSel among them, starts at 0.
    memset(pParam, 0, sizeof(*pParam));

    pParam->Capture = ReadIndex("Capture", counts.nAudioCapture, ini);
    pParam->Formate = uint8_t(ReadInt(kAudio, "Formate", 0, ini));
    pParam->FormateID = uint8_t(ReadInt(kAudio, "FormateID", 6, ini));
    pParam->Player = ReadIndex("Player", counts.nAudioPlayer, ini);
    pParam->VAD = uint8_t(ReadInt(kAudio, "VAD", 1, ini));
    pParam->AutoVol = uint8_t(ReadInt(kAudio, "AutoVol", 1, ini));
    pParam->HighLost = uint8_t(ReadInt(kAudio, "HighLost", 0, ini));
    // The FEC level and the level count go into the extras, not into the record.
    pExtras->nFECLevel = ReadInt(kAudio, "FECLevel", 3, ini);
    pParam->AEC = uint8_t(ReadInt(kAudio, "AEC", 1, ini));
    pParam->ANS = uint8_t(ReadInt(kAudio, "ANS", 1, ini));
    pParam->AGC = uint8_t(ReadInt(kAudio, "AGC", 0, ini));
    pParam->LocalPlay = uint8_t(ReadInt(kAudio, "LocalPlay", 0, ini));

    // Clamped into 1..CVideoLevels::MAX_LEVELS.
    int nLevelNum = ReadInt(kVideo, "LevelNum", 1, ini);
    if (nLevelNum < 1)
        nLevelNum = 1;
    if (nLevelNum > CVideoLevels::MAX_LEVELS)
        nLevelNum = CVideoLevels::MAX_LEVELS;
    pExtras->nLevelNum = nLevelNum;

    // Raised to the engine's device count and capped at DEVICE_MAX_VIDEO: an INI count of 1 with 3
    // engine devices reads as 3.
    int nCount = ReadInt(kVideo, "VideoCount", 0, ini);
    if (nCount < counts.nVideoDevice)
        nCount = counts.nVideoDevice;
    if (nCount < 0)
        nCount = 0;
    if (nCount > DEVICE_MAX_VIDEO)
        nCount = DEVICE_MAX_VIDEO;
    pParam->VideoCount = uint8_t(nCount);
    pParam->FirstSel = 0;
    // The video Capture key holds the selected device, clamped into 0..DEVICE_MAX_VIDEO-1.
    const int nSel = ReadInt(kVideo, "Capture", 0, ini);
    pParam->VideoSel = uint8_t(nSel < 0 ? 0 : nSel > DEVICE_MAX_VIDEO - 1 ? DEVICE_MAX_VIDEO - 1 : nSel);
    // UseTCP comes from the caller, even though SaveIniSettings writes it to the INI.
    pParam->UseTCP = bUseTcp;

    for (int i = 0; i < nCount; ++i)
    {
        char szSection[32];
        VideoSection(szSection, sizeof(szSection), i);
        VideoConfig& cfg = pParam->Video[i];
        cfg.Input = uint8_t(ReadInt(szSection, "Input", 0, ini));
        cfg.Size = uint8_t(ReadInt(szSection, "Size", 1, ini));
        cfg.Codec = uint8_t(ReadInt(szSection, "Codec", 0, ini));
        cfg.EncodeMode = uint8_t(ReadInt(szSection, "EncodeMode", 1, ini));
        cfg.FrameRate = uint8_t(ReadInt(szSection, "FrameRate", 15, ini));
        cfg.KeyInterval = uint8_t(ReadInt(szSection, "KeyInterval", 15, ini));
        cfg.LevelSelect = uint8_t(ReadInt(szSection, "LevelSelect", 1, ini));
        // The preset is loaded with level group 1, once LevelSelect and Codec are known and before
        // the remaining keys are read.
        CVideoLevels::LoadVideoPreset(ini, cfg.LevelSelect, cfg.Codec, &cfg, 1);
        // CommPort and CameraType default to -1, which ApplyVideoParam and ExecutePtzCommand treat
        // as no camera.
        cfg.CommPort = int8_t(ReadInt(szSection, "CommPort", -1, ini));
        cfg.CameraType = int8_t(ReadInt(szSection, "CameraType", -1, ini));
        cfg.NetStatus = uint8_t(ReadInt(szSection, "NetStatus", 0, ini));
        cfg.MaxBitrate = uint16_t(ReadInt(szSection, "MaxBitrate", 0, ini));
        cfg.CommAddr = uint16_t(ReadInt(szSection, "CommAddr", 0, ini));
        // CameBtl is the value ApplyVideoParam and ExecutePtzCommand pass to SetBaudRate.
        cfg.CameBtl = uint16_t(ReadInt(szSection, "CameBtl", 9600, ini));
    }
}

bool SaveIniSettings(const char* pszClientIni, const DeviceParam& param)
{
    const char* ini = pszClientIni;
    // A record from another user may claim more devices than it holds: never read past it.
    DeviceParam p = param;
    ClampDeviceParam(&p);

    // &= keeps writing after a failure; the result is false if any write failed.
    bool bOk = true;
    bOk &= WriteInt(kAudio, "Capture", p.Capture, ini);
    bOk &= WriteInt(kAudio, "Formate", p.Formate, ini);
    bOk &= WriteInt(kAudio, "FormateID", p.FormateID, ini);
    bOk &= WriteInt(kAudio, "Player", p.Player, ini);
    bOk &= WriteInt(kAudio, "VAD", p.VAD, ini);
    bOk &= WriteInt(kAudio, "AutoVol", p.AutoVol, ini);
    bOk &= WriteInt(kAudio, "HighLost", p.HighLost, ini);
    bOk &= WriteInt(kAudio, "AEC", p.AEC, ini);
    bOk &= WriteInt(kAudio, "ANS", p.ANS, ini);
    bOk &= WriteInt(kAudio, "AGC", p.AGC, ini);
    bOk &= WriteInt(kAudio, "LocalPlay", p.LocalPlay, ini);

    // FECLevel and LevelNum are not written back.
    bOk &= WriteInt(kVideo, "VideoCount", p.VideoCount, ini);
    bOk &= WriteInt(kVideo, "FirstSel", p.FirstSel, ini);
    bOk &= WriteInt(kVideo, "Capture", p.VideoSel, ini);
    bOk &= WriteInt(kVideo, "UseTCP", p.UseTCP, ini);

    // Sections are written only for devices 0..VideoCount-1. Sections with higher numbers keep
    // what they held.
    for (int i = 0; i < p.VideoCount; ++i)
    {
        char szSection[32];
        VideoSection(szSection, sizeof(szSection), i);
        const VideoConfig& cfg = p.Video[i];
        bOk &= WriteInt(szSection, "Input", cfg.Input, ini);
        bOk &= WriteInt(szSection, "Size", cfg.Size, ini);
        bOk &= WriteInt(szSection, "Codec", cfg.Codec, ini);
        bOk &= WriteInt(szSection, "EncodeMode", cfg.EncodeMode, ini);
        bOk &= WriteInt(szSection, "FrameRate", cfg.FrameRate, ini);
        bOk &= WriteInt(szSection, "KeyInterval", cfg.KeyInterval, ini);
        bOk &= WriteInt(szSection, "LevelSelect", cfg.LevelSelect, ini);
        bOk &= WriteInt(szSection, "CommPort", cfg.CommPort, ini);
        bOk &= WriteInt(szSection, "CameraType", cfg.CameraType, ini);
        bOk &= WriteInt(szSection, "NetStatus", cfg.NetStatus, ini);
        bOk &= WriteInt(szSection, "MaxBitrate", cfg.MaxBitrate, ini);
        bOk &= WriteInt(szSection, "CommAddr", cfg.CommAddr, ini);
        bOk &= WriteInt(szSection, "CameBtl", cfg.CameBtl, ini);
    }
    return bOk;
}
