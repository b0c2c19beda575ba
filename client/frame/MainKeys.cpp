// VDlgMain's keys: the desktop hooks installed and removed, their key and mouse messages, the dialog's own
// keys and Escape. The decisions are HookKeys.h's and MainKeyRules.h's.
#include "VDlgMain.h"

#include <string.h>
#include "ConfNotify.h"
#include "DesktopHooks.h"
#include "DlgCmdPanel.h"
#include "DlgDevice.h"
#include "DlgRemoteControl.h"
#include "DlgWhiteboard.h"
#include "HookKeys.h"
#include "MainKeyRules.h"
#include "MainPanelHelpers.h"
#include "Snarewell.h"

BOOL VDlgMain::SetHook(int nOrdinal, BOOL bOn)
{
    if (bOn)
    {
        const UINT uMsg = nOrdinal == SNAREWELL_ORD_MOUSE ? WM_HOOK_MOUSE : WM_HOOK_KEY;
        return CallDesktopHook(nOrdinal, m_hWnd, 1, uMsg);
    }
    return CallDesktopHook(nOrdinal, NULL, 0, 0);
}

void VDlgMain::RemoveHooks()
{
    SetHook(SNAREWELL_ORD_KEYBOARD, FALSE);
    SetHook(SNAREWELL_ORD_MOUSE, FALSE);
}

LRESULT VDlgMain::OnHookMouse(WPARAM wParam, LPARAM lParam)
{
    // The remote-assistance viewer's floating control bar shows while the mouse is at the top of the screen.
    if (IsIconic() || m_pRemoteControl == NULL || m_pRemoteControl->GetSafeHwnd() == NULL)
        return 0;
    CRect rcViewer;
    m_pRemoteControl->GetClientRect(&rcViewer);
    const BOOL bApplies = m_pRemoteControl->IsWindowVisible() && m_pRemoteControl->IsZoomed() &&
                          !m_pRemoteControl->IsControlBarDocked();
    const int nShow = DecideControlBar(wParam, (short)HIWORD(lParam), rcViewer.top, bApplies);
    if (nShow >= 0)
        m_pRemoteControl->ShowControlBar(nShow);
    return 0;
}

LRESULT VDlgMain::OnHookKey(WPARAM wParam, LPARAM lParam)
{
    const UINT nKey = (UINT)lParam;
    HookKeyState state;
    memset(&state, 0, sizeof(state));
    state.bCtrlDown = (GetKeyState(VK_CONTROL) & 0x8000) != 0 || (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
    state.bWhiteboardMain =
        m_pWhiteboard != NULL && m_pWhiteboard->GetSafeHwnd() != NULL && m_layout.bMainDisplay == 4;
    state.bCmdPanelVisible = IsShown(g_pCmdPanel);
    state.bAvSettingsVisible = IsShown(m_pDevice);
    const HookKeyActions actions = DecideHookKey(wParam, nKey, state);
    if (wParam != HOOK_KEY_EVENT)
        return 0;
    if (actions.bToWhiteboard)
    {
        m_pWhiteboard->SetFocus();
        m_pWhiteboard->OnHookKey(nKey);
        return 0;
    }
    if (actions.bHideCmdPanel)
        g_pCmdPanel->ShowWindow(SW_HIDE);
    if (actions.bHideAvSettings)
        m_pDevice->ShowWindow(SW_HIDE);
    OnEscape(nKey);
    return 0;
}

BOOL VDlgMain::PreTranslateMessage(MSG* pMsg)
{
    // Only the keys of this window and its controls: an owned window (a settings page, an open drop-down
    // list) reaches here too on its way up and keeps its own keys.
    if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd))
        return CDialog::PreTranslateMessage(pMsg);
    switch (DecideMainKey(pMsg->message, pMsg->wParam, IsOperator(), m_pFullScreenVideo != NULL,
                          m_bLayoutFullScreen))
    {
    case MAINKEY_PASS:
        return CDialog::PreTranslateMessage(pMsg);
    case MAINKEY_LEAVE_VIDEO_FULL_SCREEN:
        SetVideoFullScreen(0, NULL);
        break;
    case MAINKEY_LEAVE_LAYOUT_FULL_SCREEN:
        ToggleLayoutFullScreen();
        break;
    case MAINKEY_SWALLOW:
        break;
    }
    return TRUE;
}

void VDlgMain::OnEscape(UINT nVirtualKey)
{
    HookKeyState state;
    memset(&state, 0, sizeof(state));
    state.bCmdPanelVisible = IsShown(g_pCmdPanel);
    state.bAvSettingsVisible = IsShown(m_pDevice);
    state.bOperator = nVirtualKey == VK_ESCAPE && IsOperator();
    state.bVideoFullScreen = m_pFullScreenVideo != NULL;
    state.bLayoutFullScreen = m_bLayoutFullScreen;
    state.bSingleView = m_bSingleView;
    const HookKeyActions actions = DecideEscape(nVirtualKey, state);
    if (actions.bHideCmdPanel)
        g_pCmdPanel->ShowWindow(SW_HIDE);
    else if (actions.bHideAvSettings)
        m_pDevice->ShowWindow(SW_HIDE);
    else if (actions.bLeaveVideoFullScreen)
        SetVideoFullScreen(0, NULL);
    else if (actions.bLeaveLayoutFullScreen)
    {
        if (actions.bEndSingleView)
        {
            m_layout.bMode = m_bSingleSavedMode;
            m_bSingleView = FALSE;
        }
        OnEscapeKey();
    }
}

void VDlgMain::OnEscapeKey()
{
    if (!IsOperator())
        return;
    if (m_pFullScreenVideo != NULL)
    {
        SetVideoFullScreen(0, NULL);
        return;
    }
    // The margins, the toolbar and the full-screen bar come back with the window's size.
    if (m_bLayoutFullScreen)
        ToggleLayoutFullScreen();
}
