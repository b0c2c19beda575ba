// UserListDemo: the user-list panel filled with a sample room (a chair, a speaker, a presenter, an applicant
// and listeners), for screenshots.
// usage: UserListDemo.exe [skin number] [milliseconds before it closes by itself] [language name]
#include <afxwin.h>
#include <stdlib.h>
#include <string.h>

#include "DemoStart.h"
#include "DlgUserList.h"
#include "SkinConfig.h"

namespace
{
// The only timer the frame sets; any tick closes the demo.
const UINT_PTR kTimerClose = 1;
// The frame's client area is resized to exactly this panel size.
const int kPanelWidth = 206;
const int kPanelHeight = 470;

// Everybody in the public conference; the demo's own user is an operator.
class CDemoHost : public IUserListHost
{
public:
    // Both private-speak lookups return the same zeroed block, so every user shares group 0 with
    // the own user, and speech icons follow the public-conference rules.
    BOOL IsOperator() override { return TRUE; }
    int GetScreenBroadcastState() override { return 0; }
    void SendScreenControlGrant(uint16_t, int) override {}
    void SendRemoteControlRequest(uint16_t, int) override {}
    BOOL IsRemoteControlActive() override { return FALSE; }
    void ShowDeviceForUser(uint16_t, int) override {}
    void TransferUserToRoom(uint16_t, int) override {}
    const ConfOptions* GetConfOptions() override { return &m_options; }
    const PrivateSpeakBlock* GetUserPrivateSpeak(uint16_t) override { return &m_public; }
    const PrivateSpeakBlock* GetOwnPrivateSpeak() override { return &m_public; }
    CWnd* GetPromptParent() override { return NULL; }
    ConfOptions m_options = {};
    PrivateSpeakBlock m_public = {};
};

ConfUserInfo User(uint16_t wID, const char* pszName, uint8_t bType, int32_t nGroup)
{
    ConfUserInfo info = {};
    info.wUserID = wID;
    // Copying at most size - 1 characters into a zeroed record keeps the name terminated; audio is
    // on by default, so speech icons can show.
    strncpy(info.szUserName, pszName, sizeof(info.szUserName) - 1);
    info.bUserType = bType;
    info.nGroupID = nGroup;
    info.bAudio = 1;
    return info;
}

OrgNode Org(int32_t nID, int32_t nParent, const char* pszName)
{
    OrgNode org = {};
    org.nGroupID = nID;
    org.nParentID = nParent;
    strncpy(org.szName, pszName, sizeof(org.szName) - 1);
    return org;
}
} // namespace

