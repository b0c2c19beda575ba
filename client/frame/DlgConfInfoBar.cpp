// CDlgConfInfoBar: the conference info bar: texts, meeting clock, recording dots, marquee, drawing and drag.
#include "DlgConfInfoBar.h"

#include <afxcmn.h>
#include "LangText.h"
#include "SkinConfig.h"
#include "TickSource.h"

const char* const CDlgConfInfoBar::kSupportNumber = ": 400-600-8080";

namespace
{
const COLORREF kTextColour = RGB(102, 102, 102);
} // namespace

BEGIN_MESSAGE_MAP(CDlgConfInfoBar, CShellPanel)
    ON_WM_TIMER()
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_EX(TTN_NEEDTEXT, 0, OnToolTipText)
END_MESSAGE_MAP()

CDlgConfInfoBar::CDlgConfInfoBar(CWnd* pParent)
    : CShellPanel("CDlgConfInfoBar", IDD), m_nMembers(0), m_strClock("00:00"), m_bMarquee(FALSE), m_nDots(0),
      m_dwStart(0), m_nLastMinute(0), m_hBackground(NULL)
{
    (void)pParent;
}

CDlgConfInfoBar::~CDlgConfInfoBar()
{
    if (m_hBackground != NULL)
        DeleteObject(m_hBackground);
}

BOOL CDlgConfInfoBar::OnInitDialog()
{
    CShellPanel::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    const DWORD dwLabel = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS;
    const CRect rcNone(0, 0, 0, 0);
    m_lblInfo.Create("", dwLabel, rcNone, this, IDC_INFO);
    m_lblStatus.Create("", dwLabel, rcNone, this, IDC_RECORD_STATUS);
    m_lblSupport.Create("", dwLabel, rcNone, this, IDC_SUPPORT);
    for (CTransparentStatic* pLabel : {&m_lblInfo, &m_lblStatus, &m_lblSupport})
        pLabel->SetFont(GetFont() != NULL ? GetFont() : CFont::FromHandle((HFONT)GetStockObject(DEFAULT_GUI_FONT)));
    ColourLabels();

    m_dwStart = BaseGetTickCount();
    EnableToolTips(TRUE);
    SetTimer(TIMER_CLOCK, CLOCK_PERIOD_MS, NULL);
    m_nLastMinute = 0;
    m_notice.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rcNone, this, IDC_MARQUEE);
    LoadBackground();
    RefreshInfo();
    CRect rc;
    GetClientRect(&rc);
    OnSize(SIZE_RESTORED, rc.Width(), rc.Height());
    return TRUE;
}

// Skin 4 draws white labels, the others the labels' own black.
void CDlgConfInfoBar::ColourLabels()
{
    const COLORREF cr = g_nSkinIndex == 4 ? RGB(255, 255, 255) : RGB(0, 0, 0);
    for (CTransparentStatic* pLabel : {&m_lblInfo, &m_lblStatus, &m_lblSupport})
    {
        pLabel->SetTextColor(cr);
        pLabel->SetAlignLeft();
    }
}

void CDlgConfInfoBar::LoadBackground()
{
    if (m_hBackground != NULL)
        DeleteObject(m_hBackground);
    m_hBackground = LoadSkinBitmap(IDB_BACKGROUND);
}

void CDlgConfInfoBar::SetConfName(const CString& strName)
{
    Record("SetConfName %s", (LPCSTR)strName);
    m_strConfName = strName;
    RefreshInfo();
}

void CDlgConfInfoBar::SetMemberCount(int nCount)
{
    Record("SetMemberCount %d", nCount);
    m_nMembers = nCount;
    RefreshInfo();
}

void CDlgConfInfoBar::UpdateTexts()
{
    Record("UpdateTexts");
    RefreshInfo();
}

// The info line (name, participants, clock) and the support line from their language texts.
void CDlgConfInfoBar::RefreshInfo()
{
    CString strCount;
    strCount.Format("%d", m_nMembers);
    const CString fields[] = {m_strConfName, strCount, m_strClock};
    m_strInfo = FillLangFields(GetLangString("IDS_CONFNAMEE"), fields, 3);
    const CString support[] = {kSupportNumber};
    m_strSupport = FillLangFields(GetLangString("IDS_HOTLINE") + "%s", support, 1);
    if (GetSafeHwnd() == NULL)
        return;
    m_lblInfo.SetWindowText(m_strInfo);
    m_lblSupport.SetWindowText(m_strSupport);
    m_lblInfo.Invalidate();
    m_lblSupport.Invalidate();
}

void CDlgConfInfoBar::SetRecording(BOOL bOn)
{
    Record("SetRecording %d", bOn ? 1 : 0);
    if (GetSafeHwnd() == NULL || m_lblStatus.GetSafeHwnd() == NULL)
        return;
    if (bOn)
    {
        m_lblStatus.ShowWindow(SW_SHOW);
        SetTimer(TIMER_DOTS, DOTS_PERIOD_MS, NULL);
        return;
    }
    KillTimer(TIMER_DOTS);
    m_nDots = 0;
    m_lblStatus.SetWindowText("");
    // The label is transparent and the bar clips its children: hidden, its place is drawn by the bar again.
    m_lblStatus.ShowWindow(SW_HIDE);
}

void CDlgConfInfoBar::StopTimers()
{
    Record("StopTimers");
    if (GetSafeHwnd() != NULL)
        KillTimer(TIMER_CLOCK);
}

