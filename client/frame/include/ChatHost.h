// CChatHost: what the chat panel needs of the main window, answered by the main frame.
#pragma once

#include "ChatPanelHost.h"

class VMainFrame;

class CChatHost : public IChatPanelHost
{
public:
    explicit CChatHost(VMainFrame& frame) : m_frame(frame) {}
    bool IsPresenterOrChair() override;
    bool IsOperator() override;
    uint8_t GetChatMode() override;
    const ConfOptions* GetConfOptions() override;
    bool IsRecording() override;
    void RecordChatValues(int nKind, uint32_t dwValue) override;
    void RecordChatString(int nKind, const char* pszText, int nLen) override;
    int GetLayoutMode() override;
    bool IsChatAreaCollapsed() override;
    void ToggleChatArea() override;

private:
    VMainFrame& m_frame;
};
