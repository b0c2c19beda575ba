// RunMainMenuCommand: the toolbar's menu commands that reach the main window and no handler of its own.
#pragma once

#include <afxwin.h>

class VDlgMain;
class VMainFrame;

// Carries out a menu command of the toolbar's menus from one table (exit, about, language, speech, presenter
// role, chair application and release, removing a user, lock, skin lock, video sync, follow, screen broadcast,
// media share, co-browsing, roll call, local settings, room address book, password change, the file window,
// the audio panel's mutes). FALSE, with a line in the trace log, for an id of the menus' range that no row
// handles; FALSE for ids outside the menus.
BOOL RunMainMenuCommand(VMainFrame& frame, UINT nID);
// Whether the command table has a row for the id (the main dialog's message map handles others).
BOOL IsMainMenuCommand(UINT nID);

// The left column's tabs (user list 1096, file list 1097): the clicked tab latches down, the other is released,
// and its panel is shown instead of the other. Nothing when that page is shown already; FALSE for other ids.
BOOL RunLeftColumnTab(VDlgMain& dlg, UINT nID);
