// CDlgReplayPanel: layout records (versions, conversions, windows, split, single view) and window placement.
#include "DlgReplayPanel.h"

#include <string.h>

#include "PlayerMessages.h"

namespace
{
const RECT EMPTY_RECT = {0, 0, 0, 0};
const int DEFAULT_REFERENCE_HEIGHT = 768;

BOOL SameIds(const ConfLayoutBlock& a, const ConfLayoutBlock& b)
{
    return memcmp(a.wMediaIds, b.wMediaIds, sizeof(a.wMediaIds)) == 0;
}

BOOL LayoutChanged(const ConfLayoutBlock& a, const ConfLayoutBlock& b)
{
    return a.bMode != b.bMode || a.bMainDisplay != b.bMainDisplay || a.wAreaHeight != b.wAreaHeight ||
           a.bChatHidden != b.bChatHidden || a.wAreaWidth != b.wAreaWidth;
}
} // namespace

// Parses one layout record whose form is known only by its size. The first record with a
// recognised size fixes m_nLayoutVersion for later calls. A later record of another size is then
// dropped by the size check of that version. For example, a first 144-byte record selects version
// 4, and a later 100-byte record returns without effect. Each accepted record is also copied whole
// into the stored buffer for its form.
void CDlgReplayPanel::ApplyLayoutRecord(const BYTE* p, int nSize)
{
    if (p == NULL || nSize <= 0)
        return;
    if (m_nLayoutVersion == 1)
    {
        int nVersion = DetectLayoutVersion(nSize);
        // An unrecognised size leaves the version at 1, so the next record gets another chance to
        // be detected.
        if (nVersion == 1)
            return;
        m_nLayoutVersion = nVersion;
    }
    ConfLayoutBlock block;
    switch (m_nLayoutVersion)
    {
    case 2:
        if (nSize != CONF_LAYOUT_BLOCK_BYTES)
            return;
        memcpy(&block, p, sizeof(block));
        ApplyBlock(block);
        break;
    case 3:
        if (nSize != REPLAY_RECORD_V3_BYTES)
            return;
        // The old forms are laid over m_current, so fields the old record lacks keep their present
        // values.
        memcpy(m_stored100, p, nSize);
        ConvertLayoutV3(m_current, p, &block);
        ApplyBlock(block);
        break;
    case 4:
        if (nSize != REPLAY_RECORD_V4_BYTES)
            return;
        memcpy(m_stored144, p, nSize);
        ConvertLayoutV4(m_current, p, &block);
        ApplyBlock(block);
        break;
    case 5:
        if (nSize != REPLAY_RECORD_V5_BYTES)
            return;
        memcpy(m_stored1264, p, nSize);
        // A version 5 record starts with a complete version 4 record. Its 16 captions of 70 bytes
        // follow at offset 144, and 144 + 16 * 70 = 1264.
        memcpy(m_stored144, p, REPLAY_RECORD_V4_BYTES);
        ApplyCaptions(p + REPLAY_RECORD_V4_BYTES, 16);
        ConvertLayoutV4(m_current, p, &block);
        ApplyBlock(block);
        break;
    case 6:
        // Version 6 comes in two sizes: the full 96-byte block with captions for every slot, or
        // the 17-slot block with 17 captions.
        if (nSize == REPLAY_RECORD_V6_BYTES)
        {
            memcpy(m_stored2688, p, nSize);
            ApplyCaptions(p + CONF_LAYOUT_BLOCK_BYTES, REPLAY_SLOTS);
            // Offsets 8 and 0 are bChatHidden and bMode in the block layout, read here before the
            // block is copied. The chat mode is set before ApplyBlock because Layout and
            // ApplySplit read it.
            m_nChatMode = ChatModeOf(p[8], p[0]);
            memcpy(&block, p, sizeof(block));
            ApplyBlock(block);
        }
        else if (nSize == REPLAY_RECORD_V6S_BYTES)
        {
            memcpy(m_stored1248, p, nSize);
            ApplyCaptions(p + sizeof(ConfLayoutBlock17), REPLAY_SHORT_SLOTS);
            m_nChatMode = ChatModeOf(p[8], p[0]);
            ConfLayoutBlock17 shortBlock;
            memcpy(&shortBlock, p, sizeof(shortBlock));
            ExpandLayoutBlock17(m_current, shortBlock, &block);
            // Only the first 17 slots are reassigned, because the short form carries no ids for
            // the others.
            ApplyBlock(block, REPLAY_SHORT_SLOTS);
        }
        break;
    default:
        break;
    }
}

