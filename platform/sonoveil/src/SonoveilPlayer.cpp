// CSonoveilPlayer: the player's engine: renders recorded video ids like received ones; audio is silent.
#include "SonoveilPlayer.h"

int CSonoveilPlayer::StartVideo(uint16_t wMediaID, HWND, HWND hVideo, UINT uMsg)
{
    if (!wMediaID || !hVideo || !IsWindow(hVideo))
        return 0;
    m_renderers.erase(wMediaID);
    std::unique_ptr<CSonoveilRenderer> p(new CSonoveilRenderer(wMediaID, hVideo, uMsg));
    if (!p->IsValid())
        return 0;
    m_renderers[wMediaID] = std::move(p);
    return 1;
}

ISonoveilRenderer* CSonoveilPlayer::GetRenderer(uint16_t wMediaID)
{
    auto it = m_renderers.find(wMediaID);
    return it == m_renderers.end() ? nullptr : it->second.get();
}
