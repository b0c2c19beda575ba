// The recording commands of the main window's menus and toolbar: start and stop, and the recordings list.
#pragma once

#include <afxwin.h>

class VMainFrame;

// 32856 starts a conference recording, 32855 stops it (the record button follows).
void RunRecordCommand(VMainFrame& frame, UINT nID);
// 32864: the recordings of the record folder, to play in the player program or to delete.
void OpenRecordingList(VMainFrame& frame, UINT nID);
