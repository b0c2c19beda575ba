// ToolbarDemo.exe: shows the main toolbar in a window of its own with one menu open, for pictures of it.
// Arguments: skin number (0 or 1), menu-bar entry (0 to 3), milliseconds to keep the menu open, and a BMP
// file that receives the window's area of the screen as the program sees it just before the menu closes.
#include <afxwin.h>

#include <stdlib.h>

#include "DemoStart.h"
#include "DlgMainToolbar.h"
#include "HoverButton.h"

namespace
{
// A host with a chair in a room that offers everything, and a main window that ignores the commands.
class CDemoHost : public IToolbarHost
{
public:
    CWnd* m_pMain = NULL;
    ConfOptions m_options = {};
    CDemoHost()
    {
        m_options.bDocShare = 1;
        m_options.bFlags17 = 0xFF;
        m_options.bFlags18 = 0xFF;
        m_options.bFlags19 = 0xFF;
    }
    CWnd* GetMainWindow() override { return m_pMain; }
    IConfCommand* GetConfCommand() override { return NULL; }
    void GetMenuState(ToolbarMenuState& s) override
    {
        s.options = m_options;
        s.bUserType = 0;
        s.bLoginAsChair = TRUE;
        s.bLeadState = 2;
        s.bOwnInfoLeadState = 2;
        s.bOperator = TRUE;
        s.bHasSecondMonitor = TRUE;
        s.bCanToggleChatArea = TRUE;
        s.bChatAreaShown = TRUE;
        s.nLayoutMode = 1;
        s.strLanguage = "English";
        s.bUseMp = TRUE;
        s.bUseFileSend = TRUE;
        s.bWebShareOn = TRUE;
    }
    BOOL HasMainFrame() override { return TRUE; }
    BOOL IsInPrivateSpeak() override { return FALSE; }
    int GetOwnGroupSize() override { return 0; }
    void ExitPrivateSpeak() override {}
    BOOL IsRecording() override { return FALSE; }
    BOOL IsRecordAllowed() override { return TRUE; }
    const ConfOptions* GetConfOptions() override { return &m_options; }
    void GetLoginState(uint8_t& bConfMode, uint8_t& bLead) override { bConfMode = 0, bLead = 2; }
    void StartConfRecordCmd() override {}
    void StopConfRecordCmd() override {}
    int ResetDocumentShare() override { return 0; }
    BOOL ShowDocumentOpen(BOOL) override { return FALSE; }
    BOOL ShowCmdPanel(int, int) override { return FALSE; }
    int GetSecondDisplayWallMode() override { return -1; }
    void EnableChatButton(BOOL) override {}
    void EnableWebAddressBar(BOOL) override {}
    void HideConvertDlg() override {}
    void ShowChatArea(int) override {}
    void LayoutTraining(int) override {}
    void SetDefaultUI() override {}
    void ToggleThickFrame() override {}
    BOOL IsFullWorkArea() override { return FALSE; }
    void SetFullWorkArea(BOOL) override {}
    BOOL IsFirstMaximize() override { return FALSE; }
    void SetFirstMaximize(BOOL) override {}
};

int g_nEntry = 1;
int g_nHoldMs = 4000;
CString g_strPicture;
const int kWidth = 1280, kHeight = 340;

void CALLBACK CloseMenu(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(NULL, idEvent);
    if (!g_strPicture.IsEmpty())
        SaveScreenBmp(g_strPicture, kWidth, kHeight);
    ::EndMenu();
}

class CDemoApp : public CWinApp
{
public:
    CDemoApp() : CWinApp("ToolbarDemo") {}
    BOOL InitInstance() override
    {
        int nSkin = __argc > 1 ? atoi(__argv[1]) : 0;
        g_nEntry = __argc > 2 ? atoi(__argv[2]) : 1;
        g_nHoldMs = __argc > 3 ? atoi(__argv[3]) : 4000;
        g_strPicture = __argc > 4 ? __argv[4] : "";
        StartDemo("ToolbarDemo", nSkin, "English");

        m_main.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)GetStockObject(GRAY_BRUSH)),
                        "Quenlori", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight, NULL, NULL);
        m_pMainWnd = &m_main;
        m_host.m_pMain = &m_main;
        m_toolbar.CreateToolbar(&m_main, &m_host);
        m_toolbar.MoveWindow(0, 0, kWidth, m_toolbar.GetHeight());
        m_toolbar.SetUserType(0);
        m_toolbar.SetLeadState(2);
        m_toolbar.EnableSpeakButton(TRUE);
        m_toolbar.SetSpeakState(2);
        m_toolbar.ShowWindow(SW_SHOW);
        m_main.UpdateWindow();

        // Highlight the entry as the mouse would, then open its menu; it closes after the hold time.
        CHoverButton* pEntry = m_toolbar.m_menuBar.GetItem(g_nEntry);
        if (pEntry != NULL)
            ::SendMessage(pEntry->m_hWnd, WM_SETCURSOR, (WPARAM)pEntry->m_hWnd, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        ::SetTimer(NULL, 0, (UINT)g_nHoldMs, CloseMenu);
        m_toolbar.SendMessage(WM_MENUBAR_SELECT, (WPARAM)g_nEntry, 0);
        m_toolbar.DestroyWindow();
        m_main.DestroyWindow();
        return FALSE;
    }
    CWnd m_main;
    CDemoHost m_host;
    CDlgMainToolbar m_toolbar;
};

CDemoApp theApp;
} // namespace
