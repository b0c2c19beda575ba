// CDlgFullScreenBar: the full-screen bar's buttons, painting, docking and sliding.
#include "DlgFullScreenBar.h"

#include "LangText.h"

namespace
{
const COLORREF kBarFill = RGB(228, 242, 245);
const COLORREF kBarLine = RGB(126, 219, 252);
const int kDockUp = 468;
const int kDockLatched = 467;
// Slide steps: n from 17 down to 10; up to y = n - 36 (4 pixels stay on screen), down to y = 10 - n.
const int kStepFirst = 17;
const int kStepLast = 10;
// Posted by the slide-up thread: wParam the slide it belongs to, lParam the bar's new top.
const UINT WM_SLIDE_STEP = WM_APP + 0x151;
} // namespace

BEGIN_MESSAGE_MAP(CDlgFullScreenBar, CDialog)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_WM_MOUSEMOVE()
ON_WM_DESTROY()
ON_MESSAGE(WM_SLIDE_STEP, OnSlideStep)
ON_BN_CLICKED(CDlgFullScreenBar::IDC_DOCK, OnDock)
ON_BN_CLICKED(CDlgFullScreenBar::IDC_MINIMIZE, OnMinimize)
ON_BN_CLICKED(CDlgFullScreenBar::IDC_LEAVE, OnLeave)
ON_BN_CLICKED(CDlgFullScreenBar::IDC_CLOSE_MAIN, OnCloseMain)
END_MESSAGE_MAP()

CDlgFullScreenBar::CDlgFullScreenBar(CWnd* pParent)
    : CDialog(IDD, pParent), m_pHost(NULL), m_bInitialised(FALSE), m_bDocked(FALSE), m_bExtended(0), m_lStop(0),
      m_lSlide(0), m_hSlide(NULL)
{
}

CDlgFullScreenBar::~CDlgFullScreenBar()
{
    WaitSlideUp();
}

BOOL CDlgFullScreenBar::Create(IFullScreenBarHost* pHost)
{
    m_pHost = pHost;
    return CDialog::Create(IDD, NULL);
}

int CDlgFullScreenBar::BarLeft()
{
    return (GetSystemMetrics(SM_CXSCREEN) - BAR_CX) / 2;
}

void CDlgFullScreenBar::MoveTo(int y, UINT nFlags)
{
    ::SetWindowPos(m_hWnd, NULL, BarLeft(), y, BAR_CX, BAR_CY, SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
}

BOOL CDlgFullScreenBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_tooltip.Create(this))
    {
        m_tooltip.Activate(TRUE);
        m_tooltip.SetDelayTime(TTDT_AUTOMATIC, 200);
    }
    if (m_btnDock.SubclassDlgItem(IDC_DOCK, this))
    {
        m_btnDock.SetBitmaps(kDockUp, kDockUp, kDockUp, 0, kDockLatched, kDockLatched, kDockLatched);
        m_btnDock.SetCheck(FALSE);
        if (m_tooltip.GetSafeHwnd() != NULL)
            m_tooltip.AddTool(&m_btnDock, GetLangString("IDS_RESTORE"));
    }
    // The buttons draw over the bar's own face; they are taken before the first sizing places them.
    if (m_btnMinimize.SubclassDlgItem(IDC_MINIMIZE, this))
        m_btnMinimize.UseTransparentBackground(FALSE);
    if (m_btnLeave.SubclassDlgItem(IDC_LEAVE, this))
        m_btnLeave.UseTransparentBackground(FALSE);
    m_bInitialised = TRUE;
    MoveTo(0, 0);
    UpdateLangText();
    return TRUE;
}

void CDlgFullScreenBar::UpdateLangText()
{
    if (m_btnMinimize.GetSafeHwnd() != NULL)
    {
        m_btnMinimize.SetWindowText(GetLangString("IDS_MIN"));
        m_btnMinimize.SetTipText(GetLangString("IDS_MIN"));
    }
    if (m_btnLeave.GetSafeHwnd() != NULL)
    {
        m_btnLeave.SetWindowText(GetLangString("IDS_MENU_VIDEO_NOT_FULL"));
        m_btnLeave.SetTipText(GetLangString("IDS_RESTORE"));
    }
    if (m_tooltip.GetSafeHwnd() != NULL && m_btnDock.GetSafeHwnd() != NULL)
        m_tooltip.UpdateTipText(GetLangString("IDS_RESTORE"), &m_btnDock);
}

