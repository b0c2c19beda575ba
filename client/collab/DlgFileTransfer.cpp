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
