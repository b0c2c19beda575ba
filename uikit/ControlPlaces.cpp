// ControlPlace: the skinned dialogs' controls placed in pixels, and the dialog sized with a rounded region.
#include "ControlPlaces.h"

void PlaceControls(CWnd& dlg, const ControlPlace* pPlaces, size_t nCount)
{
    for (size_t i = 0; i < nCount; i++)
    {
        CWnd* pControl = dlg.GetDlgItem(pPlaces[i].nID);
        if (pControl != NULL)
            pControl->MoveWindow(pPlaces[i].x, pPlaces[i].y, pPlaces[i].cx, pPlaces[i].cy);
    }
}

void SizeRounded(CWnd& wnd, int cx, int cy, int nCorner)
{
    wnd.SetWindowPos(NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    wnd.SetWindowRgn(::CreateRoundRectRgn(0, 0, cx + 1, cy + 1, nCorner, nCorner), TRUE);
}
