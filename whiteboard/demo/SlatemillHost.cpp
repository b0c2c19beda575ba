// SlatemillHost: a host of the whiteboard library as the main program uses it: Slatemill.dll loaded by
// ordinal, its control object made in a host window, logged in from the command line; the status shows in
// the caption. Without a server port it hosts a stand-in whiteboard server itself.
// usage: SlatemillHost.exe [server port [meeting [user [file server port [milliseconds before it closes]]]]]
#include <winsock2.h>

#include <afxwin.h>
#include <stdlib.h>

#include "DemoStart.h"
#include "LangText.h"
#include "Slatemill.h"
#include "WBServer.h"

namespace
{
const UINT_PTR kTimerClose = 1;
const UINT WM_HOST_STATUS = WM_APP + 1;
const int kWidth = 640;
const int kHeight = 480;

template <typename T> T Ordinal(HMODULE h, WORD wOrdinal)
{
    return reinterpret_cast<T>(reinterpret_cast<void (*)()>(::GetProcAddress(h, MAKEINTRESOURCEA(wOrdinal))));
}
} // namespace

class CSlatemillHostWnd : public CWnd, public IDocDbEvent, public IWBFileListSink
{
public:
    BOOL CreateHost(WORD wPort, DWORD dwMeeting, DWORD dwUser, WORD wFilePort, int nCloseAfter)
    {
        if (wPort == 0)
        {
            if (!m_server.Start(0))
                return FALSE;
            m_server.SetLog(NULL);
            wPort = m_server.GetPort();
        }
        m_hLib = ::LoadLibraryA("Slatemill.dll");
        if (m_hLib == NULL)
            return FALSE;
        PFN_InitTolvDataCtr pfnInit = Ordinal<PFN_InitTolvDataCtr>(m_hLib, SLATEMILL_ORDINAL_INIT);
        m_pfnDestroy = Ordinal<PFN_DestroyTolvDataCtr>(m_hLib, SLATEMILL_ORDINAL_DESTROY);
        if (pfnInit == NULL || m_pfnDestroy == NULL)
            return FALSE;
        LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        CRect rc(0, 0, kWidth, kHeight);
        ::AdjustWindowRect(&rc, WS_OVERLAPPEDWINDOW, FALSE);
        if (!CreateEx(0, lpszClass, "Slatemill host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
                      rc.Width(), rc.Height(), NULL, NULL))
            return FALSE;
        // The host dialog the whiteboard window lives in, as the main program's whiteboard panel.
        if (!m_panel.CreateEx(0, lpszClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, kWidth, kHeight,
                              m_hWnd, NULL))
            return FALSE;
        m_pCtr = pfnInit(&m_panel);
        if (m_pCtr == NULL)
            return FALSE;
        m_pCtr->SetStatusSink(this);
        m_pCtr->SetLanguageFile(g_strLangFile);
        m_pCtr->GetFileTrsMgr()->SetListSink(this);
        RECT rcFrame = {0, 0, kWidth, kHeight};
        m_pCtr->GetFrameIf()->MoveWindow(&rcFrame);
        m_pCtr->GetFrameIf()->EnableOperate(TRUE);
        WBLoginInfo info = {};
        info.dwUserId = dwUser;
        info.dwMeetingId = dwMeeting;
        info.wServerPort = wPort;
        info.pszServerIP = "127.0.0.1";
        info.pszFileServer = "127.0.0.1";
        info.wFileServerPort = wFilePort;
        if (!m_pCtr->Login(&info))
            return FALSE;
        if (nCloseAfter > 0)
            SetTimer(kTimerClose, nCloseAfter, NULL);
        return TRUE;
    }

    // IDocDbEvent: called on the library's command thread, so it only posts.
    void OnDocDbEvent(int nEvent, int nParam) override { PostMessage(WM_HOST_STATUS, nEvent, nParam); }
    int GetMainShowCmd() override
    {
        WINDOWPLACEMENT wp = {};
        wp.length = sizeof(wp);
        return ::GetWindowPlacement(m_hWnd, &wp) ? (int)wp.showCmd : SW_SHOWNORMAL;
    }

