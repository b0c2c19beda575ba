// CPresenterLayout: the main dialog following a presenter's layout block, and what a presenter sends.
#include "PresenterLayout.h"

#include <string.h>
#include "ConfSession.h"
#include "DlgChat.h"
#include "DlgShareArea.h"
#include "ChildPlace.h"
#include "VDlgMain.h"
#include "Vdlgbase.h"
#include "VideoLayout.h"

using namespace LayoutSync;

// Only a reference to the dialog is kept, so the dialog must outlive this object.
CPresenterLayout::CPresenterLayout(VDlgMain& dlg) : m_dlg(dlg) {}

BOOL CPresenterLayout::IsControlledPresenter()
{
    ConfLoginInfo* pInfo = m_dlg.Session().GetLoginInfo();
    // Three things must hold: login info exists, the conference mode is 1, and the own lead state
    // is 2.
    return pInfo != NULL && pInfo->bConfMode == 1 && m_dlg.Session().GetOwnLeadState() == 2;
}

BOOL CPresenterLayout::ApplyPresenterLayout(const BYTE* pBlock, WORD wLength)
{
    // ApplyBlock gets the own layout, the received layout and this object for its callbacks. Its
    // bool result is turned into BOOL.
    return ApplyBlock(m_dlg.m_layout, m_dlg.m_recvLayout, pBlock, wLength, *this) ? TRUE : FALSE;
}

void CPresenterLayout::ApplyFullScreenFlag()
{
    m_dlg.ApplyFullScreenFlag(&m_dlg.m_layout);
}

void CPresenterLayout::ApplyMainDisplay()
{
    // The layout is applied first, so that hiding the chat and the repaints work on the new
    // positions.
    m_dlg.ApplyLayout(FALSE);
    m_dlg.SetChatHidden(m_dlg.m_layout.bChatHidden == 1);
    m_dlg.RepaintEmptyVideoWindows();
    m_dlg.RepaintSplitterBand();
}

void CPresenterLayout::ApplyVideos()
{
    ApplyPresenterVideos();
}

void CPresenterLayout::ApplySplitter()
{
    ApplyPresenterSplitter();
}

void CPresenterLayout::ApplyFullScreenVideo(uint16_t wMediaID)
{
    // Entering needs a source: the main window stands for the presenter's.
    m_dlg.SetVideoFullScreen(wMediaID, wMediaID != 0 ? &m_dlg : NULL);
}

void CPresenterLayout::ApplyPresenterVideos()
{
    LayoutSync::ApplyPresenterVideos(*this, m_dlg.m_layout.wMediaIds, m_dlg.m_recvLayout.wMediaIds);
}

void CPresenterLayout::ReconcileVideoSlot(int nSlot, WORD wOwn, WORD wPresenter)
{
    // A slot outside 0..SLOTS-1 is ignored.
    if (nSlot >= 0 && nSlot < SLOTS)
        LayoutSync::ReconcileVideoSlot(*this, m_dlg.m_recvLayout.wMediaIds, nSlot, wOwn, wPresenter);
}

int CPresenterLayout::FindVideoSlot(int nStart, WORD wMediaID)
{
    return LayoutSync::FindVideoSlot(*this, nStart, wMediaID);
}

int CPresenterLayout::FindReceivedSlot(WORD wMediaID) const
{
    return LayoutSync::FindReceivedSlot(m_dlg.m_recvLayout.wMediaIds, wMediaID);
}

uint16_t CPresenterLayout::ShownId(int nSlot)
{
    Vdlgbase* pVideo = m_dlg.GetVideoWindow(nSlot);
    // A slot without a window reads as id 0, the same as an empty one.
    return pVideo != NULL ? pVideo->GetMediaId() : 0;
}

void CPresenterLayout::Swap(int nSlotA, int nSlotB)
{
    m_dlg.SwapVideoWindows(m_dlg.GetVideoWindow(nSlotA), m_dlg.GetVideoWindow(nSlotB));
}