// Captions go to the window at the same slot index; empty slots are skipped. In collecting mode
// the caption is only stored, and ApplyCollectedPlaces shows it after the windows have moved.
void CDlgReplayPanel::ApplyCaptions(const BYTE* pFields, int nCount)
{
    char szCaption[REPLAY_CAPTION_BYTES];
    for (int i = 0; i < nCount && i < REPLAY_SLOTS; ++i)
    {
        ReadCaptionField(pFields + i * REPLAY_CAPTION_BYTES, szCaption);
        if (m_pVideo[i] == NULL)
            continue;
        if (m_bCollectPlaces)
            m_pVideo[i]->StoreCaption(szCaption);
        else
            m_pVideo[i]->SetCaption(szCaption);
    }
}

// Applies a block in a fixed order: geometry first, then window ids, then the splitter, then
// single view. Each step runs only when its fields differ from m_current. An identical block
// returns at once without touching any window.
void CDlgReplayPanel::ApplyBlock(const ConfLayoutBlock& b, int nSlots)
{
    const ConfLayoutBlock& c = m_current;
    // The shortcut compares everything ApplyBlock acts on, so any differing field continues into
    // the steps below.
    if (!LayoutChanged(c, b) && c.wRefHeight == b.wRefHeight && c.wSplitter == b.wSplitter &&
        c.wFullScreenMedia == b.wFullScreenMedia && SameIds(c, b))
        return;
    if (LayoutChanged(c, b))
    {
        // These fields are copied before Layout because Layout reads the area size, chat flag and
        // main content from m_current, not from its argument.
        m_current.wAreaHeight = b.wAreaHeight;
        m_current.wAreaWidth = b.wAreaWidth;
        m_current.bMainDisplay = b.bMainDisplay;
        m_current.bChatHidden = b.bChatHidden;
        m_current.bChatChoice = b.bChatChoice;
        Layout(b.bMode);
    }
    if (!SameIds(m_current, b))
    {
        // ReassignWindows reads the target ids from m_newIds, which must be set before it runs.
        m_newIds = b;
        ReassignWindows(nSlots);
    }
    if (m_current.wSplitter != b.wSplitter)
    {
        m_current.wSplitter = b.wSplitter;
        // The reference height travels with the splitter because ApplySplit scales the splitter by
        // it.
        m_current.wRefHeight = b.wRefHeight;
        ApplySplit();
    }
    if (m_current.wFullScreenMedia != b.wFullScreenMedia)
    {
        m_current.wFullScreenMedia = b.wFullScreenMedia;
        // SingleView computes its margins from the area size in m_current, so the size must be
        // updated first.
        m_current.wAreaWidth = b.wAreaWidth;
        m_current.wAreaHeight = b.wAreaHeight;
        // A media id of 0 turns single view off, which lays the panel out again in its mode.
        SingleView(b.wFullScreenMedia, b.wFullScreenMedia != 0);
    }
    // The final copy makes m_current equal to the record, including the fields the steps above did
    // not touch.
    m_current = b;
}

// Returns the first slot whose window shows the id, or -1. Slots are scanned over all
// REPLAY_SLOTS, not just those of a short record.
int CDlgReplayPanel::FindSlotShowing(WORD wMediaID) const
{
    for (int i = 0; i < REPLAY_SLOTS; ++i)
        if (m_pVideo[i] != NULL && m_pVideo[i]->GetMediaId() == wMediaID)
            return i;
    return -1;
}

// The first pass makes each slot show its new id, by swapping windows or starting and stopping
// media. SwapWindows updates m_current for both slots it touches. So with ids {5,7} turning into
// {7,5}, slot 0 swaps with slot 1 and slot 1 then already matches. The second pass stops media
// still playing in slots whose new id is 0.
void CDlgReplayPanel::ReassignWindows(int nSlots)
{
    for (int i = 0; i < nSlots; ++i)
    {
        WORD a = m_current.wMediaIds[i], b = m_newIds.wMediaIds[i];
        if (a != b)
        {
            ReplaceWindowMedia(i, a, b, nSlots);
            m_current.wMediaIds[i] = b;
        }
    }
    for (int i = 0; i < nSlots; ++i)
        if (m_current.wMediaIds[i] == 0 && m_pVideo[i] != NULL && m_pVideo[i]->GetMediaId() != 0)
            StartStopMedia(m_pVideo[i]->GetMediaId(), FALSE);
}

