// CSonoveilAudio: the audio part of the primary media object; silent, with a store of parameters.
#pragma once

#include <map>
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
    bool m_bCapturing = false;
    bool m_bPlaying = false;
    std::map<int, int32_t> m_params;
};