void CDlgConfInfoBar::SetMarquee(const CString& strText)
{
    Record("SetMarquee %s", (LPCSTR)strText);
    m_bMarquee = !strText.IsEmpty();
    m_strMarquee = strText;
    if (!m_bMarquee && m_notice.GetSafeHwnd() != NULL)
    {
        CRect rc;
        m_notice.GetWindowRect(&rc);
        ScreenToClient(&rc);
        InvalidateRect(&rc);
    }
    m_notice.SetNoticeText(strText);
}

void CDlgConfInfoBar::ClearMarquee()
{
    Record("ClearMarquee");
    m_bMarquee = FALSE;
    m_strMarquee.Empty();
    m_notice.SetNoticeText("");
}

void CDlgConfInfoBar::ReloadSkin()
{
    Record("ReloadSkin");
    LoadBackground();
    ColourLabels();
    if (GetSafeHwnd() != NULL)
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDlgConfInfoBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_CLOCK)
        OnClockTick();
    else if (nIDEvent == TIMER_DOTS)
        OnDotsTick();
    else
        CShellPanel::OnTimer(nIDEvent);
}

// Hours and minutes since the bar was made; the text changes only when the minute does.
void CDlgConfInfoBar::OnClockTick()
{
    const DWORD dwElapsed = BaseGetTickCount() - m_dwStart;
    const unsigned nHours = dwElapsed / 3600000;
    const int nMinutes = (int)((dwElapsed / 60000) % 60);
    if (nMinutes == m_nLastMinute)
        return;
    m_strClock.Format("%02u:%02d", nHours, nMinutes);
    m_nLastMinute = nMinutes;
    RefreshInfo();
}

// One, two, three dots, then one again.
void CDlgConfInfoBar::OnDotsTick()
{
    m_nDots++;
    const CString dots[] = {CString('.', m_nDots)};
    if (m_lblStatus.GetSafeHwnd() != NULL)
        m_lblStatus.SetWindowText(FillLangFields(GetLangString("IDS_RECORDSTARUS"), dots, 1));
    m_nDots %= 3;
}

void CDlgConfInfoBar::OnSize(UINT nType, int cx, int cy)
{
    CShellPanel::OnSize(nType, cx, cy);
    if (m_lblInfo.GetSafeHwnd() == NULL)
        return;
    m_lblInfo.MoveWindow(10, 7, 225, 27);
    m_lblSupport.MoveWindow(cx - 150, 7, 160, 27);
    m_lblStatus.MoveWindow(cx - 250, 7, 100, 27);
    if (m_notice.GetSafeHwnd() != NULL)
        m_notice.MoveWindow(260, 5, cx - 350 > 260 ? cx - 350 - 260 : 0, 20);
    // The scroll starts again across the new width.
    if (m_bMarquee)
    {
        const CString strText = m_strMarquee;
        m_notice.SetNoticeText("");
        m_notice.SetNoticeText(strText);
    }
}

BOOL CDlgConfInfoBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    if (m_hBackground == NULL)
    {
        pDC->FillSolidRect(&rc, g_crBackCol);
        return TRUE;
    }
    HBRUSH hBrush = CreatePatternBrush(m_hBackground);
    FillRect(pDC->GetSafeHdc(), &rc, hBrush);
    DeleteObject(hBrush);
    return TRUE;
}

HBRUSH CDlgConfInfoBar::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor != CTLCOLOR_STATIC)
        return CShellPanel::OnCtlColor(pDC, pWnd, nCtlColor);
    pDC->SetTextColor(kTextColour);
    pDC->SetBkMode(TRANSPARENT);
    return (HBRUSH)GetStockObject(NULL_BRUSH);
}

// The bar draws nothing here: its background is the erase, the labels and the marquee paint themselves. The
// paint DC erases what was invalidated with erasing (the marquee's steps rely on it to remove the text's last
// place) and validates only the bar's own update region, so the labels still get their own paint.
void CDlgConfInfoBar::OnPaint()
{
    CPaintDC dc(this);
}

// A press on the bar drags the main window, unless it is maximised or fills the work area.
void CDlgConfInfoBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd* pMain = GetParent();
    const bool bFills = m_fnMainFillsWorkArea ? m_fnMainFillsWorkArea() : false;
    if (pMain != NULL && !pMain->IsZoomed() && !bFills)
    {
        ClientToScreen(&point);
        pMain->PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
        return;
    }
    CShellPanel::OnLButtonDown(nFlags, point);
}

// The info line's tip is its whole text (the label cuts it with an ellipsis).
BOOL CDlgConfInfoBar::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult)
{
    NMTTDISPINFOA* pInfo = (NMTTDISPINFOA*)pNMHDR;
    UINT_PTR nID = pNMHDR->idFrom;
    if (pInfo->uFlags & TTF_IDISHWND)
        nID = (UINT_PTR)::GetDlgCtrlID((HWND)nID);
    *pResult = 0;
    if (nID != IDC_INFO)
        return FALSE;
    pInfo->lpszText = (LPSTR)(LPCSTR)m_strInfo;
    return TRUE;
}

// Enter and Escape never end the bar.
BOOL CDlgConfInfoBar::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE))
        return TRUE;
    return CShellPanel::PreTranslateMessage(pMsg);
}
