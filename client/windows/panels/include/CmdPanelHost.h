// ICmdPanelHost: what the command panel asks of the main window.
#pragma once

#include <windows.h>
#include "CmdPanelRules.h"

class ICmdPanelHost
{
public:
    virtual ~ICmdPanelHost() {}
    // The main window's state the page shows (rights, layout, main display, shares, second display).
    virtual CmdPanelState GetCmdPanelState() = 0;
    // Hides the A/V settings dialog when it shows (the panel takes its place).
    virtual void HideDeviceDialog() = 0;
    // The window the chosen command goes to (the main frame).
    virtual HWND GetCommandWindow() = 0;
};
