// VMainFrame's part of video cycling: the cycle fed at login, its steps applied, the media of a media id.
#include "VMainFrame.h"

#include <stdio.h>
#include "TraceLog.h"
#include "Vdlgbase.h"

void VMainFrame::SetCycleInterval(int nMs)
{
    m_nCycleIntervalMs = (int)m_cycle.SetInterval(nMs > 0 ? (DWORD)nMs : 0);
}

void VMainFrame::StartVideoCycle(IConfUserList* pList, int nIntervalMs)
{
    m_cycle.SetUserList(pList);
    SetCycleInterval(nIntervalMs);
}

void VMainFrame::AddCycleUser(const ConfUserInfo& user)
{
    m_cycle.PushBackUser(user.wUserID);
}

ISonoveilMedia* VMainFrame::GetMediaObjectFor(WORD wMediaID)
{
    return MediaFor(wMediaID, NULL);
}

int VMainFrame::GetMediaDisplayName(WORD wMediaID, char* pszBuffer, int nSize)
{
    if (pszBuffer == NULL || nSize <= 0)
        return 0;
    pszBuffer[0] = 0;
    char szName[64] = {0};
    IConfUserList* pList = GetUserList();
    if (pList == NULL || pList->GetUserName((uint16_t)(wMediaID & ~7u), szName, sizeof(szName)) <= 0)
        return 0;
    szName[sizeof(szName) - 1] = 0;
    const int nChannel = wMediaID & 7;
    const int nLen = nChannel != 0 ? snprintf(pszBuffer, nSize, "%s-%d", szName, nChannel + 1)
                                   : snprintf(pszBuffer, nSize, "%s", szName);
    return nLen < 0 ? 0 : (nLen < nSize ? nLen : nSize - 1);
}

void VMainFrame::OnCycleStep(Vdlgbase* pWnd, WORD wNewID, WORD wOldID)
{
    // Between the worker's choice and now the window may have stopped cycling or been given another video,
    // and the new id may have been opened in a window of its own: the id then waits for a later turn.
    if (m_bTearingDown || !m_cycle.IsCycleWindow(pWnd) || pWnd->GetMediaId() != wOldID ||
        FindVideoWindow(wNewID) != NULL)
    {
        TraceLog("VMainFrame::OnCycleStep %u skipped\n", wNewID);
        if (FindVideoWindow(wNewID) == NULL)
            m_cycle.PushBackVideo(wNewID);
        return;
    }
    WORD wShown = 0;
    CycleVideoWindow(pWnd, wNewID, &wShown);
}
