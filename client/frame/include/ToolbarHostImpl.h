// CToolbarHostImpl: what the main frame offers its toolbar: the session's and the main window's state, and
// the toolbar's requests passed on to the main dialog, the main frame and the session.
#pragma once

#include "ToolbarHost.h"

class VMainFrame;

class CToolbarHostImpl : public IToolbarHost
{
public:
    explicit CToolbarHostImpl(VMainFrame& frame) : m_frame(frame), m_bFullWorkArea(TRUE), m_bFirstMaximize(TRUE) {}

    CWnd* GetMainWindow() override;
    IConfCommand* GetConfCommand() override;
    void GetMenuState(ToolbarMenuState& state) override;

    BOOL HasMainFrame() override { return TRUE; }
    BOOL IsInPrivateSpeak() override;
    int GetOwnGroupSize() override;
    void ExitPrivateSpeak() override;
    BOOL IsRecording() override;
    BOOL IsRecordAllowed() override;
    const ConfOptions* GetConfOptions() override;
    void GetLoginState(uint8_t& bConfMode, uint8_t& bLeadState) override;

    void StartConfRecordCmd() override;
    void StopConfRecordCmd() override;
    int ResetDocumentShare() override;
    BOOL ShowDocumentOpen(BOOL bWhiteboardAllowed) override;
    BOOL ShowCmdPanel(int nMode, int nSeconds) override;
    int GetSecondDisplayWallMode() override;
    void EnableChatButton(BOOL bEnable) override;
    void EnableWebAddressBar(BOOL bEnable) override;
    void HideConvertDlg() override;
    void ShowChatArea(int nShow) override;
    void LayoutTraining(int nOn) override;
    void SetDefaultUI() override;

    void ToggleThickFrame() override;
    BOOL IsFullWorkArea() override { return m_bFullWorkArea; }
    void SetFullWorkArea(BOOL bOn) override { m_bFullWorkArea = bOn; }
    BOOL IsFirstMaximize() override { return m_bFirstMaximize; }
    void SetFirstMaximize(BOOL bOn) override { m_bFirstMaximize = bOn; }

private:
    VMainFrame& m_frame;
    // The main window's size states, both set when the window is made.
    BOOL m_bFullWorkArea;
    BOOL m_bFirstMaximize;
};
