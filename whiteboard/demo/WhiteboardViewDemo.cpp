// WhiteboardViewDemo: two whiteboard views side by side, each fed the other's records (what the server
// would relay), with buttons for the tools, page turns and zoom; it starts with a few objects drawn on the
// left view by mouse messages, so that the right one shows them too.
// usage: WhiteboardViewDemo.exe [skin number] [milliseconds before it closes by itself]
#include <afxwin.h>
#include <stdlib.h>

#include "DemoStart.h"
#include "SkinConfig.h"
#include "ViewRecords.h"
#include "WBView.h"

namespace
{
const UINT_PTR kTimerClose = 1;
const UINT_PTR kTimerScript = 2;
// Window client area: two views and margins, 2 * 440 + 30 = 910 wide, by 520 + 34 + 20 = 574 with
// the button bar on top.
const int kViewWidth = 440;
const int kViewHeight = 520;
const int kBarHeight = 34;

// A toolbar button: a tool number of 0 or more selects that tool; otherwise nCommand holds one of
// the CMD_ values below.
struct DemoButton
{
    const char* pszText;
    int nTool; // -1: a page or zoom command
    int nCommand;
};

// Counting starts at 1, so the 0 that tool buttons carry in nCommand matches no command.
enum
{
    CMD_PAGE_PREV = 1,
    CMD_PAGE_NEXT,
    CMD_ZOOM_FIT,
    CMD_ZOOM_50,
    CMD_ZOOM_100,
};

// Button i gets id kButtonBase + i, so the order here is both the order on the bar and the index
// OnCommand looks up.
const DemoButton kButtons[] = {
    {"画笔", WBTOOL_PENCIL, 0}, {"直线", WBTOOL_LINE, 0}, {"矩形空", WBTOOL_RECT, 0}, {"椭圆实", WBTOOL_ELLIPSEFILL, 0},
    {"字体", WBTOOL_TEXT, 0},   {"框选", WBTOOL_SELECT, 0}, {"橡皮擦", WBTOOL_ERASER, 0}, {"手", WBTOOL_HAND, 0},
    {"<", -1, CMD_PAGE_PREV},   {">", -1, CMD_PAGE_NEXT},  {"Fit", -1, CMD_ZOOM_FIT},      {"50%", -1, CMD_ZOOM_50},
    {"100%", -1, CMD_ZOOM_100},
};
const UINT kButtonBase = 2000;
} // namespace

class CDemoFrame : public CWnd
{
public:
    CDemoFrame() {}
    // The frame owns both views; InitInstance deletes it after the message loop, once its window
    // is gone.
    ~CDemoFrame()
    {
        delete m_pViews[0];
        delete m_pViews[1];
    }

