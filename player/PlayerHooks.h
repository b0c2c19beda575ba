// The desktop hooks of the hook library Snarewell.dll (keyboard ordinal 1, mouse ordinal 2), with a seam
// through which tests see the calls instead.
#pragma once

#include <windows.h>

#include "Snarewell.h"

// Installs (the window, 1, the message) or removes (NULL, 0, 0) a hook; FALSE when the library, the
// ordinal or the hook is missing.
BOOL CallPlayerHook(int nOrdinal, HWND hWnd, int bEnable, UINT uMsg);

typedef BOOL (*PFN_PlayerHookSeam)(int nOrdinal, HWND hWnd, int bEnable, UINT uMsg);
void SetPlayerHookSeam(PFN_PlayerHookSeam pfn);
