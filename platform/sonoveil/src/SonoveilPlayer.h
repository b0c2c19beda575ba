// CSonoveilPlayer: the player's engine: renders recorded video ids like received ones; audio is silent.
#pragma once

#include <map>
#include <memory>
#include "Sonoveil.h"
#include "SonoveilRenderer.h"

class CSonoveilPlayer final : public ISonoveilPlayer
{
public:
    int Init(int) override { return 1; }
    void Uninit() override { m_renderers.clear(); }
    int StartVideo(uint16_t wMediaID, HWND hPanel, HWND hVideo, UINT uMsg) override;
    void StopVideo(uint16_t wMediaID) override { m_renderers.erase(wMediaID); }
    ISonoveilRenderer* GetRenderer(uint16_t wMediaID) override;
    void PlayAudio(uint32_t, const void*, int) override {}
    void PlayVideo(uint32_t, const void*, int) override {}

private:
    std::map<uint16_t, std::unique_ptr<CSonoveilRenderer>> m_renderers;
};
