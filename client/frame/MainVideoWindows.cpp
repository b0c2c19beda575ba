// VDlgMain's video windows: found by slot or media id, a video given a window (the presenter's cell first
// while following a presenter) and taken from it, its title and renderer, and a window's full-screen request.
#include "VDlgMain.h"

#include "LayoutSync.h"
#include "Vdlgbase.h"

Vdlgbase* VDlgMain::GetVideoWindow(int nSlot) const
{
    return (nSlot >= 0 && nSlot < VIDEO_COUNT) ? m_pVideo[nSlot] : NULL;
}

Vdlgbase* VDlgMain::FindVideoWindow(WORD wMediaID) const
{
    if (wMediaID == 0)
        return NULL;
    for (int i = 0; i < VIDEO_COUNT; i++)
        if (m_pVideo[i] != NULL && m_pVideo[i]->GetMediaId() == wMediaID)
            return m_pVideo[i];
    return NULL;
}

HWND VDlgMain::AttachVideo(WORD wMediaID, int nRenderHandle)
{
    if (wMediaID == 0)
        return NULL;
    // A missing window counts as busy with another video.
    const uint16_t wOther = (uint16_t)(wMediaID == 1 ? 2 : 1);
    uint16_t shown[VIDEO_COUNT];
    for (int i = 0; i < VIDEO_COUNT; i++)
        shown[i] = m_pVideo[i] != NULL ? m_pVideo[i]->GetMediaId() : wOther;
    // While following a presenter a new video takes the cell the presenter shows it in, when that is free.
    const uint16_t* pPreferred = FollowsPresenter() ? m_recvLayout.wMediaIds : NULL;
    const int nSlot = LayoutSync::ChooseAttachSlot(shown, pPreferred, wMediaID);
    HWND hWnd = NULL;
    if (nSlot >= 0)
    {
        if (m_pVideo[nSlot]->GetMediaId() != wMediaID)
        {
            m_pVideo[nSlot]->SetMediaId(wMediaID);
            m_pVideo[nSlot]->SetStreamHandle(nRenderHandle);
        }
        m_layout.wMediaIds[nSlot] = wMediaID;
        hWnd = m_pVideo[nSlot]->GetSafeHwnd();
    }
    if (m_layout.bMode == VideoLayout::MODE_TRAINING && nSlot > 0)
        LayoutTrainingColumn(1);
    AfterLayout();
    return hWnd;
}

int VDlgMain::DetachVideo(WORD wMediaID)
{
    if (wMediaID == 0)
        return 0;
    int nResult = 0;
    for (int i = 0; i < VIDEO_COUNT; i++)
    {
        if (m_pVideo[i] != NULL && m_pVideo[i]->GetMediaId() == wMediaID)
        {
            m_pVideo[i]->SetMediaId(0);
            m_layout.wMediaIds[i] = 0;
            nResult = 1;
            break;
        }
    }
    // The training column shrinks when one of its two tiles is now empty.
    if (nResult && m_layout.bMode == VideoLayout::MODE_TRAINING &&
        ((m_pVideo[0] != NULL && m_pVideo[0]->GetMediaId() == 0) ||
         (m_pVideo[1] != NULL && m_pVideo[1]->GetMediaId() == 0)))
        LayoutTrainingColumn(-1);
    AfterLayout();
    return nResult;
}

void VDlgMain::SetVideoOverlay(WORD wMediaID, const char* pszText, ISonoveilRenderer* pRenderer)
{
    Vdlgbase* pVideo = FindVideoWindow(wMediaID);
    if (pVideo == NULL)
        return;
    pVideo->AttachRenderer(pRenderer);
    pVideo->OnRecVideoDataMsg(pszText);
}

LRESULT VDlgMain::OnVideoFullScreen(WPARAM wParam, LPARAM lParam)
{
    // lParam says whether to enter (1) or leave (0); the source is the window that shows the id, never a
    // pointer taken from the message.
    const WORD wMediaID = LOWORD(wParam);
    CWnd* pSource = NULL;
    if (lParam != 0)
    {
        pSource = FindVideoWindow(wMediaID);
        if (pSource == NULL)
            pSource = this;
    }
    SetVideoFullScreen(wMediaID, pSource);
    return 0;
}
