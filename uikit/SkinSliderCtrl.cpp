// CSkinSliderCtrl: a trackbar whose channel comes from two skin bitmaps and whose thumb is a strip window.
#include "SkinSliderCtrl.h"

#include "ImageStrip.h"

BEGIN_MESSAGE_MAP(CSkinSliderCtrl, CSliderCtrl)
ON_WM_ERASEBKGND()
ON_WM_MOUSEWHEEL()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinSliderCtrl::CSkinSliderCtrl()
    : m_pBefore(NULL), m_pAfter(NULL), m_bOwnsStrips(FALSE), m_nThumbOffset(0), m_bPercentTip(FALSE)
{
}

// Strips are deleted only when this control created them, as DeleteStrips checks.
CSkinSliderCtrl::~CSkinSliderCtrl()
{
    DeleteStrips();
    if (m_tooltip.m_hWnd != NULL)
        m_tooltip.DestroyWindow();
    if (m_wndThumb.m_hWnd != NULL)
        m_wndThumb.DestroyWindow();
}

// Strips this control did not create are only forgotten, not deleted.
void CSkinSliderCtrl::DeleteStrips()
{
    if (m_bOwnsStrips)
    {
        delete m_pBefore;
        delete m_pAfter;
    }
    m_pBefore = m_pAfter = NULL;
    m_bOwnsStrips = FALSE;
}

// Both tools take their text by callback; UpdatePercentTip replaces it with the position text.
void CSkinSliderCtrl::CreateToolTip()
{
    if (m_tooltip.Create(this))
    {
        m_tooltip.AddTool(this, LPSTR_TEXTCALLBACK);
        m_tooltip.AddTool(&m_wndThumb, LPSTR_TEXTCALLBACK);
    }
}

// Does nothing when a thumb already exists or nID is 0. The thumb is created with no size, and
// SetStrip then sizes it to one frame of the strip.
void CSkinSliderCtrl::CreateThumb(UINT nID, int nFrameWidth, int nFrameHeight)
{
    if (m_wndThumb.m_hWnd != NULL || nID == 0)
        return;
    if (!m_wndThumb.Create(WS_CHILD | WS_VISIBLE, this, 0))
        return;
    m_wndThumb.SetStrip(nID, nFrameWidth, nFrameHeight);
    // Mouse input on the thumb is sent on to the slider, so the trackbar itself runs the drag.
    m_wndThumb.SetForwardMouse(TRUE);
    CreateToolTip();
    if (m_tooltip.m_hWnd != NULL)
        m_tooltip.SetDelayTime(TTDT_AUTOMATIC, 100);
    UpdatePercentTip();
}

// The tooltip is built again because one of its tools is the old thumb window.
void CSkinSliderCtrl::ReplaceThumb(UINT nID, int nFrameWidth, int nFrameHeight)
{
    if (m_wndThumb.m_hWnd != NULL)
        m_wndThumb.DestroyWindow();
    if (!m_wndThumb.Create(WS_CHILD | WS_VISIBLE, this, 0))
        return;
    m_wndThumb.SetStrip(nID, nFrameWidth, nFrameHeight);
    m_wndThumb.SetForwardMouse(TRUE);
    if (m_tooltip.m_hWnd != NULL)
        m_tooltip.DestroyWindow();
    CreateToolTip();
}

// The control is resized to the "before" bitmap, keeps its position, and moves to the top of the Z
// order.
void CSkinSliderCtrl::SetChannelBitmaps(UINT nAfterID, UINT nBeforeID)
{
    DeleteStrips();
    m_pAfter = new CImageStrip(nAfterID, 0, 0);
    m_pBefore = new CImageStrip(nBeforeID, 0, 0);
    m_bOwnsStrips = TRUE;
    if (m_hWnd != NULL)
        SetWindowPos(&wndTop, 0, 0, m_pBefore->GetWidth(), m_pBefore->GetHeight(), SWP_NOMOVE);
}

void CSkinSliderCtrl::SetChannelFlag(BOOL bFlag)
{
    if (m_pBefore != NULL)
        m_pBefore->SetFlag(bFlag);
    if (m_pAfter != NULL)
        m_pAfter->SetFlag(bFlag);
}

// The thumb's across-axis position is m_nThumbOffset; along the axis it follows the native thumb.
// Example, horizontal: native left 50 and width 10 with a 20-wide strip thumb give left 50 + 5 - 5
// = 50 and right 70.
void CSkinSliderCtrl::GetThumbRect(CRect* pRect) const
{
    CRect rcNative;
    ::SendMessage(m_hWnd, TBM_GETTHUMBRECT, 0, (LPARAM)&rcNative);
    CRect rcThumb;
    if (m_wndThumb.m_hWnd != NULL)
        m_wndThumb.GetWindowRect(&rcThumb);
    int w = rcThumb.Width(), h = rcThumb.Height();
    if (GetStyle() & TBS_VERT)
    {
        pRect->left = m_nThumbOffset;
        pRect->right = pRect->left + w;
        pRect->top = rcNative.top + (h - rcNative.Height()) / 2;
        pRect->bottom = pRect->top + h;
    }
    else
    {
        pRect->top = m_nThumbOffset;
        pRect->bottom = pRect->top + h;
        pRect->left = rcNative.left + (w - rcNative.Width()) / 2 - 5;
        pRect->right = pRect->left + w;
    }
}

