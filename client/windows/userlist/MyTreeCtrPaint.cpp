// CMyTreeCtr: the tree's own double-buffered painting of group and user rows from skin bitmaps.
#include "MyTreeCtr.h"

#include <algorithm>

#include "RowIcons.h"
#include "SkinConfig.h"
#include "UIFont.h"

// Every skin bitmap drawn here is loaded through this pointer, and each call site deletes the
// handle it gets back once it has blitted it, so the loader is expected to return a fresh bitmap
// on every call.
CMyTreeCtr::LoadBitmapFn CMyTreeCtr::s_pfnLoadBitmap = &LoadSkinBitmap;

namespace
{
// Returns 0 by 0 for a null handle or when GetObject fails, so callers can treat a zero width as
// "nothing to draw".
CSize BitmapSize(HBITMAP hBitmap)
{
    BITMAP bm = {};
    if (hBitmap == NULL || !::GetObject(hBitmap, sizeof(bm), &bm))
        return CSize(0, 0);
    return CSize(bm.bmWidth, bm.bmHeight);
}

// Copies a bitmap in its own size with the raster operation.
void Blit(CDC* pDC, HBITMAP hBitmap, int x, int y, DWORD dwRop)
{
    CSize size = BitmapSize(hBitmap);
    // A missing or unreadable bitmap is skipped without creating a DC.
    if (size.cx == 0)
        return;
    CDC dcSource;
    dcSource.CreateCompatibleDC(pDC);
    // The source bitmap is deselected again before dcSource is destroyed, so the caller can delete
    // it right after the blit.
    HGDIOBJ hOld = ::SelectObject(dcSource.GetSafeHdc(), hBitmap);
    pDC->BitBlt(x, y, size.cx, size.cy, &dcSource, 0, 0, dwRop);
    ::SelectObject(dcSource.GetSafeHdc(), hOld);
}

CFont* RowFont(CWnd* pTree)
{
    // Falls back to the tree's own font while the global UI font has no handle.
    return g_fontUI.GetSafeHandle() != NULL ? &g_fontUI : pTree->GetFont();
}
} // namespace

// Nothing is erased here; OnPaint fills the whole client area with g_crListCol in its memory
// bitmap, so erasing first would only add flicker.
BOOL CMyTreeCtr::OnEraseBkgnd(CDC*)
{
    // The painting pass covers the whole client area.
    return TRUE;
}

void CMyTreeCtr::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTREEVIEWA* pTV = (NMTREEVIEWA*)pNMHDR;
    // The whole control is repainted only when the expanding or collapsing item is in the visible
    // range; *pResult 0 lets the expansion go ahead.
    for (HTREEITEM h = GetFirstVisibleItem(); h != NULL; h = GetNextVisibleItem(h))
    {
        if (h == pTV->itemNew.hItem)
        {
            Invalidate(TRUE);
            break;
        }
    }
    *pResult = 0;
}

// Horizontally the offset is minus the scroll position and the width is at least nMax + 1 (client
// 206 wide, nMax 299, nPos 40 gives offset -40 and width 300); without a scroll bar both come from
// the client rectangle.
void CMyTreeCtr::UpdateScrollState(const CRect& rcClient)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & WS_HSCROLL) && ::GetScrollInfo(m_hWnd, SB_HORZ, &si))
    {
        m_nOffsetX = -si.nPos;
        m_nVirtualWidth = std::max(rcClient.Width(), si.nMax + 1);
    }
    else
    {
        m_nOffsetX = rcClient.left;
        m_nVirtualWidth = rcClient.Width();
    }
    si.fMask = SIF_ALL;
    const int nItemHeight = GetItemHeight();
    if ((dwStyle & WS_VSCROLL) && ::GetScrollInfo(m_hWnd, SB_VERT, &si))
    {
        // The vertical position counts items, not pixels, and a range of exactly 0 to 100 is taken
        // as nMax 0; e.g. item height 20 and nMax 10 give a height of at least 12 * 21 = 252.
        int nMax = (si.nMin == 0 && si.nMax == 100) ? 0 : si.nMax;
        m_nOffsetY = -si.nPos * nItemHeight;
        m_nVirtualHeight = std::max(rcClient.Height(), (nMax + 2) * (nItemHeight + 1));
    }
    else
    {
        m_nOffsetY = rcClient.top;
        m_nVirtualHeight = rcClient.Height();
    }
}

