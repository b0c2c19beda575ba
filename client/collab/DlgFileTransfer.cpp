// CDlgFileTransfer: the file send and receive window: calls recorded, no transfers yet.
#include "DlgFileTransfer.h"

CDlgFileTransfer::CDlgFileTransfer()
    : CShellPanel("CDlgFileTransfer", IDD)
{
}

void CDlgFileTransfer::OnUserLeft(uint16_t wUserID)
{
    Record("OnUserLeft %u", wUserID);
}

void CDlgFileTransfer::ReloadSkin()
{
    Record("ReloadSkin");
}

void CDlgFileTransfer::UpdateTexts()
{
    Record("UpdateTexts");
}

void CDlgFileTransfer::OnFileOffer(const CString& strFileID, uint32_t dwSize, const CString& strName, uint16_t wSender)
{
    Record("OnFileOffer %s %u %s %u", (LPCSTR)strFileID, dwSize, (LPCSTR)strName, wSender);
}

void CDlgFileTransfer::OnOfferCancelled(const CString& strFileID, uint16_t wSender)
{
    Record("OnOfferCancelled %s %u", (LPCSTR)strFileID, wSender);
}

void CDlgFileTransfer::OnFileReady(const CString& strFileID, uint16_t wSender)
{
    Record("OnFileReady %s %u", (LPCSTR)strFileID, wSender);
}

void CDlgFileTransfer::OnOfferRefused(const CString& strFileID, uint16_t wSender)
{
    Record("OnOfferRefused %s %u", (LPCSTR)strFileID, wSender);
}

void CDlgFileTransfer::OnOfferAccepted(const CString& strFileID, uint16_t wSender)
{
    Record("OnOfferAccepted %s %u", (LPCSTR)strFileID, wSender);
}

void CDlgFileTransfer::OnReceiverStopped(const CString& strFileID, uint16_t wSender)
{
    Record("OnReceiverStopped %s %u", (LPCSTR)strFileID, wSender);
}
