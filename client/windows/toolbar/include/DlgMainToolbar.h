// CDlgMainToolbar: the strip across the top of the main window: logo, menu bar, window buttons and the
// seven main buttons, with their enable rules, captions and latches.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include <vector>
#include "MenuBar.h"
#include "SkinButton.h"
#include "ToolbarHost.h"
#include "ToolbarIds.h"
#include "ToolbarMenus.h"

class CDlgMainToolbar : public CDialog
{
public:
    explicit CDlgMainToolbar(CWnd* pParent = NULL);
    virtual ~CDlgMainToolbar();
    enum
    {
        IDD = IDD_MAIN_TOOLBAR
    };

    // Creates the modeless child from its template (hidden until shown); the host stays with the toolbar.
    BOOL CreateToolbar(CWnd* pParent, IToolbarHost* pHost);
    void SetHost(IToolbarHost* pHost) { m_pHost = pHost; }

    int GetHeight() const { return m_nHeight; }
    void SetUserType(uint8_t bType);
    void SetConfMode(int nMode);
    void SetLeadState(uint8_t bState);
    void SetSpeakState(uint8_t bState);
    void EnableSpeakButton(BOOL bEnable);
    // Enables the conference-recording button on the main frame's permission event; never in a room without
    // conference recording.
    void EnableRecordButton(BOOL bEnable);
    void SetChatAreaFlag(uint8_t bFlag) { m_bChatAreaFlag = bFlag; }
    void OnRecordStateChanged(int nState) { (void)nState; }
    // The main dialog's start and stop commands: the record button is latched while no recording runs.
    void ShowRecording(BOOL bRecording);
    void UpdateButtonStates();
    void UpdateLangText();
    void ReloadSkin();
    // The text of an item of the conference-management menu as last built.
    CString GetMenuText(UINT nID) const { return m_menus.GetManageText(nID); }
    void BuildMenus();
    void UpdateCaptions();
    void ToggleMaximize();
    // What the menus read now: the host's part, then the toolbar's own flags, the skin and the INI keys.
    ToolbarMenuState GatherMenuState();

    uint8_t GetSpeakState() const { return m_bSpeakState; }
    uint8_t GetLeadState() const { return m_bLeadState; }
    uint8_t GetUserType() const { return m_bUserType; }
    int GetConfMode() const { return m_nConfMode; }
    BOOL IsSpeakButtonEnabled() const { return m_bSpeakEnabled; }
    int GetButtonGap() const { return m_nButtonGap; }

    CSkinButton m_btnRecord;
    CBitmap m_bmpLogo, m_bmpRightEnd, m_bmpBack;
    uint8_t m_bSpeakState;
    uint8_t m_bChatAreaFlag;
    BOOL m_bSpeakEnabled;
    CMenuBar m_menuBar;
    CSkinButton m_btnClose, m_btnShareDoc, m_btnMinimize, m_btnMaximize, m_btnExitGroup, m_btnSpeak,
        m_btnPresenter, m_btnWindowLayout, m_btnFullLayout, m_btnSwitchDisplay;
    CToolbarMenus m_menus;
    int m_nConfMode;
    uint8_t m_bUserType;
    uint8_t m_bLeadState;
    int m_nHeight;
    int m_nButtonGap;
    CFont m_fontToolbar;
    BOOL m_bMultiSkin;
    // The program's bLeader flag (configuration INI [OEMVersion] bLeader): with GLVer 1 the version lock.
    BOOL m_bLeader;

protected:
    // Shows a popup at a screen point and returns when it closes; tests replace it.
    virtual void TrackMenu(BCMenu& menu, int x, int y);
    // Asks before leaving a private chat group of two; TRUE for OK. Tests replace it.
    virtual BOOL ConfirmLeaveGroup();

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Menu commands the toolbar does not handle itself go on to its parent, the main dialog.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    afx_msg LRESULT OnMenuBarSelect(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnSpeak();
    afx_msg void OnPresenter();
    afx_msg void OnShareDoc();
    afx_msg void OnSwitchDisplay();
    afx_msg void OnRecord();
    afx_msg void OnFullLayout();
    afx_msg void OnWindowLayout();
    afx_msg void OnExitGroup();
    afx_msg void OnMinimize();
    afx_msg void OnMaximize();
    afx_msg void OnClose();
    afx_msg void OnHiddenTraining();
    afx_msg void OnHiddenDefaultUI();
    afx_msg void OnHiddenLayout4();
    afx_msg void OnHiddenOptions();
    afx_msg void OnHiddenRecord();
    DECLARE_MESSAGE_MAP()

private:
    void SetupButton(CSkinButton& button, UINT nID, const int nBitmaps[7], const char* pszCaptionKey, int nCaptionX);
    void LoadLogo();
    CWnd* MainWindow();
    void PostMainCommand(UINT nID);
    void SetCaption(CSkinButton& button, const char* pszKey);

    IToolbarHost* m_pHost;
    std::vector<BYTE> m_template;
};