// Draws nothing until the thumb and both strips exist. "After" is drawn from the thumb's far edge
// onward, with the same source offset so the image lines up with the control.
void CSkinSliderCtrl::DrawChannel(CDC* pDC, BOOL bPaint)
{
    if (m_wndThumb.m_hWnd == NULL || m_pBefore == NULL || m_pAfter == NULL)
        return;
    CRect rcClient, rcThumb;
    GetClientRect(&rcClient);
    GetThumbRect(&rcThumb);
    if (GetStyle() & TBS_VERT)
    {
        // When painting, "before" reaches the thumb's far edge and the thumb window is moved to
        // its rectangle. On mouse move it stops at the near edge and the thumb stays where it is.
        int nSplit = bPaint ? rcThumb.bottom : rcThumb.top;
        m_pBefore->Draw(pDC, 0, 0, rcClient.Width(), nSplit, 0, 0);
        if (rcClient.bottom > rcThumb.bottom)
            m_pAfter->Draw(pDC, 0, rcThumb.bottom, rcClient.Width(), rcClient.bottom - rcThumb.bottom, 0,
                           rcThumb.bottom);
    }
    else
    {
        int nSplit = bPaint ? rcThumb.right : rcThumb.left;
        m_pBefore->Draw(pDC, 0, 0, nSplit, rcClient.Height(), 0, 0);
        if (rcClient.right > rcThumb.right)
            m_pAfter->Draw(pDC, rcThumb.right, 0, rcClient.right - rcThumb.right, rcClient.Height(),
                           rcThumb.right, 0);
    }
    if (bPaint)
        m_wndThumb.MoveWindow(&rcThumb, TRUE);
}

// Shows the raw position followed by a percent sign, for example 40 as "40%"; the range is not
// used.
void CSkinSliderCtrl::UpdatePercentTip()
{
    if (!m_bPercentTip || m_tooltip.m_hWnd == NULL)
        return;
    CString str;
    str.Format("%d%%", GetPos());
    m_tooltip.UpdateTipText(str, this);
    if (m_wndThumb.m_hWnd != NULL)
        m_tooltip.UpdateTipText(str, &m_wndThumb);
}

BOOL CSkinSliderCtrl::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.m_hWnd != NULL)
        m_tooltip.RelayEvent(pMsg);
    return CSliderCtrl::PreTranslateMessage(pMsg);
}

BOOL CSkinSliderCtrl::OnEraseBkgnd(CDC* pDC)
{
    (void)pDC;
    // Nothing is erased; OnPaint covers the channel with the strips.
    return TRUE;
}

BOOL CSkinSliderCtrl::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    (void)nFlags, (void)zDelta, (void)pt;
    return TRUE; // the wheel does not move the slider
}

// Example: with range 0 to 100, channel left 10 and width 200, a click at 110 gives 100 * 100 /
// 200 + 0 = 50. Results outside the range are clamped to it.
void CSkinSliderCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Jump to the position under the pointer first, so that the trackbar finds its thumb there and drags it.
    CRect rcChannel;
    GetChannelRect(&rcChannel);
    int nMin = GetRangeMin(), nMax = GetRangeMax();
    BOOL bVertical = (GetStyle() & TBS_VERT) != 0;
    // A vertical trackbar reports its channel in horizontal form.
    int nFrom = rcChannel.left;
    int nExtent = rcChannel.Width();
    int nCoord = bVertical ? point.y : point.x;
    if (nExtent > 0)
    {
        long long nPos = (long long)(nMax - nMin) * (nCoord - nFrom) / nExtent + nMin;
        if (nPos < nMin)
            nPos = nMin;
        if (nPos > nMax)
            nPos = nMax;
        SendMessage(TBM_SETPOS, TRUE, (LPARAM)nPos);
    }
    CSliderCtrl::OnLButtonDown(nFlags, point);
}

void CSkinSliderCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // A full repaint runs OnPaint, which moves the thumb window to the final position.
    Invalidate(TRUE);
    UpdatePercentTip();
    CSliderCtrl::OnLButtonUp(nFlags, point);
}

void CSkinSliderCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    {
        // The client DC is released before the trackbar handles the move.
        CClientDC dc(this);
        DrawChannel(&dc, FALSE);
    }
    UpdatePercentTip();
    CSliderCtrl::OnMouseMove(nFlags, point);
}

BOOL CSkinSliderCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    (void)pWnd, (void)nHitTest, (void)message;
    return FALSE; // the pointer keeps the shape it had when it entered the control
}

void CSkinSliderCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawChannel(&dc, TRUE);
}
