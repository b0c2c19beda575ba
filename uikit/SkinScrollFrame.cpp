// CSkinScrollFrame: the frame that gives a scrolling window skinned scroll bars, and the functions that
// attach it.
#include "SkinScrollFrame.h"

namespace
{

const UINT_PTR kSyncTimer = 100; // every 500 ms the bars follow changes the target made without erasing
const UINT kHorzId = 100;
const UINT kVertId = 101;
const UINT kLimitId = 200;

// Returns the frame pointer that Attach stores in the target's GWLP_USERDATA. The result is NULL
// for a NULL or destroyed handle, and also once DetachSkinScrollBars or PostNcDestroy has cleared
// that slot.
CSkinScrollFrame* FrameOf(HWND hTarget)
{
    return hTarget != NULL && ::IsWindow(hTarget)
               ? reinterpret_cast<CSkinScrollFrame*>(::GetWindowLongPtr(hTarget, GWLP_USERDATA))
               : NULL;
}

// The bitmap is taken as nine cells across, so one part is a ninth of its width; OnPaint takes the
// corner from the last cell at 8 * s. Example: a 144-pixel-wide bitmap gives 16. No bitmap, or one
// GetObject cannot read, gives 0.
int BitmapPartSize(HBITMAP hBitmap)
{
    BITMAP bm = {};
    return hBitmap != NULL && ::GetObject(hBitmap, sizeof(bm), &bm) ? bm.bmWidth / 9 : 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CSkinScrollFrame, CWnd)
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_DESTROY()
ON_MESSAGE(WM_SKINSCROLL_RELAYOUT, OnRelayout)
END_MESSAGE_MAP()

CSkinScrollFrame::CSkinScrollFrame()
    : m_nPartSize(16), m_hBitmap(NULL), m_bBusy(FALSE), m_nCornerMode(0), m_pfnOldProc(NULL), m_hTarget(NULL),
      m_bDestroying(FALSE), m_bAutoDelete(FALSE)
{
}

// The limit window and both bars are children of the frame and may already be gone with it, so
// each is destroyed only while it still has a handle.
CSkinScrollFrame::~CSkinScrollFrame()
{
    if (m_wndLimit.m_hWnd != NULL)
        m_wndLimit.DestroyWindow();
    if (m_sbHorz.m_hWnd != NULL)
        m_sbHorz.DestroyWindow();
    if (m_sbVert.m_hWnd != NULL)
        m_sbVert.DestroyWindow();
}

// Only a frame whose CreateEx succeeded has m_bAutoDelete set, so a frame without a window is
// never deleted here.
void CSkinScrollFrame::PostNcDestroy()
{
    if (!m_bAutoDelete)
        return;
    // The frame lives on the heap and goes with its window, also when its parent dialog takes it down
    // before the target's own WM_DESTROY detaches it.
    HWND hTarget = m_hTarget;
    // The target is restored only while its user data still points at this frame, so a target that
    // DetachSkinScrollBars already restored is left alone.
    if (hTarget != NULL && FrameOf(hTarget) == this)
    {
        ::SetWindowLongPtr(hTarget, GWLP_WNDPROC, (LONG_PTR)m_pfnOldProc);
        ::SetWindowLongPtr(hTarget, GWLP_USERDATA, 0);
    }
    delete this;
}

BOOL CSkinScrollFrame::Attach(HWND hTarget, HBITMAP hBitmap)
{
    m_hBitmap = hBitmap;
    // Attach reads the part size from the bitmap, so the constructor's 16 lasts only until Attach
    // runs.
    m_nPartSize = BitmapPartSize(hBitmap);
    // The frame takes the target's place: same rectangle in the parent's client coordinates, same
    // control ID, and the visibility, border and client edge taken over from the target.
    HWND hParent = ::GetParent(hTarget);
    CRect rc;
    ::GetWindowRect(hTarget, &rc);
    ::MapWindowPoints(NULL, hParent, (LPPOINT)&rc, 2);
    // Because the frame is created with this ID, the parent now finds the frame rather than the
    // target by this ID.
    UINT nID = ::GetDlgCtrlID(hTarget);
    DWORD dwStyle = (DWORD)::GetWindowLong(hTarget, GWL_STYLE);
    DWORD dwExStyle = (DWORD)::GetWindowLong(hTarget, GWL_EXSTYLE);
    CRect rcTarget(0, 0, rc.Width(), rc.Height());

    DWORD dwFrameStyle = WS_CHILD;
    DWORD dwFrameExStyle = 0;
    if (dwStyle & WS_VISIBLE)
        dwFrameStyle |= WS_VISIBLE;
    // The border moves from the target to the frame, and the target shrinks by its thickness on
    // each side. Example: with SM_CXBORDER 1, a 200x100 target becomes 198x98.
    if (dwStyle & WS_BORDER)
    {
        dwFrameStyle |= WS_BORDER;
        CWnd::ModifyStyle(hTarget, WS_BORDER, 0, 0);
        rcTarget.right -= 2 * ::GetSystemMetrics(SM_CXBORDER);
        rcTarget.bottom -= 2 * ::GetSystemMetrics(SM_CXBORDER);
    }
    // The same move applies to the client edge. Example: with SM_CXEDGE 2, a 200x100 target
    // becomes 196x96.
    if (dwExStyle & WS_EX_CLIENTEDGE)
    {
        dwFrameExStyle |= WS_EX_CLIENTEDGE;
        CWnd::ModifyStyleEx(hTarget, WS_EX_CLIENTEDGE, 0, 0);
        rcTarget.right -= 2 * ::GetSystemMetrics(SM_CXEDGE);
        rcTarget.bottom -= 2 * ::GetSystemMetrics(SM_CXEDGE);
    }

    LPCTSTR lpszClass = AfxRegisterWndClass(0);
    if (!CreateEx(dwFrameExStyle, lpszClass, "SkinScrollBarFrame", dwFrameStyle, rc.left, rc.top, rc.Width(),
                  rc.Height(), hParent, (HMENU)(UINT_PTR)nID))
        return FALSE;
    // From here on DestroyWindow also deletes the object through PostNcDestroy, which is what
    // AttachSkinScrollBars relies on when a later step fails.
    m_bAutoDelete = TRUE;
    CRect rcEmpty(0, 0, 0, 0);
    // "LIMIT" becomes the target's parent; OnRelayout shrinks it so that its clipping hides the
    // target's native bar strip, where the skin bars are placed instead.
    if (!m_wndLimit.Create(lpszClass, "LIMIT", WS_CHILD | WS_VISIBLE, rcEmpty, this, kLimitId) ||
        !m_sbHorz.Create(WS_CHILD, rcEmpty, this, kHorzId) ||
        !m_sbVert.Create(WS_CHILD | SBS_VERT, rcEmpty, this, kVertId))
        return FALSE;
    m_sbHorz.SetBitmap(hBitmap);
    m_sbVert.SetBitmap(hBitmap);

    // The user data must be in place before the window procedure is swapped, and both before the
    // SetWindowPos below. The WM_NCCALCSIZE that SetWindowPos causes already reaches
    // SkinScrollWndProc, which finds the frame through FrameOf.
    m_hTarget = hTarget;
    ::SetParent(hTarget, m_wndLimit.m_hWnd);
    ::SetWindowLongPtr(hTarget, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_pfnOldProc = (WNDPROC)::SetWindowLongPtr(hTarget, GWLP_WNDPROC, (LONG_PTR)&SkinScrollWndProc);
    // The move makes the target compute its non-client area again, now with the skin bars' room.
    ::SetWindowPos(hTarget, NULL, rcTarget.left, rcTarget.top, rcTarget.Width(), rcTarget.Height(),
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Scroll changes the target makes without a WM_ERASEBKGND reach the bars only through this
    // timer.
    SetTimer(kSyncTimer, 500);
    return TRUE;
}

// Changing the bitmap can change the part size, so the frame change below makes the target's
// WM_NCCALCSIZE reposition the bars and post a relayout.
void CSkinScrollFrame::SetBitmap(HBITMAP hBitmap)
{
    m_hBitmap = hBitmap;
    m_nPartSize = BitmapPartSize(hBitmap);
    m_sbHorz.SetBitmap(hBitmap);
    m_sbVert.SetBitmap(hBitmap);
    // The target lays out its client area again for the new thickness.
    if (m_hTarget != NULL)
        ::SetWindowPos(m_hTarget, NULL, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    Invalidate();
}

// Only the size is relative; x and y are absolute in the parent's coordinates. Example: with
// deltas (10, -5), a 200x100 frame becomes 210x95 at (x, y).
void CSkinScrollFrame::MoveFrame(int cxDelta, int cyDelta, int x, int y)
{
    CRect rc;
    GetWindowRect(&rc);
    MoveWindow(x, y, rc.Width() + cxDelta, rc.Height() + cyDelta, TRUE);
}

// Copies the target's scroll information for one axis into the matching skin bar. It returns FALSE
// without touching the bar when GetScrollInfo fails, and TRUE only when something was copied.
BOOL CSkinScrollFrame::SyncBar(BOOL bVertical, BOOL bEnable)
{
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(m_hTarget, bVertical ? SB_VERT : SB_HORZ, &si))
        return FALSE;
    CSkinScrollBar& bar = *GetBar(bVertical);
    SCROLLINFO cur = {};
    cur.cbSize = sizeof(cur);
    cur.fMask = SIF_ALL;
    bar.SendMessage(SBM_GETSCROLLINFO, 0, (LPARAM)&cur);
    // Only range, position and page are compared, so the bar is not updated or repainted when
    // these match.
    BOOL bChanged =
        si.nMax != cur.nMax || si.nMin != cur.nMin || si.nPos != cur.nPos || si.nPage != cur.nPage;
    if (bChanged)
    {
        si.fMask = SIF_PAGE | SIF_POS | SIF_RANGE;
        bar.SendMessage(SBM_SETSCROLLINFO, TRUE, (LPARAM)&si);
        // The enabled state changes only on an actual change and only when bEnable is set, which
        // the timer path leaves off. The bar is enabled when nMax is at least the page.
        if (bEnable)
            bar.EnableWindow((UINT)si.nMax >= si.nPage);
    }
    return bChanged;
}

// Runs after the target's own WM_NCCALCSIZE handling, so rgrc[0] already holds the native client
// rectangle and rcWindow holds the target's window rectangle.
void CSkinScrollFrame::OnTargetNcCalcSize(NCCALCSIZE_PARAMS* pParams, const RECT& rcWindow)
{
    DWORD dwStyle = (DWORD)::GetWindowLong(m_hTarget, GWL_STYLE);
    BOOL bLeft = (::GetWindowLong(m_hTarget, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    BOOL bVert = (dwStyle & WS_VSCROLL) != 0;
    BOOL bHorz = (dwStyle & WS_HSCROLL) != 0;
    int s = m_nPartSize;
    // The client area grows back by what the native bar takes beyond one part, so the native strip
    // left over is s wide. Example: SM_CXVSCROLL 17 and s 16 give nGrow 1.
    int nGrow = ::GetSystemMetrics(SM_CXVSCROLL) - s;
    RECT& rcClient = pParams->rgrc[0];
    if (bVert)
    {
        if (bLeft)
            rcClient.left -= nGrow;
        else
            rcClient.right += nGrow;
    }
    if (bHorz)
        rcClient.bottom += nGrow;

    // The bar rectangles in the frame's coordinates (the NCCALCSIZE rectangles are in those of "LIMIT").
    CRect rcC(rcClient), rcW(rcWindow);
    ::MapWindowPoints(m_wndLimit.m_hWnd, m_hWnd, (LPPOINT)&rcC, 2);
    ::MapWindowPoints(m_wndLimit.m_hWnd, m_hWnd, (LPPOINT)&rcW, 2);
    // The vertical bar runs from the window's top to the client's bottom, beside the client on the
    // scroll-bar side. The horizontal bar lies under the client and spans only its width.
    CRect rcVert = bLeft ? CRect(rcC.left - s, rcW.top, rcC.left, rcC.bottom)
                         : CRect(rcC.right, rcW.top, rcC.right + s, rcC.bottom);
    CRect rcHorz(rcC.left, rcC.bottom, rcC.right, rcC.bottom + s);
    // With both bars shown, OnPaint fills the corner cell: 1 puts it bottom-left, 2 puts it
    // bottom-right, and 0 draws nothing.
    m_nCornerMode = bVert && bHorz ? (bLeft ? 1 : 2) : 0;
    if (bVert)
    {
        m_sbVert.MoveWindow(&rcVert, TRUE);
        m_sbVert.ShowWindow(SW_SHOWNA);
    }
    else
        m_sbVert.ShowWindow(SW_HIDE);
    if (bHorz)
    {
        m_sbHorz.MoveWindow(&rcHorz, TRUE);
        m_sbHorz.ShowWindow(SW_SHOWNA);
    }
    else
        m_sbHorz.ShowWindow(SW_HIDE);
    // The relayout is posted rather than done here, because it moves the target again and must run
    // after this WM_NCCALCSIZE has finished.
    PostMessage(WM_SKINSCROLL_RELAYOUT, bVert, bLeft);
}

// The target is sized to the whole frame client; the smaller "LIMIT" around it clips off the
// native bar strip. A zero width or height, or a call before Attach has finished, leaves the
// target as it is.
void CSkinScrollFrame::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (cx != 0 && cy != 0 && m_wndLimit.m_hWnd != NULL && m_hTarget != NULL)
        ::SetWindowPos(m_hTarget, NULL, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shrinks "LIMIT" by one part on each side that shows a skin bar. wParam says the vertical bar is
// shown and lParam that it is on the left. With a left bar the target is also shifted left by s,
// so its native strip falls outside the clip. m_bBusy keeps the target's messages during these
// moves from being answered in SkinScrollWndProc.
LRESULT CSkinScrollFrame::OnRelayout(WPARAM wParam, LPARAM lParam)
{
    if (m_hTarget == NULL)
        return 0;
    m_bBusy = TRUE;
    CRect rc;
    GetClientRect(&rc);
    int s = m_nPartSize;
    if (m_sbHorz.IsWindowVisible())
        rc.bottom -= s;
    if (wParam)
    {
        if (lParam)
            rc.left += s;
        else
            rc.right -= s;
    }
    m_wndLimit.MoveWindow(&rc, TRUE);
    ::SetWindowPos(m_hTarget, NULL, wParam && lParam ? -s : 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bBusy = FALSE;
    return 0;
}

// Passes a skin bar's scroll action to the target as if its own bar had sent it, with lParam 0.
void CSkinScrollFrame::ForwardScroll(UINT message, UINT nSBCode, UINT nPos)
{
    if (m_hTarget == NULL)
        return;
    // m_bBusy stops SkinScrollWndProc from resyncing the bars while the target handles the scroll.
    m_bBusy = TRUE;
    ::SendMessage(m_hTarget, message, MAKEWPARAM(nSBCode, nPos), 0);
    m_bBusy = FALSE;
    // During a thumb drag the skin bar keeps its own track position, so the target's information
    // is not copied back until the drag ends.
    if (nSBCode == SB_THUMBTRACK)
        return;
    BOOL bVertical = message == WM_VSCROLL;
    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (::GetScrollInfo(m_hTarget, bVertical ? SB_VERT : SB_HORZ, &si))
    {
        si.fMask = SIF_PAGE | SIF_POS | SIF_RANGE;
        GetBar(bVertical)->SendMessage(SBM_SETSCROLLINFO, TRUE, (LPARAM)&si);
    }
}

void CSkinScrollFrame::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    (void)pScrollBar;
    ForwardScroll(WM_VSCROLL, nSBCode, nPos);
}

void CSkinScrollFrame::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    (void)pScrollBar;
    ForwardScroll(WM_HSCROLL, nSBCode, nPos);
}

// Only the corner between two visible bars is painted; the rest of the frame client is covered by
// "LIMIT" and the bars.
void CSkinScrollFrame::OnPaint()
{
    CPaintDC dc(this);
    if (m_nCornerMode == 0 || m_hBitmap == NULL)
        return;
    int s = m_nPartSize;
    CRect rc;
    GetClientRect(&rc);
    HDC hMem = ::CreateCompatibleDC(dc.m_hDC);
    HGDIOBJ hOld = ::SelectObject(hMem, m_hBitmap);
    // The corner is the ninth cell: row 0 for a right-hand bar and row 1 for a left-hand one.
    int x = m_nCornerMode == 2 ? rc.right - s : rc.left;
    ::BitBlt(dc.m_hDC, x, rc.bottom - s, s, s, hMem, 8 * s, (m_nCornerMode == 2 ? 0 : 1) * s, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}

// Vertical is checked first, then horizontal. A hidden bar or one being dragged is skipped, and
// the enabled state is not changed.
void CSkinScrollFrame::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kSyncTimer || m_hTarget == NULL)
    {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    const BOOL bars[] = {TRUE, FALSE};
    for (BOOL bVertical : bars)
    {
        CSkinScrollBar* pBar = GetBar(bVertical);
        if (pBar->IsWindowVisible() && !pBar->IsDragging())
            SyncBar(bVertical, FALSE);
    }
}

// The frame receives WM_DESTROY before its descendants, so the flag is set by the time the
// target's WM_DESTROY calls DetachSkinScrollBars.
void CSkinScrollFrame::OnDestroy()
{
    m_bDestroying = TRUE;
    CWnd::OnDestroy();
}

// Subclass procedure for the target: the original procedure runs first, then the frame reacts to
// the result.
LRESULT CALLBACK SkinScrollWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CSkinScrollFrame* pFrame = FrameOf(hWnd);
    if (pFrame == NULL)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    // The old procedure is read before anything can detach the frame and clear it.
    WNDPROC pfnOld = pFrame->m_pfnOldProc;
    // Detaching first restores the original procedure, then WM_DESTROY still reaches it.
    if (message == WM_DESTROY)
    {
        DetachSkinScrollBars(hWnd);
        return ::CallWindowProc(pfnOld, hWnd, message, wParam, lParam);
    }
    RECT rcWindow = {};
    // The proposed window rectangle is saved here, because the original procedure replaces rgrc[0]
    // with the client rectangle.
    if (message == WM_NCCALCSIZE && wParam)
        rcWindow = ((NCCALCSIZE_PARAMS*)lParam)->rgrc[0];
    LRESULT lResult = ::CallWindowProc(pfnOld, hWnd, message, wParam, lParam);
    // The frame may have been detached while the original procedure ran, or may be moving the
    // target itself; in both cases it does not react.
    if (pFrame->m_bBusy || FrameOf(hWnd) != pFrame)
        return lResult;
    if (message == WM_ERASEBKGND)
    {
        DWORD dwStyle = (DWORD)::GetWindowLong(hWnd, GWL_STYLE);
        if (dwStyle & WS_VSCROLL)
            pFrame->SyncBar(TRUE, TRUE);
        if (dwStyle & WS_HSCROLL)
            pFrame->SyncBar(FALSE, TRUE);
    }
    else if (message == WM_NCCALCSIZE && wParam)
        pFrame->OnTargetNcCalcSize((NCCALCSIZE_PARAMS*)lParam, rcWindow);
    return lResult;
}

// Any non-zero user data is taken to mean the target is already attached, and that frame is
// returned without a new attach.
CSkinScrollFrame* AttachSkinScrollBars(HWND hTarget, HBITMAP hBitmap)
{
    if (hTarget == NULL || !::IsWindow(hTarget))
        return NULL;
    LONG_PTR lExisting = ::GetWindowLongPtr(hTarget, GWLP_USERDATA);
    if (lExisting != 0)
        return reinterpret_cast<CSkinScrollFrame*>(lExisting);
    CSkinScrollFrame* pFrame = new CSkinScrollFrame;
    // After CreateEx has succeeded, DestroyWindow deletes the object through PostNcDestroy; before
    // that there is no window, so the object is deleted directly.
    if (!pFrame->Attach(hTarget, hBitmap))
    {
        // Undo what was done; the frame object goes with its window (or now, when it has none).
        if (FrameOf(hTarget) == pFrame)
        {
            ::SetWindowLongPtr(hTarget, GWLP_WNDPROC, (LONG_PTR)pFrame->m_pfnOldProc);
            ::SetWindowLongPtr(hTarget, GWLP_USERDATA, 0);
        }
        if (pFrame->m_hWnd != NULL)
            pFrame->DestroyWindow();
        else
            delete pFrame;
        return NULL;
    }
    return pFrame;
}

// Returns 0 when the target has no frame; otherwise returns ShowWindow's result for the frame.
BOOL ShowSkinScrollFrame(HWND hTarget, int nCmdShow)
{
    CSkinScrollFrame* pFrame = FrameOf(hTarget);
    return pFrame != NULL ? pFrame->ShowWindow(nCmdShow) : 0;
}

// Always returns 0, whether or not a frame was found.
int MoveSkinScrollFrame(HWND hTarget, int cxDelta, int cyDelta, int x, int y)
{
    CSkinScrollFrame* pFrame = FrameOf(hTarget);
    if (pFrame != NULL)
        pFrame->MoveFrame(cxDelta, cyDelta, x, y);
    return 0;
}

void SetSkinScrollBitmap(HWND hTarget, HBITMAP hBitmap)
{
    CSkinScrollFrame* pFrame = FrameOf(hTarget);
    if (pFrame != NULL)
        pFrame->SetBitmap(hBitmap);
}

// Always returns 1, also for a target without a frame.
int DetachSkinScrollBars(HWND hTarget)
{
    CSkinScrollFrame* pFrame = FrameOf(hTarget);
    if (pFrame == NULL)
        return 1;
    ::SetWindowLongPtr(hTarget, GWLP_WNDPROC, (LONG_PTR)pFrame->m_pfnOldProc);
    ::SetWindowLongPtr(hTarget, GWLP_USERDATA, 0);
    // Clearing m_hTarget makes the timer, relayout, scroll forwarding and PostNcDestroy leave the
    // target alone from here on.
    pFrame->m_hTarget = NULL;
    // While the frame itself is being destroyed (its dialog goes), it deletes itself when its window ends.
    if (pFrame->m_bDestroying)
        return 1;
    ::SetParent(hTarget, ::GetParent(pFrame->m_hWnd));
    // The target goes back to the frame's parent before the frame is destroyed, so it survives the
    // frame.
    pFrame->DestroyWindow(); // PostNcDestroy deletes the object
    return 1;
}
