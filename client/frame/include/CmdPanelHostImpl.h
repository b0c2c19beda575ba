// CCmdPanelHostImpl: what the main frame offers the command panel: its state, and where commands go.
#pragma once

#include "CmdPanelHost.h"

class VMainFrame;

class CCmdPanelHostImpl : public ICmdPanelHost
{
public:
    explicit CCmdPanelHostImpl(VMainFrame& frame) : m_frame(frame) {}

    CmdPanelState GetCmdPanelState() override;
    void HideDeviceDialog() override;
    HWND GetCommandWindow() override;

private:
    VMainFrame& m_frame;
};
