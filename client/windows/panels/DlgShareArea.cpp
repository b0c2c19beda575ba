// CDlgShareArea: the broadcast screen object's calls, the presenter's hole and red frame in the main dialog,
// and the foreground windows moved into the hole.
#include "DlgShareArea.h"

#include <string.h>
#include "ScreenLibrary.h"
#include "SkinConfig.h"

namespace
{
// An in-memory dialog template without controls (no menu, default class, empty title).
struct EmptyTemplate
{
    // Wraps one screen object, created by StartSender and destroyed by StopSender or the
    // destructor. StartShare sends m_rcDispArea, and StartView receives into this window. For the
    // presenter, EnableTracking cuts m_rcHole (set by SetDispArea) out of the frame window's
    // region and starts two timers. One timer fits the followed or an adopted foreground window to
    // m_rcDispArea. The other redraws a red frame around this window and passes changes of its
    // screen rectangle on as the send rectangle. m_bChanged is set by SetDispArea and by moves and
    // sizes and cleared by FitWindow, so a followed window is only refitted after the area has
    // changed.
    DLGTEMPLATE head;
    WORD wMenu;
    WORD wClass;
    WORD wTitle;
    WORD wPad;
};

const COLORREF kViewBack = RGB(162, 179, 223);
const COLORREF kFrameColour = RGB(255, 0, 0);
const RECT kViewRect = {0, 0, 400, 300};

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgShareArea, CDialog)
ON_WM_TIMER()
ON_WM_SIZE()
ON_WM_MOVE()
END_MESSAGE_MAP()

CDlgShareArea::CDlgShareArea(CWnd* pParent)
    : CDialog(), m_pScreen(NULL), m_bControlGrant(0), m_rcDispArea(), m_rcFrame(), m_rcHole(), m_nPeriod(100),
      m_nTimerId(FOLLOW_TIMER), m_pFrameWnd(NULL), m_bTracking(FALSE), m_hFollowed(NULL), m_bChanged(FALSE),
      m_nScreenDeal(0)
{
    // CDialog's default constructor is used, so the parent is stored here; Create still passes its
    // own parent to CreateIndirect.
    m_pParentWnd = pParent;
}

CDlgShareArea::~CDlgShareArea()
{
    StopSender();
}

BOOL CDlgShareArea::Create(CWnd* pParent)
{
    EmptyTemplate t;
    // Zeroing makes the menu, class and title words 0 (none, default, empty), the control count 0
    // and the size 0 until the window is moved or sized.
    memset(&t, 0, sizeof(t));
    // Without WS_VISIBLE the window stays hidden until ShowArea or the owner shows it.
    t.head.style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!CreateIndirect(&t.head, pParent))
        return FALSE;
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, (LONG_PTR)IDD);
    return TRUE;
}

BOOL CDlgShareArea::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Reset here because OnInitDialog runs inside CreateIndirect, whatever the members held
    // before.
    m_nPeriod = 100;
    m_nTimerId = FOLLOW_TIMER;
    m_bTracking = FALSE;
    SetRectEmpty(&m_rcFrame);
    // A nonzero bScreenDeal stops OnFollowTimer from adopting foreground windows; with no ini path
    // it is 0.
    m_nScreenDeal = g_strConfigIni.IsEmpty()
                        ? 0
                        : (int)GetPrivateProfileIntA("OEMVersion", "bScreenDeal", 0, g_strConfigIni);
    return TRUE;
}

bool CDlgShareArea::ValidRect(const RECT& rc)
{
    // Needs a positive width and height and a positive right and bottom edge: {-50,-50,-10,-10} is
    // 40 wide but is rejected because right is -10.
    return rc.right > 0 && rc.bottom > 0 && rc.right - rc.left > 0 && rc.bottom - rc.top > 0;
}

// ---------------------------------------------------------------------------------------------------------
// The screen object

