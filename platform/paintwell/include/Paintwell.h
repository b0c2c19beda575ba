// Paintwell.dll: the preview renderer the capture library draws into (our stand-in's public header).
#pragma once

#include <windows.h>

// Renderers are small ids (never pointers), 0 meaning none.
typedef INT32(WINAPI* PFN_PaintwellCreate)(HWND hWnd);                                        // 1
typedef void(WINAPI* PFN_PaintwellDestroy)(INT32 nRenderer);                                  // 2
typedef INT32(WINAPI* PFN_PaintwellFramesDrawn)(INT32 nRenderer);                             // 3
typedef void(WINAPI* PFN_PaintwellDraw)(INT32 nRenderer, const BYTE* pFrame, INT32 nLength);  // 34
typedef void(WINAPI* PFN_PaintwellPrepare)(INT32 nRenderer, BITMAPINFOHEADER* pFormat);       // 35
