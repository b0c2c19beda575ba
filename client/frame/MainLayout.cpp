// CMainLayout: places the main dialog's windows from the layout geometry.
#include "MainLayout.h"

#include <string.h>
#include "ConfSession.h"
#include "DlgChat.h"
#include "DlgConfInfoBar.h"
#include "DlgAudioLevel.h"
#include "DlgDocList.h"
#include "DlgFullScreenBar.h"
#include "DlgMainToolbar.h"
#include "DlgMediaPlayer.h"
#include "DlgSecondDisplay.h"
#include "ChildPlace.h"
#include "DlgShareArea.h"
#include "DlgUserList.h"
#include "DlgWhiteboard.h"
#include "ScopedGuards.h"
#include "SkinConfig.h"
#include "VDlgMain.h"
#include "Vdlgbase.h"
#include "WebFrame.h"

using namespace VideoLayout;

namespace
{
// Converts the rectangle to position and size. It does nothing when the pointer is null or has no
// window.
void MoveTo(CWnd* pWnd, const RECT& rc, BOOL bRepaint)
{
    if (HasWindow(pWnd))
        pWnd->MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, bRepaint);
}

void Show(CWnd* pWnd, BOOL bShow)
{
    if (HasWindow(pWnd))
        pWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

// Tab buttons of the left column (a 2-pixel overlap) and their height.
const int kTabHeight = 31;
} // namespace

// Starts with data layout state 0, no drag and no saved cursor.
CMainLayout::CMainLayout(VDlgMain& dlg)
    : m_dlg(dlg), m_nDataLayoutState(0), m_bDragActive(FALSE), m_hPrevCursor(NULL)
{
    m_ptDragStart.x = m_ptDragStart.y = 0;
}

// Margins are read from the dialog's current values, which the full-screen paths rewrite before
// laying out. The chat counts as hidden only when the flag is exactly 1.
LayoutInput CMainLayout::MakeInput(int nMode, int cx, int cy, int nTrainingTiles) const
{
    LayoutInput in;
    in.cx = cx;
    in.cy = cy;
    in.margins.nTop = m_dlg.m_wTopMargin;
    in.margins.nBottom = m_dlg.m_wBottomMargin;
    in.margins.nAudio = m_dlg.m_wAudioMargin;
    in.margins.nLeft = m_dlg.m_wLeftMargin;
    in.margins.nChat = m_dlg.m_wChatMargin;
    in.nMode = nMode;
    in.bChatHidden = m_dlg.m_layout.bChatHidden == 1;
    in.nTrainingTiles = nTrainingTiles;
    return in;
}

// Nothing happens without a window or with an empty client area. An out-of-range mode skips
// RunLayout but still runs AfterLayout, and a valid mode reaches AfterLayout both inside RunLayout
// and here.
void CMainLayout::ApplyLayout(BOOL bRepaint)
{
    if (m_dlg.GetSafeHwnd() == NULL)
        return;
    CRect rcClient;
    m_dlg.GetClientRect(&rcClient);
    if (rcClient.Width() <= 0 || rcClient.Height() <= 0)
        return;
    if (m_dlg.m_layout.bMode < MODE_COUNT)
        RunLayout(m_dlg.m_layout.bMode, bRepaint);
    AfterLayout();
    // Clearing the flag here limits a repaint suppression, such as the one ToggleChatArea sets, to
    // a single layout pass.
    m_dlg.m_bSuppressRepaint = FALSE;
}

void CMainLayout::RunLayout(int nMode, BOOL bRepaint)
{
    if (nMode < 0 || nMode >= MODE_COUNT || m_dlg.GetSafeHwnd() == NULL)
        return;
    // 1. Client size and mode.
    CRect rcClient;
    m_dlg.GetClientRect(&rcClient);
    const int W = rcClient.Width(), H = rcClient.Height();
    // The change is measured before the mode is stored. The mode is stored even when the client
    // area is empty and the pass stops below.
    const BOOL bModeChanged = m_dlg.m_layout.bMode != nMode;
    m_dlg.m_layout.bMode = (uint8_t)nMode;
    if (W <= 0 || H <= 0)
        return;
    int nTiles = 0;
    // Training mode never keeps video as its main display; it switches to documents.
    // FillTrainingSlots packs the busy windows and returns the tile count that the geometry uses.
    if (nMode == MODE_TRAINING)
    {
        if (m_dlg.m_layout.bMainDisplay == DISPLAY_VIDEO)
            m_dlg.m_layout.bMainDisplay = DISPLAY_DOCUMENTS;
        nTiles = FillTrainingSlots();
    }

    // 2-4. The rectangles.
    LayoutGeometry geo;
    // When the geometry cannot be computed, the previous rectangles and windows stay as they were.
    if (!ComputeLayout(MakeInput(nMode, W, H, nTiles), geo))
        return;
    memcpy(m_dlg.m_rcLayout, geo.rc, sizeof(geo.rc));
    m_dlg.m_layout.wAreaWidth = (uint16_t)geo.nAreaWidth;
    m_dlg.m_layout.wAreaHeight = (uint16_t)geo.nAreaHeight;

    // 5-7. Frame windows, left column, chat.
    MoveFrameWindows(nMode == MODE_TWO || !m_dlg.m_bSuppressRepaint);
    PlaceLeftColumnTabs();
    // Only 1PLUS4 puts the chat below the data area; every other mode puts it in the left column.
    if (nMode == MODE_1PLUS4)
        PlaceChatPanel();
    else
        PlaceChatInLeftColumn();

    // 8-9. Main display and video windows.
    PlaceVideoWindows(PlaceMainDisplay(m_dlg.m_rcLayout[RECT_DATA]));

    // 10. Repaint the video area when the mode changed.
    if (bModeChanged && bRepaint)
    {
        // In training mode the left column belongs to the video area, so the tabs are placed again
        // and the repaint starts at x 0 instead of the left margin.
        if (nMode == MODE_TRAINING)
        {
            PlaceLeftColumnTabs();
            RepaintVideoArea(0);
        }
        else
        {
            RepaintVideoArea(m_dlg.m_wLeftMargin);
        }
    }
    if (nMode == MODE_TWO)
        m_dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);

    // 11.
    AfterLayout();
}

