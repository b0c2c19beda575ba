// CWBView: creation, opening a board, zoom and fit, painting through one memory bitmap, page changes, page
// files arriving, scroll and pointer sync.
#include "WBView.h"

#include "IPageTransfer.h"
#include "PageImage.h"
#include "SkinConfig.h"
#include "SkinScrollFrame.h"
#include "ScopedGuards.h"
#include "ViewLog.h"
#include "ViewRecords.h"

#include <algorithm>
#include <string.h>

IMPLEMENT_DYNAMIC(CWBView, CScrollView)

BEGIN_MESSAGE_MAP(CWBView, CScrollView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_ERASEBKGND()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_SETCURSOR()
ON_MESSAGE(WM_RECVFILE_NOTIFY, OnRecvFileNotify)
ON_MESSAGE(WM_WB_STROKE_LIMIT, OnStrokeLimit)
END_MESSAGE_MAP()

CWBView::CWBView()
    : m_bInitialUpdate(FALSE), m_pSettings(NULL), m_dwViewId(0), m_nCurPage(0), m_sizePage{0, 0},
      m_nMouseState(MS_NONE), m_pCreating(NULL), m_nGrabbedHandle(-1), m_ptDragStart{0, 0}, m_ptDragLast{0, 0},
      m_ptBandStart{0, 0}, m_hCursor(::LoadCursor(NULL, IDC_ARROW)), m_bOperate(TRUE), m_bLocal(TRUE),
      m_nZoomNum(0), m_nZoomDen(100), m_ptOffset{0, 0}, m_nLastHorzPos(0), m_nLastVertPos(0),
      m_ptRemotePointer{0, 0}, m_ptLastMouse{0, 0}, m_ptLastSent{0, 0}, m_pSend(NULL), m_pPointerIcon(NULL),
      m_hCanvasBitmap(NULL), m_hCanvasOld(NULL), m_bHasPageImages(FALSE), m_pRecv(NULL), m_pPageReady(NULL),
      m_nPageReadyCount(0), m_bBandShown(FALSE)
{
    // m_fileId stays zero until SetFileId, and a zero first byte there keeps page images off.
    memset(m_fileId, 0, sizeof m_fileId);
}

CWBView::~CWBView()
{
    // The canvas bitmap is selected out before its DC is deleted, and only then deleted itself,
    // because GDI does not delete a bitmap that is still selected into a DC.
    if (m_dcCanvas.GetSafeHdc() != NULL)
    {
        if (m_hCanvasOld != NULL)
            m_dcCanvas.SelectObject(m_hCanvasOld);
        m_dcCanvas.DeleteDC();
    }
    if (m_hCanvasBitmap != NULL)
        ::DeleteObject(m_hCanvasBitmap);
    m_bmpCanvasSource.DeleteObject();
    m_bmpPage.DeleteObject();
    m_selection.RemoveAll();
    // Only a shape still being created may be left here: OnDestroy clears the pointer when it
    // refers to an object that belongs to a page.
    delete m_pCreating;
    m_pCreating = NULL;
    delete[] m_pPageReady;
}

BOOL CWBView::Create(WBDrawSettings* pSettings, const RECT& rect, CWnd* pParent)
{
    if (pSettings == NULL || pParent == NULL)
        return FALSE;
    // This must be set before CWnd::Create, because OnCreate reads m_pSettings without a check. A
    // zoom of 0 or less means fit-to-window, and it is resolved once a page size is known.
    m_pSettings = pSettings;
    m_nZoomNum = pSettings->nZoom > 0 ? pSettings->nZoom : 0;
    m_nZoomDen = pSettings->nZoomBase > 0 ? pSettings->nZoomBase : 100;
    ResetToolState();
    // No class is named here; PreCreateWindow supplies a registered class that receives
    // double-clicks.
    return CWnd::Create(NULL, NULL, WS_CHILD, rect, pParent, 0);
}

BOOL CWBView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, 0, 0, 0);
    return cs.lpszClass != NULL;
}