// For a new id, a window already showing it is swapped into the slot. Otherwise the old media is
// stopped and the new one started, and the window AssignWindow picked for it is swapped in. A slot
// going empty either swaps its old media towards the slot that will want it, or stops it.
void CDlgReplayPanel::ReplaceWindowMedia(int nSlot, WORD wOld, WORD wNew, int nSlots)
{
    if (wNew != 0)
    {
        int j = FindSlotShowing(wNew);
        if (j < 0)
        {
            StartStopMedia(wOld, FALSE);
            StartStopMedia(wNew, TRUE);
            j = FindSlotShowing(wNew);
        }
        if (j >= 0)
            SwapWindows(nSlot, j);
        return;
    }
    if (wOld == 0)
        return;
    for (int j = 0; j < nSlots; ++j)
        if (m_newIds.wMediaIds[j] == wOld)
        {
            SwapWindows(nSlot, j);
            return;
        }
    StartStopMedia(wOld, FALSE);
}

// Exchanges the two windows' positions, slot numbers and entries in m_pVideo. The ids in m_current
// follow the windows. Equal, out-of-range, null or uncreated slots leave everything unchanged.
void CDlgReplayPanel::SwapWindows(int i, int j)
{
    if (i == j || i < 0 || j < 0 || i >= REPLAY_SLOTS || j >= REPLAY_SLOTS)
        return;
    CReplayVideoWnd* pA = m_pVideo[i];
    CReplayVideoWnd* pB = m_pVideo[j];
    if (pA == NULL || pB == NULL || pA->m_hWnd == NULL || pB->m_hWnd == NULL)
        return;
    // Both rectangles are read before either window moves; otherwise the second read would see the
    // first move.
    CRect rcA = ChildRect(pA), rcB = ChildRect(pB);
    MoveChild(pA, rcB);
    MoveChild(pB, rcA);
    m_pVideo[i] = pB;
    m_pVideo[j] = pA;
    pB->SetSlot(i);
    pA->SetSlot(j);
    m_current.wMediaIds[i] = pB->GetMediaId();
    m_current.wMediaIds[j] = pA->GetMediaId();
    pA->Invalidate();
    pB->Invalidate();
    // The panel repaint is deferred through m_bRepaintPending rather than done here.
    m_bRepaintPending = TRUE;
}

// Prefers a created window already showing the id, then the first window with no media. Returns
// NULL when every window is busy, and records the id in m_current for the chosen slot.
CReplayVideoWnd* CDlgReplayPanel::AssignWindow(WORD wMediaID)
{
    if (wMediaID == 0)
        return NULL;
    for (int i = 0; i < REPLAY_SLOTS; ++i)
        if (m_pVideo[i] != NULL && m_pVideo[i]->GetMediaId() == wMediaID && m_pVideo[i]->m_hWnd != NULL)
        {
            m_current.wMediaIds[i] = wMediaID;
            return m_pVideo[i];
        }
    for (int i = 0; i < REPLAY_SLOTS; ++i)
        if (m_pVideo[i] != NULL && m_pVideo[i]->GetMediaId() == 0)
        {
            m_pVideo[i]->SetMediaId(wMediaID);
            m_current.wMediaIds[i] = wMediaID;
            return m_pVideo[i];
        }
    return NULL;
}

// Unknown ids are ignored; the window is emptied and its slot in m_current cleared.
void CDlgReplayPanel::ReleaseWindow(WORD wMediaID)
{
    int i = FindSlotShowing(wMediaID);
    if (i < 0)
        return;
    m_pVideo[i]->SetMediaId(0);
    m_current.wMediaIds[i] = 0;
}

void CDlgReplayPanel::StartStopMedia(WORD wMediaID, BOOL bStart)
{
    if (wMediaID == 0)
        return;
    if (bStart)
    {
        // The window is assigned before the engine check, so the slot is taken even without an
        // engine. StartVideo runs even when no window was free, with a NULL target window.
        CReplayVideoWnd* pWnd = AssignWindow(wMediaID);
        if (m_pMediaEngine == NULL)
            return;
        m_pMediaEngine->StartVideo(wMediaID, m_hWnd, pWnd != NULL ? pWnd->m_hWnd : NULL, WM_VIDEO_RECEIVED);
        ISonoveilRenderer* pRenderer = m_pMediaEngine->GetRenderer(wMediaID);
        if (pRenderer != NULL && pWnd != NULL)
            pWnd->SetRenderer(pRenderer);
        return;
    }
    int i = FindSlotShowing(wMediaID);
    // The window drops its renderer before the engine stops the video, so it no longer holds the
    // one being stopped.
    if (i >= 0)
        m_pVideo[i]->SetRenderer(NULL);
    if (m_pMediaEngine != NULL)
        m_pMediaEngine->StopVideo(wMediaID);
    ReleaseWindow(wMediaID);
}

