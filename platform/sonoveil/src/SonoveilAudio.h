// CSonoveilAudio: the audio part of the primary media object; silent, with a store of parameters.
#pragma once

#include <map>
#include <string>
#include "Sonoveil.h"

class CSonoveilAudio final : public ISonoveilAudio
{
public:
    uint8_t StartCapture(uint8_t bDevice) override;
    void StopCapture() override { m_bCapturing = false; }
    int StartPlayer(int nDevice) override;
    void StopPlayer() override { m_bPlaying = false; }
    int GetParam(int nID, int32_t* pnValue) override;
    int SetParam(int nID, int32_t* pnValue) override;

private:
    // The levels of Sonoveil.ini, read again only when the file's write time or size changed: the level
    // meter asks ten times a second, and under Wine each read of the INI is several server calls.
    int32_t Level(const char* pszKey);
    struct CachedLevel
    {
        FILETIME ftWritten;
        DWORD dwSize;
        int32_t nValue;
        bool bRead;
    };
    std::map<std::string, CachedLevel> m_levels;

    bool m_bCapturing = false;
    bool m_bPlaying = false;
    std::map<int, int32_t> m_params;
};
