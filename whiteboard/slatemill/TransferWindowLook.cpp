// The upload and conversion windows' shared shape, title, buttons and background.
#include "TransferWindowLook.h"

#include "LangText.h"

namespace
{
// Band and disabled-text colours shared by every transfer window; the body colour is taken from
// the system at paint time instead.
const COLORREF kBandColor = RGB(58, 110, 165);
const COLORREF kDisabledText = RGB(192, 192, 192);
} // namespace

void ShapeTransferWindow(CWnd& wnd)
{
    // SWP_NOMOVE keeps the current position and SWP_NOACTIVATE leaves focus where it is; only the
    // size and topmost place change here.
    wnd.SetWindowPos(&CWnd::wndTopMost, 0, 0, TRANSFER_WINDOW_WIDTH, TRANSFER_WINDOW_HEIGHT,
                     SWP_NOMOVE | SWP_NOACTIVATE);
    // A region's right and bottom edges are exclusive, so one pixel is added to cover the full 330
    // x 120 window.
    HRGN hRgn = ::CreateRoundRectRgn(0, 0, TRANSFER_WINDOW_WIDTH + 1, TRANSFER_WINDOW_HEIGHT + 1, 7, 7);
    // After a successful SetWindowRgn the system owns the region, so it is deleted here only when
    // the call fails.
    if (hRgn != NULL && ::SetWindowRgn(wnd.GetSafeHwnd(), hRgn, FALSE) == 0)
        ::DeleteObject(hRgn);
    // Centring comes after sizing so it uses the final 330 x 120 size.
    wnd.CenterWindow();
}

void PlaceTransferControls(CWnd& wnd, const TransferPlace* pPlaces, int nCount)
{
    // Ids with no control in the window are skipped; FALSE on MoveWindow leaves repainting to the
    // next paint.
    for (int i = 0; i < nCount; i++)
        if (CWnd* pItem = wnd.GetDlgItem(pPlaces[i].nId))
            pItem->MoveWindow(pPlaces[i].x, pPlaces[i].y, pPlaces[i].cx, pPlaces[i].cy, FALSE);
}

void SkinTransferButton(CSkinButton& button, CWnd& parent, UINT nId, LPCSTR lpszTextKey)
{
    CWnd* pItem = parent.GetDlgItem(nId);
    if (pItem == NULL)
        return;
    // The place is read before subclassing and SetBitmaps, in the parent's client coordinates, so
    // it can be put back afterwards.
    CRect rc;
    pItem->GetWindowRect(&rc);
    parent.ScreenToClient(&rc);
    button.SubclassDlgItem(nId, &parent);
    button.SetBitmaps(119, 116, 118, 117);
    button.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), kDisabledText);
    button.ShowCaption(TRUE);
    button.SetWindowText(GetLangString(lpszTextKey));
    // The bitmaps size the button; its place stays.
    button.MoveWindow(&rc, FALSE);
}

void SetTransferLabels(CWnd& parent, CTransparentStatic& title, UINT nTitleId, LPCSTR lpszTitleKey,
                       CTransparentStatic& status, UINT nStatusId)
{
    // Each label is set up only when its control exists and could be subclassed; with a NULL title
    // key the dialog's own text stays.
    if (title.SubclassDlgItem(nTitleId, &parent))
    {
        title.SetTextColor(RGB(255, 255, 255));
        title.SetAlignLeft();
        title.SetBoldFont();
        if (lpszTitleKey != NULL)
            title.SetWindowText(GetLangString(lpszTitleKey));
    }
    if (status.SubclassDlgItem(nStatusId, &parent))
    {
        status.SetTextColor(RGB(0, 0, 0));
        status.SetAlignLeft();
    }
}

void PaintTransferBackground(CWnd& wnd, CDC* pDC)
{
    CRect rc;
    wnd.GetClientRect(&rc);
    // The top 30 pixels are the band and the rest is body: a client area 120 high gets a body 90
    // high.
    pDC->FillSolidRect(0, 0, rc.Width(), TRANSFER_BAND_HEIGHT, kBandColor);
    pDC->FillSolidRect(0, TRANSFER_BAND_HEIGHT, rc.Width(), rc.Height() - TRANSFER_BAND_HEIGHT,
                       ::GetSysColor(COLOR_BTNFACE));
}
