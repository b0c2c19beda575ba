// IToolbarHost: what the main toolbar asks of the main dialog, the main frame and the session.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ToolbarMenuState.h"

class IConfCommand;

// The main dialog implements this for its toolbar. Operations on panels that do not exist do nothing and
// report it where the toolbar needs to know.
class IToolbarHost
{
public:
    virtual ~IToolbarHost() {}

    // The main window (posted menu commands, minimise, maximise, close, dragging).
    virtual CWnd* GetMainWindow() = 0;
    // The session's command interface; NULL while there is none.
    virtual IConfCommand* GetConfCommand() = 0;
    // Fills what the menus read (everything but the toolbar's own flags, the skin and the INI keys).
    virtual void GetMenuState(ToolbarMenuState& state) = 0;

    // Own state and room (the main frame and the session).
    virtual BOOL HasMainFrame() = 0;
    virtual BOOL IsInPrivateSpeak() = 0;
    virtual int GetOwnGroupSize() = 0;
    virtual void ExitPrivateSpeak() = 0;
    virtual BOOL IsRecording() = 0;
    virtual BOOL IsRecordAllowed() = 0;
    // The room options; NULL before the login.
    virtual const ConfOptions* GetConfOptions() = 0;
    // The login record's conference mode and presenter byte.
    virtual void GetLoginState(uint8_t& bConfMode, uint8_t& bLeadState) = 0;

    // The main dialog's commands and panels.
    virtual void StartConfRecordCmd() = 0;
    virtual void StopConfRecordCmd() = 0;
    // Non-zero when a new document share may start (no upload or conversion runs).
    virtual int ResetDocumentShare() = 0;
    // Resets, centres and shows the document-open dialog; FALSE when it does not exist.
    virtual BOOL ShowDocumentOpen(BOOL bWhiteboardAllowed) = 0;
    // The command panel in a mode for some seconds; FALSE when it does not exist.
    virtual BOOL ShowCmdPanel(int nMode, int nSeconds) = 0;
    // The second-display wall's mode, -1 when there is no wall.
    virtual int GetSecondDisplayWallMode() = 0;
    // The chat panel's hide/show button and the co-browse frame's address bar (nothing when absent).
    virtual void EnableChatButton(BOOL bEnable) = 0;
    virtual void EnableWebAddressBar(BOOL bEnable) = 0;
    virtual void HideConvertDlg() = 0;
    virtual void ShowChatArea(int nShow) = 0;
    virtual void LayoutTraining(int nOn) = 0;
    virtual void SetDefaultUI() = 0;

    // The main window's size states.
    virtual void ToggleThickFrame() = 0;
    virtual BOOL IsFullWorkArea() = 0;
    virtual void SetFullWorkArea(BOOL bOn) = 0;
    virtual BOOL IsFirstMaximize() = 0;
    virtual void SetFirstMaximize(BOOL bOn) = 0;
};
