// FakeDeviceLists: the media engine's device and format lists as a test sets them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "MediaDeviceLists.h"

class FakeDeviceLists : public IMediaDeviceLists
{
public:
    int GetAudioCaptureCount() override { return int(m_audioCaptures.size()); }
    int GetAudioCaptureName(int nIndex, char* pszBuffer, int nSize) override;
    int GetAudioFormatCount() override;
    int GetAudioFormat(int nIndex, int* pnFormatID, char* pszBuffer, int nSize) override;
    int GetAudioPlayerCount() override { return int(m_audioPlayers.size()); }
    int GetAudioPlayerName(int nIndex, char* pszBuffer, int nSize) override;
    int GetVideoCodecCount() override { return int(m_videoCodecs.size()); }
    int GetVideoCodecName(int nIndex, char* pszBuffer, int nSize) override;
    int GetVideoDeviceCount() override { return int(m_videoDevices.size()); }
    int GetVideoDeviceName(int nIndex, char* pszBuffer, int nSize) override;

    // Each list by name; an audio format's engine id beside its name.
    std::vector<std::string> m_audioCaptures{"Microphone 0"};
    std::vector<std::pair<int, std::string>> m_audioFormats{{1, "Format 0"}, {6, "Format 1"}};
    std::vector<std::string> m_audioPlayers{"Speaker 0"};
    std::vector<std::string> m_videoCodecs{"Codec 0"};
    std::vector<std::string> m_videoDevices{"Camera 0"};
    // The audio format count reported instead of the list's when not negative (a count of more formats than
    // the list names).
    int m_nAudioFormatCount = -1;
};
