// CDlgSecondDisplay: the wall on a second monitor: it takes the video windows or one content window as its
// children, lays them out maximised on monitor 1, and gives them back to the main window.
#include "DlgSecondDisplay.h"

#include "SkinConfig.h"
#include "TraceLog.h"
#include "Vdlgbase.h"

// Counts the monitors once at construction and shows the wall maximised on the work area of
// monitor index 1, which needs at least two monitors. Each attach call first hands back whatever
// is attached through DetachAll, then shows the wall. It then reparents either the VIDEO_COUNT
// video windows (modes 1 to 3) or one content window (modes 4 to 6) and calls Layout. m_nMode,
// m_ppVideos and m_pContent are the shared state: DetachAll reads m_nMode to pick which windows go
// back to the host's home window, then clears all three along with m_cells.
PFN_WallMonitorFromPoint CDlgSecondDisplay::s_pfnMonitorFromPoint = NULL;
PFN_WallGetMonitorInfo CDlgSecondDisplay::s_pfnGetMonitorInfo = NULL;

BEGIN_MESSAGE_MAP(CDlgSecondDisplay, CDialog)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

HWND ReparentWindow(CWnd* pChild, CWnd* pNewParent)
{
    // A missing child or one without a window gives NULL; a NULL new parent passes NULL to
    // SetParent, which makes the child a top-level window.
    if (pChild == NULL || pChild->GetSafeHwnd() == NULL)
        return NULL;
    return ::SetParent(pChild->GetSafeHwnd(), pNewParent != NULL ? pNewParent->GetSafeHwnd() : NULL);
}

CDlgSecondDisplay::CDlgSecondDisplay(ISecondDisplayHost* pHost)
    : CDialog(IDD, NULL), m_pHost(pHost), m_nMonitors(0), m_bShown(FALSE), m_nMode(0), m_pContent(NULL),
      m_ppVideos(NULL)
{
    // Every cell starts as an all-zero rectangle until WallLayout::Place writes into m_cells.
    memset(m_cells, 0, sizeof(m_cells));
    // In the shown code the monitor count is taken only here, so Show and Layout work with the
    // monitors that existed at construction.
    FindMonitors();
}

void CDlgSecondDisplay::FindMonitors()
{
    // If both static pointers are set they are used as they are; if either is NULL, both are
    // replaced by lookups in user32.
    PFN_WallMonitorFromPoint pfnFromPoint = s_pfnMonitorFromPoint;
    PFN_WallGetMonitorInfo pfnGetInfo = s_pfnGetMonitorInfo;
    if (pfnFromPoint == NULL || pfnGetInfo == NULL)
    {
        // Taken at run time: a system without them has one screen.
        HMODULE hUser = GetModuleHandleA("user32.dll");
        pfnFromPoint = hUser ? reinterpret_cast<PFN_WallMonitorFromPoint>(
                                   reinterpret_cast<void (*)()>(GetProcAddress(hUser, "MonitorFromPoint")))
                             : NULL;
        pfnGetInfo = hUser ? reinterpret_cast<PFN_WallGetMonitorInfo>(
                                 reinterpret_cast<void (*)()>(GetProcAddress(hUser, "GetMonitorInfoA")))
                           : NULL;
    }
    // WallLayout::FindMonitors fills m_monitors and returns the count that all the GetMonitor*
    // accessors check their index against.
    m_nMonitors = WallLayout::FindMonitors(pfnFromPoint, pfnGetInfo, m_monitors);
    TraceLog("CDlgSecondDisplay: %d monitors\n", m_nMonitors);
}

BOOL CDlgSecondDisplay::CreateWall()
{
    // Created modeless with no parent window.
    return CDialog::Create(IDD, NULL);
}

BOOL CDlgSecondDisplay::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}

int CDlgSecondDisplay::GetMonitorLeft(int i) const
{
    // An index outside 0..m_nMonitors-1 gives -1 here and in GetMonitorTop, and 0 for width and
    // height; with one monitor, GetMonitorWidth(1) is 0.
    return i >= 0 && i < m_nMonitors ? m_monitors[i].rcWork.left : -1;
}

int CDlgSecondDisplay::GetMonitorTop(int i) const
{
    return i >= 0 && i < m_nMonitors ? m_monitors[i].rcWork.top : -1;
}

int CDlgSecondDisplay::GetMonitorWidth(int i) const
{
    return i >= 0 && i < m_nMonitors ? m_monitors[i].rcWork.right - m_monitors[i].rcWork.left : 0;
}

int CDlgSecondDisplay::GetMonitorHeight(int i) const
{
    return i >= 0 && i < m_nMonitors ? m_monitors[i].rcWork.bottom - m_monitors[i].rcWork.top : 0;
}

CWnd* CDlgSecondDisplay::Home()
{
    return m_pHost != NULL ? m_pHost->GetWallHomeWindow() : NULL;
}

