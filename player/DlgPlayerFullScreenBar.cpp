// CDlgPlayerFullScreenBar: shown in full screen, with its exit and minimise buttons.
#include "DlgPlayerFullScreenBar.h"

#include "DlgPlayer.h"

namespace
{
const int BAR_WIDTH = 280;
const int BAR_HEIGHT = 30;
}

BEGIN_MESSAGE_MAP(CDlgPlayerFullScreenBar, CDialog)
    ON_BN_CLICKED(IDC_FSBAR_EXIT, OnExit)
    ON_BN_CLICKED(IDC_FSBAR_MINIMIZE, OnMinimize)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDlgPlayerFullScreenBar::CDlgPlayerFullScreenBar(CDlgPlayer* pPlayer) : m_pPlayer(pPlayer) {}

BOOL CDlgPlayerFullScreenBar::CreateBar()
{
    return Create(IDD, NULL);
}

BOOL CDlgPlayerFullScreenBar::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_btnExit.SubclassDlgItem(IDC_FSBAR_EXIT, this);
    m_btnMinimize.SubclassDlgItem(IDC_FSBAR_MINIMIZE, this);
    if (CWnd* pPin = GetDlgItem(IDC_FSBAR_PIN))
        pPin->MoveWindow(10, 5, 18, 18);
    m_btnMinimize.MoveWindow(150, 5, 45, 18);
    m_btnExit.MoveWindow(210, 5, 58, 18);
    SetWindowPos(NULL, (GetSystemMetrics(SM_CXSCREEN) - BAR_WIDTH) / 2, 0, BAR_WIDTH, BAR_HEIGHT,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CDlgPlayerFullScreenBar::StartShowCycle()
{
    m_calls.push_back("StartShowCycle");
    BOOL bMinimized = m_pPlayer != NULL && m_pPlayer->m_hWnd != NULL && m_pPlayer->IsIconic();
    SetWindowPos(&wndTopMost, (GetSystemMetrics(SM_CXSCREEN) - BAR_WIDTH) / 2, 0, BAR_WIDTH, BAR_HEIGHT,
                 SWP_NOACTIVATE | (bMinimized ? SWP_HIDEWINDOW : SWP_SHOWWINDOW));
}

void CDlgPlayerFullScreenBar::HideBar()
{
    m_calls.push_back("Hide");
    ShowWindow(SW_HIDE);
}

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
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->Rectangle(&rc);
    pDC->SelectObject(pOldBrush);
    pDC->SelectObject(pOldPen);
    return TRUE;
}
