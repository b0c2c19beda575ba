// CMenuBar: the menu bar's entries, highlight and skin bitmaps.
#include "MenuBar.h"

#include "HoverButton.h"
#include "LangText.h"
#include "SkinConfig.h"
#include "ToolbarIds.h"

// Row of CHoverButton entries, each ENTRY_WIDTH wide and ID'd FIRST_ENTRY_ID + index, plus the
// skin bitmaps they paint with. Entries send hover, leave and click messages. The bar keeps the
// highlighted ID in the static s_nHoverId that DrawItem reads, repaints the changed entry and its
// edges, and forwards clicks to its parent as zero-based indexes. Create loads the bitmaps and
// must precede AddItem. Entries hold pointers to the bitmap members, which ReloadBitmaps refills
// in place. Entries are deleted on destroy or destruction.
int CMenuBar::s_nHoverId = -1;
BOOL CMenuBar::s_bPopupOpen = FALSE;

BEGIN_MESSAGE_MAP(CMenuBar, CWnd)
ON_MESSAGE(WM_MENUBAR_HOVER, OnHover)
ON_MESSAGE(WM_MENUBAR_LEAVE, OnLeave)
ON_MESSAGE(WM_MENUBAR_CLICK, OnClick)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
// Deleting first lets a reload replace the old handle; if the skin load fails the bitmap stays
// empty and the drawing code skips it.
void LoadInto(CBitmap& bitmap, UINT nID)
{
    bitmap.DeleteObject();
    HBITMAP hBitmap = LoadSkinBitmap(nID);
    if (hBitmap != NULL)
        bitmap.Attach(hBitmap);
}
} // namespace

CMenuBar::CMenuBar() : m_nHeight(0) {}

CMenuBar::~CMenuBar()
{
    FreeEntries();
}

void CMenuBar::LoadBitmaps()
{
    LoadInto(m_bmpNormal, 217);
    LoadInto(m_bmpFirst, 218);
    LoadInto(m_bmpLast, 219);
    LoadInto(m_bmpHover, 220);
    LoadInto(m_bmpLeftEdge, 220);
    LoadInto(m_bmpRightEdge, 220);
}

BOOL CMenuBar::Create(int nLeft, int nTop, CWnd* pParent, UINT nID)
{
    LoadBitmaps();
    m_nHeight = 0;
    BITMAP bm;
    // The bar's height comes from the normal bitmap; without it the bar is created zero pixels
    // high.
    if (m_bmpNormal.GetSafeHandle() != NULL && m_bmpNormal.GetBitmap(&bm))
        m_nHeight = bm.bmHeight;
    // Zero width at first; AddItem widens the bar per entry.
    CRect rc(nLeft, nTop, 0, nTop + m_nHeight);
    // The edge pictures of the erase go behind the entries, never over them.
    return CWnd::Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rc, pParent, nID);
}