void CMyTreeCtr::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    // Stops before a zero-sized memory bitmap would be created.
    if (rcClient.IsRectEmpty())
        return;
    UpdateScrollState(rcClient);

    CDC dcMem;
    dcMem.CreateCompatibleDC(&dc);
    CBitmap bmMem;
    // The memory bitmap has the client's size, and GetClientRect's origin is 0,0, so rows are
    // drawn at the same coordinates they will have on screen.
    bmMem.CreateCompatibleBitmap(&dc, rcClient.Width(), rcClient.Height());
    CBitmap* pOldBitmap = dcMem.SelectObject(&bmMem);
    // This is only the default font; each row selects RowFont itself.
    CFont* pOldFont = dcMem.SelectObject(GetFont());
    // Transparent mode keeps text from painting its own box over the row backgrounds.
    int nOldMode = dcMem.SetBkMode(TRANSPARENT);

    CBrush brBack(g_crListCol);
    dcMem.FillRect(&rcClient, &brBack);
    PaintRows(&dcMem, rcClient);

    // The rows are placed by the rectangles the control reports, which already follow its scrolling.
    dc.BitBlt(rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), &dcMem, 0, 0, SRCCOPY);
    // The old mode, font and bitmap are put back before dcMem and bmMem are destroyed at the end
    // of the scope.
    dcMem.SetBkMode(nOldMode);
    if (pOldFont)
        dcMem.SelectObject(pOldFont);
    dcMem.SelectObject(pOldBitmap);
}

void CMyTreeCtr::PaintRows(CDC* pDC, const CRect& rcClient)
{
    // Rows are walked top down. An item without a rectangle is skipped, the walk ends at the first
    // row starting below the client area, and it also stops at an item without data or a user item
    // without a node, so no rows below it are drawn.
    const int nRootLeft = FirstRootTextLeft();
    for (HTREEITEM h = GetFirstVisibleItem(); h != NULL; h = GetNextVisibleItem(h))
    {
        CRect rcText;
        if (!GetItemRect(h, &rcText, TRUE))
            continue;
        if (rcText.top >= rcClient.bottom)
            break;
        TreeItemData* pData = GetTreeData(h);
        if (pData == NULL)
            break;
        CRect rcRow(rcClient.left, rcText.top, rcClient.right, rcText.bottom);
        // Depth 1 starts at nRootLeft, and each further level adds LEVEL_INDENT.
        int nLeft = (ItemDepth(h) - 1) * LEVEL_INDENT + nRootLeft;
        if (ItemHasChildren(h) || pData->bKind == TREE_ITEM_GROUP)
        {
            PaintGroupRow(pDC, h, rcRow, nLeft, rcClient);
            continue;
        }
        if (pData->pNode == NULL)
            break;
        // A user under a parent is pulled back one level: at depth 2 it gets LEVEL_INDENT +
        // nRootLeft - LEVEL_INDENT = nRootLeft, the same left as the root.
        if (GetParentItem(h) != NULL)
            nLeft -= LEVEL_INDENT;
        PaintUserRow(pDC, *(const UserNode*)pData->pNode, rcRow, nLeft);
    }
}

void CMyTreeCtr::DrawSkinBitmap(CDC* pDC, UINT nID, int x, const CRect& rcRow, bool bLeftAnchored)
{
    // An id of 0 means no icon; ChooseRowIcons leaves unused icons at 0.
    if (nID == 0)
        return;
    HBITMAP hBitmap = s_pfnLoadBitmap(nID);
    if (hBitmap == NULL)
        return;
    CSize size = BitmapSize(hBitmap);
    // The icon is centred vertically and either starts at x or ends at x; e.g. a 16 by 16 icon,
    // right-anchored at x 100 in a row with top 40 and height 20, is drawn at 84, 42.
    int nLeft = bLeftAnchored ? x : x - size.cx;
    Blit(pDC, hBitmap, nLeft, rcRow.top + (rcRow.Height() - size.cy) / 2, SRCCOPY);
    ::DeleteObject(hBitmap);
}