// Left empty so that MFC does not delete the object after the window is destroyed.
void CWBView::PostNcDestroy()
{
    // The view holder owns the object.
}

int CWBView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CScrollView::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The pointer timer runs from creation only when sync is on, and EnablePointerSync can start
    // or stop it later.
    if (m_pSettings->bPointerSync)
        SetTimer(TIMER_POINTER, POINTER_MS, NULL);
    m_marker.CreateMarker(this);
    return 0;
}

void CWBView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    ShowWindow(SW_SHOW);
    // The skin bitmap is loaded once here, and RefreshSkin replaces it.
    if (m_bmpSkinScroll.GetSafeHandle() == NULL)
        m_bmpSkinScroll.Attach(LoadSkinBitmap(SKIN_SCROLL_BITMAP));
    AttachSkinScrollBars(m_hWnd, (HBITMAP)m_bmpSkinScroll.GetSafeHandle());
    ShowSkinScrollFrame(m_hWnd, SW_SHOW);
    m_bInitialUpdate = TRUE;
    // This is the blank-board size until OpenLocal, OpenRemote or Refit sets the scaled page size.
    SetScrollSizes(MM_TEXT, CSize(BLANK_WIDTH, BLANK_HEIGHT));
}

void CWBView::OnDestroy()
{
    // Only a shape still being drawn is owned by the view and deleted here. During a handle drag
    // the pointer is only dropped, so the destructor never deletes a page's object.
    if (m_nMouseState == MS_CREATING && m_pCreating != NULL)
    {
        delete m_pCreating;
        m_pCreating = NULL;
    }
    else if (m_nMouseState == MS_HANDLE_DRAG)
        m_pCreating = NULL; // the grabbed object belongs to its page
    KillTimer(TIMER_SCROLL);
    KillTimer(TIMER_POINTER);
    if (m_edit.GetSafeHwnd() != NULL)
        m_edit.DestroyWindow();
    if (m_pRecv != NULL)
    {
        // m_pRecv is cleared before the callback, so anything that reaches the view during
        // OnViewDestroyed finds no receiver.
        IPageTransfer* pRecv = m_pRecv;
        m_pRecv = NULL;
        pRecv->OnViewDestroyed();
    }
    m_pSend = NULL;
    CScrollView::OnDestroy();
}

namespace
{
void AllocFlags(BYTE*& pFlags, int& nCount, int nPages)
{
    // The per-page ready flags are replaced with zeroed bytes. At least one byte is always
    // allocated, while nCount stays 0 for no pages, so IsPageReady then refuses every index.
    delete[] pFlags;
    nCount = nPages > 0 ? nPages : 0;
    pFlags = new BYTE[nCount ? nCount : 1];
    memset(pFlags, 0, nCount ? nCount : 1);
}
} // namespace

BOOL CWBView::OpenLocal(LPCSTR lpszTitle, DWORD dwViewId, int nCount, const CString* pPaths)
{
    m_strTitle = lpszTitle != NULL ? lpszTitle : "";
    m_dwViewId = dwViewId;
    m_bLocal = TRUE;
    if (!m_doc.Open(nCount, pPaths))
        return FALSE;
    // A picture larger than a view shows is not opened.
    if (!IsValidPageSize(m_doc.GetPageSize()))
        return FALSE;
    // The page count and size are read only after m_doc has opened; each open starts with no page
    // marked ready.
    AllocFlags(m_pPageReady, m_nPageReadyCount, m_doc.GetPageCount());
    // Images opened from files show once they are shared (SetFileId); a document's own images at once.
    m_bHasPageImages = m_doc.HasCarriedImages();
    m_sizePage = m_doc.GetPageSize();
    m_nCurPage = 0;
    // Fit is computed only when the settings ask for it; otherwise the zoom set by Create or
    // SetZoom stays.
    if (m_pSettings != NULL && m_pSettings->nZoom == 0)
        m_nZoomNum = ComputeFitZoom(GetClientSize(), m_sizePage);
    ApplyScaledSize(TRUE);
    return TRUE;
}

