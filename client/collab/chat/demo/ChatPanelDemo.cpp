// ChatPanelDemo: the chat panel with a few Chinese and English lines and a system line, for screenshots.
// usage: ChatPanelDemo.exe [milliseconds before it closes by itself] [language name]
#include <afxwin.h>
#include <stdlib.h>
#include <string.h>

#include "DemoStart.h"
#include "DlgChat.h"
#include "LangText.h"
#include "NullConfCommand.h"

namespace
{
// The timer that closes the demo window.
const UINT_PTR kTimerClose = 1;
// The panel's client size; CreateDemo fits the frame around it.
const int kPanelWidth = 205;
const int kPanelHeight = 330;

ConfUserInfo User(uint16_t wID, const char* pszName, uint8_t bType)
{
    // The struct is zeroed and the name copied with one byte to spare, so it always ends in a
    // zero.
    ConfUserInfo info = {};
    info.wUserID = wID;
    strncpy(info.szUserName, pszName, sizeof(info.szUserName) - 1);
    info.bUserType = bType;
    return info;
}

// A room of three; the demo's own user is the chair. Nothing is sent anywhere.
class CDemoCommand : public CNullConfCommand
{
public:
    // Allocated with new[] because the panel releases the list with delete[]. Id 8 is also the own
    // user, so the panel leaves it out of the listed users.
    int CopyUserList(ConfUserInfo** ppUsers) override
    {
        *ppUsers = new ConfUserInfo[3]{User(8, "主持人", 0), User(16, "张伟", 1), User(24, "Alice", 1)};
        return 3;
    }
    int GetOwnUserInfo(ConfUserInfo* pInfo) override
    {
        *pInfo = User(8, "主持人", 0);
        return 1;
    }
};

class CDemoHost : public IChatPanelHost
{
public:
    bool IsPresenterOrChair() override { return true; }
    bool IsOperator() override { return true; }
    // 3 sets both the private and the public permission bits.
    uint8_t GetChatMode() override { return 3; }
    const ConfOptions* GetConfOptions() override { return &m_options; }
    bool IsRecording() override { return false; }
    void RecordChatValues(int, uint32_t) override {}
    void RecordChatString(int, const char*, int) override {}
    // Mode 0 is neither 2 nor 7, so the panel uses its normal layout.
    int GetLayoutMode() override { return 0; }
    bool IsChatAreaCollapsed() override { return false; }
    void ToggleChatArea() override {}
    ConfOptions m_options = {};
};
} // namespace

class CDemoFrame : public CWnd
{
public:
    // m_command is declared before m_panel, so it exists when the panel's constructor takes its
    // address.
    CDemoFrame() : m_panel(&m_command, this) {}
    BOOL CreateDemo(int nCloseAfter)
    {
        LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        if (!CreateEx(0, lpszClass, "Quenlori", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 60, 60, 236,
                      380, NULL, NULL))
            return FALSE;
        CRect rcWindow, rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        // Window size minus client size is the frame. Adding the panel size makes the client area
        // exactly 205 by 330.
        SetWindowPos(NULL, 0, 0, rcWindow.Width() - rcClient.Width() + kPanelWidth,
                     rcWindow.Height() - rcClient.Height() + kPanelHeight, SWP_NOMOVE | SWP_NOZORDER);
        // The host is set before CreateShell, so OnInitDialog sees the host's role and options.
        m_panel.SetHost(&m_host);
        if (!m_panel.CreateShell(this, TRUE, kPanelWidth, kPanelHeight))
            return FALSE;
        // Rebuilds the list with chair rights and both permission bits, the same value the host
        // reports.
        m_panel.UpdateRecipients(3);
        m_panel.AddChatLine("张伟", GetLangString("IDS_ALL"), "大家好，会议马上开始。", RGB(0, 0, 255));
        m_panel.AddChatLine("Alice", "主持人", "Hello, can everyone hear me?", RGB(0, 128, 0));
        m_panel.AddChatLine("主持人", "Alice", "Yes, loud and clear. 声音很清楚。", RGB(200, 0, 0));
        m_panel.AddSystemMessage("Alice joined the conference");
        m_panel.ShowWindow(SW_SHOW);
        if (nCloseAfter > 0)
            SetTimer(kTimerClose, nCloseAfter, NULL);
        return TRUE;
    }

protected:
    // Destroying the frame runs OnDestroy, which posts the quit message that ends the loop in
    // InitInstance.
    afx_msg void OnTimer(UINT_PTR) { DestroyWindow(); }
    afx_msg void OnDestroy()
    {
        CWnd::OnDestroy();
        ::PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()

    CDemoCommand m_command;
    CDemoHost m_host;
    CDlgChat m_panel;
};

BEGIN_MESSAGE_MAP(CDemoFrame, CWnd)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CChatPanelDemoApp : public CWinApp
{
public:
    virtual BOOL InitInstance();
    virtual int ExitInstance()
    {
        CWinApp::ExitInstance();
        return 0;
    }
};

BOOL CChatPanelDemoApp::InitInstance()
{
    // First argument: milliseconds before closing (0 or missing keeps it open). Second argument:
    // the language name.
    int nCloseAfter = __argc > 1 ? atoi(__argv[1]) : 0;
    CString strLanguage = __argc > 2 ? __argv[2] : "Simplified Chinese";
    StartDemo("ChatPanelDemo", 0, strLanguage);

    CDemoFrame* pFrame = new CDemoFrame;
    if (pFrame->CreateDemo(nCloseAfter))
    {
        m_pMainWnd = pFrame;
        MSG msg;
        // The app runs its own loop. PreTranslateMessage routes keys, such as Enter in the chat
        // input, to the panel.
        while (::GetMessage(&msg, NULL, 0, 0) > 0)
        {
            if (!m_pMainWnd || !AfxGetThread()->PreTranslateMessage(&msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    m_pMainWnd = NULL;
    delete pFrame;
    // Returning FALSE skips CWinApp's own message loop, since the frame has already run and been
    // deleted.
    return FALSE;
}

CChatPanelDemoApp theApp;
