// CGlasscastPlayer: the recording player's screen object: recorded screen pictures drawn into an output window.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "Glasscast.h"
#include "StandInJournal.h"
#include "StandInPictureView.h"

class CGlasscastPlayer final : public IGlasscastPlayer
{
public:
    CGlasscastPlayer();
    ~CGlasscastPlayer();
    int Init(HWND hOutput, COLORREF crBack) override;
    void SetPosition(HWND hOutput, RECT rcOutput) override;
    void Show(int nCmdShow) override;
    // Any thread: a well-formed picture message is shown; anything else is dropped.
    void PlayData(uint32_t dwFlags, const void* pData, int nLength) override;
    void Uninit() override;
    std::string Journal();

private:
    standin::CPictureView m_view;
    standin::CThreadJournal m_journal;
};