// Splits the panel height between a main window above and a window below. For example, a client
// 600 high with a margin of 20 leaves h = 560; a splitter of 384 over a reference of 768 gives y =
// 280. The main window then ends at 279 and the lower one starts at 280.
void CDlgReplayPanel::ApplySplit()
{
    if (m_current.bChatHidden == 1)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    int h = rcClient.Height() - 2 * m_nVMargin;
    if (m_current.wRefHeight == 0)
        m_current.wRefHeight = DEFAULT_REFERENCE_HEIGHT;
    int y = (int)m_current.wSplitter * h / (int)m_current.wRefHeight;
    int nContent = m_current.bMainDisplay;
    CWnd* pMain = NULL;
    // In version 6 the split exists only with the chat pane below, and the screen view is a
    // possible main window. In the other versions the screen view is the lower window, so it
    // cannot also be the main one.
    if (m_nLayoutVersion == 6)
    {
        if (m_nChatMode != REPLAY_CHAT_BELOW)
            return;
        pMain = nContent == CONTENT_VIDEO ? (CWnd*)m_pVideo[0]
                : nContent == CONTENT_MEDIA ? (CWnd*)m_pMediaView
                                            : (CWnd*)m_pScreenView;
    }
    else
        pMain = nContent == CONTENT_VIDEO ? (CWnd*)m_pVideo[0]
                : nContent == CONTENT_MEDIA ? (CWnd*)m_pMediaView
                                            : NULL;
    if (pMain == NULL || pMain->m_hWnd == NULL)
        return;
    CRect rc = ChildRect(pMain);
    rc.bottom = y - 1;
    MoveChild(pMain, rc);
    // The stream engine reads the media view's size at a refresh, so it needs one after the view
    // moves.
    if (pMain == m_pMediaView)
        RefreshStream();
    InvalidateRect(&rc);
    CWnd* pBelow = m_nLayoutVersion == 6 ? (CWnd*)m_pChatPane : (CWnd*)m_pScreenView;
    if (pBelow == NULL || pBelow->m_hWnd == NULL)
        return;
    CRect rcBelow = ChildRect(pBelow);
    rcBelow.top = y;
    MoveChild(pBelow, rcBelow);
}

// Geometry comes from CReplayGeometry::Compute for the client size and the recorded area. Compute
// may change the main content, and that change is kept in m_current. Modes outside
// REPLAY_LAYOUT_COUNT, or a panel without a window, are ignored.
void CDlgReplayPanel::Layout(int nLayout)
{
    if (nLayout < 0 || nLayout >= REPLAY_LAYOUT_COUNT || m_hWnd == NULL)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    ReplayLayoutInput in;
    in.nWidth = rcClient.Width();
    in.nHeight = rcClient.Height();
    in.nAspectWidth = m_current.wAreaWidth;
    in.nAspectHeight = m_current.wAreaHeight;
    in.nLayoutVersion = m_nLayoutVersion;
    in.bChatShown = m_current.bChatHidden != 1;
    BYTE bContent = m_current.bMainDisplay;
    // The auxiliary rectangle starts empty, so a mode without an inset or chat pane leaves none.
    m_rcAux = EMPTY_RECT;
    CReplayGeometry::Compute(nLayout, in, &bContent, &m_rects);
    m_current.bMainDisplay = bContent;
    m_nVMargin = m_rects.nVMargin;
    m_nHMargin = 0;
    m_nLeftStripWidth = m_rects.nLeftStripWidth;
    m_current.bMode = (uint8_t)nLayout;
    ApplyLayout(nLayout);
    // Mode 7 repaints only the first two video windows, and mode 11 redraws and erases every child
    // at once. The other modes leave the repaint to m_bRepaintPending.
    if (nLayout == 7)
    {
        for (int i = 0; i < 2; ++i)
            if (m_pVideo[i] != NULL)
                m_pVideo[i]->Invalidate();
    }
    else if (nLayout == 11)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    else
        m_bRepaintPending = TRUE;
}

