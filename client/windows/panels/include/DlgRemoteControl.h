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
    // A peer asks for (1) or cancels (0) control of the own screen; the peer's name as the user list has it.
    void OnControlRequest(uint16_t wSender, const char* pszName, uint8_t bValue);
    void OnControlAccepted(uint8_t bAnswer, uint16_t wSender, uint32_t dwPassword);
    uint16_t GetPeerUserId();
    BOOL IsControlBarDocked();
    void ShowControlBar(BOOL bShow);

    uint16_t m_wPeer = 0;
    // Whether the floating control bar is docked (the viewer docks it until the viewer is built).
    BOOL m_bControlBarDocked = TRUE;
};
