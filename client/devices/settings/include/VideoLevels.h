// CVideoLevels: the bitrate levels of the client INI, the level table behind the bitrate lists, the level
// group chosen by image width, and the encoder presets of a level.
#pragma once

#include <afx.h>
#include <stdint.h>
#include <vector>

#include "DeviceParam.h"

class CVideoLevels
{
public:
    enum
    {
        MAX_LEVELS = 20,              // LevelNum is at most this
        TABLE_SIZE = MAX_LEVELS + 1,  // entry 0 (unlimited) and one entry per listed level
        CODEC_PRESETS = 5,            // codec indexes 0-4 have presets
    };

    CVideoLevels();

    // Builds the lists once from the levels 1..nLevelNum of group 1 (nLevelNum clamped to 1..20): a level
    // with a name whose number is at most the room's maximum bitrate is listed, in INI order.
    void Build(const char* pszClientIni, int nLevelNum, int nRoomMaxBitrate);

    // The texts of the listed levels: the average-bitrate list; the maximum-bitrate list is "unlimited"
    // followed by these.
    const std::vector<CString>& GetNames() const { return m_names; }
    // Level table entry: 0 = unlimited, k = the bitrate of the k-th listed level; 0 beyond the table.
    uint16_t GetEntry(int nIndex) const;

    int GetLevelGroup() const { return m_nLevelGroup; }
    // Width up to 352: group 1; 640-800: group 2; 1024-1280: group 3; other widths keep the group.
    void SetLevelGroup(int nWidth, int nHeight);

    // Fills PresetA..PresetD of pConfig from the codec's key of section VideoLevel-<group>-<level>
    // ("a,b,c,d", default "85,75,300,100"); a codec above 4, an empty value or fewer than four numbers
    // leave them as they were.
    static void LoadVideoPreset(const char* pszClientIni, int nLevel, int nCodec, VideoConfig* pConfig,
                                int nLevelGroup);

private:
    int m_nLevelGroup;
    uint16_t m_table[TABLE_SIZE];
    std::vector<CString> m_names;
};
