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
    void* GetStreamObject();
    // The main window was sized: a stream being played follows the page's new size.
    void FitStreamToWindow();
};