void CMainLayout::MoveFrameWindows(BOOL bRepaint)
{
    MoveTo(m_dlg.m_pToolbar, m_dlg.m_rcLayout[RECT_TOOLBAR], bRepaint);
    MoveTo(m_dlg.m_pInfoBar, m_dlg.m_rcLayout[RECT_INFO_BAR], bRepaint);
    MoveTo(m_dlg.m_pAudioLevel, m_dlg.m_rcLayout[RECT_AUDIO], bRepaint);
}

void CMainLayout::PlaceLeftColumnTabs()
{
    // The user-list tab, the user list and the document list must all have windows. Otherwise
    // nothing in the column moves.
    if (m_dlg.m_btnUserListTab.GetSafeHwnd() == NULL || !HasWindow(m_dlg.m_pUserListDlg) ||
        !HasWindow(m_dlg.m_pDocList))
        return;
    const RECT& rc = m_dlg.m_rcLayout[RECT_LEFT_COLUMN];
    // The two tabs overlap by two pixels, at x 0 and x 101. With a column top of 81, the tabs span
    // 81 to 112 and the panels start at 112.
    m_dlg.m_btnUserListTab.MoveWindow(0, rc.top, 103, kTabHeight, TRUE);
    if (m_dlg.m_btnFileListTab.GetSafeHwnd() != NULL)
        m_dlg.m_btnFileListTab.MoveWindow(101, rc.top, 104, kTabHeight, TRUE);
    // A column starting at y 0 has no room above it, so the tabs are hidden.
    const BOOL bShowTabs = rc.top != 0;
    m_dlg.m_btnUserListTab.ShowWindow(bShowTabs ? SW_SHOW : SW_HIDE);
    if (m_dlg.m_btnFileListTab.GetSafeHwnd() != NULL)
        m_dlg.m_btnFileListTab.ShowWindow(bShowTabs ? SW_SHOW : SW_HIDE);
    RECT rcPanel = rc;
    rcPanel.top += kTabHeight;
    // Both panels share one rectangle; which one is in front is left to the tabs.
    MoveTo(m_dlg.m_pUserListDlg, rcPanel, TRUE);
    MoveTo(m_dlg.m_pDocList, rcPanel, TRUE);
}

void CMainLayout::PlaceChatInLeftColumn()
{
    if (!HasWindow(m_dlg.m_pChat))
        return;
    MoveTo(m_dlg.m_pChat, m_dlg.m_rcLayout[RECT_CHAT], TRUE);
    m_dlg.m_pChat->ShowWindow(SW_SHOW);
    m_dlg.m_pChat->Repaint();
}

void CMainLayout::PlaceChatPanel()
{
    // The geometry already holds the panel's place below the large cell (a strip when hidden).
    if (HasWindow(m_dlg.m_pChat))
    {
        MoveTo(m_dlg.m_pChat, m_dlg.m_rcLayout[RECT_CHAT], TRUE);
        // A hidden chat is still moved into its strip, but it is neither shown nor repainted.
        if (m_dlg.m_layout.bChatHidden != 1)
        {
            m_dlg.m_pChat->ShowWindow(SW_SHOW);
            m_dlg.m_pChat->Repaint();
        }
    }
    // The data rectangle is invalidated even when the dialog has no chat window.
    m_dlg.InvalidateRect(&m_dlg.m_rcLayout[RECT_DATA], TRUE);
}

void CMainLayout::ShowShareAreaForRole()
{
    // Callers check that the share area has a window before calling, since it is used without a
    // check here.
    CDlgShareArea* pShare = m_dlg.m_pShareArea;
    if (m_dlg.IsOwnPresenter())
    {
        // The presenter's own screen shows through a hole where the area is: the area itself stays hidden.
        pShare->ShowArea(0);
        pShare->EnableTracking(1);
    }
    else
        pShare->ShowArea(SW_SHOW);
}

