// The covering window and the placement of notes beside it.
#include "NoteCover.h"

namespace
{
// There is one cover handle for the whole process. GetNoteCover checks it with IsWindow, so a
// destroyed window reads as no cover.
HWND g_hCover = NULL;

const int kGap = 8;

bool Inside(const RECT& rc, const RECT& area)
{
    return rc.left >= area.left && rc.top >= area.top && rc.right <= area.right && rc.bottom <= area.bottom;
}
} // namespace

void SetNoteCover(HWND hWnd)
{
    g_hCover = hWnd;
}

HWND GetNoteCover()
{
    return g_hCover != NULL && ::IsWindow(g_hCover) ? g_hCover : NULL;
}

void PlaceNoteClearOfCover(HWND hNote)
{
    const HWND hCover = GetNoteCover();
    // A note is moved only when it overlaps a visible cover.
    if (hCover == NULL || hNote == NULL || hNote == hCover || !::IsWindowVisible(hCover))
        return;
    RECT rcCover, rcNote, rcOverlap;
    if (!::GetWindowRect(hCover, &rcCover) || !::GetWindowRect(hNote, &rcNote) ||
        !::IntersectRect(&rcOverlap, &rcCover, &rcNote))
        return;
    MONITORINFO monitor = {sizeof(monitor)};
    // If the monitor's information cannot be read, the primary work area is used.
    if (!::GetMonitorInfoA(::MonitorFromWindow(hCover, MONITOR_DEFAULTTONEAREST), &monitor))
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
    const int cx = rcNote.right - rcNote.left, cy = rcNote.bottom - rcNote.top;
    // Centred on the cover across the side it is placed at.
    const int xMid = (rcCover.left + rcCover.right - cx) / 2, yMid = (rcCover.top + rcCover.bottom - cy) / 2;
    const POINT places[] = {
        {xMid, rcCover.bottom + kGap},
        {xMid, rcCover.top - kGap - cy},
        {rcCover.right + kGap, yMid},
        {rcCover.left - kGap - cx, yMid},
    };
    // The places are tried below, above, right and left of the cover. The first one that lies
    // wholly inside the work area is taken; if none fits, the place below is used anyway.
    POINT at = places[0];
    for (const POINT& p : places)
    {
        const RECT rc = {p.x, p.y, p.x + cx, p.y + cy};
        if (Inside(rc, monitor.rcWork))
        {
            at = p;
            break;
        }
    }
    ::SetWindowPos(hNote, NULL, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
