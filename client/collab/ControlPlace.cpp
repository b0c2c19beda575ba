// ControlPlace: controls moved to their places from a table; a popup's size with rounded corners.
#include "ControlPlace.h"

void PlaceControls(CWnd& dlg, const ControlPlace* pPlaces, size_t nCount)
{
    for (size_t i = 0; i < nCount; i++)
        if (CWnd* pControl = dlg.GetDlgItem(pPlaces[i].nID))
            pControl->MoveWindow(pPlaces[i].x, pPlaces[i].y, pPlaces[i].cx, pPlaces[i].cy);
}

void SetRoundedSize(CWnd& wnd, int cx, int cy)
{
    wnd.SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    wnd.SetWindowRgn(::CreateRoundRectRgn(0, 0, cx + 1, cy + 1, 7, 7), TRUE);
}
