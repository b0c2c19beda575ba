// CDlgFileTransfer: the file send and receive window: calls recorded, no transfers yet.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ShellPanel.h"

class CDlgFileTransfer : public CShellPanel
{
public:
    CDlgFileTransfer();
    enum
    {
        IDD = 381
    };

    void OnUserLeft(uint16_t wUserID);
    // A received offer and the notices about it; texts already bounded by the message's layout.
    void OnFileOffer(const CString& strFileID, uint32_t dwSize, const CString& strName, uint16_t wSender);
    void OnOfferCancelled(const CString& strFileID, uint16_t wSender);
    void OnFileReady(const CString& strFileID, uint16_t wSender);
    void OnOfferRefused(const CString& strFileID, uint16_t wSender);
    void OnOfferAccepted(const CString& strFileID, uint16_t wSender);
    void OnReceiverStopped(const CString& strFileID, uint16_t wSender);
    void ReloadSkin();
    void UpdateTexts();
};
