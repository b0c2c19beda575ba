// IVideoWindowHost: what a video window needs of the main dialog and the conference around it.
#pragma once

#include <afxwin.h>

class Vdlgbase;
class IVideoCameraBar;
class IVideoRecorder;

// The main dialog implements this for its video windows (the second display hands it on). A window
// without a host shows its video but offers no menu, zoom or drag.
class IVideoWindowHost
{
public:
    virtual ~IVideoWindowHost() {}

    // --- The own user's rights and the room's state, read at every right click ---------------------------
    // The own user may operate shared views (layouts, zoom, drag, cycling).
    virtual BOOL IsOperator() = 0;
    virtual BOOL IsPresenterOrChair() = 0;
    virtual BOOL IsOwnChair() = 0;
    // The room is chair-controlled and the own user is neither presenter nor chair: the menu then offers
    // the fit modes only.
    virtual BOOL IsRestrictedAttendee() = 0;
    // The media id is one of the own cameras.
    virtual BOOL IsOwnMedia(WORD wMediaID) = 0;
    // Attendees may record (conference parameter 270).
    virtual BOOL IsRecordAllowed() = 0;
    // The second display's mode; 1 and 3 mean it holds the video windows.
    virtual int GetSecondDisplayMode() = 0;
    // The main display code (2 video, 16 screen broadcast) and the layout mode of the main dialog.
    virtual int GetMainDisplay() = 0;
    virtual int GetLayoutMode() = 0;
    // One video is shown full screen.
    virtual BOOL IsVideoFullScreen() = 0;

    // --- Video cycling -------------------------------------------------------------------------------------
    virtual BOOL IsCycling(Vdlgbase* pWnd) = 0;
    virtual void AddCycleWindow(Vdlgbase* pWnd) = 0;
    virtual void RemoveCycleWindow(Vdlgbase* pWnd) = 0;

    // --- Requests of the window ----------------------------------------------------------------------------
    // Stops receiving the media id and hands it back to cycling (the main frame's video result, off).
    virtual void CloseVideo(WORD wMediaID) = 0;
    // Shows the window's video alone over the video area (bAlone TRUE) or returns it to the layout.
    virtual void RequestVideoFullScreen(Vdlgbase* pWnd, WORD wMediaID, BOOL bAlone) = 0;
    // The left button went down on a window showing a video: the main dialog drags it and, when it is
    // dropped on another video window, swaps the two.
    virtual void BeginVideoDrag(Vdlgbase* pWnd) = 0;
    // The layout commands of the window's menu (32926, 32927, 32907, 33000).
    virtual void OnLayoutCommand(UINT nID) = 0;
    // The A/V settings for that media id (own devices, or another user's parameters).
    virtual void ShowDeviceSettings(WORD wMediaID) { (void)wMediaID; }

    // --- What the window's files need ----------------------------------------------------------------------
    // The name of a user of the conference into the buffer (zero-terminated); negative when unknown.
    virtual int GetUserName(WORD wUserID, char* pszBuffer, int nSize) = 0;
    // The snapshot folder and the recordings folder as the program runs with them (appinfo photopath and
    // recordpath, changed by the local settings); empty when not configured.
    virtual CString GetSnapshotFolder() = 0;
    virtual CString GetRecordFolder() = 0;
    // Parent of the window's prompts (the main window).
    virtual CWnd* GetPromptParent() = 0;

    // --- Parts built elsewhere -----------------------------------------------------------------------------
    // A new camera bar for the window (the window deletes it), or NULL when there is none.
    virtual IVideoCameraBar* CreateCameraBar(Vdlgbase* pWnd) { (void)pWnd; return NULL; }
    // A new local recorder for the window (the window deletes it), or NULL when local recording is not
    // available.
    virtual IVideoRecorder* CreateRecorder(Vdlgbase* pWnd) { (void)pWnd; return NULL; }
};
