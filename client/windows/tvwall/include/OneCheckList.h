// Keeps at most one item of a check-box list view checked: the one checked last.
#pragma once

#include <afxcmn.h>

// Unchecks every checked item but the newest one (a checked item other than nKept, else nKept itself);
// nKept becomes the item left checked, -1 when none. Returns whether an item stays checked.
bool KeepNewestCheck(CListCtrl& list, int& nKept);
