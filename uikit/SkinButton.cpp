// CSkinButton: state bitmaps, caption per state, hover tracking and the bitmap tooltip.
#include "SkinButton.h"

#include "SkinConfig.h"
#include "UIFont.h"

// Draws an owner-drawn push button from up to seven skin bitmaps, one per state, with an optional
// caption whose colour and font follow the state. SetBitmaps stores the resource ids and
// LoadBitmaps turns them into CBitmap slots. DrawItem asks ChooseBitmap for a slot, picks the
// state's colour and font, tiles the bitmap and then calls DrawCaption. OnSetCursor and
// OnMouseLeave keep m_bHovering up to date, and DrawItem reads it to choose the hover look and to
// show the tooltip.
BEGIN_MESSAGE_MAP(CSkinButton, CButton)
    ON_WM_SETCURSOR()
    ON_MESSAGE(WM_MOUSEHOVER, OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CSkinButton::CSkinButton()
    : m_bLatched(FALSE), m_bShowCaption(FALSE), m_crNormal(GetSysColor(COLOR_BTNTEXT)),
      m_crHover(GetSysColor(COLOR_BTNHIGHLIGHT)), m_crPressed(GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crDisabled(GetSysColor(COLOR_GRAYTEXT)), m_bHovering(FALSE), m_bBitmapsLoaded(FALSE),
      m_pCurrentFont(NULL), m_bUseUIFont(TRUE), m_bAutoCenter(TRUE), m_byAlign(DT_CENTER), m_bToolTipOn(FALSE)
{
    // Every slot starts NULL. ChooseBitmap reads NULL as a state without a bitmap of its own, and
    // FreeBitmaps can delete it harmlessly.
    for (CBitmap*& p : m_pBitmaps)
        p = NULL;
    for (int& n : m_nBitmapIds)
        n = 0;
    SetRectEmpty(&m_rcCaption);
    m_tip.Create();
}

CSkinButton::~CSkinButton()
{
    // The slots hold CBitmap objects only after LoadBitmaps, so they are freed only when that flag
    // is set.
    if (m_bBitmapsLoaded)
        FreeBitmaps();
    m_tip.Destroy();
}

void CSkinButton::SetBitmaps(int nNormal, int nPressed, int nHover, int nDisabled, int nLatchedNormal,
    int nLatchedPressed, int nLatchedHover)
{
    // The ids stay in the caller's order here. An id of 0 marks a state with no bitmap of its own,
    // and LoadBitmaps skips it for every slot but normal.
    int ids[7] = {nNormal, nPressed, nHover, nDisabled, nLatchedNormal, nLatchedPressed, nLatchedHover};
    for (int i = 0; i < 7; i++)
        m_nBitmapIds[i] = ids[i];
    LoadBitmaps();
    // LoadBitmaps always leaves a CBitmap in the normal slot, even when its picture failed to
    // load, so this pointer can be dereferenced. The window is sized to that picture only when it
    // has a handle.
    if (m_hWnd != NULL && m_pBitmaps[BMP_NORMAL]->GetSafeHandle() != NULL)
    {
        BITMAP bm;
        m_pBitmaps[BMP_NORMAL]->GetBitmap(&bm);
        SetWindowPos(NULL, 0, 0, bm.bmWidth, bm.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CSkinButton::LoadBitmaps()
{
    // SetBitmaps can call this again, so the previous set is freed first.
    if (m_bBitmapsLoaded)
        FreeBitmaps();
    // Stored order: normal, pressed, hover, latched normal, latched pressed, latched hover, disabled.
    const int nIdIndex[BMP_COUNT] = {0, 1, 2, 4, 5, 6, 3};
    // Slot i takes the argument at nIdIndex[i]. Slot 3, latched normal, takes the fifth argument,
    // nLatchedNormal, and slot 6, disabled, takes the fourth, nDisabled.
    for (int i = 0; i < BMP_COUNT; i++)
    {
        int nID = m_nBitmapIds[nIdIndex[i]];
        // The normal slot is never skipped, so even an id of 0 or a failed load gives it an empty
        // CBitmap.
        if (i != BMP_NORMAL && nID == 0)
            continue;
        HBITMAP hBitmap = LoadSkinBitmap(nID);
        // A state whose bitmap the skin lacks stays empty, so that it falls back to the normal bitmap.
        if (i != BMP_NORMAL && hBitmap == NULL)
            continue;
        m_pBitmaps[i] = new CBitmap;
        if (hBitmap != NULL)
            m_pBitmaps[i]->Attach(hBitmap);
    }
    m_bBitmapsLoaded = TRUE;
}

void CSkinButton::FreeBitmaps()
{
    for (CBitmap*& p : m_pBitmaps)
    {
        delete p; // deletes the GDI bitmap with it
        p = NULL;
    }
    m_bBitmapsLoaded = FALSE;
}

void CSkinButton::SetCheck(BOOL bLatched)
{
    // Setting the same state again returns before Invalidate, so no redraw happens.
    if (bLatched == m_bLatched)
        return;
    m_bLatched = bLatched;
    if (m_hWnd != NULL)
        Invalidate();
}

void CSkinButton::SetTextColors(COLORREF crNormal, COLORREF crHover, COLORREF crPressed, COLORREF crDisabled)
{
    m_crNormal = crNormal;
    m_crHover = crHover;
    m_crPressed = crPressed;
    m_crDisabled = crDisabled;
}

static void CopyFont(CFont& target, CFont* pSource)
{
    // The target is emptied first. A missing or handle-less source leaves it empty, and
    // DrawCaption then keeps whatever font the DC already holds.
    target.DeleteObject();
    LOGFONT lf;
    if (pSource != NULL && pSource->GetSafeHandle() != NULL && pSource->GetLogFont(&lf))
        target.CreateFontIndirect(&lf);
}

void CSkinButton::SetFonts(CFont* pNormal, CFont* pHover, CFont* pPressed, CFont* pDisabled)
{
    // Each font is copied through its LOGFONT, so the caller's CFont objects need not outlive this
    // button.
    CopyFont(m_fontNormal, pNormal);
    CopyFont(m_fontHover, pHover);
    CopyFont(m_fontPressed, pPressed);
    CopyFont(m_fontDisabled, pDisabled);
    // From here on, DrawCaption uses the per-state copy that DrawItem chooses, instead of
    // g_fontUI.
    m_bUseUIFont = FALSE;
}

void CSkinButton::SetFont(CFont* pFont) { SetFonts(pFont, pFont, pFont, pFont); }

void CSkinButton::ShowCaption(BOOL bShow) { m_bShowCaption = bShow; }

void CSkinButton::ShowCaptionAligned(BOOL bShow, BYTE byAlign)
{
    m_bShowCaption = bShow;
    m_byAlign = byAlign;
}

void CSkinButton::SetCaptionPos(int nLeft, int nTop)
{
    // When the window exists, the caption rectangle reaches the client's right and bottom edges,
    // and only its top-left corner comes from the arguments. Before the window exists, the right
    // and bottom keep their earlier values.
    if (m_hWnd != NULL)
        GetClientRect(&m_rcCaption);
    m_rcCaption.left = nLeft;
    m_rcCaption.top = nTop;
    // Stops DrawCaption from recomputing the rectangle on each draw.
    m_bAutoCenter = FALSE;
    m_bShowCaption = TRUE;
}

void CSkinButton::SetToolTipText(const CString& strText)
{
    m_strToolTip = strText;
    m_bToolTipOn = TRUE;
}

void CSkinButton::SetHintTexts(LPCSTR lpszFirst, LPCSTR lpszSecond)
{
    // A NULL pointer is stored as an empty string.
    m_strHint1 = lpszFirst != NULL ? lpszFirst : "";
    m_strHint2 = lpszSecond != NULL ? lpszSecond : "";
}

// The option is ignored.
void CSkinButton::SetOption(int nOption) { (void)nOption; }

// The order of priority is pressed, then disabled, then hover, then resting. Latching only matters
// for pressed, hover and resting, and each missing bitmap falls back along the way. For example, a
// latched button under the cursor with no latched-hover bitmap uses the hover bitmap, or the
// normal one if that is missing too.
int CSkinButton::ChooseBitmap(UINT nItemState, BOOL bHovering) const
{
    if (nItemState & ODS_SELECTED)
    {
        if (m_bLatched && m_pBitmaps[BMP_LATCHED_PRESSED] != NULL)
            return BMP_LATCHED_PRESSED;
        return m_pBitmaps[BMP_PRESSED] != NULL ? BMP_PRESSED : BMP_NORMAL;
    }
    if (nItemState & ODS_DISABLED)
        return m_pBitmaps[BMP_DISABLED] != NULL ? BMP_DISABLED : BMP_NORMAL;
    if (bHovering)
    {
        if (m_bLatched && m_pBitmaps[BMP_LATCHED_HOVER] != NULL)
            return BMP_LATCHED_HOVER;
        return m_pBitmaps[BMP_HOVER] != NULL ? BMP_HOVER : BMP_NORMAL;
    }
    if (m_bLatched && m_pBitmaps[BMP_LATCHED_NORMAL] != NULL)
        return BMP_LATCHED_NORMAL;
    return BMP_NORMAL;
}

void CSkinButton::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    pDC->SetBkMode(TRANSPARENT);
    UINT nState = lpDIS->itemState;
    int nSlot = ChooseBitmap(nState, m_bHovering);
    COLORREF crText;
    CFont* pFont;
    // Pressed wins over disabled and hover, in the same order ChooseBitmap uses, so the colour and
    // font match the chosen bitmap.
    if (nState & ODS_SELECTED)
        crText = m_crPressed, pFont = &m_fontPressed;
    else if (nState & ODS_DISABLED)
        crText = m_crDisabled, pFont = &m_fontDisabled;
    else if (m_bHovering)
    {
        crText = m_crHover, pFont = &m_fontHover;
        // The tooltip is shown from painting, on each hover redraw, in screen coordinates, a third
        // of the way along the bottom edge. A 90-pixel button at screen x 100 shows it at x 130.
        if (m_bToolTipOn)
        {
            CRect rc;
            GetClientRect(&rc);
            ClientToScreen(&rc);
            m_tip.Show(rc.left + rc.Width() / 3, rc.bottom, m_strToolTip);
        }
    }
    else
        crText = m_crNormal, pFont = &m_fontNormal;
    pDC->SetTextColor(crText);
    // The chosen font reaches DrawCaption through this member. With the UI font it is left
    // untouched.
    if (!m_bUseUIFont)
        m_pCurrentFont = pFont;

    CBitmap* pBitmap = m_pBitmaps[nSlot];
    if (pBitmap != NULL && pBitmap->GetSafeHandle() != NULL)
    {
        // A button larger than its bitmap shows the bitmap tiled from its top-left corner.
        CBrush brush(pBitmap);
        // Setting the brush origin to the item's corner makes the pattern start at the bitmap's
        // own top-left. The old origin is put back after the fill.
        CPoint ptOld = pDC->SetBrushOrg(lpDIS->rcItem.left, lpDIS->rcItem.top);
        pDC->FillRect(&lpDIS->rcItem, &brush);
        pDC->SetBrushOrg(ptOld);
    }
    DrawCaption(pDC);
}

void CSkinButton::DrawCaption(CDC* pDC)
{
    CString strText;
    GetWindowText(strText);
    // Nothing is drawn while the caption is hidden or the window text is empty.
    if (!m_bShowCaption || strText.IsEmpty())
        return;
    CFont* pFont = m_bUseUIFont ? &g_fontUI : m_pCurrentFont;
    CFont* pOldFont = NULL;
    // A font without a handle is not selected, so the text then uses the DC's current font. The
    // old font is restored only when one was selected.
    if (pFont != NULL && pFont->GetSafeHandle() != NULL)
        pOldFont = pDC->SelectObject(pFont);
    if (m_bAutoCenter)
    {
        GetClientRect(&m_rcCaption);
        // Auto-centring fills the whole client width and puts the top 7 pixels above the middle. A
        // 30-pixel-high button gets top 8, and m_byAlign then places the text along that width.
        m_rcCaption.top = (m_rcCaption.bottom - m_rcCaption.top) / 2 - 7;
    }
    CRect rc(m_rcCaption);
    // DT_VCENTER takes effect only with DT_SINGLELINE, so the text starts at rc.top and wraps at
    // word breaks within the rectangle.
    pDC->DrawText(strText, &rc, m_byAlign | DT_WORDBREAK | DT_VCENTER);
    if (pOldFont != NULL)
        pDC->SelectObject(pOldFont);
}

BOOL CSkinButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // WM_SETCURSOR arrives while the cursor is over the button. The first one after a leave asks
    // for WM_MOUSELEAVE, marks the hover and redraws without erasing.
    if (!m_bHovering)
    {
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_HOVER | TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        TrackMouseEvent(&tme);
        m_bHovering = TRUE;
        Invalidate(FALSE);
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

// The hover notice requested in OnSetCursor needs no action, because the hover look already starts
// with the first WM_SETCURSOR.
LRESULT CSkinButton::OnMouseHover(WPARAM, LPARAM) { return 0; }


LRESULT CSkinButton::OnMouseLeave(WPARAM, LPARAM)
{
    // Clearing the flag lets the next WM_SETCURSOR request leave tracking again, since each
    // TrackMouseEvent request ends with one WM_MOUSELEAVE.
    m_bHovering = FALSE;
    if (m_bToolTipOn)
        m_tip.Hide();
    Invalidate(FALSE);
    return 0;
}

// Passes the size change through unchanged. The caption rectangle is recomputed at draw time, but
// only when auto-centred.
void CSkinButton::OnSize(UINT nType, int cx, int cy) { CButton::OnSize(nType, cx, cy); }
