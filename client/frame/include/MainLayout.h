// CMainLayout: places the main dialog's windows from the layout geometry: layout modes, main display,
// window swap, training column, chat area, repaint helpers, layout commands, video drag and full screen.
#pragma once

#include <afxwin.h>
#include "ConfLayoutBlock.h"
#include "VideoLayout.h"

class VDlgMain;
class Vdlgbase;

class CMainLayout
{
public:
    explicit CMainLayout(VDlgMain& dlg);

    // Lays the window out in the current mode (nothing for an empty client or a mode above 13).
    void ApplyLayout(BOOL bRepaint);
    // Switches to the mode and lays out (the fourteen layout functions).
    void RunLayout(int nMode, BOOL bRepaint);
    BOOL PlaceMainDisplay(const RECT& rcData);
    // The share area on the main area: the presenter's hole and frame, or the visible viewer.
    void ShowShareAreaForRole();
    // What follows a new layout: the controlled presenter's sync, the recording's layout record, the second
    // display. While a relogin owns the session the sync (which reads the login record and the own user) is
    // held back; AfterHeldLayout runs it once the session is back and the own user is the controlled
    // presenter again (else it keeps waiting); DropHeldSync gives it up.
    void AfterLayout();
    void AfterHeldLayout();
    void HoldSync() { m_bSyncHeld = TRUE; }
    void DropHeldSync() { m_bSyncHeld = FALSE; }
    BOOL IsSyncHeld() const { return m_bSyncHeld; }
    void SwapVideoWindows(Vdlgbase* pA, Vdlgbase* pB);
    void LayoutTrainingColumn(int nDelta);
    void PlaceLeftColumnTabs();
    void PlaceChatPanel();

    // Main display setters (codes 2, 4, 16, 8, 18).
    void ShowMainVideo();
    void ShowMainDocuments();
    void ShowMainScreen();
    void ShowMainMedia();
    void ShowMainWeb();

    void ToggleChatArea();
    void SetChatHidden(BOOL bForce);
    void SetDefaultUI();
    void RepaintSplitterBand();
    void RepaintEmptyVideoWindows();

    // The layout and main-display commands of the main window's menus, toolbar and video windows; FALSE
    // for an id that is not one of them.
    BOOL OnLayoutCommand(UINT nID);
    int GetDataLayoutState() const { return m_nDataLayoutState; }

    // Shows the video of the media id over the whole screen (pSource: the window that asked) or, without a
    // source, returns to the layout; the main window is sized to the screen or back first.
    void SetVideoFullScreen(WORD wMediaID, CWnd* pSource);
    void ShowVideoFullScreen(WORD wMediaID, CWnd* pSource);

    // Layout full screen: the margins (none but the training column's) and the toolbar for the flag, a new
    // layout, the chat area back to the user's choice.
    void SetFullScreen(BOOL bOn);
    // The main window's z-order and the full-screen bar for the program's full-screen flag.
    void UpdateFullScreenBar(BOOL bOn);
    // Switches the layout full screen on or off (the window sized to the screen or back).
    void ToggleLayoutFullScreen();
    // Takes the full-screen flag of the block (nothing for NULL) and sizes, lays out and stacks for it.
    void ApplyFullScreenFlag(const ConfLayoutBlock* pBlock);
    // The full-screen bar's leave: window back, flag cleared, single view ended, margins and bar for off.
    void LeaveFullScreen();
    // With single view active the saved layout mode comes back; single view := bValue.
    void RestoreLayoutAfterSingle(BOOL bValue);
    // The whiteboard's single view: one cell over the whole screen, and back to the saved layout mode.
    void ToggleSingleView();

    // A video window starts dragging itself; a button release over another video window swaps the two.
    void BeginVideoDrag(Vdlgbase* pSource);
    void EndVideoDrag();
    // The mouse capture went elsewhere during a drag: the drag ends without a swap.
    void CancelVideoDrag();
    BOOL IsVideoDragging() const { return m_bDragActive; }
    // The video window whose window rectangle holds the point (screen coordinates), or NULL.
    Vdlgbase* VideoWindowAt(POINT pt) const;

private:
    void SetMainDisplay(int nCode);
    void MoveFrameWindows(BOOL bRepaint);
    void PlaceChatInLeftColumn();
    void PlaceVideoWindows(BOOL bVideoInData);
    void RepaintVideoArea(int nLeft);
    void RepaintVideoWindow(int nSlot);
    VideoLayout::LayoutInput MakeInput(int nMode, int cx, int cy, int nTrainingTiles) const;
    // Moves the busy windows of the first slots into slots 0 and 1; the number of busy windows found (<= 2).
    int FillTrainingSlots();

    VDlgMain& m_dlg;
    int m_nDataLayoutState; // 0 at start, 1 after the data layout command, 2 once the single layout followed
    BOOL m_bDragActive;
    POINT m_ptDragStart;
    HCURSOR m_hPrevCursor;
    BOOL m_bSyncHeld = FALSE; // a layout's sync was held back during a relogin
};