int CDlgShareArea::StartSender(const char* pszServer, uint16_t wPort, uint16_t wUserID, uint32_t dwAccess,
                               IScreenEvent* pSink)
{
    // At most one screen object exists, because any earlier one is torn down first.
    StopSender();
    m_pScreen = CreateScreenObject();
    if (m_pScreen == NULL)
        return 0;
    // Login's result is returned; after a failed login the object stays in m_pScreen until
    // StopSender.
    return m_pScreen->Login(pszServer, wPort, wUserID, dwAccess, pSink);
}

void CDlgShareArea::StopSender()
{
    if (m_pScreen == NULL)
        return;
    // Stop, SetFlag(1) and Logout, then destroy; nulling the pointer makes further calls do
    // nothing.
    m_pScreen->Stop();
    m_pScreen->SetFlag(1);
    m_pScreen->Logout();
    DestroyScreenObject(m_pScreen);
    m_pScreen = NULL;
}

BOOL CDlgShareArea::StartShare()
{
    if (m_pScreen == NULL)
        return FALSE;
    // The same Stop and SetFlag(1) as StartView, so switching between sending and receiving ends
    // the previous one; the send rectangle is the last m_rcDispArea.
    m_pScreen->Stop();
    m_pScreen->SetFlag(1);
    return m_pScreen->StartSend(m_rcDispArea, FALSE) ? TRUE : FALSE;
}

void CDlgShareArea::StopShare()
{
    if (m_pScreen != NULL)
        m_pScreen->Stop();
}

BOOL CDlgShareArea::StartView(uint16_t wUserID, uint32_t dwAccess)
{
    if (m_pScreen == NULL)
        return FALSE;
    m_pScreen->Stop();
    m_pScreen->SetFlag(1);
    // Received pictures go into this dialog's own window on kViewBack.
    return m_pScreen->StartReceive(wUserID, dwAccess, m_hWnd, kViewBack, FALSE) ? TRUE : FALSE;
}

void CDlgShareArea::SetScreenFlag(int nValue)
{
    if (m_pScreen != NULL)
        m_pScreen->SetFlag(nValue);
}

BOOL CDlgShareArea::ApplyControlGrant()
{
    // Fails without a screen object or when it is not receiving; a stored grant of 0 is not passed
    // on here, unlike in SetControlGrant.
    if (m_pScreen == NULL || !m_pScreen->CheckReceive())
        return FALSE;
    if (m_bControlGrant != 0)
        m_pScreen->EnableControl(m_bControlGrant);
    return TRUE;
}

void CDlgShareArea::SetControlGrant(uint8_t bValue)
{
    // Stored even with no screen object, so ApplyControlGrant can apply it later.
    m_bControlGrant = bValue;
    if (m_pScreen != NULL)
        m_pScreen->EnableControl(bValue);
}

int CDlgShareArea::ShowArea(int nCmdShow)
{
    // SW_SHOW and 0 (SW_HIDE) reach both the window and the screen object and return 1; any other
    // command only reaches the window and returns ShowWindow's result.
    if (nCmdShow == SW_SHOW || nCmdShow == 0)
    {
        if (m_hWnd != NULL)
            ::ShowWindow(m_hWnd, nCmdShow == SW_SHOW ? SW_SHOW : SW_HIDE);
        if (m_pScreen != NULL)
            m_pScreen->Show(nCmdShow);
        return 1;
    }
    return m_hWnd != NULL ? ::ShowWindow(m_hWnd, nCmdShow) : 0;
}

// ---------------------------------------------------------------------------------------------------------
// The presenter's hole, frame and followed window