void CMenuBar::AddItem(const CString& strText)
{
    // Example: with two entries, n = 2 and the new one spans x 2*ENTRY_WIDTH to 3*ENTRY_WIDTH with
    // ID FIRST_ENTRY_ID + 2; a failed Create is not counted, so the next entry takes the same
    // slot.
    int n = (int)m_entries.size();
    CHoverButton* pEntry = new CHoverButton(&m_bmpNormal, &m_bmpHover, &m_bmpFirst, &m_bmpLast);
    CRect rc(ENTRY_WIDTH * n, 0, ENTRY_WIDTH * n + ENTRY_WIDTH, ENTRY_HEIGHT);
    if (!pEntry->Create(strText, WS_VISIBLE | BS_OWNERDRAW | WS_CHILD, rc, this, FIRST_ENTRY_ID + n))
    {
        delete pEntry;
        return;
    }
    m_entries.push_back(pEntry);
    CRect rcBar;
    // The bar's rect is turned into parent client coordinates so SetWindowPos keeps position and
    // height and only sets the width.
    GetWindowRect(&rcBar);
    GetParent()->ScreenToClient(&rcBar);
    SetWindowPos(NULL, rcBar.left, rcBar.top, (n + 1) * ENTRY_WIDTH, rcBar.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMenuBar::UpdateTexts()
{
    static const char* const kKeys[4] = {"IDS_SYSTEM", "IDS_CONF_FUNC", "IDS_CONF_MANAGE", "IDS_LAYOUT"};
    // Only the first four entries get texts, keyed in entry order.
    for (int i = 0; i < 4 && i < (int)m_entries.size(); i++)
    {
        m_entries[i]->SetWindowText(GetLangString(kKeys[i]));
        m_entries[i]->Invalidate();
    }
}

void CMenuBar::ReloadBitmaps()
{
    LoadBitmaps();
    // Before the window exists there is nothing to repaint; afterwards entries redraw with the
    // refilled bitmaps they already point to.
    if (m_hWnd != NULL)
    {
        Invalidate();
        for (CHoverButton* p : m_entries)
            p->Invalidate();
    }
}

CHoverButton* CMenuBar::GetItem(int nIndex) const
{
    if (nIndex < 0 || nIndex >= (int)m_entries.size())
        return NULL;
    return m_entries[nIndex];
}

BOOL CMenuBar::GetItemRect(CRect& rect, int nIndex) const
{
    if (m_entries.empty())
        return FALSE;
    // -1 asks for the highlighted entry and fails while none is highlighted; the rect is in screen
    // coordinates.
    if (nIndex == -1)
    {
        if (s_nHoverId < FIRST_ENTRY_ID)
            return FALSE;
        nIndex = s_nHoverId - FIRST_ENTRY_ID;
    }
    if (nIndex < 0 || nIndex >= (int)m_entries.size())
        return FALSE;
    m_entries[nIndex]->GetWindowRect(&rect);
    return TRUE;
}

int CMenuBar::FindTrackingItem() const
{
    for (size_t i = 0; i < m_entries.size(); i++)
        if (m_entries[i]->IsTracking())
            return (int)i;
    return -1;
}

void CMenuBar::RepaintEntry(int i)
{
    int n = (int)m_entries.size();
    if (i < 0 || i >= n)
        return;
    m_entries[i]->Invalidate();
    // The adjoining strips of both neighbours, and the bar's outer edge for the first or last
    // entry, are invalidated so they redraw with the new highlight state.
    if (i > 0)
        m_entries[i - 1]->InvalidateRect(CRect(ENTRY_WIDTH - EDGE_WIDTH, 18, ENTRY_WIDTH, ENTRY_HEIGHT));
    if (i + 1 < n)
        m_entries[i + 1]->InvalidateRect(CRect(0, 18, EDGE_WIDTH, ENTRY_HEIGHT));
    CRect rc;
    GetClientRect(&rc);
    if (i == 0)
        InvalidateRect(CRect(rc.left, 18, rc.left + EDGE_WIDTH, 30));
    else if (i == n - 1)
        InvalidateRect(CRect(rc.right - EDGE_WIDTH, 18, rc.right, 30));
}

LRESULT CMenuBar::OnHover(WPARAM wParam, LPARAM)
{
    // Repaints the old entry first; with s_nHoverId at -1 only the tracking check runs, and the
    // new entry already tracks, so the ID is not reset.
    OnLeave((WPARAM)s_nHoverId, 0);
    s_nHoverId = (int)wParam;
    RepaintEntry((int)wParam - FIRST_ENTRY_ID);
    return 0;
}

LRESULT CMenuBar::OnLeave(WPARAM wParam, LPARAM)
{
    // A leave that arrives after another entry's hover keeps that entry's highlight, since it is
    // still tracking.
    if (FindTrackingItem() == -1)
        s_nHoverId = -1;
    int nID = (int)wParam;
    if (nID == -1)
        return 0;
    RepaintEntry(nID - FIRST_ENTRY_ID);
    return 0;
}

LRESULT CMenuBar::OnClick(WPARAM wParam, LPARAM)
{
    // Example: ID FIRST_ENTRY_ID + 1 is sent as index 1.
    GetParent()->SendMessage(WM_MENUBAR_SELECT, (WPARAM)((int)wParam - FIRST_ENTRY_ID), 0);
    return 0;
}

BOOL CMenuBar::OnEraseBkgnd(CDC* pDC)
{
    // An edge picture is drawn only while the first or last entry tracks the mouse; returning TRUE
    // suppresses the default erase in every case.
    int t = FindTrackingItem();
    CRect rc;
    GetClientRect(&rc);
    CDC dcMem;
    dcMem.CreateCompatibleDC(pDC);
    if (t == 0 && m_bmpLeftEdge.GetSafeHandle() != NULL)
    {
        CBitmap* pOld = dcMem.SelectObject(&m_bmpLeftEdge);
        pDC->BitBlt(rc.left, 0, ENTRY_WIDTH, ENTRY_HEIGHT, &dcMem, 0, 0, SRCCOPY);
        dcMem.SelectObject(pOld);
    }
    else if (t >= 0 && t == (int)m_entries.size() - 1 && m_bmpRightEdge.GetSafeHandle() != NULL)
    {
        CBitmap* pOld = dcMem.SelectObject(&m_bmpRightEdge);
        pDC->BitBlt(rc.right - EDGE_WIDTH, 0, EDGE_WIDTH, ENTRY_HEIGHT, &dcMem, 0, 0, SRCCOPY);
        dcMem.SelectObject(pOld);
    }
    return TRUE;
}

void CMenuBar::OnPaint()
{
    // The entries paint themselves.
    ValidateRect(NULL);
}

void CMenuBar::FreeEntries()
{
    for (CHoverButton* p : m_entries)
        delete p;
    m_entries.clear();
}

void CMenuBar::OnDestroy()
{
    CWnd::OnDestroy();
    // Freed after the base handler; the destructor's second call finds the list empty.
    FreeEntries();
}
