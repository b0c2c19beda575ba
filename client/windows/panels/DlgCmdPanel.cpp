// CDlgCmdPanel: the command panel: big skinned buttons for the layout (page 1) or main-display (page 2)
// commands, shown topmost for a few seconds; the chosen button's command goes to the main window.
#include "DlgCmdPanel.h"

#include <initializer_list>
#include "LangText.h"
#include "SkinConfig.h"
#include "TraceLog.h"
#include "UIFont.h"

CDlgCmdPanel* g_pCmdPanel = NULL;

namespace
{
// The main-display buttons take the second set of skin bitmaps.
bool IsDisplayButton(UINT nID)
{
    return nID >= 32842 && nID <= 32846;
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgCmdPanel, CDialog)
ON_WM_TIMER()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgCmdPanel::CDlgCmdPanel(ICmdPanelHost* pHost) : CDialog(IDD, NULL), m_pHost(pHost), m_nPage(0) {}

CDlgCmdPanel::~CDlgCmdPanel() {}

BOOL CDlgCmdPanel::CreatePanel()
{
    return CDialog::Create(IDD, NULL);
}

BOOL CDlgCmdPanel::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The program's font, three units larger and 500 lighter.
    LOGFONT lf = {};
    if (g_fontUI.GetSafeHandle() != NULL)
        g_fontUI.GetLogFont(&lf);
    else
        lf.lfHeight = -12;
    lf.lfHeight = lf.lfHeight < 0 ? lf.lfHeight - 3 : lf.lfHeight + 3;
    lf.lfWeight = lf.lfWeight > 500 ? lf.lfWeight - 500 : 0;
    m_font.CreateFontIndirect(&lf);
    ApplyDlgLangText(m_hWnd, IDD);
    for (int i = 0; i < CmdPanelRules::BUTTON_COUNT; i++)
    {
        const UINT nID = CmdPanelRules::kAllButtons[i];
        CSkinButton& button = m_buttons[i];
        if (!button.SubclassDlgItem(nID, this))
            continue;
        if (IsDisplayButton(nID))
        {
            button.SetBitmaps(137, 139, 138, 140);
            const COLORREF crDisabled = g_nSkinIndex == 1 ? RGB(192, 192, 192) : RGB(0, 0, 0);
            button.SetTextColors(RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), crDisabled);
        }
        else
            button.SetBitmaps(124, 126, 125, 127);
        button.ShowCaption(TRUE);
        button.SetFont(&m_font);
    }
    if (CWnd* p = GetDlgItem(32842))
        p->ShowWindow(SW_HIDE);
    CenterWindow();
    return TRUE;
}

CSkinButton* CDlgCmdPanel::GetButton(UINT nID)
{
    for (int i = 0; i < CmdPanelRules::BUTTON_COUNT; i++)
        if (CmdPanelRules::kAllButtons[i] == nID)
            return m_buttons[i].GetSafeHwnd() != NULL ? &m_buttons[i] : NULL;
    return NULL;
}

