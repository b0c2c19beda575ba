// CDlgTipPopup: the tip's growing, waiting and shrinking on its timers, and its skin background.
#include "DlgTipPopup.h"

#include "LangText.h"
#include "SkinConfig.h"
#include "TipNotifier.h"

BEGIN_MESSAGE_MAP(CDlgTipPopup, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgTipPopup::CDlgTipPopup(const char* pszText, CTipNotifier* pOwner)
    : CDialog(IDD, NULL), m_strText(pszText), m_hBackground(NULL), m_nPhase(PHASE_GROWING), m_bAgain(FALSE),
      m_pOwner(pOwner)
{
}

CDlgTipPopup::~CDlgTipPopup()
{
    if (m_hBackground != NULL)
        DeleteObject(m_hBackground);
}

void CDlgTipPopup::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LABEL, m_strText);
}

BOOL CDlgTipPopup::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    if (m_label.SubclassDlgItem(IDC_LABEL, this))
    {
        m_label.SetWordWrap();
        m_label.SetTextColor(RGB(0, 0, 0));
        m_label.SetWindowText(m_strText);
    }
    m_hBackground = LoadSkinBitmap(132);
    return TRUE;
}

void CDlgTipPopup::SetText(const char* pszText)
{
    m_strText = pszText != NULL ? pszText : "";
    if (m_label.GetSafeHwnd() != NULL)
        m_label.SetWindowText(m_strText);
    if (m_nPhase == PHASE_WAITING)
    {
        m_bAgain = TRUE;
        KillTimer(TIMER_WAIT);
        SetTimer(TIMER_SHRINK, STEP_MS, NULL);
    }
    else if (m_nPhase == PHASE_SHRINKING)
        m_bAgain = TRUE;
}

void CDlgTipPopup::Resize(int cx)
{
    CRect rc;
    GetWindowRect(&rc);
    SetWindowPos(NULL, 0, 0, cx, rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The picture is stretched over the whole popup, so a new width repaints all of it and the label over it:
    // the window manager would repaint only the strip a step uncovers, leaving the earlier width's right edge
    // and the text clipped at it.
    RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void CDlgTipPopup::OnTimer(UINT_PTR nIDEvent)
{
    Step(nIDEvent);
}

void CDlgTipPopup::Step(UINT_PTR nIDEvent)
{
    CRect rc;
    GetWindowRect(&rc);
    const int cx = rc.Width();
    switch (nIDEvent)
    {
    case TIMER_GROW:
        if (cx < FULL_CX)
        {
            m_nPhase = PHASE_GROWING;
            Resize(cx + STEP_CX < FULL_CX ? cx + STEP_CX : FULL_CX);
            return;
        }
        m_nPhase = PHASE_WAITING;
        KillTimer(TIMER_GROW);
        SetTimer(TIMER_WAIT, WAIT_MS, NULL);
        return;
    case TIMER_WAIT:
        KillTimer(TIMER_WAIT);
        SetTimer(TIMER_SHRINK, STEP_MS, NULL);
        return;
    case TIMER_SHRINK:
        if (cx > 0)
        {
            m_nPhase = PHASE_SHRINKING;
            Resize(cx > STEP_CX ? cx - STEP_CX : 0);
            return;
        }
        m_nPhase = PHASE_IDLE;
        KillTimer(TIMER_SHRINK);
        if (!m_bAgain)
        {
            // The owner destroys and deletes this popup: nothing may touch it afterwards.
            if (m_pOwner != NULL)
                m_pOwner->CloseTip(this);
            return;
        }
        m_bAgain = FALSE;
        SetTimer(TIMER_GROW, STEP_MS, NULL);
        return;
    default:
        CDialog::OnTimer(nIDEvent);
    }
}

// The erase draws the picture too: the label clears its old text by erasing the popup under it through a
// DC of the popup, which an erase that left the background to WM_PAINT would not reach.
BOOL CDlgTipPopup::OnEraseBkgnd(CDC* pDC)
{
    DrawBackground(pDC);
    return TRUE;
}

void CDlgTipPopup::OnPaint()
{
    CPaintDC dc(this);
    DrawBackground(&dc);
}

void CDlgTipPopup::DrawBackground(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (m_hBackground == NULL)
    {
        pDC->FillSolidRect(&rc, GetSysColor(COLOR_INFOBK));
        return;
    }
    BITMAP bm = {};
    ::GetObject(m_hBackground, sizeof(bm), &bm);
    HDC hMem = ::CreateCompatibleDC(pDC->m_hDC);
    HGDIOBJ hOld = ::SelectObject(hMem, m_hBackground);
    ::SetStretchBltMode(pDC->m_hDC, HALFTONE);
    ::StretchBlt(pDC->m_hDC, 0, 0, rc.Width(), rc.Height(), hMem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
}

HBRUSH CDlgTipPopup::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        pDC->SetTextColor(RGB(0, 0, 0));
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CDlgTipPopup::OnDestroy()
{
    KillTimer(TIMER_GROW);
    KillTimer(TIMER_SHRINK);
    KillTimer(TIMER_WAIT);
    CDialog::OnDestroy();
}
