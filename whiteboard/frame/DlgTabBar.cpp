// The whiteboard's tab bar.
#include "DlgTabBar.h"

#include "IWBFrame.h"
#include "SkinConfig.h"
#include "WBFrameRes.h"
#include "WBUtil.h"

namespace
{
// Binds one button member to its control id and seven skin bitmap ids; slots a button does not use
// are 0.
struct TabButton
{
    CSkinButton CDlgTabBar::*pButton;
    UINT nId;
    int nBitmaps[7];
};

// OnInitDialog creates the buttons in this order and RefreshSkin reloads them in it.
const TabButton kButtons[] = {
    {&CDlgTabBar::m_btnRight, IDC_TAB_RIGHT, {615, 616, 617, 618, 0, 0, 0}},
    {&CDlgTabBar::m_btnLeft, IDC_TAB_LEFT, {611, 612, 613, 614, 0, 0, 0}},
    {&CDlgTabBar::m_btnMax, IDC_TAB_MAX, {600, 601, 602, 603, 604, 605, 606}},
    {&CDlgTabBar::m_btnClose, IDC_TAB_CLOSE, {607, 608, 609, 610, 0, 0, 0}},
};

// The fewest tabs that may be closed: one board always stays open in the edition with KPVersion.
int MinimumTabs()
{
    // The close button is enabled only while more tabs than this are open.
    return g_bKPVersion ? 1 : 0;
}

void MoveTo(CWnd& wnd, const RECT& rc)
{
    // Moves and sizes without touching the z-order or activation.
    wnd.SetWindowPos(NULL, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A piece of the background: a bitmap copied at its own width, or its first column stretched over the span.
void Piece(CDC* pDC, CDC& dcMem, HBITMAP hbm, int x0, int x1, bool bStretch)
{
    // Nothing is drawn for a missing bitmap or an empty span; every piece is 29 pixels tall.
    if (hbm == NULL || x1 <= x0)
        return;
    HGDIOBJ hOld = ::SelectObject(dcMem.GetSafeHdc(), hbm);
    // Stretching copies the bitmap's first 1-pixel column across the whole span.
    if (bStretch)
        pDC->StretchBlt(x0, 0, x1 - x0, 29, &dcMem, 0, 0, 1, 29, SRCCOPY);
    else
        pDC->BitBlt(x0, 0, x1 - x0, 29, &dcMem, 0, 0, SRCCOPY);
    ::SelectObject(dcMem.GetSafeHdc(), hOld);
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgTabBar, CDialog)
ON_WM_SIZE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_WB_TAB_COMMAND, OnTabCommand)
END_MESSAGE_MAP()

CDlgTabBar::CDlgTabBar()
    : CDialog(IDD), m_bSkinLoaded(FALSE), m_bOperate(TRUE), m_bOverflow(FALSE), m_dwCurrent(0), m_pBlank(NULL)
{
    // An empty run: no tab counts as visible until a relayout works one out.
    m_run.nFirst = m_run.nCount = 0;
    for (HBITMAP& h : m_hbmBack)
        h = NULL;
    // In the code here only RemoveAllTabs takes this lock.
    InitializeCriticalSection(&m_cs);
}

CDlgTabBar::~CDlgTabBar()
{
    // RemoveAllTabs and FreeBackgrounds may already have run in OnDestroy; by then the list is
    // empty and the handles NULL.
    RemoveAllTabs();
    delete m_pBlank;
    FreeBackgrounds();
    DeleteCriticalSection(&m_cs);
}

void CDlgTabBar::LoadBackgrounds()
{
    // Seven backgrounds, indexed 0 to 6 in OnEraseBkgnd.
    for (int i = 0; i < 7; i++)
        m_hbmBack[i] = LoadSkinBitmap(619 + i);
}

void CDlgTabBar::FreeBackgrounds()
{
    for (HBITMAP& h : m_hbmBack)
    {
        if (h != NULL)
            ::DeleteObject(h);
        h = NULL;
    }
}

BOOL CDlgTabBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (const TabButton& b : kButtons)
    {
        CSkinButton& button = this->*(b.pButton);
        // Buttons start with empty rectangles; PlaceButtons gives them their places.
        button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, b.nId);
        const int* n = b.nBitmaps;
        button.SetBitmaps(n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
    }
    LoadBackgrounds();
    // Close stays disabled until UpdateCloseButton finds enough tabs.
    m_btnClose.EnableWindow(FALSE);
    // Set only after the backgrounds have loaded; OnSize and OnEraseBkgnd do nothing before it.
    m_bSkinLoaded = TRUE;
    // The arrow buttons' state is checked every 100 ms.
    SetTimer(TIMER_ARROWS, 100, NULL);
    // Placeholder tab with view id 0; PlaceTabs shows it only when no real tab is placed.
    m_pBlank = new CDlgTabItem(0, "Blank", m_bOperate);
    if (m_pBlank->CreateItem(this))
    {
        m_pBlank->m_bBlank = TRUE;
        m_pBlank->ShowWindow(SW_SHOW);
    }
    Relayout(true);
    return TRUE;
}

void CDlgTabBar::OnDestroy()
{
    CDialog::OnDestroy();
    FreeBackgrounds();
    KillTimer(TIMER_ARROWS);
    RemoveAllTabs();
}

// One width per tab in m_tabs order, so the layout helpers' indexes match m_tabs.
std::vector<int> CDlgTabBar::Widths() const
{
    std::vector<int> widths;
    for (CDlgTabItem* p : m_tabs)
        widths.push_back(p->m_nWidth);
    return widths;
}

// Returns -1 when no tab carries the current id, e.g. 0 after all tabs are removed.
int CDlgTabBar::CurrentIndex() const
{
    for (size_t i = 0; i < m_tabs.size(); i++)
        if (m_tabs[i]->m_dwViewId == m_dwCurrent)
            return (int)i;
    return -1;
}

int CDlgTabBar::ClientWidth()
{
    CRect rc;
    GetClientRect(&rc);
    return rc.Width();
}

CDlgTabItem* CDlgTabBar::FindTab(DWORD dwViewId)
{
    for (CDlgTabItem* p : m_tabs)
        if (p->m_dwViewId == dwViewId)
            return p;
    return NULL;
}

void CDlgTabBar::UpdateOverflow()
{
    bool bOverflow = TabsOverflow(ClientWidth(), Widths());
    // The buttons move only when the overflow state flips.
    if (bOverflow != (m_bOverflow != FALSE))
    {
        m_bOverflow = bOverflow;
        PlaceButtons();
    }
}

void CDlgTabBar::PlaceButtons()
{
    TabButtonRects r = LayoutButtons(ClientWidth(), m_bOverflow != FALSE);
    MoveTo(m_btnLeft, r.rcLeft);
    MoveTo(m_btnRight, r.rcRight);
    MoveTo(m_btnMax, r.rcMax);
    MoveTo(m_btnClose, r.rcClose);
    Invalidate();
}

// Does nothing before the window exists; with bRecomputeRun false the scroll position in m_run is
// kept and the tabs are only placed again.
void CDlgTabBar::Relayout(bool bRecomputeRun)
{
    if (m_hWnd == NULL)
        return;
    UpdateOverflow();
    if (bRecomputeRun)
        m_run = ComputeVisible(Widths(), CurrentIndex(), TabAreaWidth(ClientWidth(), m_bOverflow != FALSE));
    PlaceTabs();
}

void CDlgTabBar::PlaceTabs()
{
    // Every tab is first parked in an empty rectangle, so tabs outside the run stay at zero size;
    // only the run's tabs then get real places.
    RECT rcEmpty = {0, 0, 0, 0};
    for (CDlgTabItem* p : m_tabs)
    {
        p->m_bActive = p->m_dwViewId == m_dwCurrent;
        p->m_bSeparator = FALSE;
        MoveTo(*p, rcEmpty);
    }
    std::vector<TabPlace> places = LayoutTabs(Widths(), m_run, CurrentIndex(), m_bOverflow != FALSE);
    for (const TabPlace& place : places)
    {
        CDlgTabItem* p = m_tabs[place.nTab];
        p->m_bSeparator = place.bSeparator;
        MoveTo(*p, place.rc);
        p->Invalidate();
    }
    if (m_pBlank == NULL || m_pBlank->GetSafeHwnd() == NULL)
        return;
    if (places.empty())
    {
        // The placeholder sits at the tabs' left edge, at its own width and 27 pixels high.
        RECT rc = {TabsLeft(m_bOverflow != FALSE), 0, TabsLeft(m_bOverflow != FALSE) + m_pBlank->m_nWidth, 27};
        MoveTo(*m_pBlank, rc);
        m_pBlank->ShowWindow(SW_SHOW);
    }
    else
        m_pBlank->ShowWindow(SW_HIDE);
}

// Enabled only while operating is allowed and more tabs than MinimumTabs are open.
void CDlgTabBar::UpdateCloseButton()
{
    if (m_btnClose.GetSafeHwnd() != NULL)
        m_btnClose.EnableWindow(m_bOperate && GetTabCount() > MinimumTabs());
}

// The new tab becomes current; if its window cannot be made it is dropped with no report. Ids are
// not checked for duplicates, so FindTab and RemoveTab act on the first match.
void CDlgTabBar::AddTab(LPCSTR lpszTitle, DWORD dwViewId)
{
    CDlgTabItem* pItem = new CDlgTabItem(dwViewId, lpszTitle, m_bOperate);
    if (!pItem->CreateItem(this))
    {
        delete pItem;
        return;
    }
    pItem->ShowWindow(SW_SHOW);
    m_tabs.push_back(pItem);
    m_dwCurrent = dwViewId;
    Relayout(true);
    if (GetTabCount() > MinimumTabs())
        UpdateCloseButton();
}

// An unknown id changes nothing.
void CDlgTabBar::RemoveTab(DWORD dwViewId)
{
    size_t i = 0;
    while (i < m_tabs.size() && m_tabs[i]->m_dwViewId != dwViewId)
        i++;
    if (i == m_tabs.size())
        return;
    CDlgTabItem* pItem = m_tabs[i];
    m_tabs.erase(m_tabs.begin() + i);
    if (pItem->GetSafeHwnd() != NULL)
        pItem->DestroyWindow();
    delete pItem;
    // The current tab moves even when another was removed: to the tab now at the same index, to
    // the one before when the last went, or to 0; e.g. ids [5, 8, 9], removing 8 makes 9 current.
    if (i < m_tabs.size())
        m_dwCurrent = m_tabs[i]->m_dwViewId;
    else if (i > 0)
        m_dwCurrent = m_tabs[i - 1]->m_dwViewId;
    else
        m_dwCurrent = 0;
    // The run is cleared so Relayout works it out afresh.
    m_run.nFirst = m_run.nCount = 0;
    Relayout(true);
    if (GetTabCount() <= MinimumTabs() && m_btnClose.GetSafeHwnd() != NULL)
        m_btnClose.EnableWindow(FALSE);
}

// The run is recomputed only if the new current tab falls outside it; e.g. a run from 2 with count
// 3 covers indexes 2 to 4, so index 5 recomputes, and so does -1 for an unknown id.
void CDlgTabBar::SetCurrentTab(DWORD dwViewId)
{
    m_dwCurrent = dwViewId;
    int nCurrent = CurrentIndex();
    bool bVisible = nCurrent >= m_run.nFirst && nCurrent < m_run.nFirst + m_run.nCount;
    Relayout(!bVisible);
}

void CDlgTabBar::RemoveAllTabs()
{
    EnterCriticalSection(&m_cs);
    m_run.nFirst = m_run.nCount = 0;
    std::vector<CDlgTabItem*> tabs;
    // The swap empties m_tabs before any tab window is destroyed.
    tabs.swap(m_tabs);
    for (CDlgTabItem* p : tabs)
    {
        if (p->GetSafeHwnd() != NULL)
            p->DestroyWindow();
        delete p;
    }
    LeaveCriticalSection(&m_cs);
    m_dwCurrent = 0;
    // Relayout only for a live window, since the destructor calls this too.
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
    {
        Relayout(true);
        UpdateCloseButton();
    }
}

void CDlgTabBar::EnableOperate(BOOL bAllowed)
{
    // Flags and buttons change only when the state flips; the close button is checked again on
    // every call.
    if ((bAllowed != FALSE) != (m_bOperate != FALSE))
    {
        m_bOperate = bAllowed;
        if (m_hWnd != NULL)
        {
            m_btnLeft.EnableWindow(bAllowed);
            m_btnRight.EnableWindow(bAllowed);
            m_btnMax.EnableWindow(bAllowed);
        }
        for (CDlgTabItem* p : m_tabs)
            p->m_bOperate = bAllowed;
        if (m_pBlank != NULL)
            m_pBlank->m_bOperate = bAllowed;
    }
    UpdateCloseButton();
}

void CDlgTabBar::SetMaxState(BOOL bMax)
{
    m_btnMax.SetCheck(bMax);
}

void CDlgTabBar::RefreshSkin()
{
    for (const TabButton& b : kButtons)
        (this->*(b.pButton)).LoadBitmaps();
    FreeBackgrounds();
    LoadBackgrounds();
    for (CDlgTabItem* p : m_tabs)
        p->RefreshSkin();
    if (m_pBlank != NULL)
        m_pBlank->RefreshSkin();
    if (m_hWnd != NULL)
        Invalidate();
}

// Unlike Relayout, a resize always moves the buttons and works out the run again for the new
// width.
void CDlgTabBar::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_bSkinLoaded)
        return;
    m_bOverflow = TabsOverflow(cx, Widths());
    PlaceButtons();
    m_run = ComputeVisible(Widths(), CurrentIndex(), TabAreaWidth(cx, m_bOverflow != FALSE));
    PlaceTabs();
}