// In collecting mode moves are only recorded, one entry per window. A later move replaces the
// rectangle, and a repaint asked by any of the moves is kept. ApplyCollectedPlaces performs them
// later.
void CDlgReplayPanel::MoveChild(CWnd* pWnd, const RECT& rc, BOOL bRepaint)
{
    if (pWnd == NULL || pWnd->m_hWnd == NULL)
        return;
    if (!m_bCollectPlaces)
    {
        pWnd->MoveWindow(&rc, bRepaint);
        return;
    }
    for (CollectedPlace& place : m_places)
        if (place.pWnd == pWnd)
        {
            place.rc = rc;
            place.bRepaint = place.bRepaint || bRepaint;
            return;
        }
    m_places.push_back(CollectedPlace{pWnd, rc, bRepaint});
}

// A pending collected place wins over the window's real position. Successive moves during
// collection, such as a swap, then see each other's results.
CRect CDlgReplayPanel::ChildRect(CWnd* pWnd)
{
    for (const CollectedPlace& place : m_places)
        if (place.pWnd == pWnd)
            return place.rc;
    CRect rc;
    pWnd->GetWindowRect(&rc);
    ScreenToClient(&rc);
    return rc;
}

void CDlgReplayPanel::ApplyCollectedPlaces()
{
    std::vector<CollectedPlace> places;
    // The list is taken out first, so m_places is empty while windows move and ChildRect reads
    // real positions again.
    places.swap(m_places);
    BOOL bMediaMoved = FALSE;
    for (const CollectedPlace& place : places)
    {
        if (place.pWnd->m_hWnd == NULL)
            continue;
        CRect rcNow;
        place.pWnd->GetWindowRect(&rcNow);
        ScreenToClient(&rcNow);
        // Windows already at their place are not moved, which avoids needless repaints.
        if (rcNow != CRect(place.rc))
        {
            place.pWnd->MoveWindow(&place.rc, place.bRepaint);
            bMediaMoved = bMediaMoved || place.pWnd == m_pMediaView;
        }
    }
    // The stream engine reads the media view's size at a refresh: the refreshes inside the drain saw the
    // place it had before.
    if (bMediaMoved)
        RefreshStream();
    for (CReplayVideoWnd* pWnd : m_pVideo)
        if (pWnd != NULL)
            pWnd->ShowStoredCaption();
}

void CDlgReplayPanel::RefreshStream()
{
    // The engine ignores a refresh without a player.
    if (m_api.pfnFlumecastRefresh != NULL)
        m_api.pfnFlumecastRefresh(m_hStreamEngine);
}

// With video or media as main content and chat shown, the screen view takes the lower fraction N/D
// of the main cell, and the main cell shrinks above it. For example, a main cell from 0 to 600
// with N = 1 and D = 4 gives v = 450, so the inset covers 450 to 600.
void CDlgReplayPanel::PlaceScreenInset()
{
    int nContent = m_current.bMainDisplay;
    if (m_current.bChatHidden == 1 || (nContent != CONTENT_VIDEO && nContent != CONTENT_MEDIA))
        return;
    RECT& M = m_rects.rcMain;
    int v = (M.bottom - M.top) * (m_rects.nFractionD - m_rects.nFractionN) / m_rects.nFractionD;
    m_rcAux = M;
    m_rcAux.top = v;
    M.bottom = v;
    MoveChild(m_pScreenView, m_rcAux);
    if (m_pScreenEngine != NULL)
        m_pScreenEngine->SetPosition(m_pScreenView->m_hWnd, m_rcAux);
    if (m_pScreenView != NULL && m_pScreenView->m_hWnd != NULL)
        m_pScreenView->ShowWindow(SW_SHOW);
}

// With chat left, the pane takes the left strip. With chat below, it runs from the main cell's
// bottom to the client height less the margin, and in mode 11 it ends at the first cell's right
// edge. Any other mode hides the pane with an empty rectangle.
void CDlgReplayPanel::PlaceChatPane(int nLayout)
{
    if (m_nChatMode == REPLAY_CHAT_LEFT)
        m_rcAux = m_rects.rcLeftStrip;
    else if (m_nChatMode == REPLAY_CHAT_BELOW)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        const RECT& M = m_rects.rcMain;
        m_rcAux = M;
        m_rcAux.top = M.bottom;
        m_rcAux.bottom = rcClient.Height() - m_nVMargin;
        if (nLayout == 11)
            m_rcAux.right = m_rects.rcCells[0].right;
    }
    else
    {
        MoveChild(m_pChatPane, EMPTY_RECT);
        return;
    }
    MoveChild(m_pChatPane, m_rcAux);
    if (m_pChatPane != NULL && m_pChatPane->m_hWnd != NULL)
        m_pChatPane->ShowWindow(SW_SHOW);
}

