// The TV-wall commands of the main window: the dialog made anew on 33032, its video picker, and the
// configuration messages to and from the terminal.
#include "DataMessage.h"
#include "DlgTVWall.h"
#include "TVWallHostImpl.h"
#include "TraceLog.h"
#include "VMainFrame.h"

// The dialog is destroyed and deleted before its host, because CDlgTVWall was built on a reference
// to *m_pTVWallHost. With nothing made, this only deletes NULL and clears the pointers.
void VMainFrame::DestroyTVWall()
{
    if (m_pTVWall != NULL)
    {
        if (m_pTVWall->GetSafeHwnd() != NULL)
            m_pTVWall->DestroyWindow();
        delete m_pTVWall;
        m_pTVWall = NULL;
    }
    delete m_pTVWallHost;
    m_pTVWallHost = NULL;
}

// Without a TV user there is no dialog. Otherwise each command throws away any earlier dialog and
// host and makes both anew.
void VMainFrame::OnTVWallCommand()
{
    if (GetTVUserCount() <= 0)
        return;
    DestroyTVWall();
    // The host is made before the dialog and deleted after it, so the dialog's reference stays
    // valid.
    m_pTVWallHost = new CTVWallHostImpl(*this);
    m_pTVWall = new CDlgTVWall(*m_pTVWallHost);
    if (!m_pTVWall->Create(CDlgTVWall::IDD, NULL))
    {
        // Both pointers end NULL after a failed Create, so the guards in the other methods skip
        // the dialog.
        TraceLog("VMainFrame: the TV-wall dialog could not be made\n");
        DestroyTVWall();
    }
}

void VMainFrame::OpenTVWallVideoSelect()
{
    if (m_pTVWall != NULL && m_pTVWall->GetSafeHwnd() != NULL)
        m_pTVWall->OpenVideoSelect();
}

void VMainFrame::SendTVWallConfig(uint16_t wUserID, const uint8_t* pData, uint16_t wLen)
{
    SendData(wUserID, DM_TVWALL_CONFIG, pData, wLen);
}

// A report that arrives while no dialog window exists is dropped.
void VMainFrame::OnTVWallReport(uint16_t wSender, const uint8_t* pData, uint16_t wLen)
{
    if (m_pTVWall != NULL && m_pTVWall->GetSafeHwnd() != NULL)
        m_pTVWall->OnTVWallConfig(wSender, pData, wLen);
}