BOOL CWBView::OpenRemote(LPCSTR lpszTitle, DWORD dwViewId, SIZE sizePage, int nPageCount, WORD wImageCount,
                         const BYTE* pFileId)
{
    // Another participant's numbers: a page size no view can show, or more images than pages, is refused.
    if (!IsValidPageSize(sizePage) || nPageCount <= 0 || wImageCount > nPageCount || pFileId == NULL)
        return FALSE;
    m_strTitle = lpszTitle != NULL ? lpszTitle : "";
    m_dwViewId = dwViewId;
    m_sizePage = sizePage;
    m_bLocal = FALSE;
    // Unlike OpenLocal, the zoom and offset are reset from the settings at each remote open.
    m_nZoomNum = m_pSettings->nZoom > 0 ? m_pSettings->nZoom : 0;
    m_nZoomDen = m_pSettings->nZoomBase > 0 ? m_pSettings->nZoomBase : 100;
    m_ptOffset = POINT{0, 0};
    if (m_nZoomNum == 0)
        m_nZoomNum = ComputeFitZoom(GetClientSize(), m_sizePage);
    // FALSE here, because the scroll sizes are set only after InitRemote has succeeded.
    ApplyScaledSize(FALSE);
    if (!m_doc.InitRemote(nPageCount, wImageCount, pFileId))
        return FALSE;
    m_nCurPage = 0;
    AllocFlags(m_pPageReady, m_nPageReadyCount, m_doc.GetPageCount());
    if (m_hWnd != NULL)
        SetScrollSizes(MM_TEXT, ScaledPageSize(m_sizePage, m_nZoomNum, m_nZoomDen));
    return TRUE;
}

SIZE CWBView::GetClientSize()
{
    // 0 by 0 before the window exists.
    SIZE s = {0, 0};
    if (m_hWnd == NULL)
        return s;
    CRect rc;
    GetClientRect(&rc);
    s.cx = rc.Width();
    s.cy = rc.Height();
    return s;
}

void CWBView::ApplyScaledSize(BOOL bSetScrollSizes)
{
    // The margins that centre the scaled page in the client area are recomputed from the current
    // client size, with the old offset passed in. The scroll sizes change only when asked and only
    // once a window exists.
    SIZE scaled = ScaledPageSize(m_sizePage, m_nZoomNum, m_nZoomDen);
    m_ptOffset = CenterOffsets(GetClientSize(), scaled, m_ptOffset);
    if (bSetScrollSizes && m_hWnd != NULL)
        SetScrollSizes(MM_TEXT, scaled);
}

ViewTransform CWBView::GetTransform() const
{
    // Bundles zoom, scroll position and centring offset for the helpers that map between page and
    // client coordinates; the scroll is 0,0 before the window exists.
    ViewTransform t;
    t.num = m_nZoomNum;
    t.den = m_nZoomDen;
    t.scroll = m_hWnd != NULL ? GetScrollPosition() : CPoint(0, 0);
    t.offset = m_ptOffset;
    return t;
}

int CWBView::GetUsedPageCount()
{
    // The result reaches up to the last page that has any object, counting empty pages in between,
    // and is at least 1. With objects on pages 0 and 2 of 5, it is 3. The document lock is held
    // for the whole walk.
    CScopedLock lock(m_doc.GetLock());
    int nUsed = 1;
    for (int i = 0; i < m_doc.GetPageCount(); i++)
    {
        WBPage* pPage = m_doc.GetPage(i);
        if (pPage != NULL && !pPage->m_objects.IsEmpty())
            nUsed = i + 1;
    }
    return nUsed;
}

