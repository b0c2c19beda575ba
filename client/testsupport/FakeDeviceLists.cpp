// FakeDeviceLists: the media engine's device and format lists as a test sets them.
#include "FakeDeviceLists.h"

#include <stdio.h>

namespace
{
// Writes the list's name at the index; its length, or 0 when there is none.
int Name(const std::vector<std::string>& names, int nIndex, char* pszBuffer, int nSize)
{
    if (nIndex < 0 || nIndex >= int(names.size()) || names[nIndex].empty())
        return 0;
    snprintf(pszBuffer, nSize, "%s", names[nIndex].c_str());
    return int(names[nIndex].size());
}
} // namespace

int FakeDeviceLists::GetAudioCaptureName(int nIndex, char* pszBuffer, int nSize)
{
    return Name(m_audioCaptures, nIndex, pszBuffer, nSize);
}

int FakeDeviceLists::GetAudioFormatCount()
{
    return m_nAudioFormatCount >= 0 ? m_nAudioFormatCount : int(m_audioFormats.size());
}

int FakeDeviceLists::GetAudioFormat(int nIndex, int* pnFormatID, char* pszBuffer, int nSize)
{
    if (nIndex < 0 || nIndex >= int(m_audioFormats.size()))
        return 0;
    *pnFormatID = m_audioFormats[nIndex].first;
    snprintf(pszBuffer, nSize, "%s", m_audioFormats[nIndex].second.c_str());
    return 1;
}

int FakeDeviceLists::GetAudioPlayerName(int nIndex, char* pszBuffer, int nSize)
{
    return Name(m_audioPlayers, nIndex, pszBuffer, nSize);
}

int FakeDeviceLists::GetVideoCodecName(int nIndex, char* pszBuffer, int nSize)
{
    return Name(m_videoCodecs, nIndex, pszBuffer, nSize);
}

int FakeDeviceLists::GetVideoDeviceName(int nIndex, char* pszBuffer, int nSize)
{
    return Name(m_videoDevices, nIndex, pszBuffer, nSize);
}