void CMyTreeCtr::PaintGroupRow(CDC* pDC, HTREEITEM hItem, const CRect& rcRow, int nLeft, const CRect& rcClient)
{
    HBITMAP hBack = s_pfnLoadBitmap(IDB_TREE_ROW);
    if (hBack)
    {
        // The group background is copied at x 0 in its own size, not stretched across the row.
        Blit(pDC, hBack, 0, rcRow.top, SRCCOPY);
        ::DeleteObject(hBack);
    }
    // The expand glyph sits left of the label, its width + 2 pixels before nLeft (a 9-wide glyph
    // with nLeft 30 starts at 19), and is ANDed onto the background.
    HBITMAP hGlyph = (GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) ? m_hExpanded : m_hCollapsed;
    CSize sizeGlyph = BitmapSize(hGlyph);
    if (hGlyph)
        Blit(pDC, hGlyph, nLeft - sizeGlyph.cx - 2, rcRow.top + (rcRow.Height() - sizeGlyph.cy) / 2, SRCAND);

    const OrgNode* pGroup = GetGroupNode(hItem);
    // A group node's name takes precedence over the item text.
    CString strLabel = pGroup ? CString(pGroup->szName) : GetItemText(hItem);
    CFont* pOld = pDC->SelectObject(RowFont(this));
    pDC->SetTextColor(RGB(0, 0, 0));
    CRect rcLabel(nLeft, rcRow.top, rcClient.right, rcRow.bottom);
    pDC->DrawText(strLabel, &rcLabel, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (pOld)
        pDC->SelectObject(pOld);
}

void CMyTreeCtr::PaintUserRow(CDC* pDC, const UserNode& node, const CRect& rcRow, int nLeft)
{
    const PrivateSpeakBlock* pUserSpeak = m_pHost ? m_pHost->GetUserPrivateSpeak(node.wUserID) : NULL;
    const PrivateSpeakBlock* pOwnSpeak = m_pHost ? m_pHost->GetOwnPrivateSpeak() : NULL;
    RowIcons icons = ChooseRowIcons(node, pUserSpeak, pOwnSpeak);
    // The scrolled right end of the virtual width, used as the right edge of the background and
    // the name.
    const int nRight = m_nVirtualWidth + m_nOffsetX;

    // The row background, stretched from the margin left of the row to its right end at its own height.
    HBITMAP hBack = s_pfnLoadBitmap(icons.nBackground);
    if (hBack)
    {
        CSize size = BitmapSize(hBack);
        CDC dcSource;
        dcSource.CreateCompatibleDC(pDC);
        HGDIOBJ hOld = ::SelectObject(dcSource.GetSafeHdc(), hBack);
        int nFrom = nLeft - ROW_MARGIN;
        // The background is stretched horizontally from ROW_MARGIN left of nLeft to nRight, and
        // keeps its own height.
        pDC->StretchBlt(nFrom, rcRow.top, nRight - nFrom, size.cy, &dcSource, 0, 0, size.cx, size.cy, SRCCOPY);
        ::SelectObject(dcSource.GetSafeHdc(), hOld);
        ::DeleteObject(hBack);
    }

    const int P = nLeft + 7;
    // The type icon ends at P, and the name starts at P, so the name follows the icon directly.
    DrawSkinBitmap(pDC, icons.nType, P, rcRow, false);
    CFont* pOld = pDC->SelectObject(RowFont(this));
    pDC->SetTextColor(RGB(0, 0, 0));
    CRect rcName(P, rcRow.top, nRight, rcRow.bottom);
    pDC->DrawText(node.szName, -1, &rcName, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (pOld)
        pDC->SelectObject(pOld);
    // The lead, speech and video icons start at fixed x positions and are drawn after the name, so
    // they cover any text that reaches them.
    DrawSkinBitmap(pDC, icons.nLead, TREE_LEAD_ICON_X, rcRow, true);
    DrawSkinBitmap(pDC, icons.nSpeech, TREE_SPEECH_ICON_X, rcRow, true);
    DrawSkinBitmap(pDC, icons.nVideo, TREE_VIDEO_ICON_X, rcRow, true);
}
