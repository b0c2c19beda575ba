// The hook library's two calls (keyboard hook ordinal 1, mouse hook ordinal 2), loaded once, with a seam
// through which tests see the calls instead.
#pragma once

#include <windows.h>
#include "Snarewell.h"

// Installs (bEnable non-zero: the window, the message) or removes (NULL, 0, 0) the hook of the ordinal;
// FALSE when the library or the ordinal is missing or the library refuses.
BOOL CallDesktopHook(int nOrdinal, HWND hWnd, int bEnable, UINT uMsg);

// Tests: the hook calls go to this function (with the ordinal first) instead of the library; NULL restores.
typedef BOOL (*PFN_DesktopHookSeam)(int nOrdinal, HWND hWnd, int bEnable, UINT uMsg);
void SetDesktopHookSeam(PFN_DesktopHookSeam pfn);
