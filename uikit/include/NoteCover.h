// The window that keeps itself above every other while it shows (the reconnect notice), and the notes placed
// beside it: a note under it would have its buttons covered.
#pragma once

#include <windows.h>

// The covering window, or NULL once it is gone. One at a time; a hidden one covers nothing.
void SetNoteCover(HWND hWnd);
HWND GetNoteCover();
// Moves a top-level note that the covering window overlaps to beside it (below, above, right or left: the
// first place inside the note's monitor's work area; below when none fits). A note clear of it stays put.
void PlaceNoteClearOfCover(HWND hNote);
