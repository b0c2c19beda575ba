// The busy bar window class "gs_nonprogressbar": a run of blocks sliding across a sunken bar.
#include "BusyBar.h"

#include "ThemeFunctions.h"

namespace
{

// One timer per window, driving the slide.
const UINT_PTR kTimerId = 0;

BusyBarData* DataOf(HWND hWnd)
{
    return reinterpret_cast<BusyBarData*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
}

void RedrawNow(HWND hWnd)
{
    RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

void Paint(HWND hWnd, BusyBarData* pData)
{
    PAINTSTRUCT ps;
    HDC hDC = BeginPaint(hWnd, &ps);
    RECT rcClient;
    GetClientRect(hWnd, &rcClient);
    RECT rcInner;
    int nBlock = 0;
    HTHEME hTheme = NULL;
    // Classic drawing is used when the style asks for it or the application is not themed; a theme
    // that fails to open also ends in the classic branch, since hTheme stays null.
    BOOL bClassic = (GetWindowLongA(hWnd, GWL_STYLE) & BBS_CLASSIC) != 0 || !ThemeIsAppThemed();
    if (!bClassic)
        hTheme = ThemeOpenThemeData(hWnd, L"Progress");
    if (hTheme != NULL)
    {
        ThemeDrawThemeBackground(hTheme, hDC, PP_BAR, 1, &rcClient, &ps.rcPaint);
        if (FAILED(ThemeGetThemeBackgroundContentRect(hTheme, hDC, PP_BAR, 1, &rcClient, &rcInner)))
        {
            rcInner = rcClient;
            InflateRect(&rcInner, -2, -2);
        }
        SIZE size = {0, 0};
        if (SUCCEEDED(ThemeGetThemePartSize(hTheme, hDC, PP_CHUNK, 1, NULL, TS_MIN, &size)))
            nBlock = size.cx;
        // A theme without a chunk size gets the classic block width.
        if (nBlock <= 0)
            nBlock = (rcInner.bottom - rcInner.top) * 3 / 4;
    }
    else
    {
        FillRect(hDC, &rcClient, GetSysColorBrush(COLOR_BTNFACE));
        RECT rcEdge = rcClient;
        DrawEdge(hDC, &rcEdge, BDR_SUNKENOUTER, BF_RECT);
        rcInner = rcClient;
        InflateRect(&rcInner, -2, -2);
        // Classic blocks are three quarters of the inner height; an inner height of 16 gives
        // 12-pixel blocks.
        nBlock = (rcInner.bottom - rcInner.top) * 3 / 4;
    }

    // Step 0 is the empty bar between runs (and of a disabled bar); a block width of 0 draws nothing.
    if (nBlock > 0 && pData != NULL && pData->nStep != 0)
    {
        int nHead = BusyBarHeadPos(rcInner.left, rcInner.right - rcInner.left, nBlock, pData->nStep);
        int nLeft = nHead;
        // Blocks are drawn leftward from the head, each nBlock + 2 pixels apart; blocks entirely
        // outside the inner rectangle are skipped, and one that overlaps the right edge is
        // clipped.
        for (UINT i = 0; i < pData->nBlocks; i++, nLeft -= nBlock + 2)
        {
            if (nLeft < rcInner.left || nLeft > rcInner.right)
                continue;
            RECT rc = {nLeft, rcInner.top, nLeft + nBlock, rcInner.bottom};
            if (rc.right > rcInner.right)
                rc.right = rcInner.right;
            if (hTheme != NULL)
                ThemeDrawThemeBackground(hTheme, hDC, PP_CHUNK, 1, &rc, &ps.rcPaint);
            else
                FillRect(hDC, &rc, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        // Once the whole run has passed far beyond the right edge, the step goes back to 0, so the
        // next timer tick starts a new run from the left.
        if (BusyBarRunEnded(nHead, rcInner.right, nBlock, pData->nBlocks))
            pData->nStep = 0;
    }
    if (hTheme != NULL)
        ThemeCloseThemeData(hTheme);
    EndPaint(hWnd, &ps);
}

} // namespace

int BusyBarHeadPos(int nLeft, int nWidth, int nBlock, UINT nStep)
{
    if (nBlock <= 0)
        return nLeft;
    // With width 120 and block 12 there are 10 cells; step 51 gives an advance of 10 * 50 / 100 =
    // 5, so the head sits at left + 14 * 5 = left + 70, and step 1 puts it at left.
    UINT nCells = (UINT)(nWidth / nBlock);
    UINT nAdvance = nCells * (nStep - 1) / 100;
    return (int)((UINT)nLeft + (UINT)(nBlock + 2) * nAdvance);
}

BOOL BusyBarRunEnded(int nHead, int nRight, int nBlock, UINT nBlocks)
{
    // The trailing edge lies nBlocks spacings behind the head; 64-bit arithmetic keeps this from
    // overflowing. With block 12, 15 blocks and right 120, the run ends once the head passes 120 +
    // 14 * 40 + 210 = 890, which leaves a pause of empty bar.
    long long nAfterLast = (long long)nHead - (long long)nBlocks * (nBlock + 2);
    return nAfterLast > (long long)nRight + (long long)(nBlock + 2) * (2 * (long long)nBlocks + 10);
}

LRESULT CALLBACK BusyBarWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    BusyBarData* pData = DataOf(hWnd);
    switch (message)
    {
    case WM_CREATE: {
        // The data is attached first, so the two default-setting messages find it; setting the
        // interval while the window is enabled starts the timer through WM_ENABLE.
        BusyBarData* pNew = new BusyBarData();
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pNew));
        SendMessageA(hWnd, BBM_SETBLOCKS, 15, 0);
        SendMessageA(hWnd, BBM_SETINTERVAL, 30, 0);
        break;
    }
    case WM_ENABLE:
        if (pData != NULL)
        {
            if (wParam)
                SetTimer(hWnd, kTimerId, pData->nInterval, NULL);
            else
            {
                KillTimer(hWnd, kTimerId);
                // A disabled bar stops and is redrawn empty.
                pData->nStep = 0;
                RedrawNow(hWnd);
            }
        }
        break;
    case WM_TIMER:
        if (pData != NULL)
        {
            pData->nStep++;
            RedrawNow(hWnd);
        }
        return 1;
    case WM_DESTROY:
        // User data is cleared before the delete, so any later message sees null rather than freed
        // memory.
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
        delete pData;
        break;
    case WM_PAINT:
        Paint(hWnd, pData);
        return 0;
    case BBM_GETINTERVAL:
        return pData != NULL ? pData->nInterval : 0;
    case BBM_SETINTERVAL:
        if (pData == NULL)
            return 0;
        pData->nInterval = (UINT)wParam;
        if (IsWindowEnabled(hWnd))
            SendMessageA(hWnd, WM_ENABLE, TRUE, 0);
        return 1;
    case BBM_GETBLOCKS:
        return pData != NULL ? pData->nBlocks : 0;
    case BBM_SETBLOCKS:
        // Only 1 to 20 blocks are accepted; anything else returns 0 and leaves the count
        // unchanged.
        if (pData == NULL || wParam < 1 || wParam > 20)
            return 0;
        pData->nBlocks = (UINT)wParam;
        return 1;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

BOOL RegisterBusyBarClass()
{
    WNDCLASSA wc = {};
    // CS_GLOBALCLASS makes the class usable by any module in the process; the redraw styles
    // repaint the whole bar on resize, since the block layout depends on its size.
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = BusyBarWndProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = BUSYBAR_CLASSNAME;
    return RegisterClassA(&wc) != 0;
}
