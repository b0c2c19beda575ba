// CDlgCmdPanel: the command panel: big skinned buttons for the layout (page 1) or main-display (page 2)
// commands, shown topmost for a few seconds; the chosen button's command goes to the main window.
#pragma once

#include <afxwin.h>
#include "CmdPanelHost.h"
#include "SkinButton.h"

class CDlgCmdPanel : public CDialog
{
public:
    explicit CDlgCmdPanel(ICmdPanelHost* pHost = NULL);
    ~CDlgCmdPanel() override;
    enum
    {
        IDD = 170,
        IDC_PROGRESS = 1074,
        IDC_LABEL = 1076,
        TIMER_HIDE = 999,
        TIMER_MARK = 998,
        KEY_MS = 2000,
    };

    // Creates the hidden panel, a top-level window without parent.
    BOOL CreatePanel();
    UINT GetTemplateId() const { return IDD; }
    // Shows the page for nSeconds; when the time runs out, the focused button's command is sent.
    void ShowPanel(int nPage, int nSeconds);
    // Switches to the page (nothing when it is the current one); bShow shows the panel afterwards.
    void SetMode(int nPage, BOOL bShow);
    // The current page's texts from the language file.
    void UpdateLangText();
    // The buttons' bitmaps from the current skin.
    void ReloadSkin();
    int GetPage() const { return m_nPage; }
    // Sends the focused button's command to the main window (when it is one of the panel's shown buttons)
    // and hides the panel.
    void ExecuteFocused();
    CSkinButton* GetButton(UINT nID);
    // Return sends the focused button, Escape hides; other keys give two more seconds and move the focus.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The auto-hide time last set (the page's seconds, or two seconds after a key).
    DWORD GetHideMs() const { return m_dwHideMs; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    // The page's enables and focus from the main window's state.
    void UpdatePageState();
    void DrawFocusMark();
    void Hide();

    ICmdPanelHost* m_pHost;
    int m_nPage;
    DWORD m_dwHideMs = 0;
    // The page's choice is a button it does not show: nothing is chosen until a key or a click.
    BOOL m_bNoChoice = FALSE;
    CFont m_font;
    CSkinButton m_buttons[CmdPanelRules::BUTTON_COUNT];
};

// The one command panel of the program (NULL until the main window has made it).
extern CDlgCmdPanel* g_pCmdPanel;