class CDemoFrame : public CWnd
{
public:
    // The panel is created with the frame as its parent.
    CDemoFrame() : m_panel(this) {}
    BOOL CreateDemo(int nCloseAfter)
    {
        LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        // The popup is created visible at a provisional size and then resized to fit the panel.
        if (!CreateEx(0, lpszClass, "Quenlori", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 60, 60, 236,
                      480, NULL, NULL))
            return FALSE;
        if (!m_panel.Create(CDlgUserList::IDD, this))
            return FALSE;
        // The frame's client area takes the panel's size as the main dialog gives it.
        CRect rcWindow, rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        // The new window size is the border overhead plus the panel size; e.g. a 236-wide window
        // with a 220-wide client becomes 16 + 206 = 222 wide.
        SetWindowPos(NULL, 0, 0, rcWindow.Width() - rcClient.Width() + kPanelWidth,
                     rcWindow.Height() - rcClient.Height() + kPanelHeight, SWP_NOMOVE | SWP_NOZORDER);
        m_panel.MoveWindow(0, 0, kPanelWidth, kPanelHeight);
        // The host is given to the tree before it is filled.
        m_panel.SetHost(&m_host);
        Fill();
        m_panel.ShowWindow(SW_SHOW);
        // A value of 0 or less leaves the window open until it is closed.
        if (nCloseAfter > 0)
            SetTimer(kTimerClose, nCloseAfter, NULL);
        return TRUE;
    }

protected:
    void Fill()
    {
        // Ids 0 and 3 are roots (parent -1), and 1 and 2 sit under 0; the users below go into
        // groups 1, 2 and 3, and FillAtLogin takes these as the conference's own records.
        const OrgNode orgs[] = {Org(0, -1, "总部"), Org(1, 0, "市场部"), Org(2, 0, "研发部"), Org(3, -1, "分公司")};
        ConfUserInfo chair = User(8, "主持人", 0, 1);
        chair.bVideoMask = 1;
        chair.bVideoCount = 1;
        ConfUserInfo speaker = User(16, "张伟", 1, 1);
        speaker.bSpeakState = 2;
        speaker.bVideoMask = 1;
        speaker.bVideoCount = 1;
        ConfUserInfo presenter = User(24, "李娜", 1, 2);
        presenter.bLeadState = 2;
        presenter.bVideoMask = 3;
        presenter.bVideoCount = 2;
        presenter.bBroadcastMask = 1;
        ConfUserInfo applicant = User(32, "王强", 1, 2);
        applicant.bSpeakState = 1;
        ConfUserInfo listener1 = User(40, "刘洋", 2, 3);
        listener1.bAudio = 0;
        ConfUserInfo listener2 = User(48, "陈静", 2, 3);
        listener2.bAudio = 0;
        listener2.bVideoMask = 1;
        listener2.bVideoCount = 1;
        const ConfUserInfo users[] = {chair, speaker, presenter, applicant, listener1, listener2};
        // The own user is id 8, the chair, and no command interface is given.
        m_panel.SetOwnUser(8, NULL);
        m_panel.FillAtLogin(orgs, 4, users, 6);
        // Sets a receive bit for media id 16; ChooseRowIcons switches to the variant bitmaps for
        // any node whose receive mask is non-zero.
        m_panel.SetUserRecvVideo(16, TRUE);
        CMyTreeCtr& tree = m_panel.GetTree();
        // Expands every root and its direct children, which covers both levels of the sample
        // groups.
        for (HTREEITEM h = tree.GetRootItem(); h != NULL; h = tree.GetNextSiblingItem(h))
        {
            tree.Expand(h, TVE_EXPAND);
            for (HTREEITEM hChild = tree.GetChildItem(h); hChild != NULL; hChild = tree.GetNextSiblingItem(hChild))
                tree.Expand(hChild, TVE_EXPAND);
        }
        // Scrolls so the first root is the top visible item.
        tree.Select(tree.GetRootItem(), TVGN_FIRSTVISIBLE);
    }
    afx_msg void OnTimer(UINT_PTR) { DestroyWindow(); }
    // Posting the quit message ends the GetMessage loop in InitInstance.
    afx_msg void OnDestroy()
    {
        CWnd::OnDestroy();
        ::PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()

    CDlgUserList m_panel;
    CDemoHost m_host;
};

BEGIN_MESSAGE_MAP(CDemoFrame, CWnd)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CUserListDemoApp : public CWinApp
{
public:
    virtual BOOL InitInstance();
    virtual int ExitInstance()
    {
        CWinApp::ExitInstance();
        return 0;
    }
};

BOOL CUserListDemoApp::InitInstance()
{
    // Missing or non-numeric arguments give 0: the default skin and no automatic close.
    int nSkin = __argc > 1 ? atoi(__argv[1]) : 0;
    int nCloseAfter = __argc > 2 ? atoi(__argv[2]) : 0;
    CString strLanguage = __argc > 3 ? __argv[3] : "Simplified Chinese";
    StartDemo("UserListDemo", nSkin, strLanguage);

    CDemoFrame* pFrame = new CDemoFrame;
    if (pFrame->CreateDemo(nCloseAfter))
    {
        m_pMainWnd = pFrame;
        MSG msg;
        // The loop runs here and InitInstance returns FALSE, so CWinApp's own Run loop never
        // starts; GetMessage > 0 stops on the quit message and on an error.
        while (::GetMessage(&msg, NULL, 0, 0) > 0)
        {
            // PreTranslateMessage gives MFC the first look at each message before it is
            // dispatched.
            if (!m_pMainWnd || !AfxGetThread()->PreTranslateMessage(&msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    // The main-window pointer is cleared before the frame is deleted, and the skin module is freed
    // only after the frame is deleted.
    m_pMainWnd = NULL;
    delete pFrame;
    FreeSkinModule();
    return FALSE;
}

CUserListDemoApp theApp;
