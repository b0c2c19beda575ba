// The chat-group commands: each dialog runs modally when the room's options allow private groups; the open
// manage dialog is known to the frame, which reloads it when a member leaves.
#include "ChatGroupCommands.h"

#include "ChatGroupHostImpl.h"
#include "DlgCreateChatGroup.h"
#include "DlgManageChatGroup.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "VMainFrame.h"

namespace
{
// Bit 7 of the options' byte 17 allows private groups in the room; without it the user is told.
bool GroupsAllowed(VMainFrame& frame)
{
    const ConfOptions* pOptions = frame.GetConfOptions();
    if (pOptions != NULL && (pOptions->bFlags17 & 0x80) != 0)
        return true;
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), GetLangString("IDS_MAX_PRIVATE_CHAT"), 0, PROMPT_OK, &frame,
                   CString());
    dlg.DoModal();
    return false;
}
} // namespace

void OpenCreateChatGroup(VMainFrame& frame)
{
    if (!GroupsAllowed(frame))
        return;
    CChatGroupHostImpl host(frame);
    CDlgCreateChatGroup dlg(host, &frame);
    dlg.DoModal();
}

void OpenManageChatGroup(VMainFrame& frame)
{
    if (!GroupsAllowed(frame))
        return;
    CChatGroupHostImpl host(frame);
    CDlgManageChatGroup dlg(host, &frame);
    frame.m_pManageChatGroup = &dlg;
    dlg.DoModal();
    frame.m_pManageChatGroup = NULL;
}

void VMainFrame::RefreshChatGroups()
{
    if (m_pManageChatGroup != NULL)
        m_pManageChatGroup->RefreshGroups();
}