void CDlgFullScreenBar::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (!m_bInitialised)
        return;
    struct Place
    {
        CWnd* pButton;
        RECT rcShown; // x, y, cx, cy
        int xHidden;
    };
    const Place places[] = {
        {&m_btnDock, {6, 6, 18, 18}, 5},
        {&m_btnMinimize, {160, 6, 48, 18}, 189},
        {&m_btnLeave, {210, 6, 58, 18}, 207},
    };
    for (const Place& p : places)
    {
        if (p.pButton->GetSafeHwnd() == NULL)
            continue;
        if (cy > 9)
            p.pButton->MoveWindow(p.rcShown.left, p.rcShown.top, p.rcShown.right, p.rcShown.bottom);
        else
            p.pButton->MoveWindow(p.xHidden, 0, 0, 0);
    }
}

BOOL CDlgFullScreenBar::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CDlgFullScreenBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CBrush brush(kBarFill);
    CPen pen(PS_SOLID, 1, kBarLine);
    CBrush* pOldBrush = dc.SelectObject(&brush);
    CPen* pOldPen = dc.SelectObject(&pen);
    dc.Rectangle(&rc);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

void CDlgFullScreenBar::ShowBar()
{
    // A slide under way ends first: its end would mark the bar retracted while this showing has it out.
    WaitSlideUp();
    CWnd* pMain = m_pHost != NULL ? m_pHost->GetBarMainWindow() : NULL;
    if (pMain != NULL && pMain->GetSafeHwnd() != NULL && pMain->IsIconic())
        ShowWindow(SW_HIDE);
    else
        ShowWindow(SW_SHOWNOACTIVATE);
    InterlockedIncrement(&m_lSlide);
    MoveTo(0, 0);
    InterlockedExchange(&m_bExtended, 1);
    m_bDocked = FALSE;
    if (m_btnDock.GetSafeHwnd() != NULL)
        m_btnDock.SetCheck(FALSE);
    SetTimer(TIMER_RETRACT, 1000, NULL);
    if (m_btnLeave.GetSafeHwnd() != NULL)
        m_btnLeave.EnableWindow(m_pHost != NULL && m_pHost->MayLeaveFullScreen());
}

void CDlgFullScreenBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_RETRACT)
    {
        KillTimer(TIMER_RETRACT);
        StartSlideUp();
        return;
    }
    if (nIDEvent == TIMER_IDLE)
    {
        CRect rc;
        GetWindowRect(&rc);
        POINT pt;
        GetCursorPos(&pt);
        if (!m_bDocked && !rc.PtInRect(pt))
        {
            StartSlideUp();
            KillTimer(TIMER_IDLE);
        }
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CDlgFullScreenBar::OnMouseMove(UINT nFlags, CPoint point)
{
    KillTimer(TIMER_RETRACT);
    SetTimer(TIMER_IDLE, 1000, NULL);
    if (!m_bDocked && !m_bExtended && !IsSliding())
    {
        ShowWindow(SW_SHOWNOACTIVATE);
        InterlockedIncrement(&m_lSlide);
        for (int n = kStepFirst; n >= kStepLast; n--)
        {
            MoveTo(kStepLast - n, 0);
            UpdateWindow();
            Sleep(STEP_MS);
        }
        InterlockedExchange(&m_bExtended, 1);
        SetTimer(TIMER_IDLE, 1000, NULL);
    }
    CDialog::OnMouseMove(nFlags, point);
}

BOOL CDlgFullScreenBar::IsSliding() const
{
    return m_hSlide != NULL && WaitForSingleObject(m_hSlide, 0) == WAIT_TIMEOUT;
}

void CDlgFullScreenBar::StartSlideUp()
{
    if (IsSliding())
        return;
    if (m_hSlide != NULL)
        CloseHandle(m_hSlide);
    InterlockedExchange(&m_lStop, 0);
    // The worker gets its slide's number with it: a placement after this one must not hand it a later number.
    SlideArgs* pArgs = new SlideArgs;
    pArgs->pBar = this;
    pArgs->lSlide = InterlockedIncrement(&m_lSlide);
    m_hSlide = CreateThread(NULL, 0, SlideUpThread, pArgs, 0, NULL);
    if (m_hSlide == NULL)
        delete pArgs;
}

void CDlgFullScreenBar::WaitSlideUp()
{
    if (m_hSlide == NULL)
        return;
    InterlockedExchange(&m_lStop, 1);
    WaitForSingleObject(m_hSlide, INFINITE);
    CloseHandle(m_hSlide);
    m_hSlide = NULL;
}

DWORD WINAPI CDlgFullScreenBar::SlideUpThread(LPVOID pParam)
{
    // The moves are posted to the bar's own thread, so the worker never waits for it and the bar can wait for
    // the worker before it goes; each carries its slide, and the bar drops the moves of a slide that a later
    // placement (a dock, a new showing, the mouse) overtook.
    SlideArgs* pArgs = static_cast<SlideArgs*>(pParam);
    CDlgFullScreenBar* pBar = pArgs->pBar;
    const LONG lSlide = pArgs->lSlide;
    delete pArgs;
    HWND hBar = pBar->m_hWnd;
    for (int n = kStepFirst; n >= kStepLast && !pBar->m_lStop; n--)
    {
        if (!::PostMessageA(hBar, WM_SLIDE_STEP, (WPARAM)lSlide, (LPARAM)(n - 36)))
            return 0;
        Sleep(STEP_MS);
    }
    InterlockedExchange(&pBar->m_bExtended, 0);
    return 0;
}

LRESULT CDlgFullScreenBar::OnSlideStep(WPARAM wSlide, LPARAM lTop)
{
    if ((LONG)wSlide == m_lSlide && !m_bDocked)
        MoveTo((int)lTop, 0);
    return 0;
}

void CDlgFullScreenBar::OnDock()
{
    m_bDocked = !m_bDocked;
    m_btnDock.SetCheck(m_bDocked);
    if (m_bDocked)
    {
        // The dock wins over a slide under way: its moves still on their way are dropped.
        WaitSlideUp();
        InterlockedIncrement(&m_lSlide);
        MoveTo(0, 0);
        InterlockedExchange(&m_bExtended, 1);
        KillTimer(TIMER_RETRACT);
    }
    else
        SetTimer(TIMER_RETRACT, 1000, NULL);
}

void CDlgFullScreenBar::OnMinimize()
{
    CWnd* pMain = m_pHost != NULL ? m_pHost->GetBarMainWindow() : NULL;
    if (pMain != NULL && pMain->GetSafeHwnd() != NULL)
        pMain->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ShowWindow(SW_HIDE);
}

void CDlgFullScreenBar::OnLeave()
{
    if (m_pHost != NULL)
        m_pHost->LeaveFullScreen();
    KillTimer(TIMER_RETRACT);
    KillTimer(TIMER_IDLE);
    ShowWindow(SW_HIDE);
}

void CDlgFullScreenBar::OnCloseMain()
{
    CWnd* pMain = m_pHost != NULL ? m_pHost->GetBarMainWindow() : NULL;
    if (pMain != NULL && pMain->GetSafeHwnd() != NULL)
        pMain->SendMessage(WM_CLOSE);
}

BOOL CDlgFullScreenBar::PreTranslateMessage(MSG* pMsg)
{
    if (m_tooltip.GetSafeHwnd() != NULL)
        m_tooltip.RelayEvent(pMsg);
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgFullScreenBar::OnDestroy()
{
    WaitSlideUp();
    KillTimer(TIMER_RETRACT);
    KillTimer(TIMER_IDLE);
    CDialog::OnDestroy();
}
