// CWebTabCtrl: the page tab strip: measuring, painting and hit-testing tabs, scrolling, selection notifications.
#include "WebTabCtrl.h"

#include <commctrl.h>
#include <algorithm>
#include <new>

#include "SkinConfig.h"
#include "UIFont.h"

namespace
{
const int kButtonWidth = 22;
const int kButtonHeight = 17;
const int kRightGap = 5;
// Window class registered on first Create and reused afterwards.
const char kClassName[] = "QuenloriWebTabCtrl";
} // namespace

BEGIN_MESSAGE_MAP(CWebTabCtrl, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
ON_COMMAND(CWebTabCtrl::ID_TAB_SCROLL_LEFT, ScrollLeft)
ON_COMMAND(CWebTabCtrl::ID_TAB_SCROLL_RIGHT, ScrollRight)
END_MESSAGE_MAP()

CWebTabCtrl::CWebTabCtrl() : m_nSelected(-1), m_nFirstVisible(0)
{
}

CWebTabCtrl::~CWebTabCtrl()
{
    RemoveAllTabs();
}

BOOL CWebTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(AfxGetInstanceHandle(), kClassName, &wc))
    {
        // CS_DBLCLKS is needed for OnLButtonDblClk to receive double clicks at all.
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)::GetStockObject(LTGRAY_BRUSH);
        wc.lpszClassName = kClassName;
        if (!::RegisterClassA(&wc))
            return FALSE;
    }
    if (!CWnd::Create(kClassName, "TabCtrl", dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParentWnd, nID))
        return FALSE;
    // The three buttons are created at the origin with a fixed size; LayoutButtons moves them to
    // the right end, and GetTabArea uses the close button's width.
    const CRect rcButton(0, 0, kButtonWidth, kButtonHeight);
    const UINT ids[] = {ID_TAB_CLOSE, ID_TAB_SCROLL_LEFT, ID_TAB_SCROLL_RIGHT};
    CSkinButton* buttons[] = {&m_btnClose, &m_btnScrollLeft, &m_btnScrollRight};
    for (int i = 0; i < 3; i++)
        buttons[i]->Create("", WS_CHILD | WS_VISIBLE, rcButton, this, ids[i]);
    UpdateButtons();
    LayoutButtons();
    return TRUE;
}

BOOL CWebTabCtrl::AddTab(LPCTSTR lpszLabel, uint32_t dwKey)
{
    {
        CSingleLock lock(&m_lock, TRUE);
        WebTabItem* pItem = new (std::nothrow) WebTabItem;
        if (pItem == NULL)
            return FALSE;
        pItem->strLabel = lpszLabel;
        pItem->dwKey = dwKey;
        // The label is measured while the lock is held; the buttons are updated and the tabs
        // repainted only after it is released.
        pItem->nWidth = MeasureTab(lpszLabel);
        m_tabs.emplace_back(pItem);
    }
    UpdateButtons();
    RepaintTabs();
    return TRUE;
}

void CWebTabCtrl::SetTabText(uint32_t dwKey, LPCTSTR lpszLabel)
{
    CSingleLock lock(&m_lock, TRUE);
    // Every tab with the key is relabelled and re-measured, so duplicate keys all change.
    for (auto& pItem : m_tabs)
        if (pItem->dwKey == dwKey)
        {
            pItem->strLabel = lpszLabel;
            pItem->nWidth = MeasureTab(lpszLabel);
            RepaintTabs();
        }
}

void CWebTabCtrl::SelectTabByKey(uint32_t dwKey)
{
    CSingleLock lock(&m_lock, TRUE);
    // If several tabs share the key, each is selected in turn and the last one stays selected.
    for (size_t i = 0; i < m_tabs.size(); i++)
        if (m_tabs[i]->dwKey == dwKey)
            SelectTab((int)i);
}

void CWebTabCtrl::SelectTab(int nIndex)
{
    CSingleLock lock(&m_lock, TRUE);
    // An out-of-range index clears the selection without repainting.
    if (nIndex < 0 || nIndex >= (int)m_tabs.size())
    {
        m_nSelected = -1;
        return;
    }
    m_nSelected = nIndex;
    RepaintTabs();
}

