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
    return m_frame.m_pRecordSink != NULL;
}

// The conference recording's sink is not built yet: while none is held nothing is recorded.
void CChatHost::RecordChatValues(int nKind, uint32_t dwValue)
{
    TraceLog("CChatHost: chat record %d (%08x) has no recording to go to\n", nKind, (unsigned)dwValue);
}

void CChatHost::RecordChatString(int nKind, const char*, int nLen)
{
    TraceLog("CChatHost: chat record %d (%d bytes) has no recording to go to\n", nKind, nLen);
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