BOOL CMainLayout::PlaceMainDisplay(const RECT& rcData)
{
    // The plan gives a mask of windows to hide and one window to place in the data rectangle.
    const MainDisplayPlan plan = PlanMainDisplay(m_dlg.m_layout.bMainDisplay);
    CWnd* pWhiteboard = m_dlg.m_pWhiteboard;
    CWnd* pMedia = m_dlg.m_pMediaPlayer;
    CWnd* pWeb = m_dlg.m_pWebFrame;
    CDlgShareArea* pShare = m_dlg.m_pShareArea;

    if (plan.nHide & WND_WHITEBOARD)
        Show(pWhiteboard, FALSE);
    if ((plan.nHide & WND_SHARE_AREA) && HasWindow(pShare))
    {
        pShare->ShowArea(0);
        pShare->EnableTracking(0);
    }
    if (plan.nHide & WND_MEDIA)
        Show(pMedia, FALSE);
    if (plan.nHide & WND_WEB)
        Show(pWeb, FALSE);

    CWnd* pPlaced = NULL;
    switch (plan.nPlaced)
    {
    case WND_VIDEO0:
        pPlaced = m_dlg.m_pVideo[0];
        MoveTo(pPlaced, rcData, TRUE);
        Show(pPlaced, TRUE);
        break;
    case WND_WHITEBOARD:
        pPlaced = pWhiteboard;
        MoveTo(pPlaced, rcData, TRUE);
        Show(pPlaced, TRUE);
        break;
    case WND_SHARE_AREA:
        pPlaced = pShare;
        if (HasWindow(pShare))
        {
            MoveTo(pShare, rcData, TRUE);
            pShare->SetDispArea(&rcData);
            ShowShareAreaForRole();
        }
        break;
    case WND_MEDIA:
        pPlaced = pMedia;
        MoveTo(pPlaced, rcData, TRUE);
        Show(pPlaced, TRUE);
        break;
    case WND_WEB:
        // The media player is moved to the data rectangle but kept hidden under the web frame.
        MoveTo(pMedia, rcData, TRUE);
        Show(pMedia, FALSE);
        pPlaced = pWeb;
        MoveTo(pPlaced, rcData, TRUE);
        Show(pPlaced, TRUE);
        break;
    default:
        // An unknown plan returns before m_pDataAreaWnd is updated and before the frame is drawn.
        return FALSE;
    }
    m_dlg.m_pDataAreaWnd = pPlaced;

    // A one-pixel frame in the line colour around the data area.
    CClientDC dc(&m_dlg);
    CBrush brush(g_crLineCol);
    RECT rcFrame = rcData;
    // Inflating by one pixel puts the frame just outside the data rectangle, so the placed window
    // does not cover it.
    InflateRect(&rcFrame, 1, 1);
    dc.FrameRect(&rcFrame, &brush);
    return plan.bVideoInData ? TRUE : FALSE;
}

void CMainLayout::PlaceVideoWindows(BOOL bVideoInData)
{
    // RectIndexOfSlot maps each slot to its cell, giving a negative value when the slot has no
    // cell. Windows are moved without repainting.
    for (int nSlot = 0; nSlot < VIDEO_WINDOWS; nSlot++)
    {
        Vdlgbase* pVideo = m_dlg.m_pVideo[nSlot];
        if (!HasWindow(pVideo))
            continue;
        const int nRect = RectIndexOfSlot(nSlot, bVideoInData != FALSE);
        if (nRect < 0)
        {
            // Window 0 is the data area; the last window keeps its place but has no cell to show in.
            if (nSlot != 0 || !bVideoInData)
                pVideo->ShowWindow(SW_HIDE);
            continue;
        }
        const RECT& rc = m_dlg.m_rcLayout[nRect];
        if (IsRectEmpty(&rc))
        {
            pVideo->ShowWindow(SW_HIDE);
            continue;
        }
        MoveTo(pVideo, rc, FALSE);
        pVideo->ShowWindow(SW_SHOW);
    }
}

