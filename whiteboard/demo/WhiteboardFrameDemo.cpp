// WhiteboardFrameDemo: two whiteboard windows side by side, each with its own command channel, logged in to
// the same meeting of a stand-in whiteboard server in this process; what one user does on a board the
// other window follows. With a script argument the left window makes two boards and draws on them.
// usage: WhiteboardFrameDemo.exe [skin number] [milliseconds before it closes by itself] [script 0/1]
#include <afxwin.h>
#include <stdlib.h>

#include "CmdMgr.h"
#include "DemoStart.h"
#include "SkinConfig.h"
#include "WBFrame.h"
#include "WBFrameRes.h"
#include "WBServer.h"
#include "WBUtil.h"
#include "WBView.h"
#include "WBViewManView.h"

namespace
{
// kTimerScript is armed again every 200 ms by RunScript until both frames are logged in;
// kTimerClose ends the program.
const UINT_PTR kTimerClose = 1;
const UINT_PTR kTimerScript = 2;
// Size of each frame; the host's client area is two frames plus 10-pixel margins: 2 * 470 + 30 =
// 970 by 560 + 20 = 580.
const int kFrameWidth = 470;
const int kFrameHeight = 560;
// Both channels log in to this one meeting, which is what makes the two windows share their
// boards.
const DWORD kMeeting = 7;
} // namespace

class CDemoHost : public CWnd
{
public:
    // The server is started on port 0 before anything else, because each channel connects to the
    // port it ends up with; every failure returns FALSE at once.
    BOOL CreateDemo(int nCloseAfter, BOOL bScript)
    {
        if (!m_server.Start(0))
            return FALSE;
        m_server.SetLog(NULL);
        LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        // Client size first; AdjustWindowRect grows it to the outer size for this caption style.
        CRect rc(0, 0, kFrameWidth * 2 + 30, kFrameHeight + 20);
        ::AdjustWindowRect(&rc, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE);
        if (!CreateEx(0, lpszClass, "Whiteboard", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN,
                      10, 10, rc.Width(), rc.Height(), NULL, NULL))
            return FALSE;
        for (int i = 0; i < 2; i++)
        {
            m_pFrames[i] = new CWBFrame;
            // Frame i starts at x = 10 + i * 480: 10 for the left one, 490 for the right, leaving
            // a 10-pixel gap between them.
            CRect rcFrame(10 + i * (kFrameWidth + 10), 10, 10 + i * (kFrameWidth + 10) + kFrameWidth,
                          10 + kFrameHeight);
            if (!m_pFrames[i]->CreateFrame(this, rcFrame))
                return FALSE;
            m_pFrames[i]->MoveWindow(&rcFrame);
            // Frame and channel are linked both ways, and the meeting is set, before Connect is
            // called.
            m_pFrames[i]->SetMainWnd(m_hWnd);
            m_pFrames[i]->SetMeetingId(kMeeting);
            m_pFrames[i]->SetCmdMgr(&m_cmd[i]);
            m_cmd[i].SetFrame(m_pFrames[i]);
            m_cmd[i].Connect("127.0.0.1", m_server.GetPort());
            // Users 100 and 101 of the same meeting.
            m_cmd[i].SetLoginInfo(kMeeting, 100 + i, 0);
        }
        if (bScript)
            SetTimer(kTimerScript, 200, NULL);
        if (nCloseAfter > 0)
            SetTimer(kTimerClose, nCloseAfter, NULL);
        return TRUE;
    }

protected:
    // SendMessage, not PostMessage, so each command is carried out before the script's next step.
    void Command(CWBFrame* pFrame, UINT nCommand) { pFrame->SendMessage(WM_COMMAND, MAKEWPARAM(nCommand, 0), 0); }

