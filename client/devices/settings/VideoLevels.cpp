// CVideoLevels: level sections of the client INI, level table, level group, presets.
#include "VideoLevels.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Utility.h"

namespace
{
// Indexed by the codec number 0-4 in LoadVideoPreset; each names that codec's preset key in a
// level section.
const char* const kCodecKeys[CVideoLevels::CODEC_PRESETS] = {"MPEG4VBR", "MPEG4CBR", "H264VBR", "H264CBR", "ZQ264"};

// Group 2 and level 3 give the section VideoLevel-2-3.
void LevelSection(char* pszOut, size_t nSize, int nGroup, int nLevel)
{
    snprintf(pszOut, nSize, "VideoLevel-%d-%d", nGroup, nLevel);
}
} // namespace

CVideoLevels::CVideoLevels() : m_nLevelGroup(1)
{
    memset(m_table, 0, sizeof(m_table));
}

void CVideoLevels::Build(const char* pszClientIni, int nLevelNum, int nRoomMaxBitrate)
{
    // Entry 0 is never written below, so it stays 0.
    memset(m_table, 0, sizeof(m_table));
    m_names.clear();
    if (nLevelNum < 1)
        nLevelNum = 1;
    if (nLevelNum > MAX_LEVELS)
        nLevelNum = MAX_LEVELS;
    for (int nLevel = 1; nLevel <= nLevelNum; ++nLevel)
    {
        char szSection[40];
        LevelSection(szSection, sizeof(szSection), 1, nLevel);
        char szName[20] = "";
        GetPrivateProfileStringA(szSection, "LevelName", "", szName, sizeof(szName), pszClientIni);
        if (!szName[0])
            continue;
        // The bitrate is the leading number of the name: atoi of 512K gives 512, and a name
        // without a leading digit gives 0.
        const int nBitrate = atoi(szName);
        if (nBitrate > nRoomMaxBitrate)
            continue;
        // At most 20 levels are read, so the next entry always lies inside the table.
        m_names.push_back(szName);
        // Kept levels are packed without gaps: when level 2 is skipped, level 3 lands in entry 2.
        m_table[m_names.size()] = uint16_t(nBitrate);
    }
}

uint16_t CVideoLevels::GetEntry(int nIndex) const
{
    if (nIndex < 0 || nIndex >= TABLE_SIZE)
        return 0;
    return m_table[nIndex];
}

void CVideoLevels::SetLevelGroup(int nWidth, int nHeight)
{
    (void)nHeight;
    // Widths 353-639, 801-1023 and above 1280 leave the group as it was; the height plays no part.
    if (nWidth <= 352)
        m_nLevelGroup = 1;
    else if (nWidth >= 640 && nWidth <= 800)
        m_nLevelGroup = 2;
    else if (nWidth >= 1024 && nWidth <= 1280)
        m_nLevelGroup = 3;
}

void CVideoLevels::LoadVideoPreset(const char* pszClientIni, int nLevel, int nCodec, VideoConfig* pConfig,
                                   int nLevelGroup)
{
    if (nCodec < 0 || nCodec >= CODEC_PRESETS)
        return;
    char szSection[40];
    LevelSection(szSection, sizeof(szSection), nLevelGroup, nLevel);
    char szValue[50] = "";
    // A missing key falls back to this default text; a value with fewer than four comma parts
    // leaves pConfig untouched.
    GetPrivateProfileStringA(szSection, kCodecKeys[nCodec], "85,75,300,100", szValue, sizeof(szValue),
                             pszClientIni);
    if (!szValue[0])
        return;
    CStringArray parts;
    SplitString(szValue, &parts, ',');
    if (parts.GetSize() < 4)
        return;
    // Values are cut to the field width: 300 in an 8-bit field becomes 44.
    pConfig->PresetA = uint8_t(strtol(parts[0], NULL, 10));
    pConfig->PresetB = uint8_t(strtol(parts[1], NULL, 10));
    pConfig->PresetC = uint16_t(strtol(parts[2], NULL, 10));
    pConfig->PresetD = uint16_t(strtol(parts[3], NULL, 10));
}