void CWBView::SetFileId(const BYTE* pFileId)
{
    if (pFileId == NULL)
        return;
    // 16 bytes are copied and index 16 is terminated, so m_fileId holds at least 17 bytes. A zero
    // first byte turns page images off even after OpenLocal turned them on.
    memcpy(m_fileId, pFileId, 16);
    m_fileId[16] = 0;
    m_bHasPageImages = m_fileId[0] != 0;
}

BOOL CWBView::HasFileId(const BYTE* pFileId) const
{
    // Compares the 16 identifier bytes only, not the terminator.
    return pFileId != NULL && memcmp(m_fileId, pFileId, 16) == 0;
}

BOOL CWBView::IsPageReady(int nPage) const
{
    return nPage >= 0 && nPage < m_nPageReadyCount && m_pPageReady[nPage] != 0;
}

void CWBView::SetZoom(WORD wDenominator, WORD wNumerator)
{
    // A zero denominator falls back to 100. A zero numerator means fit, with the offset reset so
    // that centring starts fresh. The scroll sizes are not changed here.
    m_nZoomDen = wDenominator != 0 ? wDenominator : 100;
    m_nZoomNum = wNumerator;
    if (m_nZoomNum == 0)
    {
        m_ptOffset = POINT{0, 0};
        m_nZoomNum = ComputeFitZoom(GetClientSize(), m_sizePage);
    }
    ApplyScaledSize(FALSE);
}

void CWBView::Refit()
{
    if (m_pSettings == NULL)
        return;
    // The zoom comes back from the settings, which drops any zoom set through SetZoom, and the
    // page is centred again from a zero offset.
    m_nZoomNum = m_pSettings->nZoom > 0 ? m_pSettings->nZoom : 0;
    m_nZoomDen = m_pSettings->nZoomBase > 0 ? m_pSettings->nZoomBase : 100;
    m_ptOffset = POINT{0, 0};
    if (m_nZoomNum == 0)
        m_nZoomNum = ComputeFitZoom(GetClientSize(), m_sizePage);
    ApplyScaledSize(TRUE);
}

void CWBView::OnSize(UINT nType, int cx, int cy)
{
    CScrollView::OnSize(nType, cx, cy);
    // Refit runs only once a page size is known; before that the blank-board scroll size stays.
    if (m_sizePage.cx > 0 && m_sizePage.cy > 0)
        Refit();
}

void CWBView::Repaint()
{
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

void CWBView::RefreshSkin()
{
    m_bmpSkinScroll.DeleteObject();
    m_bmpSkinScroll.Attach(LoadSkinBitmap(SKIN_SCROLL_BITMAP));
    SetSkinScrollBitmap(m_hWnd, (HBITMAP)m_bmpSkinScroll.GetSafeHandle());
    Repaint();
}

void CWBView::ShowScrollFrame(int nCmdShow)
{
    ShowSkinScrollFrame(m_hWnd, nCmdShow);
}

void CWBView::ResizeScrollFrame(int cxDelta, int cyDelta)
{
    MoveSkinScrollFrame(m_hWnd, cxDelta, cyDelta, 0, 0);
}

void CWBView::InvalidateObjectArea(const RECT& rcPage, BOOL bErase)
{
    // A page-space rectangle is converted through the current transform. Empty rectangles, and
    // calls made before the window exists, do nothing.
    if (m_hWnd == NULL || ::IsRectEmpty(&rcPage))
        return;
    RECT rc = ObjectAreaRect(GetTransform(), rcPage);
    InvalidateRect(&rc, bErase);
}

void CWBView::InvalidateObject(CDrawObj* pObj, BOOL bErase)
{
    if (pObj == NULL)
        return;
    RECT rc = {0, 0, 0, 0};
    pObj->GetInvalidRect(rc);
    InvalidateObjectArea(rc, bErase);
}

// ---- painting ----------------------------------------------------------------------------------

BOOL CWBView::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // The whole client area gets the list colour and the erase is reported as done. OnDraw then
    // copies only the page area, so the margins around a centred page keep this colour.
    pDC->FillSolidRect(&rc, g_crListCol);
    return TRUE;
}