void CDlgShareArea::UpdateArea(COLORREF cr)
{
    if (m_pFrameWnd == NULL || m_pFrameWnd->GetSafeHwnd() == NULL || m_hWnd == NULL)
        return;
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    // An off-screen or zero-sized window rectangle draws nothing and changes nothing.
    if (!ValidRect(r))
        return;
    // On a change the old frame is erased before m_rcFrame moves, and the new rectangle becomes
    // the display and send area even while tracking is off.
    if (!SameRect(r, m_rcFrame))
    {
        EraseFrame();
        m_rcFrame = r;
        m_rcDispArea = r;
        if (m_pScreen != NULL)
            m_pScreen->SetSendRect(r);
    }
    if (!m_bTracking)
        return;
    HWND hFrame = m_pFrameWnd->GetSafeHwnd();
    POINT tl = {r.left, r.top}, br = {r.right, r.bottom};
    ::ScreenToClient(hFrame, &tl);
    ::ScreenToClient(hFrame, &br);
    // Drawn one pixel outside the window: for a window spanning x 100..300 the lines run at x 99
    // and 301.
    tl.x -= 1;
    tl.y -= 1;
    br.x += 1;
    br.y += 1;
    // The frame lies on the panels around the main area too (they are children of the frame window, whose
    // own drawing leaves them out): drawn without clipping the children.
    HDC hdc = ::GetDCEx(hFrame, NULL, DCX_CACHE | DCX_CLIPSIBLINGS);
    // Both pen and DC are released on every tick of the frame timer.
    if (hdc == NULL)
        return;
    HPEN hPen = ::CreatePen(PS_SOLID, 2, cr);
    HGDIOBJ hOld = ::SelectObject(hdc, hPen);
    // Top, left, bottom, right.
    ::MoveToEx(hdc, tl.x, tl.y, NULL);
    ::LineTo(hdc, br.x, tl.y);
    ::MoveToEx(hdc, tl.x, tl.y, NULL);
    ::LineTo(hdc, tl.x, br.y);
    ::MoveToEx(hdc, tl.x, br.y, NULL);
    ::LineTo(hdc, br.x, br.y);
    ::MoveToEx(hdc, br.x, tl.y, NULL);
    ::LineTo(hdc, br.x, br.y);
    ::SelectObject(hdc, hOld);
    ::DeleteObject(hPen);
    ::ReleaseDC(hFrame, hdc);
}