    BOOL CreateDemo(int nCloseAfter)
    {
        LPCTSTR lpszClass = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        CRect rc(0, 0, kViewWidth * 2 + 30, kViewHeight + kBarHeight + 20);
        ::AdjustWindowRect(&rc, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE);
        if (!CreateEx(0, lpszClass, "Whiteboard views", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 20, 20,
                      rc.Width(), rc.Height(), NULL, NULL))
            return FALSE;
        // Buttons are 58 wide at a 62-pixel pitch: button i spans 10 + 62i to 68 + 62i, so the
        // thirteenth ends at x = 812.
        for (int i = 0; i < (int)(sizeof kButtons / sizeof kButtons[0]); i++)
        {
            m_buttons[i].Create(kButtons[i].pszText, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                CRect(10 + i * 62, 6, 10 + i * 62 + 58, 6 + 24), this, kButtonBase + i);
            m_buttons[i].SendMessage(WM_SETFONT, (WPARAM)::GetStockObject(DEFAULT_GUI_FONT), FALSE);
        }
        for (int i = 0; i < 2; i++)
        {
            // Both views report their records to OnRecord with this frame as context, and start at
            // zoom 50.
            m_settings[i].pfnRecord = &CDemoFrame::OnRecord;
            m_settings[i].pContext = this;
            m_settings[i].nZoom = 50;
            // The left view is the presenter's: its pointer shows on the right one.
            m_settings[i].bPointerSync = i == 0;
            m_pViews[i] = new CWBView;
            // View i starts at x = 10 + i * 450 and at y = 40, under the button bar.
            CRect rcView(10 + i * (kViewWidth + 10), kBarHeight + 6, 10 + i * (kViewWidth + 10) + kViewWidth,
                         kBarHeight + 6 + kViewHeight);
            if (!m_pViews[i]->Create(&m_settings[i], rcView, this))
                return FALSE;
            // Each view is initialised right after Create, before any board is opened in it.
            m_pViews[i]->OnInitialUpdate();
        }
        // The left view holds the board; the right one opens it as remote with the left's page
        // size and page count, so records from either side fit the other.
        if (!m_pViews[0]->OpenLocal("Board", 1, 0, NULL))
            return FALSE;
        BYTE fileId[16] = {};
        if (!m_pViews[1]->OpenRemote("Board", 1, m_pViews[0]->GetPageSize(), m_pViews[0]->GetPageCount(), 0,
                                     fileId))
            return FALSE;
        // The opening drawing is made 300 ms later, from the timer.
        SetTimer(kTimerScript, 300, NULL);
        if (nCloseAfter > 0)
            SetTimer(kTimerClose, nCloseAfter, NULL);
        return TRUE;
    }

protected:
    // Stands in for the server: a record from one view goes straight to the other; pointer records
    // show the remote pointer, every other record is applied as board data. Always returns 1.
    static int __cdecl OnRecord(void* pContext, CWBView* pView, const BYTE* pRecord, int nLength)
    {
        CDemoFrame* pThis = (CDemoFrame*)pContext;
        CWBView* pPeer = pView == pThis->m_pViews[0] ? pThis->m_pViews[1] : pThis->m_pViews[0];
        if (pRecord[0] == VD_POINTER)
            pPeer->ShowRemotePointer(pRecord, nLength);
        else
            pPeer->ProcessViewData(pRecord, nLength);
        return 1;
    }

    // Both views always share one tool: the setting changes, then each view is told.
    void SetTool(int nTool)
    {
        for (int i = 0; i < 2; i++)
        {
            m_settings[i].nTool = nTool;
            m_pViews[i]->OnToolChanged();
        }
    }

    // Every scripted mouse message goes to the left view, with the left button held except on
    // button-up.
    void Mouse(UINT message, int x, int y)
    {
        m_pViews[0]->SendMessage(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
    }

    // n must be at least 1; with n == 1 it is a click, down and up at the same point.
    void Stroke(const POINT* pts, int n)
    {
        Mouse(WM_LBUTTONDOWN, pts[0].x, pts[0].y);
        for (int i = 1; i < n; i++)
            Mouse(WM_MOUSEMOVE, pts[i].x, pts[i].y);
        Mouse(WM_LBUTTONUP, pts[n - 1].x, pts[n - 1].y);
    }

    // The opening drawing, on the left view as a user would make it.
    void RunScript()
    {
        SetTool(WBTOOL_RECT);
        POINT rect[] = {{60, 60}, {160, 120}, {230, 170}};
        Stroke(rect, 3);
        SetTool(WBTOOL_ELLIPSEFILL);
        POINT ellipse[] = {{250, 80}, {300, 120}, {380, 190}};
        Stroke(ellipse, 3);
        SetTool(WBTOOL_PENCIL);
        POINT pencil[] = {{60, 260}, {90, 230}, {120, 270}, {150, 230}, {180, 270}, {210, 230}, {240, 270}};
        Stroke(pencil, 7);
        SetTool(WBTOOL_LINE);
        POINT line[] = {{260, 240}, {320, 260}, {390, 280}};
        Stroke(line, 3);
        SetTool(WBTOOL_TEXT);
        // A click with the text tool opens the text box at (70, 320).
        Mouse(WM_LBUTTONDOWN, 70, 320);
        Mouse(WM_LBUTTONUP, 70, 320);
        // Typed as a user types: the box grows with the text ('.' measures it again).
        m_pViews[0]->GetTextEdit().ReplaceSel("白板 ");
        // Each character is sent as WM_CHAR, one by one.
        for (const char* p = "Whiteboard."; *p != 0; p++)
            m_pViews[0]->GetTextEdit().SendMessage(WM_CHAR, (BYTE)*p, 0);
        SetTool(WBTOOL_HAND);
        Mouse(WM_LBUTTONDOWN, 360, 360);
        Mouse(WM_LBUTTONUP, 360, 360);
        // Select the ellipse and move it a little.
        SetTool(WBTOOL_SELECT);
        // (330, 140) lies inside the ellipse, whose drag ran from (250, 80) to (380, 190); a click
        // selects it, then a drag from that point moves it 40 pixels down.
        POINT click[] = {{330, 140}};
        Stroke(click, 1);
        POINT move[] = {{330, 140}, {330, 160}, {330, 180}};
        Stroke(move, 3);
        SetTool(WBTOOL_PENCIL);
        // The presenter's pointer shows on the right view.
        m_pViews[0]->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(200, 400));
    }

