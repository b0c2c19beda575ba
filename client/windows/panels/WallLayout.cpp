// WallLayout: the second-display wall's rules as plain functions: finding the monitors, placing the videos.
#include "WallLayout.h"

#include <string.h>

namespace WallLayout
{
int FindMonitors(PFN_WallMonitorFromPoint pfnFromPoint, PFN_WallGetMonitorInfo pfnGetInfo,
                 MONITORINFO* pMonitors)
{
    // All MONITOR_LIMIT slots are zeroed, including those left unfilled.
    memset(pMonitors, 0, sizeof(MONITORINFO) * MONITOR_LIMIT);
    if (pfnFromPoint == NULL || pfnGetInfo == NULL)
        return 0;
    int nCount = 0;
    HMONITOR hLast = NULL;
    // Probes along y = 0 rightwards from x = 0 in PROBE_STEP steps; the first point without a
    // monitor ends the search. For example, two monitors side by side give A, A, ..., B, B, then
    // NULL past the right edge, so the result is 2.
    for (LONG x = 0; nCount < MONITOR_LIMIT; x += PROBE_STEP)
    {
        const POINT pt = {x, 0};
        HMONITOR hMonitor = pfnFromPoint(pt, MONITOR_DEFAULTTONULL);
        if (hMonitor == NULL)
            break;
        // Later probes on the same monitor are skipped, so each monitor is read once.
        if (hMonitor == hLast)
            continue;
        // hLast is updated even if the info call fails, so a failing monitor is not retried; its
        // slot is reused by the next one.
        hLast = hMonitor;
        pMonitors[nCount].cbSize = sizeof(MONITORINFO);
        if (pfnGetInfo(hMonitor, &pMonitors[nCount]))
            nCount++;
    }
    return nCount;
}

int GridSide(int g)
{
    // The smallest side n with n*n >= g, capped at 6: 5 gives 3, 17 gives 5, 40 gives 6; 0 and 1
    // give 2.
    return g <= 4 ? 2 : g <= 9 ? 3 : g <= 16 ? 4 : g <= 25 ? 5 : 6;
}

void Place(int nMode, const RECT& rcClient, const bool* pbHasVideo, int nCount, RECT* prc, bool* pbMove)
{
    const RECT rcTiny = {0, 0, 1, 1};
    // Every flag starts false; a prc entry whose flag stays false is left exactly as the caller
    // passed it.
    for (int i = 0; i < nCount; i++)
        pbMove[i] = false;
    // Mode 1 fills the client area with the first window that has video and shrinks every other
    // window to 1x1; with no video at all, every window is shrunk.
    if (nMode == 1)
    {
        int nShown = -1;
        for (int i = 0; i < nCount && nShown < 0; i++)
            if (pbHasVideo[i])
                nShown = i;
        for (int i = 0; i < nCount; i++)
        {
            prc[i] = i == nShown ? rcClient : rcTiny;
            pbMove[i] = true;
        }
        return;
    }
    // Modes other than 1 and 3 move nothing.
    if (nMode != 3)
        return;
    int g = 0;
    for (int i = 0; i < nCount; i++)
        g += pbHasVideo[i] ? 1 : 0;
    // Without any video nothing moves; with exactly one video, only that window moves and the rest
    // keep their rectangles.
    if (g == 0)
        return;
    if (g == 1)
    {
        for (int i = 0; i < nCount; i++)
            if (pbHasVideo[i])
                prc[i] = rcClient, pbMove[i] = true;
        return;
    }
    const int n = GridSide(g);
    // Integer division leaves any remainder uncovered at the right and bottom: a width of 640 with
    // n = 3 gives cells 213 wide, ending at 639.
    const int cx = (rcClient.right - rcClient.left) / n, cy = (rcClient.bottom - rcClient.top) / n;
    // The windows with video first, then the empty ones, each in array order.
    int nCell = 0;
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < nCount; i++)
        {
            if (pbHasVideo[i] != (pass == 0))
                continue;
            pbMove[i] = true;
            if (nCell < n * n)
            {
                const int c = nCell % n, r = nCell / n;
                // The cells are placed from (0, 0), not from rcClient's left and top.
                prc[i] = {c * cx, r * cy, (c + 1) * cx, (r + 1) * cy};
            }
            else
                prc[i] = rcTiny;
            nCell++;
        }
}
} // namespace WallLayout