void CWBView::OnDraw(CDC* pDC)
{
    CRect rcClip;
    pDC->GetClipBox(&rcClip);
    CRect rcClient;
    GetClientRect(&rcClient);
    CPoint ptScroll = GetScrollPosition();
    rcClient.OffsetRect(ptScroll);
    // On a partial repaint, the clip box is widened left and up by the centring offset, but never
    // past zero, because the page is copied shifted by that offset. With an offset of 40, a left
    // of 100 becomes 60 and a left of 10 becomes 0.
    if (rcClip != rcClient)
    {
        rcClip.left -= std::min((LONG)m_ptOffset.x, rcClip.left);
        rcClip.top -= std::min((LONG)m_ptOffset.y, rcClip.top);
    }
    CSize total = GetTotalSize();
    CRect rc;
    // Only the part of the clip inside the scaled page is drawn, so a clip that lies wholly in the
    // margins draws nothing.
    if (!rc.IntersectRect(&rcClip, CRect(0, 0, total.cx, total.cy)))
        return;

    CDC dcMem;
    if (!dcMem.CreateCompatibleDC(pDC))
        return;
    CBitmap bmp;
    if (!bmp.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height()))
        return;
    CBitmap* pOld = dcMem.SelectObject(&bmp);
    // The memory bitmap covers only that part. The viewport origin and the clip let page
    // coordinates land in it, so the image, objects and handles reach the screen in one copy.
    dcMem.SetViewportOrg(-rc.left, -rc.top);
    dcMem.IntersectClipRect(&rc);

    // Without page images the background is plain white.
    if (m_bHasPageImages)
        DrawBackground(&dcMem);
    else
        dcMem.FillSolidRect(&rc, RGB(255, 255, 255));
    DrawPageObjects(&dcMem, m_nCurPage);

    dcMem.SetViewportOrg(0, 0);
    dcMem.SetWindowOrg(0, 0);
    // The composed part goes to the screen shifted by the centring offset.
    pDC->BitBlt(rc.left + m_ptOffset.x, rc.top + m_ptOffset.y, rc.Width(), rc.Height(), &dcMem, 0, 0, SRCCOPY);
    dcMem.SelectObject(pOld);
}

