// CDlgRemoteControl: the remote-assistance viewer: server data and stops recorded, no viewer yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgRemoteControl : public CShellPanel
{
public:
    explicit CDlgRemoteControl(CWnd* pParent);
    enum
    {
        IDD = 286
    };

    void SetScreenServer(const char* pszServer, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword);
    void StopControl();
    uint16_t GetPeerUserId();
    BOOL IsControlBarDocked();
    void ShowControlBar(BOOL bShow);

    uint16_t m_wPeer = 0;
};
