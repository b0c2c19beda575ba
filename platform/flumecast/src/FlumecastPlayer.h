// CFlumecastPlayer: the recording player's side of the engine: recorded media pictures into an output window.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>

#include "FlumecastView.h"
#include "StandInJournal.h"

class CFlumecastPlayer
{
public:
    // The picture window is made in hOutput on the calling thread.
    explicit CFlumecastPlayer(HWND hOutput);
    ~CFlumecastPlayer();

    // One recorded media record (any thread): a well-formed picture is shown; anything else is dropped.
    int PlayData(uint32_t dwFlags, const void* pData, uint32_t dwLength);
    // The picture window fills the output window again.
    int Refresh();
    std::string Journal();
    void Note(const std::string& strLine);

private:
    HWND m_hOutput;
    CFlumecastView m_view;
    bool m_bPictureShown;
    long m_nDropped;
    standin::CThreadJournal m_journal;
};
