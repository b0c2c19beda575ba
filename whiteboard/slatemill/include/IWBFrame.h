// IWBFrame: what the host gets of the whiteboard window, and the messages the window exchanges with it.
#pragma once

#include <windows.h>

// Messages of the whiteboard window.
const UINT WM_WB_SET_COLOR = 2025;      // toolbar -> frame: wParam the new drawing colour
const UINT WM_WB_TAB_COMMAND = 0x1501;  // tab bar -> frame: wParam 1 activate lParam, 2 close, 3 new board
const UINT WM_CONVERT_FINISHED = 0x2506; // convert dialog -> frame: wParam task index, lParam page count
// Frame -> the host's main window.
const UINT WM_WB_MAIN_NOTOPMOST = 10022;
const UINT WM_WB_MAIN_TOPMOST = 10023;
const UINT WM_WB_TOGGLE_VIEW = 10025;

// Slot order is fixed: the host and the library are built separately.
class IWBFrame
{
public:
    virtual HWND GetHwnd() = 0;
    // The frame's window rectangle; NULL is ignored.
    virtual void GetWindowRect(RECT* pRect) = 0;
    // Moves the frame; the view holder follows a change of size.
    virtual void MoveWindow(const RECT* pRect) = 0;
    virtual void Show(BOOL bShow) = 0;
    // Whether this user may draw, edit and change boards.
    virtual void EnableOperate(BOOL bAllowed) = 0;
    // Page keys of the host's keyboard hook (VK_PRIOR, VK_NEXT), only while operating.
    virtual void OnHookKey(UINT nVirtualKey) = 0;
    virtual void EnablePointerSync(BOOL bOn) = 0;
    // Opens a picture or whiteboard document as a board, or hands another document to the converter.
    virtual BOOL OpenDocument(LPCSTR lpszPath, const BYTE* pParentId, BYTE bMarker, int nValue) = 0;

protected:
    ~IWBFrame() {}
};
