// CDlgPlayerFullScreenBar: shown in full screen; slides out and in; pin, exit and minimise buttons.
#include "DlgPlayerFullScreenBar.h"

#include "DlgPlayer.h"
#include "LangText.h"
#include "PlayerMessages.h"

namespace
{
const int BAR_WIDTH = 280;
const int BAR_HEIGHT = 30;
const int SLIDE_STEPS = 8;
const DWORD SLIDE_PAUSE_MS = 5;
const UINT SKIN_PIN = 468;
const UINT SKIN_PIN_LATCHED = 467;

int BarLeft()
{
    return (GetSystemMetrics(SM_CXSCREEN) - BAR_WIDTH) / 2;
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgPlayerFullScreenBar, CDialog)
    ON_BN_CLICKED(IDC_FSBAR_EXIT, OnExit)
    ON_BN_CLICKED(IDC_FSBAR_MINIMIZE, OnMinimize)
    ON_BN_CLICKED(IDC_FSBAR_PIN, OnPin)
    ON_WM_TIMER()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgPlayerFullScreenBar::CDlgPlayerFullScreenBar(CDlgPlayer* pPlayer)
    : m_pPlayer(pPlayer), m_bCreated(FALSE), m_bPinned(FALSE), m_bShown(FALSE)
{
}

BOOL CDlgPlayerFullScreenBar::CreateBar()
{
    // Owned by the player's main window, not topmost: it stays above the player only, and goes behind
    // other programs with it.
    return Create(IDD, m_pPlayer);
}

BOOL CDlgPlayerFullScreenBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnExit.SubclassDlgItem(IDC_FSBAR_EXIT, this);
    m_btnMinimize.SubclassDlgItem(IDC_FSBAR_MINIMIZE, this);
    m_btnPin.SubclassDlgItem(IDC_FSBAR_PIN, this);
    m_btnPin.SetBitmaps(SKIN_PIN, SKIN_PIN, SKIN_PIN, 0, SKIN_PIN_LATCHED, SKIN_PIN_LATCHED, SKIN_PIN_LATCHED);
    m_btnPin.SetCheck(FALSE);
    m_btnPin.SetToolTipText(GetLangString("IDS_RESTORE"));
    m_bCreated = TRUE;
    SetWindowPos(NULL, BarLeft(), 0, BAR_WIDTH, BAR_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

// Each button's place is fixed in bar pixels; when the bar is 9 pixels wide or less, all three
// buttons shrink to zero size rather than overlap.
void CDlgPlayerFullScreenBar::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_bCreated)
        return;
    // m_bCreated is set in OnInitDialog after the buttons are subclassed, so an early WM_SIZE
    // never moves windows that are not attached yet.
    BOOL bRoom = cx > 9;
    m_btnPin.MoveWindow(10, 5, bRoom ? 18 : 0, bRoom ? 18 : 0);
    m_btnMinimize.MoveWindow(150, 5, bRoom ? 45 : 0, bRoom ? 18 : 0);
    m_btnExit.MoveWindow(210, 5, bRoom ? 58 : 0, bRoom ? 18 : 0);
}

