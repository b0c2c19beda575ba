// CDlgChat: the text chat panel: system lines and recipients recorded, no chat yet.
#include "DlgChat.h"

CDlgChat::CDlgChat(IConfCommand* pCommand, CWnd* pParent)
    : CShellPanel("CDlgChat", IDD), m_pCommand(pCommand)
{
    // The parent is given again when the window is created.
    (void)pParent;
}

void CDlgChat::AddSystemMessage(const CString& strText)
{
    Record("AddSystemMessage %s", (LPCSTR)strText);
}

void CDlgChat::OnChatMessage(uint16_t wTarget, uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    (void)pData;
    Record("OnChatMessage %u %u %u", wTarget, wSender, wLen);
}

void CDlgChat::AddRecipient(const ConfUserInfo& user)
{
    Record("AddRecipient %u %.64s", user.wUserID, user.szUserName);
}

void CDlgChat::RemoveRecipient(uint16_t wUserID)
{
    Record("RemoveRecipient %u", wUserID);
}

void CDlgChat::UpdateRecipients(uint8_t bFlags)
{
    Record("UpdateRecipients %u", bFlags);
}

void CDlgChat::ReloadSkin()
{
    Record("ReloadSkin");
}

void CDlgChat::UpdateTexts()
{
    Record("UpdateTexts");
}

void CDlgChat::Repaint()
{
    Record("Repaint");
}
