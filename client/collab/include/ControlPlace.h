// ControlPlace: the places of a dialog's controls in pixels, and the size and rounded corners of a skinned
// popup.
#pragma once

#include <afxwin.h>

struct ControlPlace
{
    UINT nID;
    int x, y, cx, cy;
};

// Moves each control of the table that the dialog holds to its place.
void PlaceControls(CWnd& dlg, const ControlPlace* pPlaces, size_t nCount);
template <size_t N> void PlaceControls(CWnd& dlg, const ControlPlace (&places)[N])
{
    PlaceControls(dlg, places, N);
}

// Sizes the window to cx by cy pixels and rounds its corners by 7 by 7.
void SetRoundedSize(CWnd& wnd, int cx, int cy);