void CWebTabCtrl::RemoveAllTabs()
{
    CSingleLock lock(&m_lock, TRUE);
    // m_nSelected and m_nFirstVisible keep their values when the list is emptied.
    m_tabs.clear();
    if (m_hWnd != NULL)
        RepaintTabs();
}

int CWebTabCtrl::GetTabCount()
{
    CSingleLock lock(&m_lock, TRUE);
    return (int)m_tabs.size();
}

int CWebTabCtrl::GetSelectedIndex()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_nSelected;
}

int CWebTabCtrl::GetFirstVisibleIndex()
{
    CSingleLock lock(&m_lock, TRUE);
    return m_nFirstVisible;
}

CString CWebTabCtrl::GetTabText(int nIndex)
{
    CSingleLock lock(&m_lock, TRUE);
    if (nIndex < 0 || nIndex >= (int)m_tabs.size())
        return CString();
    return m_tabs[nIndex]->strLabel;
}

int CWebTabCtrl::MeasureTab(LPCTSTR lpszLabel)
{
    HDC hDC = ::GetDC(m_hWnd);
    // Without a device context a width of 30 is assumed.
    if (hDC == NULL)
        return 30;
    HGDIOBJ hOld = ::SelectObject(hDC, g_fontUI.GetSafeHandle() ? g_fontUI.GetSafeHandle() : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(hDC, lpszLabel, (int)strlen(lpszLabel), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    // The text width gets 20 pixels of padding and a floor of 50: a 12-pixel label gives 50, an
    // 80-pixel one gives 100.
    const int nWidth = size.cx + 20;
    return nWidth < 50 ? 50 : nWidth;
}

CRect CWebTabCtrl::GetTabArea()
{
    CRect rc;
    GetClientRect(&rc);
    int nButton = kButtonWidth;
    if (m_btnClose.GetSafeHwnd() != NULL)
    {
        CRect rcButton;
        m_btnClose.GetWindowRect(&rcButton);
        nButton = rcButton.Width();
    }
    // Tabs get the client width minus three button widths and the gap: a 400-pixel client with
    // 22-pixel buttons leaves 400 - 66 - 5 = 329.
    rc.right -= 3 * nButton + kRightGap;
    return rc;
}

int CWebTabCtrl::HitTest(CPoint point)
{
    CSingleLock lock(&m_lock, TRUE);
    const CRect rcArea = GetTabArea();
    int x = rcArea.left;
    // Tabs are laid out from m_nFirstVisible, each clipped at the area's right edge; the edges are
    // inclusive, so a point on a shared border hits the earlier tab.
    for (int i = m_nFirstVisible; i < (int)m_tabs.size() && x < rcArea.right; i++)
    {
        const int nRight = std::min<int>(x + m_tabs[i]->nWidth, rcArea.right);
        if (point.x >= x && point.x <= nRight && point.y >= rcArea.top && point.y <= rcArea.bottom)
            return i;
        x = nRight;
    }
    return -1;
}

BOOL CWebTabCtrl::Overflows()
{
    CSingleLock lock(&m_lock, TRUE);
    int nTotal = 0;
    // Only tabs from the first visible one are summed, so the sum shrinks as the strip scrolls
    // right.
    for (int i = m_nFirstVisible; i < (int)m_tabs.size(); i++)
        nTotal += m_tabs[i]->nWidth;
    return nTotal > GetTabArea().Width();
}

void CWebTabCtrl::ScrollLeft()
{
    {
        CSingleLock lock(&m_lock, TRUE);
        if (m_nFirstVisible > 0)
            m_nFirstVisible--;
    }
    UpdateButtons();
    RepaintTabs();
}

void CWebTabCtrl::ScrollRight()
{
    {
        CSingleLock lock(&m_lock, TRUE);
        // Scrolling right advances only while the remaining tabs are wider than the area, so it
        // stops once the last tab fits.
        if (Overflows())
            m_nFirstVisible++;
    }
    UpdateButtons();
    RepaintTabs();
}

void CWebTabCtrl::LayoutButtons()
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcButton;
    m_btnClose.GetWindowRect(&rcButton);
    const int cx = rcButton.Width();
    const int cy = rcButton.Height();
    // The buttons are centred vertically and placed from the right: close, then scroll right, then
    // scroll left.
    const int y = rcClient.top + (rcClient.Height() - cy) / 2;
    int x = rcClient.right - kRightGap - cx;
    CSkinButton* order[] = {&m_btnClose, &m_btnScrollRight, &m_btnScrollLeft};
    for (CSkinButton* pButton : order)
    {
        pButton->MoveWindow(x, y, cx, cy, FALSE);
        x -= cx;
    }
}

void CWebTabCtrl::UpdateButtons()
{
    if (m_btnClose.GetSafeHwnd() == NULL)
        return;
    CSingleLock lock(&m_lock, TRUE);
    m_btnClose.EnableWindow(!m_tabs.empty());
    m_btnScrollLeft.EnableWindow(m_nFirstVisible > 0);
    m_btnScrollRight.EnableWindow(Overflows());
}

void CWebTabCtrl::RepaintTabs()
{
    if (m_hWnd == NULL)
        return;
    const CRect rcArea = GetTabArea();
    // Only the tab area is invalidated, so the buttons are not redrawn.
    InvalidateRect(&rcArea, TRUE);
}

BOOL CWebTabCtrl::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, g_crBackCol);
    return TRUE;
}