void CDlgShareArea::EraseFrame()
{
    // An empty m_rcFrame means no frame has been drawn yet.
    if (m_pFrameWnd == NULL || m_pFrameWnd->GetSafeHwnd() == NULL || IsRectEmpty(&m_rcFrame))
        return;
    HWND hFrame = m_pFrameWnd->GetSafeHwnd();
    POINT tl = {m_rcFrame.left, m_rcFrame.top}, br = {m_rcFrame.right, m_rcFrame.bottom};
    ::ScreenToClient(hFrame, &tl);
    ::ScreenToClient(hFrame, &br);
    // Strips around the four lines, wider than the 2-pixel pen; RDW_ALLCHILDREN makes the child
    // panels under them repaint too.
    const RECT bands[4] = {{tl.x - 2, tl.y - 2, br.x + 2, tl.y + 4},
                           {tl.x - 2, tl.y - 2, tl.x + 2, br.y + 2},
                           {tl.x - 2, br.y - 2, br.x + 2, br.y + 2},
                           {br.x - 2, tl.y - 2, br.x + 2, br.y + 2}};
    for (const RECT& rc : bands)
        ::RedrawWindow(hFrame, &rc, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDlgShareArea::CutHole()
{
    if (m_pFrameWnd == NULL || m_pFrameWnd->GetSafeHwnd() == NULL || m_hWnd == NULL)
        return;
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    // This window's rectangle is only checked; the hole itself comes from m_rcHole.
    if (!ValidRect(r))
        return;
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    // The region covers the primary screen plus margins, less m_rcHole, in frame-window
    // coordinates.
    HRGN hAll = ::CreateRectRgn(-10, -10, cx + 100, cy + 100);
    HRGN hHole = ::CreateRectRgn(m_rcHole.left, m_rcHole.top, m_rcHole.right, m_rcHole.bottom);
    ::CombineRgn(hAll, hAll, hHole, RGN_DIFF);
    ::DeleteObject(hHole);
    // The window owns the region from here on.
    ::SetWindowRgn(m_pFrameWnd->GetSafeHwnd(), hAll, TRUE);
}

void CDlgShareArea::CloseHole()
{
    // The frame is erased before the region is made whole again.
    EraseFrame();
    if (m_pFrameWnd == NULL || m_pFrameWnd->GetSafeHwnd() == NULL)
        return;
    // A full-screen rectangle replaces the region with the hole.
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    ::SetWindowRgn(m_pFrameWnd->GetSafeHwnd(), ::CreateRectRgn(-10, -10, cx + 60, cy + 60), TRUE);
}

void CDlgShareArea::KillTimers()
{
    if (m_hWnd == NULL)
        return;
    ::KillTimer(m_hWnd, m_nTimerId);
    ::KillTimer(m_hWnd, m_nTimerId + 1);
}

// When tracking is already on, the timers and hole are reset first, so a new m_rcHole takes
// effect.
void CDlgShareArea::EnableTracking(BOOL bOn)
{
    if (bOn)
    {
        if (m_bTracking)
        {
            KillTimers();
            CloseHole();
        }
        Sleep(10);
        CutHole();
        if (m_hWnd != NULL)
        {
            ::SetTimer(m_hWnd, m_nTimerId, (UINT)m_nPeriod, NULL);
            ::SetTimer(m_hWnd, m_nTimerId + 1, FRAME_PERIOD_MS, NULL);
        }
        m_bTracking = TRUE;
        // The screen object runs while tracking; turning tracking off suspends it even if tracking
        // was already off.
        if (m_pScreen != NULL)
            m_pScreen->Suspend(FALSE);
        return;
    }
    if (m_bTracking)
    {
        KillTimers();
        CloseHole();
        m_bTracking = FALSE;
    }
    if (m_pScreen != NULL)
        m_pScreen->Suspend(TRUE);
}

bool CDlgShareArea::HoleFor(const RECT& rc, int cxWindow, int cxClient, int cyWindow, int cyClient, RECT* pHole)
{
    if (!ValidRect(rc))
        return false;
    // Half the difference between window and client size: an 816x639 window with an 800x600 client
    // gives dx 8 and dy 19, shifting rc without resizing it.
    const int dx = (cxWindow - cxClient) / 2, dy = (cyWindow - cyClient) / 2;
    SetRect(pHole, rc.left + dx, rc.top + dy, rc.right + dx, rc.bottom + dy);
    return true;
}

void CDlgShareArea::SetDispArea(const RECT* pRect)
{
    if (pRect != NULL)
    {
        // An invalid rectangle is ignored entirely; a NULL pointer only marks the area changed.
        if (!ValidRect(*pRect))
            return;
        RECT rcWindow = {}, rcClient = {};
        if (m_pFrameWnd != NULL && m_pFrameWnd->GetSafeHwnd() != NULL)
        {
            ::GetWindowRect(m_pFrameWnd->GetSafeHwnd(), &rcWindow);
            ::GetClientRect(m_pFrameWnd->GetSafeHwnd(), &rcClient);
        }
        // Without a frame window both sizes are 0, so the hole equals the rectangle; it is only
        // applied at the next CutHole.
        HoleFor(*pRect, rcWindow.right - rcWindow.left, rcClient.right, rcWindow.bottom - rcWindow.top,
                rcClient.bottom, &m_rcHole);
    }
    m_bChanged = TRUE;
}

void CDlgShareArea::ShowFrame(BOOL bOn)
{
    if (m_hWnd == NULL)
        return;
    // TRUE gives this window an empty region so none of it is drawn; FALSE restores a screen-sized
    // region and stops tracking without suspending the screen object.
    if (bOn)
    {
        ::SetWindowRgn(m_hWnd, ::CreateRectRgn(0, 0, 0, 0), TRUE);
        return;
    }
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    ::SetWindowRgn(m_hWnd, ::CreateRectRgn(0, 0, cx + 50, cy + 50), TRUE);
    KillTimers();
    CloseHole();
    m_bTracking = FALSE;
}

bool CDlgShareArea::ShouldAdopt(const WindowFacts& f)
{
    // Needs a frame window, a foreground window other than it, a nonempty title, and a visible
    // window that is not minimised.
    if (!f.bFrameExists || f.bIsFrame || f.pszTitle == NULL || f.pszTitle[0] == 0 || !f.bVisible || f.bMinimized)
        return false;
    // The window must be maximised, or have a normal size equal to the primary screen size.
    if (!f.bMaximized && !(f.nNormalWidth == f.nScreenWidth && f.nNormalHeight == f.nScreenHeight))
        return false;
    // The desktop shell's window is excluded, matched without regard to case.
    return _stricmp(f.pszTitle, "program manager") != 0;
}

void CDlgShareArea::OnFollowTimer()
{
    HWND hForeground = ::GetForegroundWindow();
    // A followed window is refitted only after the area changed and when it sits somewhere else on
    // screen.
    if (m_hFollowed != NULL && ::IsWindow(m_hFollowed) && m_bChanged)
    {
        RECT rc;
        ::GetWindowRect(m_hFollowed, &rc);
        if (!SameRect(rc, m_rcDispArea) && rc.right > 0 && rc.bottom > 0)
            FitWindow(m_hFollowed);
    }
    // Setting bScreenDeal turns off adoption only; refitting the followed window above still runs.
    if (m_nScreenDeal != 0 || hForeground == NULL)
        return;
    char szTitle[260] = {0};
    ::GetWindowTextA(hForeground, szTitle, 259);
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(hForeground, &wp);
    const HWND hFrame = m_pFrameWnd != NULL ? m_pFrameWnd->GetSafeHwnd() : NULL;
    // Aggregate initialisation: the order must match the fields of WindowFacts.
    WindowFacts facts = {hFrame != NULL,
                         hForeground == hFrame,
                         szTitle,
                         ::IsWindowVisible(hForeground) != FALSE,
                         ::IsIconic(hForeground) != FALSE,
                         ::IsZoomed(hForeground) != FALSE,
                         (int)(wp.rcNormalPosition.right - wp.rcNormalPosition.left),
                         (int)(wp.rcNormalPosition.bottom - wp.rcNormalPosition.top),
                         GetSystemMetrics(SM_CXSCREEN),
                         GetSystemMetrics(SM_CYSCREEN)};
    if (ShouldAdopt(facts))
        FitWindow(hForeground);
}

void CDlgShareArea::FitWindow(HWND hWnd)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(hWnd, &wp);
    // Setting both the normal placement and the position keeps a restored window in the area and
    // brings a maximised one back to normal.
    wp.rcNormalPosition = m_rcDispArea;
    wp.showCmd = SW_SHOWNORMAL;
    ::SetWindowPlacement(hWnd, &wp);
    ::SetWindowPos(hWnd, HWND_TOP, m_rcDispArea.left, m_rcDispArea.top, m_rcDispArea.right - m_rcDispArea.left,
                   m_rcDispArea.bottom - m_rcDispArea.top, SWP_SHOWWINDOW);
    // The fitted window becomes the followed one, and clearing m_bChanged stops refits until the
    // area changes again.
    m_hFollowed = hWnd;
    m_bChanged = FALSE;
}

void CDlgShareArea::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == m_nTimerId)
        OnFollowTimer();
    else if (nIDEvent == m_nTimerId + 1)
        UpdateArea(kFrameColour);
}

void CDlgShareArea::AfterMoveOrSize()
{
    // The frame window is the main window.
    const HWND hMain = m_pFrameWnd != NULL ? m_pFrameWnd->GetSafeHwnd() : NULL;
    // While the main window is minimised the view rectangle is left alone, but the area is still
    // marked changed and the frame updated.
    const bool bMinimized = hMain != NULL && ::IsIconic(hMain);
    if (m_pScreen != NULL && !bMinimized)
        m_pScreen->SetViewRect(m_hWnd, kViewRect);
    m_bChanged = TRUE;
    UpdateArea(kFrameColour);
}

void CDlgShareArea::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    AfterMoveOrSize();
}

void CDlgShareArea::OnMove(int x, int y)
{
    CDialog::OnMove(x, y);
    AfterMoveOrSize();
}

BOOL CDlgShareArea::PreTranslateMessage(MSG* pMsg)
{
    // Every key-down is consumed, even with no screen object, so the dialog's own key handling
    // never sees it; key-up messages pass through.
    if (pMsg->message == WM_KEYDOWN)
    {
        if (m_pScreen != NULL)
            m_pScreen->SendKey(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}