void CDlgTabBar::UpdateArrows()
{
    bool bLeft, bRight;
    // EnableWindow is called only when a button's state differs from what ArrowStates asks.
    ArrowStates(GetTabCount(), m_run, bLeft, bRight);
    if (m_btnLeft.GetSafeHwnd() != NULL && (m_btnLeft.IsWindowEnabled() != FALSE) != bLeft)
        m_btnLeft.EnableWindow(bLeft);
    if (m_btnRight.GetSafeHwnd() != NULL && (m_btnRight.IsWindowEnabled() != FALSE) != bRight)
        m_btnRight.EnableWindow(bRight);
}

void CDlgTabBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_ARROWS)
        UpdateArrows();
    else
        CDialog::OnTimer(nIDEvent);
}

void CDlgTabBar::ScrollLeft()
{
    m_run = ScrollTabsLeft(Widths(), m_run, TabAreaWidth(ClientWidth(), m_bOverflow != FALSE));
    PlaceTabs();
}

void CDlgTabBar::ScrollRight()
{
    m_run = ScrollTabsRight(Widths(), m_run, TabAreaWidth(ClientWidth(), m_bOverflow != FALSE));
    PlaceTabs();
}

BOOL CDlgTabBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nId = LOWORD(wParam);
    // Only clicks from a control window (lParam nonzero) are handled here; anything else goes to
    // CDialog.
    if (lParam != 0 && HIWORD(wParam) == BN_CLICKED)
    {
        switch (nId)
        {
        case IDC_TAB_LEFT:
            ScrollLeft();
            return TRUE;
        case IDC_TAB_RIGHT:
            ScrollRight();
            return TRUE;
        case IDC_TAB_MAX:
        case IDC_TAB_CLOSE:
        {
            // Routed on to the frame as its own commands.
            CWnd* pParent = GetParent();
            if (pParent != NULL)
                pParent->SendMessage(WM_COMMAND, MAKEWPARAM(nId == IDC_TAB_MAX ? ID_WB_MAXIMIZE : ID_WB_CLOSE, 0), 0);
            return TRUE;
        }
        }
    }
    return CDialog::OnCommand(wParam, lParam);
}

