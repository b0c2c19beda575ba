// CDlgChat: the text chat panel: system lines and recipients recorded, no chat yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ConfCommand.h"
#include "Moothub.h"
#include "ShellPanel.h"

class CDlgChat : public CShellPanel
{
public:
    explicit CDlgChat(IConfCommand* pCommand, CWnd* pParent);
    enum
    {
        // The resource id of the panel's dialog template, following the MFC IDD convention.
        IDD = 156
    };

    void AddSystemMessage(const CString& strText);
    // pData points to wLen bytes of the message; wTarget and wSender are 16-bit user ids, like the
    // ids that RemoveRecipient takes.
    void OnChatMessage(uint16_t wTarget, uint16_t wSender, const uint8_t* pData, uint16_t wLen);
    void AddRecipient(const ConfUserInfo& user);
    void RemoveRecipient(uint16_t wUserID);
    void UpdateRecipients(uint8_t bFlags);
    void ReloadSkin();
    void UpdateTexts();
    void Repaint();

    IConfCommand* m_pCommand;
};
