// CRemoteControlHostImpl: what the main frame offers the remote-assistance viewer: its senders and status
// line.
#pragma once

#include "RemoteControlHost.h"

class VMainFrame;

class CRemoteControlHostImpl : public IRemoteControlHost
{
public:
    explicit CRemoteControlHostImpl(VMainFrame& frame) : m_frame(frame) {}

    BOOL SendRemoteControlRequest(uint16_t wUserID, uint8_t bValue) override;
    BOOL SendRemoteControlAnswer(uint16_t wUserID, uint8_t bValue) override;
    void ShowStatusText(const CString& strText) override;

private:
    VMainFrame& m_frame;
};
