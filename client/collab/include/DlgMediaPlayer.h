// CDlgMediaPlayer: the media sharing page: server connection and receptions recorded, no stream engine yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ConfSinks.h"
#include "ShellPanel.h"

class CDlgMediaPlayer : public CShellPanel
{
public:
    explicit CDlgMediaPlayer(CWnd* pParent);
    enum
    {
        IDD = 353
    };

    void SetMainFrame(CWnd* pMain);
    void ConnectServer(const char* pszAddress, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword, IMediaServerEvent* pSink);
    void DisconnectServer();
    void StartReceive(uint16_t wUserID, uint32_t dwPassword);
    void StopReceive();
    void RestartReceive(uint16_t wUserID, uint32_t dwPassword);
    int IsSharing();
    // Lets the user pick a local media file and plays it for the room; FALSE when nothing plays (the least
    // form plays nothing unless m_bOpenResult says so).
    BOOL OpenAndPlay();
    void StopPlay();
    BOOL m_bOpenResult = FALSE;
    BOOL m_bPlaying = FALSE;
    void* GetStreamObject();
    // The main window was sized: a stream being played follows the page's new size.
    void FitStreamToWindow();
};