void CDlgReplayPanel::ApplyLayout(int nLayout)
{
    // The screen view is emptied first; only the inset or main-cell placement below gives it an
    // area again.
    MoveChild(m_pScreenView, EMPTY_RECT);
    if (CWnd* pMain = GetParent())
        pMain->Invalidate();
    if (m_nLayoutVersion == 2 || m_nLayoutVersion == 4)
        PlaceScreenInset();
    else if (m_nLayoutVersion == 6)
        PlaceChatPane(nLayout);
    int nContent = m_current.bMainDisplay;
    const RECT& M = m_rects.rcMain;
    MoveChild(m_pVideo[0], nContent == CONTENT_VIDEO ? M : EMPTY_RECT);
    MoveChild(m_pMediaView, nContent == CONTENT_MEDIA ? M : EMPTY_RECT);
    RefreshStream();
    // Video and media have their own windows in the main cell; the screen view keeps the inset (or nothing)
    // there so that it never covers them. Every other content takes the screen view to the main cell: the
    // screen engine draws there for documents and screen broadcast; for what the player cannot show
    // (co-browsing, values it does not know) the view covers what the previous content left.
    if (nContent != CONTENT_VIDEO && nContent != CONTENT_MEDIA)
    {
        MoveChild(m_pScreenView, M);
        if (m_pScreenEngine != NULL && (nContent == CONTENT_DOCUMENTS || nContent == CONTENT_SCREEN))
            m_pScreenEngine->SetPosition(m_pScreenView->m_hWnd, M);
    }
    // When video is the main content, window 0 fills the main cell, so the cells start at window
    // 1.
    int nFirst = nContent == CONTENT_VIDEO ? 1 : 0;
    for (int k = 0; k < REPLAY_CELLS; ++k)
        MoveChild(m_pVideo[nFirst + k], k < m_rects.nCells ? m_rects.rcCells[k] : EMPTY_RECT);
    // The extra width of the main cell applies only after the children are placed, and it is used
    // up once.
    m_rects.rcMain.right += m_rects.nMainGrowAfter;
    m_rects.nMainGrowAfter = 0;
}

// Off relays out the current mode. On gives the window showing the id the whole width between the
// vertical margins from ComputeMargins, and empties every other window. If no window shows the id,
// the first empty window takes the full area. The moves ask for no repaint; one Invalidate covers
// them all.
void CDlgReplayPanel::SingleView(WORD wMediaID, BOOL bOn)
{
    if (!bOn)
    {
        Layout(m_current.bMode);
        return;
    }
    CRect rcClient;
    GetClientRect(&rcClient);
    int ym = CReplayGeometry::ComputeMargins(rcClient.Width(), rcClient.Height(), m_current.wAreaWidth,
                                             m_current.wAreaHeight, NULL);
    RECT rcFull = {0, ym, rcClient.Width(), rcClient.Height() - ym};
    BOOL bFound = FALSE;
    for (int i = 0; i < REPLAY_SLOTS; ++i)
    {
        if (m_pVideo[i] == NULL || m_pVideo[i]->m_hWnd == NULL)
            continue;
        if (m_pVideo[i]->GetMediaId() == wMediaID)
        {
            m_pVideo[i]->ShowWindow(SW_SHOW);
            MoveChild(m_pVideo[i], rcFull, FALSE);
            bFound = TRUE;
        }
        else
            MoveChild(m_pVideo[i], EMPTY_RECT, FALSE);
    }
    if (!bFound)
        for (int i = 0; i < REPLAY_SLOTS; ++i)
            if (m_pVideo[i] != NULL && m_pVideo[i]->m_hWnd != NULL && m_pVideo[i]->GetMediaId() == 0)
            {
                MoveChild(m_pVideo[i], rcFull, FALSE);
                break;
            }
    if (m_pScreenEngine != NULL)
    {
        m_rcAux = EMPTY_RECT;
        MoveChild(m_pScreenView, EMPTY_RECT);
        m_pScreenEngine->SetPosition(m_pScreenView->m_hWnd, EMPTY_RECT);
    }
    Invalidate();
}
