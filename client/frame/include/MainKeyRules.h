// What the main dialog does with a key message before the dialog's own processing (which would close the
// dialog on Enter or Escape): a plain decision over the message and the full-screen state.
#pragma once

#include <windows.h>

enum MainKeyAction
{
    MAINKEY_PASS,                     // standard processing
    MAINKEY_SWALLOW,                  // consumed, nothing happens
    MAINKEY_LEAVE_VIDEO_FULL_SCREEN,  // consumed: the video shown full screen returns to the layout
    MAINKEY_LEAVE_LAYOUT_FULL_SCREEN, // consumed: the layout full screen is switched off
};

// Alt (down or up) and Enter are swallowed; Escape is swallowed for users who may not operate, else it leaves
// the video full screen, or the layout full screen, or does nothing; every other message passes.
inline MainKeyAction DecideMainKey(UINT message, WPARAM wParam, BOOL bOperator, BOOL bVideoFullScreen,
                                   BOOL bLayoutFullScreen)
{
    if ((message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) && wParam == VK_MENU)
        return MAINKEY_SWALLOW;
    if (message != WM_KEYDOWN)
        return MAINKEY_PASS;
    if (wParam == VK_RETURN)
        return MAINKEY_SWALLOW;
    if (wParam != VK_ESCAPE)
        return MAINKEY_PASS;
    if (!bOperator)
        return MAINKEY_SWALLOW;
    if (bVideoFullScreen)
        return MAINKEY_LEAVE_VIDEO_FULL_SCREEN;
    return bLayoutFullScreen ? MAINKEY_LEAVE_LAYOUT_FULL_SCREEN : MAINKEY_SWALLOW;
}
