// CGlasscastPlayer: the recording player's screen object: recorded screen pictures drawn into an output window.
#pragma once

#include <windows.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "Glasscast.h"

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
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    void Paint(HWND hWnd);
    void Note(const std::string& strLine);

    HWND m_hView;
    COLORREF m_crBack;
    CRITICAL_SECTION m_cs; // picture and journal
    std::vector<uint8_t> m_rows;
    uint16_t m_wWidth, m_wHeight;
    std::string m_strJournal;
};
