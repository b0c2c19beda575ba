// CDlgShareArea: the screen-share area: sender and viewer calls recorded, no screen library yet.
#include "DlgShareArea.h"

CDlgShareArea::CDlgShareArea(CWnd* pParent)
    : CShellPanel("CDlgShareArea", IDD)
{
    // The parent is given again when the window is created.
    (void)pParent;
}

void CDlgShareArea::StartSender(const char* pszServer, uint16_t wPort, uint16_t wUserID, uint32_t dwPassword, IScreenEvent* pSink)
{
    (void)dwPassword;
    m_pSink = pSink;
    Record("StartSender %s:%u user=%u", pszServer, wPort, wUserID);
}

void CDlgShareArea::StopSender()
{
    m_pSink = NULL;
    Record("StopSender");
}

void CDlgShareArea::StartView(uint16_t wUserID, uint32_t dwPassword)
{
    (void)dwPassword;
    Record("StartView %u", wUserID);
}

void CDlgShareArea::SetScreenFlag(int nValue)
{
    Record("SetScreenFlag %d", nValue);
}

void CDlgShareArea::ApplyControlGrant()
{
    Record("ApplyControlGrant");
}

void CDlgShareArea::ShowArea(int nShow)
{
    Record("ShowArea %d", nShow);
}

void CDlgShareArea::ShowFrame(BOOL bShow)
{
    Record("ShowFrame %d", bShow);
}

void CDlgShareArea::SetControlGrant(uint8_t bValue)
{
    Record("SetControlGrant %u", bValue);
}

void CDlgShareArea::SetDispArea(const RECT& rc)
{
    Record("SetDispArea %d,%d,%d,%d", (int)rc.left, (int)rc.top, (int)rc.right, (int)rc.bottom);
}

void CDlgShareArea::EnableTracking(int nOn)
{
    Record("EnableTracking %d", nOn);
}
