// The busy bar window class "gs_nonprogressbar": a run of blocks sliding across a sunken bar.
#pragma once

#include <windows.h>

#define BUSYBAR_CLASSNAME "gs_nonprogressbar"

#define BBM_GETINTERVAL (WM_USER + 0) // the timer period in milliseconds
#define BBM_SETINTERVAL (WM_USER + 1) // wParam: the period; restarts the timer of an enabled bar
#define BBM_GETBLOCKS (WM_USER + 2)   // the number of blocks in the run
#define BBM_SETBLOCKS (WM_USER + 3)   // wParam: 1 to 20 blocks; other values are refused (0)

#define BBS_CLASSIC 0x8000 // style: the classic look even when a visual style is active

// The per-window record kept in GWLP_USERDATA from WM_CREATE to WM_DESTROY.
#pragma pack(push, 1)
struct BusyBarData
{
    UINT nStep;     // animation step
    UINT nInterval; // timer period in milliseconds
    UINT nBlocks;   // blocks in the run, 1 to 20
};
#pragma pack(pop)
static_assert(sizeof(BusyBarData) == 12, "busy bar record: three 32-bit fields");

// Registers the window class; a second registration fails and changes nothing.
BOOL RegisterBusyBarClass();
LRESULT CALLBACK BusyBarWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Left edge of the run's head inside the inner rectangle [nLeft, nLeft + nWidth) with blocks nBlock wide:
// the head crosses the inner rectangle once every 100 steps (32-bit unsigned arithmetic, wrapping).
int BusyBarHeadPos(int nLeft, int nWidth, int nBlock, UINT nStep);
// TRUE when a run whose head is at nHead has left the inner rectangle far enough to start again.
BOOL BusyBarRunEnded(int nHead, int nRight, int nBlock, UINT nBlocks);