void CWebTabCtrl::OnPaint()
{
    CPaintDC dc(this);
    const CRect rcArea = GetTabArea();
    CSingleLock lock(&m_lock, TRUE);
    if (rcArea.Width() <= 0 || m_tabs.empty())
        return;
    CFont* pOldFont = g_fontUI.GetSafeHandle() ? dc.SelectObject(&g_fontUI) : NULL;
    dc.SetBkMode(TRANSPARENT);
    int x = rcArea.left;
    for (int i = m_nFirstVisible; i < (int)m_tabs.size() && x < rcArea.right; i++)
    {
        const int nRight = std::min<int>(x + m_tabs[i]->nWidth, rcArea.right);
        CRect rcTab(x, rcArea.top, nRight, rcArea.bottom);
        if (i == m_nSelected)
        {
            // The selected tab is widened by one pixel on the right, and on the left unless it is
            // the first tab, and filled with the window colour.
            rcTab.right++;
            if (i != 0)
                rcTab.left--;
            dc.FillSolidRect(&rcTab, ::GetSysColor(COLOR_WINDOW));
        }
        dc.Draw3dRect(&rcTab, g_crLineCol, g_crLineCol);
        CString strLabel = m_tabs[i]->strLabel;
        dc.DrawText(strLabel, &rcTab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        x = nRight;
    }
    if (pOldFont != NULL)
        dc.SelectObject(pOldFont);
}

BOOL CWebTabCtrl::ClickAt(CPoint point)
{
    const int nHit = HitTest(point);
    if (nHit < 0)
        return FALSE;
    // Clicking the selected tab sends no notification but still counts as a hit.
    if (nHit != GetSelectedIndex())
    {
        CWnd* pParent = GetParent();
        NMHDR hdr = {m_hWnd, (UINT_PTR)GetDlgCtrlID(), (UINT)TCN_SELCHANGING};
        // The parent can refuse the change by returning nonzero to TCN_SELCHANGING; only otherwise
        // is the tab selected and TCN_SELCHANGE sent.
        if (pParent == NULL || pParent->SendMessage(WM_NOTIFY, hdr.idFrom, (LPARAM)&hdr) == 0)
        {
            SelectTab(nHit);
            hdr.code = (UINT)TCN_SELCHANGE;
            if (pParent != NULL)
                pParent->SendMessage(WM_NOTIFY, hdr.idFrom, (LPARAM)&hdr);
        }
    }
    return TRUE;
}

void CWebTabCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    ClickAt(point);
    CWnd::OnLButtonDown(nFlags, point);
}

void CWebTabCtrl::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    // A double click on a tab first selects it, then sends ID_TAB_CLOSE as if the close button had
    // been clicked.
    if (ClickAt(point))
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_TAB_CLOSE, BN_CLICKED), 0);
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CWebTabCtrl::OnDestroy()
{
    // Clears the tabs while the window still exists, so the repaint in RemoveAllTabs can run.
    RemoveAllTabs();
    CWnd::OnDestroy();
}