void CPresenterLayout::Receive(uint16_t wMediaID, bool bOn)
{
    // Id 0 sends no receive request.
    if (wMediaID != 0)
        m_dlg.Session().RecvVideo(wMediaID, bOn ? 1 : 0);
}

void CPresenterLayout::ApplyPresenterSplitter()
{
    ConfLayoutBlock& cur = m_dlg.m_layout;
    // The splitter moves only in the 1+4 and training modes, and only while the chat is shown.
    if (cur.bChatHidden == 1 || (cur.bMode != VideoLayout::MODE_1PLUS4 && cur.bMode != VideoLayout::MODE_TRAINING))
        return;
    const int nScreen = GetSystemMetrics(SM_CYSCREEN);
    // A block without a reference height is taken as made for this screen's height. The height is
    // stored back into the layout.
    if (cur.wRefHeight == 0)
        cur.wRefHeight = (uint16_t)nScreen;
    SplitterPlace place;
    // If scaling fails, both windows stay where they are.
    if (!ScaleSplitter(cur.wSplitter, cur.wRefHeight, nScreen, place))
        return;
    CWnd* pData = m_dlg.m_pDataAreaWnd;
    CDlgChat* pChat = m_dlg.m_pChat;
    RECT rcData = {0, 0, 0, 0}, rcChat = {0, 0, 0, 0};
    // A missing window keeps an empty rectangle, and the height checks below skip it.
    if (HasWindow(pData))
        rcData = RectInParent(pData);
    if (HasWindow(pChat))
        rcChat = RectInParent(pChat);
    // A splitter that would leave the data area or the chat panel without height moves nothing.
    if ((HasWindow(pData) && place.nDataBottom <= rcData.top) || (HasWindow(pChat) && place.nChatTop >= rcChat.bottom))
        return;
    if (HasWindow(pData))
    {
        rcData.bottom = place.nDataBottom;
        // While showing the screen, the share area gets its new display rectangle before it is
        // moved.
        if (pData == m_dlg.m_pShareArea && cur.bMainDisplay == VideoLayout::DISPLAY_SCREEN)
            m_dlg.m_pShareArea->SetDispArea(&rcData);
        pData->MoveWindow(&rcData, TRUE);
        pData->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    if (HasWindow(pChat))
    {
        rcChat.top = place.nChatTop;
        pChat->MoveWindow(&rcChat, TRUE);
        // The stored chat rectangle follows the move, so later layout work starts from the new
        // top.
        m_dlg.m_rcLayout[VideoLayout::RECT_CHAT].top = place.nChatTop;
        pChat->Repaint();
    }
}

void CPresenterLayout::ClearUnreceivedIds(ConfLayoutBlock& block)
{
    VDlgMain& dlg = m_dlg;
    // Only ids the dialog reports as received survive; the others are cleared.
    LayoutSync::ClearUnreceivedIds(block.wMediaIds,
                                   [&dlg](uint16_t wMediaID) { return dlg.IsVideoReceived(wMediaID) != FALSE; });
}

BOOL CPresenterLayout::ToggleCheckReceivers()
{
    // A presenter who is not controlled gets FALSE, and nothing changes.
    if (!IsControlledPresenter())
        return FALSE;
    m_dlg.m_bCheckReceivers = !m_dlg.m_bCheckReceivers;
    // The layout's ids are first taken from what the windows show now.
    for (int i = 0; i < SLOTS; i++)
        m_dlg.m_layout.wMediaIds[i] = ShownId(i);
    // Ids are cleared only while the check is on.
    if (m_dlg.m_bCheckReceivers)
        ClearUnreceivedIds(m_dlg.m_layout);
    m_dlg.SyncLayout();
    // After the sync, the received layout equals the own one.
    m_dlg.m_recvLayout = m_dlg.m_layout;
    return TRUE;
}