// Only the vertical place changes: the left edge is recomputed from the screen width each time, so
// the bar stays centred, at (1920 - 280) / 2 = 820 on a 1920-pixel screen.
void CDlgPlayerFullScreenBar::MoveToY(int y)
{
    SetWindowPos(NULL, BarLeft(), y, BAR_WIDTH, BAR_HEIGHT, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The bar starts fully down and unpinned, and the one-second slide-out timer starts; a minimised
// main window gets the bar placed but hidden.
void CDlgPlayerFullScreenBar::StartShowCycle()
{
    m_calls.push_back("StartShowCycle");
    BOOL bMinimized = m_pPlayer != NULL && m_pPlayer->m_hWnd != NULL && m_pPlayer->IsIconic();
    SetWindowPos(NULL, BarLeft(), 0, BAR_WIDTH, BAR_HEIGHT,
                 SWP_NOZORDER | SWP_NOACTIVATE | (bMinimized ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
    m_bShown = TRUE;
    m_bPinned = FALSE;
    m_btnPin.SetCheck(FALSE);
    SetTimer(FSBAR_TIMER_SLIDE_OUT, 1000, NULL);
}

// Both timers stop, so a pending slide or cursor check cannot move the bar again once it is
// hidden.
void CDlgPlayerFullScreenBar::HideBar()
{
    m_calls.push_back("Hide");
    KillTimer(FSBAR_TIMER_SLIDE_OUT);
    KillTimer(FSBAR_TIMER_WATCH);
    ShowWindow(SW_HIDE);
}

// The slide runs on the UI thread: eight 5 ms steps, so no second thread moves the window.
void CDlgPlayerFullScreenBar::SlideOut()
{
    // k runs 0 to 7, so the last step leaves the bar at y = -27 and its bottom 3 of 30 rows stay
    // on screen for the mouse to touch.
    KillTimer(FSBAR_TIMER_SLIDE_OUT);
    for (int k = 0; k < SLIDE_STEPS; ++k)
    {
        MoveToY(-20 - k);
        UpdateWindow();
        Sleep(SLIDE_PAUSE_MS);
    }
    // Cleared only after the slide finishes, so a mouse touch during it finds the bar not shown
    // and slides it back.
    m_bShown = FALSE;
}

void CDlgPlayerFullScreenBar::OnMouseOver()
{
    // The watch timer starts on every touch, even when the bar is already down, so leaving it
    // later still slides it out.
    KillTimer(FSBAR_TIMER_SLIDE_OUT);
    SetTimer(FSBAR_TIMER_WATCH, 1000, NULL);
    if (m_bPinned || m_bShown)
        return;
    ShowWindow(SW_SHOWNOACTIVATE);
    // k runs 0 to 7 from y = -7, ending at y = 0 with the whole bar visible.
    for (int k = 0; k < SLIDE_STEPS; ++k)
    {
        MoveToY(-7 + k);
        UpdateWindow();
        Sleep(SLIDE_PAUSE_MS);
    }
    m_bShown = TRUE;
}

void CDlgPlayerFullScreenBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == FSBAR_TIMER_SLIDE_OUT)
    {
        SlideOut();
        return;
    }
    if (nIDEvent == FSBAR_TIMER_WATCH)
    {
        // Once a second the cursor is tested against the bar's screen rectangle; a pinned bar
        // keeps the watch timer running but never slides.
        CRect rc;
        GetWindowRect(&rc);
        POINT pt;
        GetCursorPos(&pt);
        if (!m_bPinned && !rc.PtInRect(pt))
        {
            KillTimer(FSBAR_TIMER_WATCH);
            SlideOut();
        }
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CDlgPlayerFullScreenBar::TogglePin()
{
    // Pinning puts the bar fully down and cancels the pending slide-out; unpinning starts the
    // one-second slide-out again.
    m_bPinned = !m_bPinned;
    m_btnPin.SetCheck(m_bPinned);
    if (m_bPinned)
    {
        MoveToY(0);
        m_bShown = TRUE;
        KillTimer(FSBAR_TIMER_SLIDE_OUT);
    }
    else
        SetTimer(FSBAR_TIMER_SLIDE_OUT, 1000, NULL);
}

void CDlgPlayerFullScreenBar::OnPin()
{
    TogglePin();
}

// For WM_SETCURSOR the high word of lParam is the mouse message that caused it, which catches
// moves over the child buttons too.
LRESULT CDlgPlayerFullScreenBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A mouse move over the bar or one of its buttons (the buttons ask their parent for the cursor).
    if (message == WM_MOUSEMOVE || (message == WM_SETCURSOR && HIWORD(lParam) == WM_MOUSEMOVE))
        OnMouseOver();
    return CDialog::WindowProc(message, wParam, lParam);
}

// Toggles the player's full-screen state rather than forcing it off, then hides the bar either
// way.
void CDlgPlayerFullScreenBar::OnExit()
{
    if (m_pPlayer != NULL)
        m_pPlayer->SetFullScreen(!m_pPlayer->IsFullScreen());
    HideBar();
}

void CDlgPlayerFullScreenBar::OnMinimize()
{
    if (m_pPlayer != NULL)
        m_pPlayer->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    HideBar();
}

BOOL CDlgPlayerFullScreenBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CBrush brush(RGB(228, 242, 245));
    CPen pen(PS_SOLID, 1, RGB(126, 219, 252));
    // Rectangle fills with the brush and outlines with the pen; the old objects go back into the
    // DC before the local brush and pen are destroyed.
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Rectangle(&rc);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    // TRUE tells Windows the background is drawn, so no default erase follows.
    return TRUE;
}