    // IWBFileListSink: the host has no document tree; what arrives is noted in the caption.
    void OnItemAdded(const BYTE* pId, DWORD, int, const BYTE*, int, WORD, DWORD, DWORD, const char* pszTitle,
                     const char*) override
    {
        CString s;
        s.Format("Slatemill host - %s %s", pId != NULL ? "stored" : "failed", pszTitle != NULL ? pszTitle : "");
        SetWindowText(s);
    }
    void OnItemDeleted(const BYTE*) override {}
    void OnItemRenamed(const BYTE*, const char*) override {}
    void OnItemMoved(const BYTE*, const BYTE*, const BYTE*) override {}
    void OnListData(const void*, int) override {}

protected:
    afx_msg LRESULT OnHostStatus(WPARAM wParam, LPARAM)
    {
        static const char* const kStates[] = {"", "login refused", "logged in", "connection lost", "", "logged in again",
                                              "connecting"};
        CString s;
        s.Format("Slatemill host - %s", wParam < 7 ? kStates[wParam] : "");
        // The boards are the meeting's: the host opens none itself (the whiteboard's new-board button does),
        // so one joining late shows the board as it stands.
        SetWindowText(s);
        return 0;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy)
    {
        CWnd::OnSize(nType, cx, cy);
        if (m_panel.GetSafeHwnd() != NULL)
            m_panel.MoveWindow(0, 0, cx, cy);
        if (m_pCtr != NULL && cx > 0 && cy > 0)
        {
            RECT rc = {0, 0, cx, cy};
            m_pCtr->GetFrameIf()->MoveWindow(&rc);
        }
    }
    afx_msg void OnTimer(UINT_PTR) { DestroyWindow(); }
    afx_msg void OnDestroy()
    {
        if (m_pCtr != NULL)
            m_pfnDestroy(m_pCtr);
        m_pCtr = NULL;
        CWnd::OnDestroy();
        m_server.Stop();
        ::PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()

    CWBServer m_server;
    CWnd m_panel;
    HMODULE m_hLib = NULL;
    PFN_DestroyTolvDataCtr m_pfnDestroy = NULL;
    CWBDataCtr* m_pCtr = NULL;
};

BEGIN_MESSAGE_MAP(CSlatemillHostWnd, CWnd)
ON_MESSAGE(WM_HOST_STATUS, OnHostStatus)
ON_WM_SIZE()
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CSlatemillHostApp : public CWinApp
{
public:
    BOOL InitInstance() override
    {
        WORD wPort = __argc > 1 ? (WORD)atoi(__argv[1]) : 0;
        DWORD dwMeeting = __argc > 2 ? (DWORD)atoi(__argv[2]) : 1;
        DWORD dwUser = __argc > 3 ? (DWORD)atoi(__argv[3]) : 1;
        WORD wFilePort = __argc > 4 ? (WORD)atoi(__argv[4]) : 8870;
        int nCloseAfter = __argc > 5 ? atoi(__argv[5]) : 0;
        // The language the system's code page reads: the Traditional Chinese file is in code page 950.
        StartDemo("SlatemillHost", 0, ::GetACP() == 950 ? "Traditional Chinese" : "Simplified Chinese");
        m_pHost = new CSlatemillHostWnd;
        if (!m_pHost->CreateHost(wPort, dwMeeting, dwUser, wFilePort, nCloseAfter))
            return FALSE;
        m_pMainWnd = m_pHost;
        return TRUE;
    }
    int ExitInstance() override
    {
        m_pMainWnd = NULL;
        delete m_pHost;
        return CWinApp::ExitInstance();
    }

    CSlatemillHostWnd* m_pHost = NULL;
};

CSlatemillHostApp theApp;
