// VDlgMain's video cycling step: a cycling window stops its media id and shows the next one.
#include "VDlgMain.h"

#include "ConfNotify.h"
#include "DlgUserList.h"
#include "ScopedGuards.h"
#include "Vdlgbase.h"
#include "VideoCycleLink.h"
#include "VideoWindowIds.h"

namespace
{
// The render handle of a video shown by cycling.
const int kCycleRenderHandle = 888888;
} // namespace

// Unpacks what CVideoCycleLink::PostCycleStep packs: wParam is the window's index, the low word of
// lParam the new id and the high word the old id.
LRESULT VDlgMain::OnCycleStepMsg(WPARAM wParam, LPARAM lParam)
{
    const int nSlot = (int)wParam;
    // A stale or out-of-range index is dropped.
    if (nSlot < 0 || nSlot >= VIDEO_COUNT || m_pVideo[nSlot] == NULL)
        return 0;
    OnCycleStep(m_pVideo[nSlot], LOWORD(lParam), HIWORD(lParam));
    return 0;
}

void VDlgMain::CycleVideoWindow(Vdlgbase* pWnd, WORD wNewID, WORD* pwOldID)
{
    if (pWnd == NULL)
        return;
    WORD wOldID;
    {
        // The window, both media objects and the layout record change under one lock. The user
        // list and the notification come after the lock is released.
        CScopedLock lock(m_csVideo);
        wOldID = pWnd->GetMediaId();
        if (pwOldID != NULL)
            *pwOldID = wOldID;
        ISonoveilMedia* pNew = GetMediaObjectFor(wNewID);
        ISonoveilMedia* pOld = wOldID != 0 ? GetMediaObjectFor(wOldID) : NULL;
        // Clearing first stops local recording and drops the old renderer before the old media
        // stops receiving.
        pWnd->SetMediaId(0);
        if (pOld != NULL)
            pOld->StopRecvVideo(wOldID);
        // The return value is ignored; the renderer query below decides whether anything is shown.
        if (pNew != NULL)
            pNew->RecvVideo(wNewID, kCycleRenderHandle, m_hWnd, pWnd->GetSafeHwnd(), WM_VIDEO_RECEIVED);
        pWnd->SetMediaId(wNewID);
        pWnd->SetStreamHandle(kCycleRenderHandle);
        pWnd->ApplyFitMode();
        // Every slot that holds this window records the new id.
        for (int i = 0; i < VIDEO_COUNT; i++)
            if (m_pVideo[i] == pWnd)
                m_layout.wMediaIds[i] = wNewID;
        ISonoveilRenderer* pRenderer = pNew != NULL ? pNew->QueryVideo(wNewID) : NULL;
        char szName[70] = {0};
        GetMediaDisplayName(wNewID, szName, sizeof(szName));
        // Without a renderer the title stays "Test", the value SetMediaId(0) set.
        if (pRenderer != NULL)
        {
            pWnd->AttachRenderer(pRenderer);
            pWnd->OnRecVideoDataMsg(szName);
        }
    }
    if (m_pUserListDlg != NULL)
    {
        // An old id of 0 means the window was empty, so only the new id is marked.
        if (wOldID != 0)
            m_pUserListDlg->SetUserRecvVideo(wOldID, FALSE);
        m_pUserListDlg->SetUserRecvVideo(wNewID, TRUE);
    }
    // The share area is synced by a posted message, so it runs after this step returns.
    if (GetSafeHwnd() != NULL)
        PostMessage(WM_CONF_NOTIFY, CN_SYNC_SHARE_AREA, 0);
}
