// CChatHost: the chat panel's view of the main frame: roles, chat permission, recording, chat area.
#include "ChatHost.h"

#include "TraceLog.h"
#include "VMainFrame.h"

bool CChatHost::IsPresenterOrChair()
{
    return m_frame.IsPresenterOrChair() != FALSE;
}

bool CChatHost::IsOperator()
{
    return m_frame.IsOperator() != FALSE;
}

uint8_t CChatHost::GetChatMode()
{
    return m_frame.GetChatMode();
}

const ConfOptions* CChatHost::GetConfOptions()
{
    return m_frame.GetConfOptions();
}

bool CChatHost::IsRecording()
{
    return m_frame.IsRecording() != FALSE;
}

// Each chat record goes to the running recording (nothing when none runs).
void CChatHost::RecordChatValues(int nKind, uint32_t dwValue)
{
    m_frame.WriteChatRecord(nKind, &dwValue, sizeof(dwValue));
}

void CChatHost::RecordChatString(int nKind, const char* pszText, int nLen)
{
    m_frame.WriteChatRecord(nKind, pszText, nLen);
}

int CChatHost::GetLayoutMode()
{
    return m_frame.GetLayoutBlock().bMode;
}

bool CChatHost::IsChatAreaCollapsed()
{
    return m_frame.GetLayoutBlock().bChatHidden == 1;
}

void CChatHost::ToggleChatArea()
{
    m_frame.ToggleChatArea();
}