void CMainLayout::RepaintVideoArea(int nLeft)
{
    CRect rcClient;
    m_dlg.GetClientRect(&rcClient);
    // The region runs from nLeft to the right edge, between the top and bottom margins.
    RECT rc = {nLeft, m_dlg.m_wTopMargin, rcClient.Width(), rcClient.Height() - m_dlg.m_wBottomMargin};
    m_dlg.RedrawWindow(&rc, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CMainLayout::RepaintVideoWindow(int nSlot)
{
    Vdlgbase* pVideo = m_dlg.GetVideoWindow(nSlot);
    if (HasWindow(pVideo))
        pVideo->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CMainLayout::AfterLayout()
{
    // 1. The controlled presenter's layout goes to the others; during a relogin the login record and the own
    // user are the relogin thread's, so the sync waits for the rebuild.
    if (m_dlg.Session().IsReconnecting())
        HoldSync();
    else
    {
        ConfLoginInfo* pInfo = m_dlg.Session().GetLoginInfo();
        // The layout is sent only when the own user has lead state 2 in conference mode 1.
        // AfterHeldLayout sends it the same way later.
        if (pInfo != NULL && pInfo->bConfMode == 1 && m_dlg.Session().GetOwnLeadState() == 2)
            m_dlg.SyncLayout();
    }
    // 2. A conference recording takes the new layout.
    m_dlg.RecordLayout(sizeof(ConfLayoutRecord));
    // 3. The second display follows.
    if (HasWindow(m_dlg.m_pSecondDisplay))
        m_dlg.m_pSecondDisplay->Layout();
}

void CMainLayout::AfterHeldLayout()
{
    // The recording and the second display took the layout when it was made: only the sync was held. It goes
    // out as the controlled presenter's, and waits while the own user is not that (yet).
    if (!m_bSyncHeld || m_dlg.Session().IsReconnecting())
        return;
    ConfLoginInfo* pInfo = m_dlg.Session().GetLoginInfo();
    if (pInfo == NULL || pInfo->bConfMode != 1 || m_dlg.Session().GetOwnLeadState() != 2)
        return;
    m_bSyncHeld = FALSE;
    m_dlg.SyncLayout();
}

int CMainLayout::FillTrainingSlots()
{
    bool busy[VIDEO_WINDOWS];
    // A window is busy when it exists and shows a nonzero media id.
    for (int k = 0; k < VIDEO_WINDOWS; k++)
        busy[k] = m_dlg.m_pVideo[k] != NULL && m_dlg.m_pVideo[k]->GetMediaId() != 0;
    int nTiles = 0;
    const std::vector<std::pair<int, int>> swaps = PlanTrainingSwaps(busy, nTiles);
    // The swaps are applied in the planned order, so each pair refers to the array as already
    // changed by the earlier swaps.
    for (size_t i = 0; i < swaps.size(); i++)
        SwapVideoWindows(m_dlg.m_pVideo[swaps[i].first], m_dlg.m_pVideo[swaps[i].second]);
    return nTiles;
}

void CMainLayout::SwapVideoWindows(Vdlgbase* pA, Vdlgbase* pB)
{
    if (pA == NULL || pB == NULL || pA == pB || !HasWindow(pA) || !HasWindow(pB))
        return;
    // The lock on m_csVideo covers the checks and the whole exchange.
    CScopedLock lock(m_dlg.m_csVideo);
    const int nSlotA = pA->GetSlotNumber(), nSlotB = pB->GetSlotNumber();
    // A window whose slot number does not match its array place leaves everything unchanged.
    if (nSlotA < 0 || nSlotA >= VIDEO_WINDOWS || nSlotB < 0 || nSlotB >= VIDEO_WINDOWS ||
        m_dlg.m_pVideo[nSlotA] != pA || m_dlg.m_pVideo[nSlotB] != pB)
        return;
    // When video is the main display, the data-area pointer follows the window that moves into the
    // data slot.
    if (m_dlg.m_layout.bMainDisplay == DISPLAY_VIDEO)
    {
        if (m_dlg.m_pDataAreaWnd == pA)
            m_dlg.m_pDataAreaWnd = pB;
        else if (m_dlg.m_pDataAreaWnd == pB)
            m_dlg.m_pDataAreaWnd = pA;
    }
    // Positions (and with them whether each is shown), slot numbers, array places, fit, media-id list.
    const RECT rcA = RectInParent(pA), rcB = RectInParent(pB);
    const BOOL bShownA = pA->IsWindowVisible(), bShownB = pB->IsWindowVisible();
    MoveTo(pA, rcB, TRUE);
    MoveTo(pB, rcA, TRUE);
    pA->ShowWindow(bShownB ? SW_SHOW : SW_HIDE);
    pB->ShowWindow(bShownA ? SW_SHOW : SW_HIDE);
    pA->SetRecordOption(nSlotB);
    pB->SetRecordOption(nSlotA);
    // For example, with A in slot 1 and B in slot 3, afterwards m_pVideo[1] is B and m_pVideo[3]
    // is A. wMediaIds[3] then holds A's id and wMediaIds[1] holds B's.
    m_dlg.m_pVideo[nSlotA] = pB;
    m_dlg.m_pVideo[nSlotB] = pA;
    pA->ApplyFitMode();
    pB->ApplyFitMode();
    m_dlg.m_layout.wMediaIds[nSlotB] = pA->GetMediaId();
    m_dlg.m_layout.wMediaIds[nSlotA] = pB->GetMediaId();
}

void CMainLayout::LayoutTrainingColumn(int nDelta)
{
    if (m_dlg.GetSafeHwnd() == NULL)
        return;
    CRect rcClient;
    m_dlg.GetClientRect(&rcClient);
    LayoutGeometry geo;
    // Only the left column and the first two cells are recomputed. The tile count is 2 for a
    // positive delta and 1 otherwise.
    if (!ComputeLayout(MakeInput(MODE_TRAINING, rcClient.Width(), rcClient.Height(), nDelta > 0 ? 2 : 1), geo))
        return;
    m_dlg.m_rcLayout[RECT_LEFT_COLUMN] = geo.rc[RECT_LEFT_COLUMN];
    m_dlg.m_rcLayout[RECT_FIRST_CELL] = geo.rc[RECT_FIRST_CELL];
    m_dlg.m_rcLayout[RECT_FIRST_CELL + 1] = geo.rc[RECT_FIRST_CELL + 1];
    Vdlgbase* p0 = m_dlg.m_pVideo[0];
    Vdlgbase* p1 = m_dlg.m_pVideo[1];
    // An empty window 0 with a busy window 1 swap, so the shown video takes the first cell.
    if (p0 != NULL && p1 != NULL && p0->GetMediaId() == 0 && p1->GetMediaId() != 0)
        SwapVideoWindows(p0, p1);
    for (int nSlot = 0; nSlot < 2; nSlot++)
    {
        Vdlgbase* pVideo = m_dlg.m_pVideo[nSlot];
        if (!HasWindow(pVideo))
            continue;
        const RECT& rc = m_dlg.m_rcLayout[RECT_FIRST_CELL + nSlot];
        MoveTo(pVideo, rc, TRUE);
        pVideo->ShowWindow(IsRectEmpty(&rc) ? SW_HIDE : SW_SHOW);
    }
    PlaceLeftColumnTabs();
}

void CMainLayout::SetMainDisplay(int nCode)
{
    m_dlg.m_layout.bMainDisplay = (uint8_t)nCode;
    // ApplyLayout runs without the mode-change repaint, so every video window is repainted
    // afterwards instead.
    ApplyLayout(FALSE);
    for (int nSlot = 0; nSlot < VIDEO_WINDOWS; nSlot++)
        RepaintVideoWindow(nSlot);
}

void CMainLayout::ShowMainVideo()
{
    // Nothing happens in training mode, which never shows video as its main display, or when video
    // is already shown.
    if (m_dlg.m_layout.bMode == MODE_TRAINING || m_dlg.m_layout.bMainDisplay == DISPLAY_VIDEO)
        return;
    SetMainDisplay(DISPLAY_VIDEO);
}

void CMainLayout::ShowMainDocuments()
{
    // The data area and the whiteboard are redrawn even when documents were already the main
    // display.
    if (m_dlg.m_layout.bMainDisplay != DISPLAY_DOCUMENTS)
        SetMainDisplay(DISPLAY_DOCUMENTS);
    m_dlg.InvalidateRect(&m_dlg.m_rcLayout[RECT_DATA], TRUE);
    if (HasWindow(m_dlg.m_pWhiteboard))
        m_dlg.m_pWhiteboard->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CMainLayout::ShowMainScreen()
{
    if (m_dlg.m_layout.bMainDisplay != DISPLAY_SCREEN)
        SetMainDisplay(DISPLAY_SCREEN);
}

void CMainLayout::ShowMainMedia()
{
    if (m_dlg.m_layout.bMainDisplay != DISPLAY_MEDIA)
        SetMainDisplay(DISPLAY_MEDIA);
}

void CMainLayout::ShowMainWeb()
{
    if (m_dlg.m_layout.bMainDisplay != DISPLAY_WEB)
        SetMainDisplay(DISPLAY_WEB);
}

void CMainLayout::ToggleChatArea()
{
    // The suppression makes this pass move the frame windows without repainting them (except in
    // MODE_TWO). ApplyLayout clears it again.
    ToggleChatFlags(m_dlg.m_layout.bChatHidden, m_dlg.m_layout.bChatChoice);
    m_dlg.m_bSuppressRepaint = TRUE;
    ApplyLayout(FALSE);
    RepaintSplitterBand();
    // The chat panel's hide/show button follows, whichever command switched the chat area.
    if (HasWindow(m_dlg.m_pChat))
        m_dlg.m_pChat->UpdateTexts();
}

void CMainLayout::SetChatHidden(BOOL bForce)
{
    // Forcing hides the chat and updates the toolbar only. Without force, the user's own choice
    // comes back and the chat panel's texts follow.
    if (bForce)
    {
        m_dlg.m_layout.bChatHidden = 1;
        if (HasWindow(m_dlg.m_pToolbar))
            m_dlg.m_pToolbar->SetChatAreaFlag(1);
        return;
    }
    m_dlg.m_layout.bChatHidden = m_dlg.m_layout.bChatChoice;
    if (HasWindow(m_dlg.m_pToolbar))
        m_dlg.m_pToolbar->SetChatAreaFlag(m_dlg.m_layout.bChatHidden == 1 ? 1 : 0);
    if (HasWindow(m_dlg.m_pChat))
        m_dlg.m_pChat->UpdateTexts();
}

void CMainLayout::SetDefaultUI()
{
    m_dlg.m_layout.bMainDisplay = DISPLAY_VIDEO;
    m_dlg.m_layout.bChatHidden = 0;
    m_dlg.m_layout.bChatChoice = 0;
    // The defaults are video as main display and the chat shown, laid out as 1PLUS4.
    RunLayout(MODE_1PLUS4, TRUE);
    // The splitter's reference (the work area's height and the chat panel's top), then AfterLayout.
    m_dlg.UpdateSplitterInfo();
    RepaintSplitterBand();
    RepaintEmptyVideoWindows();
    if (HasWindow(m_dlg.m_pToolbar))
        m_dlg.m_pToolbar->SetChatAreaFlag(0);
    if (HasWindow(m_dlg.m_pChat))
        m_dlg.m_pChat->UpdateTexts();
}

void CMainLayout::RepaintSplitterBand()
{
    if (m_dlg.m_layout.bChatHidden == 1 || !HasWindow(m_dlg.m_pChat))
        return;
    const RECT rcChat = RectInParent(m_dlg.m_pChat);
    // Invalidates the four-pixel band just above the chat panel. Nothing happens while the chat is
    // hidden.
    RECT rcBand = {rcChat.left, rcChat.top - 4, rcChat.right, rcChat.top};
    m_dlg.InvalidateRect(&rcBand, TRUE);
}

void CMainLayout::RepaintEmptyVideoWindows()
{
    bool busy[VIDEO_WINDOWS];
    for (int k = 0; k < VIDEO_WINDOWS; k++)
        busy[k] = m_dlg.m_pVideo[k] != NULL && m_dlg.m_pVideo[k]->GetMediaId() != 0;
    const std::vector<int> slots = EmptyWindowsToRepaint(busy, m_dlg.m_layout.bMainDisplay);
    for (size_t i = 0; i < slots.size(); i++)
        RepaintVideoWindow(slots[i]);
}

BOOL CMainLayout::OnLayoutCommand(UINT nID)
{
    // The numbered layouts, the chat switch and the first main displays leave a full-screen video first.
    if (m_dlg.m_pFullScreenVideo != NULL && ((nID >= 32900 && nID <= 32910) || (nID >= 32842 && nID <= 32844)))
        SetVideoFullScreen(0, NULL);
    switch (nID)
    {
    case 33000: // the data layout: documents in a single cell
        // The state is 1 only while 33000 falls through. A direct 32900 therefore always resets
        // the main display to video, and both paths leave the state at 2.
        m_nDataLayoutState = 1;
        if (m_dlg.m_layout.bMainDisplay == DISPLAY_VIDEO)
            ShowMainDocuments();
        [[fallthrough]]; // then the single layout's steps
    case 32900:
        if (m_nDataLayoutState != 1)
            m_dlg.m_layout.bMainDisplay = DISPLAY_VIDEO;
        SetChatHidden(0);
        RunLayout(MODE_SINGLE, TRUE);
        m_nDataLayoutState = 2;
        return TRUE;
    case 32926: // the standard layout: video in the data area, one large and 4
        ShowMainVideo();
        // The id is rewritten so that the common path below lays out the mode.
        nID = LayoutCommandOfMode(MODE_1PLUS4);
        break;
    case 32927: // the video layout: video in the data area, one large and 7
        m_dlg.m_layout.bMainDisplay = DISPLAY_VIDEO;
        // As with 32926, the rewritten id goes through the common path below.
        nID = LayoutCommandOfMode(4);
        break;
    case 32999:
        SetChatHidden(0);
        SetDefaultUI();
        return TRUE;
    case 32910:
        ToggleChatArea();
        return TRUE;
    case 32842:
        ShowMainVideo();
        return TRUE;
    case 32843:
        ShowMainDocuments();
        return TRUE;
    case 32844:
        ShowMainScreen();
        return TRUE;
    case 32845:
        ShowMainMedia();
        return TRUE;
    case 32846:
        ShowMainWeb();
        return TRUE;
    default:
        break;
    }
    const int nMode = ModeOfLayoutCommand(nID);
    // An id that maps to no mode returns FALSE, so the caller treats it as unhandled.
    if (nMode < 0)
        return FALSE;
    SetChatHidden(0);
    RunLayout(nMode, TRUE);
    return TRUE;
}

void CMainLayout::SetVideoFullScreen(WORD wMediaID, CWnd* pSource)
{
    // The window fits the screen when entering, or when layout full screen is on while leaving.
    m_dlg.FitWindowToScreen(pSource != NULL || m_dlg.m_layout.dwFullScreen != 0);
    ShowVideoFullScreen(wMediaID, pSource);
}

void CMainLayout::ShowVideoFullScreen(WORD wMediaID, CWnd* pSource)
{
    static const RECT kEmpty = {0, 0, 0, 0};
    CDlgShareArea* pShare = m_dlg.m_pShareArea;
    // A non-null source means entering, and null means leaving.
    if (pSource != NULL)
    {
        // Entering: the panels step aside, the window that shows the id covers the screen.
        m_dlg.m_pFullScreenSource = pSource;
        // Panels are moved to an empty rectangle as well as hidden.
        MoveTo(m_dlg.m_pToolbar, kEmpty, FALSE);
        MoveTo(m_dlg.m_pWhiteboard, kEmpty, FALSE);
        MoveTo(m_dlg.m_pWebFrame, kEmpty, FALSE);
        if (m_dlg.m_layout.bMainDisplay == DISPLAY_SCREEN && HasWindow(pShare))
        {
            pShare->EnableTracking(0);
            pShare->ShowArea(0);
        }
        Show(m_dlg.m_pToolbar, FALSE);
        Show(m_dlg.m_pInfoBar, FALSE);
        Show(m_dlg.m_pAudioLevel, FALSE);
        Show(m_dlg.m_pMediaPlayer, FALSE);
        Show(m_dlg.m_pChat, FALSE);
        // The full-screen rectangle is the primary screen's size.
        const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
        const RECT rcScreen = {0, 0, cx, cy};
        Vdlgbase* pShown = NULL;
        for (int nSlot = 0; nSlot < VIDEO_WINDOWS; nSlot++)
        {
            Vdlgbase* pVideo = m_dlg.m_pVideo[nSlot];
            if (!HasWindow(pVideo))
                continue;
            // Only the first window showing the id is kept, and every other window is moved to the
            // empty rectangle.
            if (pShown == NULL && pVideo->GetMediaId() == wMediaID)
                pShown = pVideo;
            else
                MoveTo(pVideo, kEmpty, FALSE);
        }
        // No window shows the id: the first empty one takes the screen.
        for (int nSlot = 0; pShown == NULL && nSlot < VIDEO_WINDOWS; nSlot++)
            if (HasWindow(m_dlg.m_pVideo[nSlot]) && m_dlg.m_pVideo[nSlot]->GetMediaId() == 0)
                pShown = m_dlg.m_pVideo[nSlot];
        // When no window matches and none is empty, the panels stay hidden and pFullScreenVideo is
        // NULL, but wFullScreenMedia still records the id.
        if (pShown != NULL)
        {
            pShown->ShowWindow(SW_SHOW);
            pShown->BringWindowToTop();
            MoveTo(pShown, rcScreen, FALSE);
            pShown->ApplyFitMode();
        }
        m_dlg.m_pFullScreenVideo = pShown;
        m_dlg.m_layout.wFullScreenMedia = wMediaID;
        m_dlg.m_layout.wAreaWidth = (uint16_t)cx;
        m_dlg.m_layout.wAreaHeight = (uint16_t)cy;
        // The chat and data rectangles are emptied and the area size set to the screen, so the
        // sync and recording in AfterLayout describe the full-screen video.
        m_dlg.m_rcLayout[RECT_CHAT] = kEmpty;
        m_dlg.m_rcLayout[RECT_DATA] = kEmpty;
        AfterLayout();
        return;
    }

    // Leaving: the margins of the layout (the training column keeps its place), the panels back, a new layout.
    if (m_dlg.m_layout.dwFullScreen != 0)
    {
        m_dlg.m_wLeftMargin = m_dlg.m_layout.bMode == MODE_TRAINING ? 205 : 0;
        m_dlg.m_wTopMargin = 0;
        m_dlg.m_wBottomMargin = 0;
    }
    else
    {
        m_dlg.m_wLeftMargin = 205;
        m_dlg.m_wTopMargin = 81;
        m_dlg.m_wBottomMargin = 26;
        m_dlg.m_wChatMargin = 210;
    }
    if (m_dlg.m_layout.bMainDisplay == DISPLAY_SCREEN && HasWindow(pShare))
        ShowShareAreaForRole();
    // The window that was full screen fits itself again before the pointer is cleared.
    if (m_dlg.m_pFullScreenVideo != NULL)
        m_dlg.m_pFullScreenVideo->ApplyFitMode();
    m_dlg.m_pFullScreenVideo = NULL;
    m_dlg.m_pFullScreenSource = NULL;
    Show(m_dlg.m_pToolbar, TRUE);
    Show(m_dlg.m_pInfoBar, TRUE);
    Show(m_dlg.m_pAudioLevel, TRUE);
    Show(m_dlg.m_pMediaPlayer, TRUE);
    Show(m_dlg.m_pChat, TRUE);
    m_dlg.m_layout.wFullScreenMedia = 0;
    // ApplyLayout rebuilds every rectangle from the restored margins.
    ApplyLayout(TRUE);
    m_dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CMainLayout::SetFullScreen(BOOL bOn)
{
    // The margins follow the same rules used when leaving a full-screen video.
    m_dlg.m_layout.dwFullScreen = bOn ? 1 : 0;
    if (bOn)
    {
        // The training column keeps its place beside the data area.
        m_dlg.m_wLeftMargin = m_dlg.m_layout.bMode == MODE_TRAINING ? 205 : 0;
        m_dlg.m_wTopMargin = 0;
        m_dlg.m_wBottomMargin = 0;
    }
    else
    {
        m_dlg.m_wLeftMargin = 205;
        m_dlg.m_wTopMargin = 81;
        m_dlg.m_wBottomMargin = 26;
        m_dlg.m_wChatMargin = 210;
    }
    ApplyLayout(TRUE);
    // SetChatHidden runs after the layout, so this pass still uses the previous bChatHidden.
    SetChatHidden(0);
    if (HasWindow(m_dlg.m_pToolbar))
    {
        if (bOn)
            m_dlg.m_pToolbar->ShowWindow(SW_HIDE);
        else
        {
            m_dlg.m_pToolbar->BringWindowToTop();
            m_dlg.m_pToolbar->ShowWindow(SW_SHOW);
        }
    }
    m_dlg.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CMainLayout::UpdateFullScreenBar(BOOL bOn)
{
    (void)bOn;
    // A single layout covering the screen without a single view is adopted as one, with single
    // mode as the mode to restore.
    if (m_dlg.m_layout.bMode == MODE_SINGLE && m_dlg.m_layout.dwFullScreen != 0 && !m_dlg.m_bSingleView)
    {
        m_dlg.m_bSingleSavedMode = MODE_SINGLE;
        m_dlg.m_bSingleView = TRUE;
    }
    // The whiteboard's and the media page's full-screen buttons show whether the single view covers the
    // screen, however it was entered or left.
    const BOOL bSingleShown = m_dlg.m_bSingleView && m_dlg.m_bLayoutFullScreen;
    if (HasWindow(m_dlg.m_pWhiteboard) && HasWindow(m_dlg.m_pMediaPlayer))
    {
        m_dlg.m_pWhiteboard->SetMaxState(bSingleShown);
        m_dlg.m_pMediaPlayer->SetFullScreenState(bSingleShown);
    }
    CDlgFullScreenBar* pBar = m_dlg.m_pFullScreenBar;
    if (m_dlg.m_bLayoutFullScreen)
    {
        // A presenter's own screen broadcast stays visible over the main window.
        const int nMode = m_dlg.m_layout.bMode;
        const bool bBelow =
            m_dlg.m_layout.bMainDisplay == DISPLAY_SCREEN && (nMode == MODE_SINGLE || nMode == MODE_TRAINING);
        // The full-screen bar is made topmost in every full-screen case; only the main window's
        // order depends on bBelow.
        m_dlg.SetWindowPos(bBelow ? &CWnd::wndNoTopMost : &CWnd::wndTopMost, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        if (HasWindow(pBar))
        {
            pBar->ShowBar();
            pBar->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return;
    }
    m_dlg.SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (HasWindow(pBar))
        pBar->ShowWindow(SW_HIDE);
}

void CMainLayout::ToggleLayoutFullScreen()
{
    // The window is fitted first, then the flag is set, then the margins and layout, then the bar.
    // UpdateFullScreenBar reads the flag, so it must already be set.
    const BOOL bOn = !m_dlg.m_bLayoutFullScreen;
    m_dlg.FitWindowToScreen(bOn);
    m_dlg.m_bLayoutFullScreen = bOn;
    SetFullScreen(bOn);
    UpdateFullScreenBar(bOn);
}

void CMainLayout::LeaveFullScreen()
{
    m_dlg.FitWindowToScreen(FALSE);
    m_dlg.m_bLayoutFullScreen = FALSE;
    // The saved mode comes back before SetFullScreen lays out, so the relayout uses it.
    RestoreLayoutAfterSingle(FALSE);
    SetFullScreen(FALSE);
    UpdateFullScreenBar(FALSE);
}

void CMainLayout::RestoreLayoutAfterSingle(BOOL bValue)
{
    // The saved mode is restored only when a single view was active, and the flag then takes
    // bValue.
    if (m_dlg.m_bSingleView)
        m_dlg.m_layout.bMode = m_dlg.m_bSingleSavedMode;
    m_dlg.m_bSingleView = bValue;
}

void CMainLayout::ToggleSingleView()
{
    if (m_dlg.m_bSingleView)
    {
        // Leaving restores the saved mode only when entering set the pending flag.
        if (m_dlg.m_bSingleRestorePending)
            m_dlg.m_layout.bMode = m_dlg.m_bSingleSavedMode;
        m_dlg.m_bSingleRestorePending = FALSE;
    }
    else
    {
        // A layout full screen of several cells ends first, so that the toggle below brings the single cell
        // over the screen.
        if (m_dlg.m_layout.dwFullScreen != 0 && m_dlg.m_layout.bMode != MODE_SINGLE)
            m_dlg.m_bLayoutFullScreen = FALSE;
        // For example, from a windowed 1PLUS4, 1PLUS4 is saved, the mode becomes single and the
        // toggle turns full screen on.
        m_dlg.m_bSingleSavedMode = m_dlg.m_layout.bMode;
        m_dlg.m_layout.bMode = MODE_SINGLE;
        m_dlg.m_bSingleRestorePending = TRUE;
    }
    m_dlg.m_bSingleView = !m_dlg.m_bSingleView;
    ToggleLayoutFullScreen();
}

void CMainLayout::ApplyFullScreenFlag(const ConfLayoutBlock* pBlock)
{
    if (pBlock == NULL)
        return;
    // The flag is set directly from the received block rather than toggled, so repeated blocks
    // give the same state.
    const BOOL bOn = pBlock->dwFullScreen != 0;
    m_dlg.m_bLayoutFullScreen = bOn;
    m_dlg.FitWindowToScreen(bOn);
    SetFullScreen(bOn);
    UpdateFullScreenBar(bOn);
}

void CMainLayout::BeginVideoDrag(Vdlgbase* pSource)
{
    if (m_dlg.GetSafeHwnd() == NULL)
        return;
    m_bDragActive = TRUE;
    // The window that reported its button going down is the source: with a busy message loop the cursor may
    // already be elsewhere when the report is handled.
    if (pSource != NULL && pSource->GetSafeHwnd() != NULL)
    {
        CRect rc;
        pSource->GetWindowRect(&rc);
        // The start point is the source window's centre, which EndVideoDrag maps back to a window.
        m_ptDragStart = rc.CenterPoint();
    }
    else
        GetCursorPos(&m_ptDragStart);
    m_dlg.SetCapture();
    // The previous cursor is kept for restoring; the arrow cursor is used when no drag cursor is
    // loaded.
    m_hPrevCursor = ::SetCursor(m_dlg.m_hDragCursor != NULL ? m_dlg.m_hDragCursor : m_dlg.m_hArrowCursor);
}

void CMainLayout::EndVideoDrag()
{
    if (!m_bDragActive)
        return;
    // Cleared first: releasing the capture reports the capture change back here.
    m_bDragActive = FALSE;
    POINT pt;
    GetCursorPos(&pt);
    Vdlgbase* pTarget = VideoWindowAt(pt);
    // The source is found again from the start point. A drop on the same window or outside any
    // window swaps nothing.
    Vdlgbase* pSource = VideoWindowAt(m_ptDragStart);
    if (pTarget != NULL && pSource != NULL && pTarget != pSource)
    {
        SwapVideoWindows(pSource, pTarget);
        // AfterLayout sends or records the new arrangement.
        AfterLayout();
    }
    if (::GetCapture() == m_dlg.GetSafeHwnd())
        ::ReleaseCapture();
    if (m_hPrevCursor != NULL)
        ::SetCursor(m_hPrevCursor);
    m_hPrevCursor = NULL;
}

void CMainLayout::CancelVideoDrag()
{
    if (!m_bDragActive)
        return;
    // Ends the drag and restores the cursor without swapping; the capture is left as it is.
    m_bDragActive = FALSE;
    if (m_hPrevCursor != NULL)
        ::SetCursor(m_hPrevCursor);
    m_hPrevCursor = NULL;
}

Vdlgbase* CMainLayout::VideoWindowAt(POINT pt) const
{
    // Returns the first visible window, in slot order, whose screen rectangle holds the point.
    // Where windows overlap, the lower slot wins.
    for (int nSlot = 0; nSlot < VIDEO_WINDOWS; nSlot++)
    {
        Vdlgbase* pVideo = m_dlg.m_pVideo[nSlot];
        if (!HasWindow(pVideo) || !pVideo->IsWindowVisible())
            continue;
        CRect rc;
        pVideo->GetWindowRect(&rc);
        if (rc.PtInRect(pt))
            return pVideo;
    }
    return NULL;
}