    // Replays a drag: button-down at the first point, moves through the rest, button-up at the
    // last; n must be at least 1. Does nothing while the frame has no active board.
    void Stroke(CWBFrame* pFrame, const POINT* pts, int n)
    {
        CWBView* pView = pFrame->GetActiveBoard();
        if (pView == NULL)
            return;
        pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pts[0].x, pts[0].y));
        for (int i = 1; i < n; i++)
            pView->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pts[i].x, pts[i].y));
        pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pts[n - 1].x, pts[n - 1].y));
    }

    // The left user makes two boards and draws on the second with several tools of the palette.
    void RunScript()
    {
        CWBFrame* pA = m_pFrames[0];
        // The script runs only once both users are logged in; until then it waits another 200 ms.
        if (!pA->IsLoggedIn() || !m_pFrames[1]->IsLoggedIn())
        {
            SetTimer(kTimerScript, 200, NULL);
            return;
        }
        // Two new boards from the left user; the shapes then go to whichever board is active after
        // that.
        Command(pA, ID_WB_NEW);
        Command(pA, ID_WB_NEW);
        struct Shape
        {
            UINT nCommand;
            POINT pts[3];
        };
        // Each entry pairs a tool command with a three-point drag for it.
        const Shape shapes[] = {
            {32795, {{30, 30}, {90, 70}, {150, 110}}},   // rectangle
            {32801, {{180, 40}, {230, 80}, {300, 130}}}, // filled ellipse
            {32780, {{40, 170}, {160, 200}, {300, 230}}}, // line
            {32794, {{40, 260}, {160, 280}, {300, 300}}}, // arrow
            {32799, {{60, 320}, {120, 350}, {200, 390}}}, // filled rounded rectangle
        };
        for (const Shape& s : shapes)
        {
            Command(pA, s.nCommand);
            Stroke(pA, s.pts, 3);
        }
        // One more tool command, then a six-point zigzag stroke.
        Command(pA, 32806);
        POINT pen[] = {{230, 330}, {250, 310}, {270, 350}, {290, 310}, {310, 350}, {330, 310}};
        Stroke(pA, pen, 6);
    }

    afx_msg void OnTimer(UINT_PTR nID)
    {
        // The script timer is killed before RunScript, which may set it again.
        if (nID == kTimerScript)
        {
            KillTimer(kTimerScript);
            RunScript();
            return;
        }
        // Any other timer is the close timer.
        DestroyWindow();
    }

    afx_msg void OnDestroy()
    {
        // Each channel logs out and lets go of its frame before that frame is torn down, so the
        // channel no longer points at it.
        for (int i = 0; i < 2; i++)
        {
            m_cmd[i].Logout();
            m_cmd[i].SetFrame(NULL);
            if (m_pFrames[i] != NULL)
                m_pFrames[i]->Teardown();
        }
        // The server stops only after the frames and their channels are finished with.
        CWnd::OnDestroy();
        m_server.Stop();
        ::PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()

    CWBServer m_server;
    CCmdMgr m_cmd[2];
    CWBFrame* m_pFrames[2] = {NULL, NULL}; // the frames delete themselves with their windows
};

BEGIN_MESSAGE_MAP(CDemoHost, CWnd)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CWhiteboardFrameDemoApp : public CWinApp
{
public:
    virtual BOOL InitInstance();
    virtual int ExitInstance();

    CDemoHost* m_pHost = NULL;
};

BOOL CWhiteboardFrameDemoApp::InitInstance()
{
    // Defaults: skin 0, no self-close, script on; a third argument of 0 turns the script off.
    int nSkin = __argc > 1 ? atoi(__argv[1]) : 0;
    int nCloseAfter = __argc > 2 ? atoi(__argv[2]) : 0;
    BOOL bScript = __argc > 3 ? atoi(__argv[3]) != 0 : TRUE;
    StartDemo("WhiteboardFrameDemo", nSkin, "Simplified Chinese");
    ::OleInitialize(NULL);
    // The temp path is set before the frames exist; "Temp" is made before "Temp\WBTemp" because
    // CreateDirectoryA makes one level, and failures (e.g. a folder already there) are ignored.
    g_strWBTempDir = GetModuleDirectory() + "Temp\\WBTemp";
    ::CreateDirectoryA(GetModuleDirectory() + "Temp", NULL);
    ::CreateDirectoryA(g_strWBTempDir, NULL);
    m_pHost = new CDemoHost;
    if (!m_pHost->CreateDemo(nCloseAfter, bScript))
        return FALSE;
    m_pMainWnd = m_pHost;
    return TRUE;
}

int CWhiteboardFrameDemoApp::ExitInstance()
{
    m_pMainWnd = NULL;
    // m_pMainWnd is cleared before the host is deleted; FreeSkinModule and OleUninitialize come
    // after it.
    delete m_pHost;
    FreeSkinModule();
    ::OleUninitialize();
    return CWinApp::ExitInstance();
}

CWhiteboardFrameDemoApp theApp;
