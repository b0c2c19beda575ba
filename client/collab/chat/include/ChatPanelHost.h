// IChatPanelHost: what the chat panel needs of the main window (roles, permission, recording, chat area).
#pragma once

#include <stdint.h>
#include "Moothub.h"

class IChatPanelHost
{
public:
    virtual ~IChatPanelHost() = default;
    virtual bool IsPresenterOrChair() = 0;
    virtual bool IsOperator() = 0;
    // The chat permission byte (conference parameter 271).
    virtual uint8_t GetChatMode() = 0;
    // The room options (NULL before login).
    virtual const ConfOptions* GetConfOptions() = 0;
    // True while a conference recording runs; the chat records go into its chat stream.
    virtual bool IsRecording() = 0;
    virtual void RecordChatValues(int nKind, uint32_t dwValue) = 0;
    virtual void RecordChatString(int nKind, const char* pszText, int nLen) = 0;
    // The main window's layout mode and whether its chat area is collapsed; collapses or restores it.
    virtual int GetLayoutMode() = 0;
    virtual bool IsChatAreaCollapsed() = 0;
    virtual void ToggleChatArea() = 0;
};