void CWBView::DrawBackground(CDC* pDC)
{
    // The page image is loaded on demand and cached in m_bmpPage until a page change, a hide or a
    // ready notice frees it. A second load is tried when the first fails on a page already marked
    // ready. A page not yet ready shows the loading screen; a ready page that still fails draws no
    // image.
    if (m_bmpPage.GetSafeHandle() == NULL)
    {
        int nResult = LoadPageImage(m_nCurPage, m_bmpPage, NULL);
        if (nResult != 1 && IsPageReady(m_nCurPage))
            nResult = LoadPageImage(m_nCurPage, m_bmpPage, NULL);
        if (nResult != 1)
        {
            if (!IsPageReady(m_nCurPage))
                DrawLoading(pDC);
            return;
        }
    }
    BITMAP bm;
    if (!m_bmpPage.GetBitmap(&bm))
        return;
    CDC dcImage;
    if (!dcImage.CreateCompatibleDC(pDC))
        return;
    CBitmap* pOld = dcImage.SelectObject(&m_bmpPage);
    CSize total = GetTotalSize();
    // The image is stretched over the whole scaled page. HALFTONE mode needs the brush origin set
    // after it.
    int nOldMode = pDC->SetStretchBltMode(HALFTONE);
    pDC->SetBrushOrg(0, 0);
    pDC->StretchBlt(0, 0, total.cx, total.cy, &dcImage, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    pDC->SetStretchBltMode(nOldMode);
    dcImage.SelectObject(pOld);
}

void CWBView::DrawLoading(CDC* pDC)
{
    SIZE client = GetClientSize();
    CSize total = GetTotalSize();
    // The fill reaches past the larger of the client and page sizes and is shifted back by the
    // offset, so it also covers what lands in the margins once copied.
    CRect rcFill(0, 0, std::max(client.cx, total.cx) + m_ptOffset.x, std::max(client.cy, total.cy) + m_ptOffset.y);
    rcFill.OffsetRect(-m_ptOffset.x, -m_ptOffset.y);
    pDC->FillSolidRect(&rcFill, RGB(255, 255, 255));
    const char* pszText = "Loading...";
    CSize ext = pDC->GetTextExtent(pszText, (int)strlen(pszText));
    // The text is centred in the client area; the offset is taken off because OnDraw copies the
    // result shifted by it.
    int x = (client.cx - ext.cx) / 2 - m_ptOffset.x;
    int y = (client.cy - ext.cy) / 2 - m_ptOffset.y;
    pDC->SetBkColor(RGB(255, 255, 255));
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->TextOut(x, y, pszText, (int)strlen(pszText));
}

void CWBView::DrawPageObjects(CDC* pDC, int nPage)
{
    WBPage* pPage = m_doc.GetPage(nPage);
    // Scaled drawing is used only for a set zoom other than 1:1, and a numerator of 0 draws
    // unscaled.
    bool bScaled = m_nZoomNum != m_nZoomDen && m_nZoomNum != 0;
    if (pPage != NULL)
    {
        for (POSITION pos = pPage->m_objects.GetHeadPosition(); pos != NULL;)
        {
            CDrawObj* pObj = pPage->m_objects.GetNext(pos);
            if (bScaled)
                pObj->DrawScaled(pDC, m_nZoomNum, m_nZoomDen);
            else
                pObj->Draw(pDC);
        }
    }
    // The shape being created is drawn over the page's objects, and the selection handles are
    // drawn over both.
    if (m_pCreating != NULL && m_nMouseState == MS_CREATING)
    {
        if (bScaled)
            m_pCreating->DrawScaled(pDC, m_nZoomNum, m_nZoomDen);
        else
            m_pCreating->Draw(pDC);
    }
    for (POSITION pos = m_selection.GetHeadPosition(); pos != NULL;)
    {
        CDrawObj* pObj = m_selection.GetNext(pos);
        if (bScaled)
            pObj->DrawHandlesScaled(pDC, m_nZoomNum, m_nZoomDen);
        else
            pObj->DrawHandles(pDC);
    }
}

// ---- pages ----------------------------------------------------------------------------------------

int CWBView::LoadPageImage(int nPage, CBitmap& bitmap, SIZE* pSize)
{
    // Returns 1 when loaded, 0 when the page has no image path and -1 when the picture would not
    // load. The bitmap is replaced only on success.
    WBPage* pPage = m_doc.GetPage(nPage);
    if (pPage == NULL || pPage->m_strImagePath.IsEmpty())
        return 0;
    CSize total = GetTotalSize();
    HBITMAP hBitmap = NULL;
    SIZE sizePixels = {0, 0};
    if (LoadPictureBitmap(pPage->m_strImagePath, total, hBitmap, sizePixels) != 1)
        return -1;
    bitmap.DeleteObject();
    bitmap.Attach(hBitmap);
    // With pSize NULL, the image is for display, and a picture whose pixel size differs becomes
    // the new page size through a Refit.
    if (pSize != NULL)
        *pSize = sizePixels;
    else if (sizePixels.cx != m_sizePage.cx || sizePixels.cy != m_sizePage.cy)
    {
        m_sizePage = sizePixels;
        Refit();
    }
    return 1;
}

void CWBView::FreePageImage()
{
    m_bmpPage.DeleteObject();
}

void CWBView::PrioritizePages(int nPage)
{
    // Each transfer is given the nearby pages in this order, with the current page last and pages
    // outside the document skipped. For page 0 of 5 that is 2, 1, 0.
    const int order[5] = {nPage - 2, nPage + 2, nPage - 1, nPage + 1, nPage};
    IPageTransfer* transfers[2] = {m_pRecv, m_pSend};
    for (IPageTransfer* pTransfer : transfers)
    {
        if (pTransfer == NULL)
            continue;
        for (int p : order)
            if (p >= 0 && p < m_doc.GetPageCount())
                pTransfer->PrioritizePage(p);
    }
}

BOOL CWBView::SetCurPage(int nPage)
{
    // Out-of-range pages and the page already shown are refused without any change.
    if (nPage < 0 || nPage >= m_doc.GetPageCount() || nPage == m_nCurPage)
        return FALSE;
    // A drag belongs to the page it began on: it ends there, and a band goes with the page.
    EndDragInPlace();
    DropBand();
    m_nCurPage = nPage;
    PrioritizePages(nPage);
    // The old page's image and selection go before the new page's image is loaded at once, when
    // page images are on.
    FreePageImage();
    m_selection.RemoveAll();
    if (m_bHasPageImages)
        LoadPageImage(m_nCurPage, m_bmpPage, NULL);
    if (m_hWnd != NULL)
        Invalidate(TRUE);
    return TRUE;
}

LRESULT CWBView::OnRecvFileNotify(WPARAM wParam, LPARAM lParam)
{
    // Only wParam 1 with a page index in range marks a page ready, and anything else is ignored.
    if (wParam != 1 || lParam < 0 || lParam >= m_nPageReadyCount)
        return 0;
    m_pPageReady[lParam] = 1;
    if ((int)lParam == m_nCurPage)
    {
        // A paint while the file was still being written may have read part of it: the next reads it whole.
        FreePageImage();
        Invalidate(FALSE);
        // UpdateWindow paints at once instead of waiting for the next WM_PAINT.
        UpdateWindow();
    }
    return 0;
}

void CWBView::SetRecvDialog(IPageTransfer* pRecv)
{
    m_pRecv = pRecv;
    // Any newly set transfer is told at once which pages are near the current one.
    if (pRecv != NULL)
        PrioritizePages(m_nCurPage);
}

void CWBView::SetSendDialog(IPageTransfer* pSend)
{
    m_pSend = pSend;
    if (pSend != NULL)
        PrioritizePages(m_nCurPage);
    if (m_hWnd != NULL)
        Invalidate(FALSE);
}

void CWBView::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CScrollView::OnShowWindow(bShow, nStatus);
    // Hiding frees the cached image, and the next paint loads it again.
    if (!bShow)
        FreePageImage();
}

