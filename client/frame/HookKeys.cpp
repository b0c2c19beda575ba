// Decisions over the keys and mouse moves of the desktop hooks.
#include "HookKeys.h"

#include <string.h>

// F1 to F10 and the codes 0xA6 to 0xB6 count whatever the Ctrl state. The arrow keys, numpad 1 to
// 3 and the digit keys '1' and '2' count only while Ctrl is held. For example, VK_LEFT without
// Ctrl gives FALSE and with Ctrl gives TRUE.
BOOL IsSpecialHookKey(UINT nVirtualKey, BOOL bCtrlDown)
{
    if (nVirtualKey >= VK_F1 && nVirtualKey <= VK_F10)
        return TRUE;
    if (nVirtualKey >= 0xA6 && nVirtualKey <= 0xB6)
        return TRUE;
    if (!bCtrlDown)
        return FALSE;
    return (nVirtualKey >= VK_LEFT && nVirtualKey <= VK_DOWN) ||
           (nVirtualKey >= VK_NUMPAD1 && nVirtualKey <= VK_NUMPAD3) || nVirtualKey == '1' ||
           nVirtualKey == '2';
}

// Any key other than Escape yields all-false actions. For Escape, at most one action is chosen, in
// this priority: the command panel, then the A/V settings, then, for an operator only, video full
// screen and after it layout full screen.
HookKeyActions DecideEscape(UINT nVirtualKey, const HookKeyState& state)
{
    HookKeyActions actions;
    memset(&actions, 0, sizeof(actions));
    if (nVirtualKey != VK_ESCAPE)
        return actions;
    if (state.bCmdPanelVisible)
        actions.bHideCmdPanel = TRUE;
    else if (state.bAvSettingsVisible)
        actions.bHideAvSettings = TRUE;
    else if (state.bOperator && state.bVideoFullScreen)
        actions.bLeaveVideoFullScreen = TRUE;
    else if (state.bOperator && state.bLayoutFullScreen)
    {
        // Ending the single view is only ever set together with leaving layout full screen, so the
        // caller can restore the saved mode before leaving.
        actions.bEndSingleView = state.bSingleView;
        actions.bLeaveLayoutFullScreen = TRUE;
    }
    return actions;
}

HookKeyActions DecideHookKey(WPARAM wParam, UINT nVirtualKey, const HookKeyState& state)
{
    HookKeyActions actions;
    memset(&actions, 0, sizeof(actions));
    if (wParam != HOOK_KEY_EVENT)
        return actions;
    // Page Up and Page Down go to the whiteboard and skip the special-key handling entirely.
    if (state.bWhiteboardMain && (nVirtualKey == VK_PRIOR || nVirtualKey == VK_NEXT))
    {
        actions.bToWhiteboard = TRUE;
        return actions;
    }
    if (IsSpecialHookKey(nVirtualKey, state.bCtrlDown))
    {
        // Both flags take the panel's visibility, so a key aimed at a hidden panel asks for
        // nothing.
        if (nVirtualKey == VK_F8)
            actions.bHideCmdPanel = state.bCmdPanelVisible;
        else
            actions.bHideAvSettings = state.bAvSettingsVisible;
    }
    return actions;
}

// Returns 1 to show the bar, 0 to hide it and -1 to leave it unchanged. With a band of B above the
// viewer's top, y = top+B-1 gives 1, y = top+B+1 gives 0, and exactly top+B gives -1.
int DecideControlBar(WPARAM wParam, int y, int nViewerTop, BOOL bApplies)
{
    if (wParam != WM_MOUSEMOVE || !bApplies)
        return -1;
    if (y < nViewerTop + HOOK_TOP_BAND)
        return 1;
    if (y > nViewerTop + HOOK_TOP_BAND)
        return 0;
    return -1;
}
