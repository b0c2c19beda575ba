// IRemoteControlHost: what the remote-assistance viewer asks of the main window: its two data messages to a
// peer and its status line.
#pragma once

#include <afx.h>
#include <stdint.h>

class IRemoteControlHost
{
public:
    virtual ~IRemoteControlHost() {}
    // The request (1 asks for control of the user's screen, 0 withdraws it) to one user; FALSE when it was
    // not sent (a relogin runs, or the session refused it).
    virtual BOOL SendRemoteControlRequest(uint16_t wUserID, uint8_t bValue) = 0;
    // The answer (0 refused, 1 accepted, 2 ended) to one user; FALSE when it was not sent.
    virtual BOOL SendRemoteControlAnswer(uint16_t wUserID, uint8_t bValue) = 0;
    virtual void ShowStatusText(const CString& strText) = 0;
};