int CDlgSecondDisplay::Show(BOOL bOn)
{
    // Normalised so that any nonzero value compares equal to TRUE; Show(5) on a shown wall returns
    // 1 without doing anything.
    bOn = bOn ? TRUE : FALSE;
    if (bOn == m_bShown)
        return 1;
    if (bOn)
    {
        // Fails with 0 when there is no second monitor or no window yet, leaving m_bShown FALSE
        // and the host timer untouched.
        if (m_nMonitors < 2 || GetSafeHwnd() == NULL)
            return 0;
        // Moving onto monitor 1's work area before maximising makes the maximise happen on that
        // monitor.
        MoveWindow(GetMonitorLeft(1), GetMonitorTop(1), GetMonitorWidth(1), GetMonitorHeight(1));
        ShowWindow(SW_SHOWMAXIMIZED);
        m_bShown = TRUE;
    }
    else
    {
        m_bShown = FALSE;
        if (GetSafeHwnd() != NULL)
            ShowWindow(SW_HIDE);
    }
    // The host timer follows the new state only when the state really changed.
    if (m_pHost != NULL)
        m_pHost->EnableSecondDisplayTimer(m_bShown);
    return 1;
}

int CDlgSecondDisplay::AttachVideoWindows(Vdlgbase** ppVideos, int nMode)
{
    // FALSE keeps the wall shown while the previous windows go home.
    DetachAll(FALSE);
    Show(TRUE);
    // The mode check comes after the detach and show, so a rejected call still leaves the wall
    // empty and shown.
    if (nMode < 1 || nMode > 3 || ppVideos == NULL)
        return 0;
    // Only the array pointer is kept; Layout and DetachAll read entries 0..VIDEO_COUNT-1 later, so
    // the array must stay valid until detached.
    m_ppVideos = ppVideos;
    for (int i = 0; i < VIDEO_COUNT; i++)
        ReparentWindow(m_ppVideos[i], this);
    m_nMode = nMode;
    Layout();
    return 1;
}

int CDlgSecondDisplay::AttachWindow(CWnd* pWnd, int nMode)
{
    DetachAll(FALSE);
    Show(TRUE);
    if (nMode < 4 || nMode > 6 || pWnd == NULL)
        return 0;
    m_pContent = pWnd;
    m_nMode = nMode;
    ReparentWindow(pWnd, this);
    Layout();
    return 1;
}

int CDlgSecondDisplay::DetachAll(BOOL bHide)
{
    // Mode 0 hands nothing back; if Home() is NULL the windows get a NULL parent through
    // ReparentWindow.
    if (m_nMode >= 4 && m_nMode <= 6)
        ReparentWindow(m_pContent, Home());
    else if (m_nMode >= 1 && m_nMode <= 3 && m_ppVideos != NULL)
        for (int i = 0; i < VIDEO_COUNT; i++)
            ReparentWindow(m_ppVideos[i], Home());
    m_nMode = 0;
    m_pContent = NULL;
    m_ppVideos = NULL;
    memset(m_cells, 0, sizeof(m_cells));
    if (bHide)
    {
        Show(FALSE);
        // With the mode now 0, Layout only invalidates the wall.
        Layout();
    }
    return 1;
}

void CDlgSecondDisplay::Layout()
{
    if (m_nMonitors == 0 || GetSafeHwnd() == NULL)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // Of the video modes only 1 and 3 are placed here; in mode 2 the reparented videos keep their
    // positions.
    if ((m_nMode == 1 || m_nMode == 3) && m_ppVideos != NULL)
    {
        bool bHasVideo[VIDEO_COUNT];
        bool bMove[VIDEO_COUNT];
        for (int i = 0; i < VIDEO_COUNT; i++)
            bHasVideo[i] = m_ppVideos[i] != NULL && m_ppVideos[i]->GetMediaId() != 0;
        // Place writes one rectangle per slot into m_cells and sets bMove for the slots to
        // reposition.
        WallLayout::Place(m_nMode, rcClient, bHasVideo, VIDEO_COUNT, m_cells, bMove);
        // In mode 3 slot 0 is shown whatever bMove says.
        if (m_nMode == 3 && m_ppVideos[0] != NULL && m_ppVideos[0]->GetSafeHwnd() != NULL)
            m_ppVideos[0]->ShowWindow(SW_SHOW);
        for (int i = 0; i < VIDEO_COUNT; i++)
        {
            if (!bMove[i] || m_ppVideos[i] == NULL || m_ppVideos[i]->GetSafeHwnd() == NULL)
                continue;
            const RECT& rc = m_cells[i];
            m_ppVideos[i]->MoveWindow(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
            // A cell of width 0 or 1 still moves its window there but leaves its visibility
            // unchanged.
            if (rc.right - rc.left > 1)
                m_ppVideos[i]->ShowWindow(SW_SHOW);
        }
    }
    else if (m_nMode >= 4 && m_nMode <= 6 && m_pContent != NULL && m_pContent->GetSafeHwnd() != NULL)
    {
        m_pContent->MoveWindow(&rcClient, TRUE);
        // In mode 6 the host shows the share-area window instead of the content being shown
        // directly.
        if (m_nMode == 6 && m_pHost != NULL)
            m_pHost->ShowShareAreaWnd(SW_SHOW); // the area's picture shows with it
        else
            m_pContent->ShowWindow(SW_SHOW);
    }
    Invalidate();
}

BOOL CDlgSecondDisplay::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Menu commands of the windows on the wall (their layout commands among them) belong to the main window.
    if (lParam == 0 && Home() != NULL && Home()->GetSafeHwnd() != NULL)
    {
        // lParam 0 marks a menu or accelerator command rather than a control notification; it is
        // posted, so the main window handles it later.
        Home()->PostMessage(WM_COMMAND, wParam, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgSecondDisplay::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // Returning TRUE tells Windows the background is already erased with the skin colour.
    pDC->FillSolidRect(&rc, g_crBackCol);
    return TRUE;
}
