// CDlgChat: the text chat panel: chat and system histories, recipients, sending, receiving, applause.
#pragma once

#include <afxcmn.h>
#include <afxwin.h>
#include <stdint.h>
#include <string>
#include "ChatPanelHost.h"
#include "ChatTextCodec.h"
#include "ColorPickerWnd.h"
#include "ConfCommand.h"
#include "FlatComboBox.h"
#include "FlatPushButton.h"
#include "Moothub.h"
#include "ShellPanel.h"
#include "SkinButton.h"
#include "SkinEdit.h"
#include "ToolButton.h"

// The panel keeps the operation log of CShellPanel (the frame's calls, system lines) for its users' tests;
// chat lines are not written to it.
class CDlgChat : public CShellPanel
{
public:
    explicit CDlgChat(IConfCommand* pCommand, CWnd* pParent);
    virtual ~CDlgChat();
    enum
    {
        IDD = 156,
        IDC_SYSTEM_PANE = 1008,
        IDC_CHAT_PANE = 1009,
        IDC_TAB_CHAT = 1109,
        IDC_TAB_SYSTEM = 1108,
        IDC_RECIPIENTS = 1048,
        IDC_INPUT = 1005,
        IDC_SEND = 1006,
        IDC_HIDE = 1303,
        IDC_COLOR = 1202,
        IDC_CLAP = 1203,
        IDC_SWATCH = 1088,
        INPUT_LIMIT = 1000,
        SEND_BUFFER = 4096,
        CLAP_INTERVAL_MS = 8000,
        TAB_CHAT = 1,
        TAB_SYSTEM = 2,
        // Skin bitmaps: the tab buttons (down, up), the send and hide buttons (normal, pressed, hover,
        // disabled), the colour button (normal, pressed, hover), the background's top and bottom strips and
        // the panes' scroll bars.
        IDB_TAB_CHAT_DOWN = 250,
        IDB_TAB_CHAT_UP = 251,
        IDB_TAB_SYSTEM_DOWN = 252,
        IDB_TAB_SYSTEM_UP = 253,
        IDB_BUTTON = 119,
        IDB_BUTTON_PRESSED = 116,
        IDB_BUTTON_HOVER = 118,
        IDB_BUTTON_DISABLED = 117,
        IDB_COLOR = 254,
        IDB_COLOR_PRESSED = 256,
        IDB_COLOR_HOVER = 255,
        IDB_TOP_STRIP = 341,
        IDB_BOTTOM_STRIP = 342,
        IDB_SCROLL = 133,
        // One shot after creation: the swatch takes the text colour.
        TIMER_SWATCH = 999,
        TIMER_SWATCH_MS = 1000,
    };
    static const COLORREF HEADER_COLOR = RGB(55, 55, 55);

    // What the main window tells the panel.
    void SetHost(IChatPanelHost* pHost) { m_pHost = pHost; }
    void SetCodec(const CChatTextCodec& codec) { m_codec = codec; }
    void OnChatMessage(uint16_t wTarget, uint16_t wSender, const uint8_t* pData, uint16_t wLen);
    void AddSystemMessage(const CString& strText);
    void AddRecipient(const ConfUserInfo& user);
    void RemoveRecipient(uint16_t wUserID);
    void UpdateRecipients(uint8_t bFlags);
    void ReloadSkin();
    void UpdateTexts();
    // Repaints the panel; controls still in the other arrangement than the layout mode's (a mode change that
    // kept the panel's size) are placed again first.
    void Repaint();

    // User commands.
    void OnSend();
    void OnClap();
    void OnPickColor();
    void OnShowChatTab();
    void OnShowSystemTab();
    void OnToggleChatArea();

    // Shows one chat line: header "sender to target" in grey, then the text in its colour.
    void AddChatLine(const CString& strSender, const CString& strTarget, const CString& strText, COLORREF crText);

    // State the tests and the main window read.
    COLORREF m_crText;
    int m_nTab;
    CRichEditCtrl m_chatPane;
    CRichEditCtrl m_systemPane;
    CFlatComboBox m_recipients;
    CSkinEdit m_input;
    CSkinButton m_btnSend, m_btnHide, m_btnColor;
    CFlatPushButton m_btnClap;
    CToolButton m_btnTabChat, m_btnTabSystem;
    CColorPickerWnd m_swatch; // always hidden; its colour follows the text colour
    IConfCommand* m_pCommand;
    // The tick count of this client's last applause (process-wide, 0 at start); plays the applause file.
    static DWORD s_dwLastClapSent;
    typedef void (*PlaySoundFn)(const char* pszFile);
    static PlaySoundFn s_pfnPlaySound;

protected:
    virtual BOOL OnInitDialog();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnColorPicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void InitRecipients();
    void FillRecipients(bool bChairOrPresenter, uint8_t bPermission);
    void AppendPaneText(COLORREF crText, const CString& strText, CRichEditCtrl& pane);
    void ShowTab(int nTab);
    void SetClapEnabled(bool bEnable);
    void LayoutControls(int cx, int cy);
    void LoadSkinBitmaps();
    void FreeSkinBitmaps();
    void SkinControls();
    bool IsCompact() const;

    IChatPanelHost* m_pHost;
    CChatTextCodec m_codec;
    uint8_t m_sendBuf[SEND_BUFFER];
    CFont m_font;
    HBITMAP m_hTopStrip, m_hBottomStrip, m_hScroll;
    // Whether the panes have their skin scroll bars, and the pane size they were last given.
    bool m_bScrollAttached;
    SIZE m_sizePane;
    // The arrangement the controls were last placed in.
    bool m_bLaidCompact;
};
