// CSonoveilPlayer: the player's engine: renders recorded video records into the window of their media id;
// audio is silent. Records come on the reader's thread, windows are made and dropped on the UI thread.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include "Sonoveil.h"
#include "SonoveilRenderer.h"

class CSonoveilPlayer final : public ISonoveilPlayer
{
public:
    CSonoveilPlayer() { InitializeCriticalSection(&m_cs); }
    ~CSonoveilPlayer();
    int Init(int) override { return 1; }
    void Uninit() override;
    int StartVideo(uint16_t wMediaID, HWND hPanel, HWND hVideo, UINT uMsg) override;
    void StopVideo(uint16_t wMediaID) override;
    ISonoveilRenderer* GetRenderer(uint16_t wMediaID) override;
    void PlayAudio(uint32_t, const void*, int) override {}
    // A SonoveilVideoRecord: its caption and time go to its media id's window; short or garbled records
    // (and records of ids without a window) are dropped.
    void PlayVideo(uint32_t dwFlags, const void* pData, int nLength) override;
    long Dropped() const { return m_nDropped; }

private:
    CRITICAL_SECTION m_cs; // the renderers
    std::map<uint16_t, std::unique_ptr<CSonoveilRenderer>> m_renderers;
    long m_nDropped = 0;
};
