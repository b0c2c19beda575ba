// The main window's commands of the collaboration windows: roll call, local settings, room address book.
#pragma once

#include <afxwin.h>

class VDlgMain;
class VMainFrame;

// Shows the room address book centred; no menu issues it.
const UINT ID_SHOW_ROOM_LIST = 32922;

// Shows the roll call centred (it queries the attendance as it shows); nothing when the settings made none.
void ShowRollCall(VDlgMain& dlg);
// Runs the local settings dialog over the session's running values and the client INI; an interval stored
// goes to the running video cycle at once.
void RunLocalSettings(VMainFrame& frame);
void ShowRoomList(VDlgMain& dlg);
