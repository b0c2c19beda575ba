// What the main window does with a key or a mouse move that the desktop hooks report: plain decisions
// over the state of the windows involved, so that the table of special keys and the order of the Escape
// rules can be followed and tested without windows.
#pragma once

#include <windows.h>

// TRUE for a key that acts even without Escape: F1-F10 and the browser, volume, media and launch keys
// always; the arrow keys, numeric-pad 1-3 and the digits 1 and 2 only while a Ctrl key is down.
BOOL IsSpecialHookKey(UINT nVirtualKey, BOOL bCtrlDown);

// The state a key event is decided on.
struct HookKeyState
{
    BOOL bCtrlDown;          // a Ctrl key (left or right) is down
    BOOL bWhiteboardMain;    // the whiteboard panel exists and is the main display
    BOOL bCmdPanelVisible;   // the command panel is shown
    BOOL bAvSettingsVisible; // the A/V settings dialog is shown
    BOOL bOperator;          // the own user may operate the shared views
    BOOL bVideoFullScreen;   // a video window is shown full screen
    BOOL bLayoutFullScreen;  // the layout covers the whole screen
    BOOL bSingleView;        // the single view is active
};

// What a key event does.
struct HookKeyActions
{
    BOOL bToWhiteboard; // Page Up/Down to the whiteboard; nothing else happens
    BOOL bHideCmdPanel;
    BOOL bHideAvSettings;
    BOOL bLeaveVideoFullScreen;
    BOOL bEndSingleView; // the layout mode saved by the single view comes back
    BOOL bLeaveLayoutFullScreen;
};

enum
{
    HOOK_KEY_EVENT = 2, // wParam of a key event
    HOOK_TOP_BAND = 20, // height of the screen band that shows the viewer's control bar
};

// A key event (wParam of the hook message, virtual key) before Escape: the whiteboard's page keys, then the
// special keys. Unless the key went to the whiteboard, the Escape rules follow on the state this leaves.
HookKeyActions DecideHookKey(WPARAM wParam, UINT nVirtualKey, const HookKeyState& state);

// The Escape rules (only VK_ESCAPE acts); the first rule that matches wins.
HookKeyActions DecideEscape(UINT nVirtualKey, const HookKeyState& state);

// The remote-assistance viewer's control bar for a mouse move at the screen y (wParam of the hook message):
// 1 show, 0 hide, -1 no change. bApplies: the main window is not minimised and the viewer exists, is
// visible, maximised and its control bar is not docked.
int DecideControlBar(WPARAM wParam, int y, int nViewerTop, BOOL bApplies);