void CDlgCmdPanel::SetMode(int nPage, BOOL bShow)
{
    if (nPage == m_nPage || GetSafeHwnd() == NULL)
        return;
    KillTimer(TIMER_HIDE);
    ShowWindow(SW_HIDE);
    m_nPage = nPage;
    // Exactly the page's own buttons show; the label and the progress bar never do.
    for (UINT nID : CmdPanelRules::kAllButtons)
        if (CWnd* p = GetDlgItem(nID))
            p->ShowWindow(CmdPanelRules::IsOnPage(nPage, nID) ? SW_SHOW : SW_HIDE);
    for (UINT nID : {(UINT)IDC_PROGRESS, (UINT)IDC_LABEL})
        if (CWnd* p = GetDlgItem(nID))
            p->ShowWindow(SW_HIDE);
    const bool bPage1 = nPage == 1;
    SetWindowPos(NULL, 0, 0, bPage1 ? CmdPanelRules::PAGE1_CX : CmdPanelRules::PAGE2_CX,
                 bPage1 ? CmdPanelRules::PAGE1_CY : CmdPanelRules::PAGE2_CY,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    int nCount = 0;
    const CmdPanelButton* pButtons = CmdPanelRules::PageButtons(nPage, &nCount);
    for (int i = 0; i < nCount; i++)
        if (CWnd* p = GetDlgItem(pButtons[i].nID))
            p->SetWindowPos(NULL, pButtons[i].x, pButtons[i].y, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (bShow)
        ShowWindow(SW_SHOW);
}

void CDlgCmdPanel::UpdateLangText()
{
    if (GetSafeHwnd() == NULL)
        return;
    const BOOL bChatShown = m_pHost != NULL ? m_pHost->GetCmdPanelState().bChatShown : TRUE;
    for (UINT nID : CmdPanelRules::kAllButtons)
    {
        const char* pszKey = CmdPanelRules::TextKey(nID, bChatShown);
        CWnd* p = GetDlgItem(nID);
        if (pszKey != NULL && p != NULL)
            p->SetWindowText(GetLangString(pszKey));
    }
    Invalidate();
}

void CDlgCmdPanel::ReloadSkin()
{
    for (CSkinButton& button : m_buttons)
        if (button.GetSafeHwnd() != NULL)
        {
            button.LoadBitmaps();
            button.Invalidate();
        }
    if (GetSafeHwnd() != NULL)
        Invalidate();
}

void CDlgCmdPanel::ShowPanel(int nPage, int nSeconds)
{
    if (GetSafeHwnd() == NULL)
        return;
    if (m_pHost != NULL)
        m_pHost->HideDeviceDialog();
    if (nPage != m_nPage)
    {
        SetMode(nPage, TRUE);
        UpdateLangText();
    }
    CRect rc;
    GetClientRect(&rc);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - rc.Width()) / 2;
    const int y = nPage == 2 ? CmdPanelRules::PAGE2_Y : (GetSystemMetrics(SM_CYSCREEN) - rc.Height()) / 2;
    SetWindowPos(&wndTopMost, x, y, 0, 0, SWP_NOSIZE);
    if (CWnd* p = GetDlgItem(32910))
        p->SetWindowText(GetLangString(
            CmdPanelRules::TextKey(32910, m_pHost ? m_pHost->GetCmdPanelState().bChatShown : TRUE)));
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
    UpdatePageState();
    m_dwHideMs = (DWORD)nSeconds * 1000;
    SetTimer(TIMER_HIDE, m_dwHideMs, NULL);
    SetTimer(TIMER_MARK, 1, NULL);
}

void CDlgCmdPanel::UpdatePageState()
{
    if (m_pHost == NULL || (m_nPage != 1 && m_nPage != 2))
        return;
    const CmdPanelState state = m_pHost->GetCmdPanelState();
    for (UINT nID : CmdPanelRules::kAllButtons)
        if (CWnd* p = GetDlgItem(nID))
            p->EnableWindow(CmdPanelRules::IsEnabled(m_nPage, nID, state));
    // A layout whose button the page does not show leaves the focus on the panel: nothing is chosen then.
    const UINT nFocus = CmdPanelRules::FocusFor(m_nPage, state);
    CWnd* pFocus = CmdPanelRules::IsOnPage(m_nPage, nFocus) ? GetDlgItem(nFocus) : NULL;
    // The dialog hands its own focus to its first button, so the hidden choice is remembered: nothing is
    // sent until the user moves to or clicks a button.
    m_bNoChoice = pFocus == NULL;
    if (pFocus != NULL)
        pFocus->SetFocus();
    else
        SetFocus();
}

void CDlgCmdPanel::ExecuteFocused()
{
    KillTimer(TIMER_HIDE);
    // Only a shown button of this panel sends its command.
    CWnd* pFocus = GetFocus();
    if (!m_bNoChoice && pFocus != NULL && pFocus->GetParent() == this && pFocus->IsWindowVisible() &&
        CmdPanelRules::IsOnPage(m_nPage, pFocus->GetDlgCtrlID()) && m_pHost != NULL)
    {
        HWND hTarget = m_pHost->GetCommandWindow();
        if (hTarget != NULL)
            ::PostMessageA(hTarget, WM_COMMAND, MAKEWPARAM(pFocus->GetDlgCtrlID(), 1), 0);
    }
    Hide();
}

void CDlgCmdPanel::Hide()
{
    KillTimer(TIMER_HIDE);
    ShowWindow(SW_HIDE);
}

BOOL CDlgCmdPanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && lParam != 0 && CmdPanelRules::IsOnPage(m_nPage, nID))
    {
        // The clicked button's command is the one sent.
        if (CWnd* p = GetDlgItem(nID))
            p->SetFocus();
        m_bNoChoice = FALSE;
        ExecuteFocused();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgCmdPanel::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN)
    {
        if (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)
        {
            KillTimer(TIMER_HIDE);
            if (pMsg->wParam == VK_RETURN && (m_nPage == 1 || m_nPage == 2))
                ExecuteFocused();
            else
                Hide();
            return TRUE;
        }
        // Another key gives the user two more seconds and moves the focus as a dialog does; the mark follows.
        m_dwHideMs = KEY_MS;
        m_bNoChoice = FALSE;
        SetTimer(TIMER_HIDE, KEY_MS, NULL);
        const BOOL bDone = CDialog::PreTranslateMessage(pMsg);
        Invalidate();
        SetTimer(TIMER_MARK, 1, NULL);
        return bDone;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgCmdPanel::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_HIDE)
    {
        KillTimer(TIMER_HIDE);
        if (IsWindowVisible() && (m_nPage == 1 || m_nPage == 2))
            ExecuteFocused();
        Hide();
        return;
    }
    if (nIDEvent == TIMER_MARK)
    {
        KillTimer(TIMER_MARK);
        DrawFocusMark();
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

// The mark is drawn on the panel, so every repaint of the panel (the first exposure of a newly shown panel
// comes after the mark's timer under a slow display) draws it again.
void CDlgCmdPanel::OnPaint()
{
    {
        CPaintDC dc(this);
    }
    DrawFocusMark();
}

void CDlgCmdPanel::DrawFocusMark()
{
    CWnd* pFocus = GetFocus();
    if (pFocus == NULL || pFocus == this || pFocus->GetParent() != this)
        return;
    CRect rc;
    pFocus->GetWindowRect(&rc);
    ScreenToClient(&rc);
    rc.InflateRect(1, 1);
    rc.left -= 1;
    CClientDC dc(this);
    CPen pen(PS_SOLID, 3, RGB(0, 255, 0));
    CPen* pOldPen = dc.SelectObject(&pen);
    CGdiObject* pOldBrush = dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(&rc);
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOldBrush);
}

BOOL CDlgCmdPanel::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, g_crBackCol);
    CPen pen(PS_SOLID, 2, g_crLineCol);
    CPen* pOld = pDC->SelectObject(&pen);
    CGdiObject* pOldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(rc.left + 1, rc.top + 1, rc.right, rc.bottom);
    pDC->SelectObject(pOld);
    pDC->SelectObject(pOldBrush);
    return TRUE;
}

HBRUSH CDlgCmdPanel::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    if (nCtlColor == CTLCOLOR_STATIC)
    {
        pDC->SetBkMode(TRANSPARENT);
        return (HBRUSH)GetStockObject(NULL_BRUSH);
    }
    if (nCtlColor == CTLCOLOR_DLG)
        return (HBRUSH)GetStockObject(WHITE_BRUSH);
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}
