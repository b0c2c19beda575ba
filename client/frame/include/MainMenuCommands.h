// RunMainMenuCommand: the toolbar's menu commands that reach the main window and no handler of its own.
#pragma once

#include <afxwin.h>

class VMainFrame;

// Carries out a menu command of the toolbar's menus (exit, speech, presenter role, chair, lock) or, for a
// menu command whose work is not built yet, writes it to the trace log. FALSE for ids outside the menus.
BOOL RunMainMenuCommand(VMainFrame& frame, UINT nID);