BOOL CWBView::SaveDocument(LPCSTR lpszPath, int nFormat)
{
    // Only the document format is saved here, and any other format returns FALSE.
    if (nFormat != SAVE_FORMAT_DOCUMENT)
        return FALSE;
    return m_doc.SaveAs(lpszPath);
}

// ---- scroll and pointer sync ------------------------------------------------------------------------

void CWBView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The bar position is remembered at each scroll message, so both the end of a drag and the
    // quiet timer report the latest place.
    m_nLastHorzPos = GetScrollPos(SB_HORZ);
    if (nSBCode == SB_ENDSCROLL)
    {
        // The end of a bar drag reports the place now; a pending quiet-time report would repeat it.
        KillTimer(TIMER_SCROLL);
        SendMovePage(m_nLastHorzPos, m_nLastVertPos);
    }
    CScrollView::OnHScroll(nSBCode, nPos, pScrollBar);
}

void CWBView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    m_nLastVertPos = GetScrollPos(SB_VERT);
    if (nSBCode == SB_ENDSCROLL)
    {
        KillTimer(TIMER_SCROLL);
        SendMovePage(m_nLastHorzPos, m_nLastVertPos);
    }
    CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
}

BOOL CWBView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    BOOL bResult = CScrollView::OnScrollBy(sizeScroll, bDoScroll);
    // Each successful step restarts the quiet timer, so a burst of steps sends a single report
    // once SCROLL_QUIET_MS passes without another.
    if (bResult && bDoScroll)
    {
        // The positions after the step: a burst is reported once, where it ended.
        m_nLastHorzPos = GetScrollPos(SB_HORZ);
        m_nLastVertPos = GetScrollPos(SB_VERT);
        SetTimer(TIMER_SCROLL, SCROLL_QUIET_MS, NULL);
    }
    return bResult;
}

