// ITVWallHost: what the TV-wall windows ask of the main window (users, terminals, the messages, the picker).
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include <vector>
#include "Moothub.h"

class ITVWallHost
{
public:
    virtual ~ITVWallHost() = default;
    // A copy of the conference user list.
    virtual std::vector<ConfUserInfo> CopyUsers() = 0;
    // The TV-wall terminals in the order they announced themselves.
    virtual std::vector<uint16_t> TVUsers() = 0;
    // Asks a terminal for its screens.
    virtual void RequestConfig(uint16_t wTerminal) = 0;
    // Sends the screen records to a terminal.
    virtual void SendConfig(uint16_t wTerminal, const uint8_t* pData, uint16_t wLen) = 0;
    // A cell was clicked: the main window opens the video picker of the TV-wall dialog.
    virtual void OpenVideoSelect() = 0;
    // The parent of the confirmations and reminders.
    virtual CWnd* PromptParent() = 0;
};
