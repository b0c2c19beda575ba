// ControlPlace: the skinned dialogs' controls placed in pixels, and the dialog sized with a rounded region.
#pragma once

#include <afxwin.h>
#include <stddef.h>

// A control's place in pixels (left, top, width, height) in its dialog's client area.
struct ControlPlace
{
    UINT nID;
    int x, y, cx, cy;
};

// Moves each control of the table that the dialog has to its place.
void PlaceControls(CWnd& dlg, const ControlPlace* pPlaces, size_t nCount);
template <size_t N> void PlaceControls(CWnd& dlg, const ControlPlace (&places)[N])
{
    PlaceControls(dlg, places, N);
}

// Sizes the window to cx x cy pixels (where it is) with a rounded region of corner ellipse nCorner x nCorner.
void SizeRounded(CWnd& wnd, int cx, int cy, int nCorner);