void CWBView::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_SCROLL)
    {
        KillTimer(TIMER_SCROLL);
        SendMovePage(m_nLastHorzPos, m_nLastVertPos);
        return;
    }
    if (nIDEvent == TIMER_POINTER)
    {
        // The pointer is sent only when the view is visible and the mouse has moved since the last
        // send, so a still mouse sends nothing at each tick.
        if (IsWindowVisible() && (m_ptLastMouse.x != m_ptLastSent.x || m_ptLastMouse.y != m_ptLastSent.y))
        {
            SendPointer();
            m_ptLastSent = m_ptLastMouse;
        }
        return;
    }
    CScrollView::OnTimer(nIDEvent);
}

void CWBView::ReadScrollState(int nBar, int& nRange, int& nMax)
{
    int nMin = 0;
    nMax = 0;
    GetScrollRange(nBar, &nMin, &nMax);
    // nRange is the bar's maximum minus its minimum.
    nRange = nMax - nMin;
}

void CWBView::ApplyScrollPosition(DWORD dwHorz, DWORD dwVert)
{
    int nRangeH, nMaxH, nRangeV, nMaxV;
    ReadScrollState(SB_HORZ, nRangeH, nMaxH);
    ReadScrollState(SB_VERT, nRangeV, nMaxV);
    // The encoded values are mapped through each bar's own range and maximum. The bars are then
    // set to the position the view actually reached, not to the decoded one.
    CPoint pt(DecodeScrollValue(dwHorz, nRangeH, nMaxH), DecodeScrollValue(dwVert, nRangeV, nMaxV));
    ScrollToPosition(pt);
    CPoint ptNow = GetScrollPosition();
    SetScrollPos(SB_HORZ, ptNow.x);
    SetScrollPos(SB_VERT, ptNow.y);
}

void CWBView::ScrollHome()
{
    ScrollToPosition(CPoint(0, 0));
    SetScrollPos(SB_HORZ, 0);
    SetScrollPos(SB_VERT, 0);
    // The remembered positions are reset as well, so a later end-of-drag or timer report does not
    // send the old place.
    m_nLastHorzPos = 0;
    m_nLastVertPos = 0;
    SendMovePage(0, 0);
}

void CWBView::EnablePointerSync(BOOL bOn)
{
    // The marker is hidden whether sync is turned on or off; the next remote pointer shows it
    // again.
    if (m_marker.GetSafeHwnd() != NULL)
        m_marker.ShowWindow(SW_HIDE);
    if (m_hWnd == NULL)
        return;
    if (bOn)
        SetTimer(TIMER_POINTER, POINTER_MS, NULL);
    else
        KillTimer(TIMER_POINTER);
}

void CWBView::ShowRemotePointer(const BYTE* pRecord, int nLength)
{
    VDPointer rec;
    // Records of 18 bytes or fewer are dropped before parsing, and a zero client size on either
    // side drops the record too.
    if (nLength <= 18 || !ParsePointer(pRecord, (size_t)nLength, rec))
        return;
    SIZE client = GetClientSize();
    if (client.cx <= 0 || client.cy <= 0 || rec.cxClient == 0 || rec.cyClient == 0)
        return;
    // The page point goes through this view's own transform, so the marker sits on the same spot
    // of the page whatever zoom each side uses.
    m_ptRemotePointer = PageToClient(GetTransform(), rec.pt);
    if (!m_marker.IsWindowVisible())
        m_marker.ShowWindow(SW_SHOWNA);
    m_marker.MoveTo(m_ptRemotePointer);
}