LRESULT CDlgTabBar::OnTabCommand(WPARAM wParam, LPARAM lParam)
{
    // lParam is the tab's view id; a command of kind 3 never switches the current tab, but every
    // command goes on to the parent.
    if ((DWORD)lParam != m_dwCurrent && wParam != 3)
        SetCurrentTab((DWORD)lParam);
    CWnd* pParent = GetParent();
    if (pParent != NULL)
        pParent->SendMessage(WM_WB_TAB_COMMAND, wParam, lParam);
    return 0;
}

BOOL CDlgTabBar::OnEraseBkgnd(CDC* pDC)
{
    // Before the skin has loaded, reports the background as not erased.
    if (!m_bSkinLoaded)
        return 0;
    int w = ClientWidth();
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    HBITMAP* b = m_hbmBack; // 619 .. 625
    // With overflow, the pieces run across the bar in order; e.g. w = 400: 0–4, 4–27, 27–38,
    // middle 38–314, 314–325, 325–348, 348–350, then the common right end 350–396 and 396–400.
    if (m_bOverflow)
    {
        Piece(pDC, dcMem, b[0], 0, 4, false);
        Piece(pDC, dcMem, b[4], 4, 27, true);
        Piece(pDC, dcMem, b[3], 27, 38, false);
        Piece(pDC, dcMem, b[1], 38, w - 86, true);
        Piece(pDC, dcMem, b[5], w - 86, w - 75, false);
        Piece(pDC, dcMem, b[4], w - 75, w - 52, true);
        Piece(pDC, dcMem, b[6], w - 52, w - 50, false);
    }
    else
    {
        // Without overflow the middle is stretched from 0 to w - 61, followed by an 11-pixel piece
        // up to w - 50.
        Piece(pDC, dcMem, b[1], 0, w - 61, true);
        Piece(pDC, dcMem, b[5], w - 61, w - 50, false);
    }
    Piece(pDC, dcMem, b[4], w - 50, w - 4, true);
    Piece(pDC, dcMem, b[2], w - 4, w, false);
    return TRUE;
}
