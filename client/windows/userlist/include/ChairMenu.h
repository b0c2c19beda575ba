// Shows a user-list menu model as an owner-drawn popup menu of the menu kit and returns the command chosen.
#pragma once

#include <afxwin.h>

#include "BCMenu.h"
#include "ChairDecisions.h"

// Builds the popup menu of the model (captions from the language file), tracks it with the right button at
// a screen position, owned by pOwner, and returns the chosen command id (0 when the menu was dismissed).
UINT TrackChairMenu(const MenuModel& menu, CWnd* pOwner, CPoint ptScreen);

// Fills an empty popup menu from the model, every item and separator owner-drawn; the broadcast sub-menu is
// made in pSubMenu, which keeps it (destroy pMenu first). FALSE when a menu cannot be made.
BOOL FillChairMenu(const MenuModel& menu, BCMenu* pMenu, BCMenu* pSubMenu);

// The limit message: the language text with the limit in place of its "%d". The text comes from a language
// file, so it is never used as a format string.
CString FormatLimitText(const CString& strPattern, int nLimit);