    afx_msg void OnTimer(UINT_PTR nID)
    {
        if (nID == kTimerScript)
        {
            KillTimer(kTimerScript);
            RunScript();
            return;
        }
        // Any other timer is the close timer.
        DestroyWindow();
    }

    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam)
    {
        UINT nID = LOWORD(wParam);
        // Ids outside the button range go on to CWnd.
        if (nID < kButtonBase || nID >= kButtonBase + sizeof kButtons / sizeof kButtons[0])
            return CWnd::OnCommand(wParam, lParam);
        const DemoButton& b = kButtons[nID - kButtonBase];
        if (b.nTool >= 0)
        {
            SetTool(b.nTool);
            return TRUE;
        }
        switch (b.nCommand)
        {
        case CMD_PAGE_PREV:
        case CMD_PAGE_NEXT: {
            // A page turn reaches every view of the board (the frame relays it), then the presenter scrolls home.
            int nPage = m_pViews[0]->GetCurPage() + (b.nCommand == CMD_PAGE_NEXT ? 1 : -1);
            if (m_pViews[0]->SetCurPage(nPage))
            {
                m_pViews[1]->SetCurPage(nPage);
                m_pViews[0]->ScrollHome();
            }
            break;
        }
        default: {
            // Fit is kept as zoom 0, the other buttons as 50 and 100; both views refit and are
            // repainted in full.
            int nZoom = b.nCommand == CMD_ZOOM_FIT ? 0 : (b.nCommand == CMD_ZOOM_50 ? 50 : 100);
            for (int i = 0; i < 2; i++)
            {
                m_settings[i].nZoom = nZoom;
                m_pViews[i]->Refit();
                m_pViews[i]->Invalidate(TRUE);
            }
            break;
        }
        }
        return TRUE;
    }

    afx_msg void OnDestroy()
    {
        // The quit message ends the message loop in InitInstance.
        CWnd::OnDestroy();
        ::PostQuitMessage(0);
    }
    DECLARE_MESSAGE_MAP()

    WBDrawSettings m_settings[2];
    CWBView* m_pViews[2] = {NULL, NULL};
    CButton m_buttons[sizeof kButtons / sizeof kButtons[0]];
};

BEGIN_MESSAGE_MAP(CDemoFrame, CWnd)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

class CWhiteboardViewDemoApp : public CWinApp
{
public:
    virtual BOOL InitInstance();
};

BOOL CWhiteboardViewDemoApp::InitInstance()
{
    // Defaults: skin 0 and no self-close.
    int nSkin = __argc > 1 ? atoi(__argv[1]) : 0;
    int nCloseAfter = __argc > 2 ? atoi(__argv[2]) : 0;
    StartDemo("WhiteboardViewDemo", nSkin, "Simplified Chinese");
    ::OleInitialize(NULL);

    // The message loop runs here, and FALSE is returned so CWinApp runs none of its own; all
    // cleanup happens after WM_QUIT.
    CDemoFrame* pFrame = new CDemoFrame;
    if (pFrame->CreateDemo(nCloseAfter))
    {
        m_pMainWnd = pFrame;
        MSG msg;
        while (::GetMessage(&msg, NULL, 0, 0) > 0)
        {
            // While a main window is set, the thread's PreTranslateMessage sees each message first
            // and may consume it.
            if (!m_pMainWnd || !AfxGetThread()->PreTranslateMessage(&msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
        }
    }
    m_pMainWnd = NULL;
    // Deleting the frame also deletes both views.
    delete pFrame;
    FreeSkinModule();
    ::OleUninitialize();
    return FALSE;
}

CWhiteboardViewDemoApp theApp;
