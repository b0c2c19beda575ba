// WallLayout: the second-display wall's rules as plain functions: finding the monitors, placing the videos.
#pragma once

#include <windows.h>

typedef HMONITOR(WINAPI* PFN_WallMonitorFromPoint)(POINT pt, DWORD dwFlags);
typedef BOOL(WINAPI* PFN_WallGetMonitorInfo)(HMONITOR hMonitor, LPMONITORINFO pInfo);

namespace WallLayout
{
enum
{
    MONITOR_LIMIT = 10,
    PROBE_STEP = 400,
};
// The monitors met along the top edge from (0, 0) rightwards, every PROBE_STEP pixels, until a point
// lies on none: the primary first, then those to its right, at most MONITOR_LIMIT. The number found.
int FindMonitors(PFN_WallMonitorFromPoint pfnFromPoint, PFN_WallGetMonitorInfo pfnGetInfo,
                 MONITORINFO* pMonitors);
// The grid's side for g windows with video (2 for 2..4, 3 for 5..9, 4 for 10..16, 5 for 17..25, else 6).
int GridSide(int g);
// Where each of nCount windows goes in mode 1 (one video fills the wall) or 3 (the grid), in array order:
// pbMove[i] says whether window i moves, to prc[i]. Other modes move nothing.
void Place(int nMode, const RECT& rcClient, const bool* pbHasVideo, int nCount, RECT* prc, bool* pbMove);
} // namespace WallLayout
