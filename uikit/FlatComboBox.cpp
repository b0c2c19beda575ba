// CFlatComboBox: a combo box with a thin frame, a flat drop-down button lit under the pointer and a 20-item
// list.
#include "FlatComboBox.h"

#include "PartPainter.h"
#include "PenSelector.h"

BEGIN_MESSAGE_MAP(CFlatComboBox, CComboBox)
ON_WM_WINDOWPOSCHANGING()
ON_WM_GETDLGCODE()
ON_WM_WINDOWPOSCHANGED()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

CFlatComboBox::CFlatComboBox()
    : m_nListLength(20), m_nSelHeight(-1), m_nRequestedHeight(-1), m_crBorder(::GetSysColor(COLOR_BTNSHADOW)),
      m_bOwnResize(FALSE)
{
}

CFlatComboBox::~CFlatComboBox()
{
    if (m_edit.m_hWnd != NULL)
        m_edit.UnsubclassWindow();
}

CFlatComboBox* CFlatComboBox::FromEditParent(CWnd* pEdit)
{
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pEdit->m_hWnd));
    CFlatComboBox* pCombo = static_cast<CFlatComboBox*>(pParent);
    return pCombo != NULL && pCombo->m_edit.m_hWnd == pEdit->m_hWnd ? pCombo : NULL;
}

void CFlatComboBox::PreSubclassWindow()
{
    m_hover.Attach(m_hWnd);
    HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
    if (hChild != NULL && m_edit.m_hWnd == NULL)
        m_edit.SubclassWindow(hChild);
    // The first size is the list's room; the closed combo's height comes with the dialog's own sizing.
    CRect rc;
    GetWindowRect(&rc);
    m_bOwnResize = TRUE;
    SetWindowPos(NULL, 0, 0, rc.Width(), 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_bOwnResize = FALSE;
    CComboBox::PreSubclassWindow();
}

void CFlatComboBox::OnWindowPosChanging(WINDOWPOS* lpwndpos)
{
    if (!m_bOwnResize && !(lpwndpos->flags & SWP_NOSIZE) && m_nRequestedHeight == -1)
    {
        if (m_nSelHeight == -1)
            m_nSelHeight = GetItemHeight(-1);
        m_nRequestedHeight = lpwndpos->cy;
        lpwndpos->cy = m_nListLength * GetItemHeight(0) + m_nSelHeight + 7 * ::GetSystemMetrics(SM_CYBORDER);
    }
    CComboBox::OnWindowPosChanging(lpwndpos);
}

void CFlatComboBox::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    CComboBox::OnWindowPosChanged(lpwndpos);
    if (!(lpwndpos->flags & SWP_NOSIZE) && m_nRequestedHeight != -1)
    {
        // Setting the field's height makes the combo resize itself: that resize is its own, neither a new
        // request nor a reason to set the height again, so the request is forgotten first.
        int nFieldHeight = m_nRequestedHeight - 6;
        m_nRequestedHeight = -1;
        m_bOwnResize = TRUE;
        SetItemHeight(-1, nFieldHeight);
        m_bOwnResize = FALSE;
    }
    if (m_edit.m_hWnd != NULL && ::GetFocus() != m_edit.m_hWnd)
        m_edit.SendMessage(EM_SETSEL, (WPARAM)-1, 0);
}

UINT CFlatComboBox::OnGetDlgCode()
{
    UINT nCode = CComboBox::OnGetDlgCode();
    // Return reaches the combo instead of the dialog's default button.
    if (::GetKeyState(VK_RETURN) < 0)
        nCode |= DLGC_WANTALLKEYS;
    return nCode;
}

void CFlatComboBox::OnPaint()
{
    CRect R;
    GetClientRect(&R);
    int nThumb = ::GetSystemMetrics(SM_CXHTHUMB);
    CRect A(R.right - nThumb, R.top, R.right, R.bottom);
    ValidateRect(&A);
    Default();

    CClientDC dc(this);
    UINT nFlags = PART_DROPDOWN | PART_FLAT | PART_SHADOWFRAME;
    BOOL bEnabled = IsWindowEnabled();
    if (!bEnabled)
        nFlags |= PART_DISABLED;
    if (m_hover.IsHover())
        nFlags |= PART_HOT;
    if (GetDroppedState())
        nFlags |= PART_HOT | PART_PRESSED;
    CPartPainter painter(nFlags, &A);
    painter.Draw(&dc);

    HGDIOBJ hOldBrush = ::SelectObject(dc.m_hDC, ::GetStockObject(HOLLOW_BRUSH));
    {
        CPenSelector pen(dc.m_hDC, m_crBorder);
        ::Rectangle(dc.m_hDC, R.left, R.top, R.right, R.bottom);
        pen.SetColor(::GetSysColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE));
        R.DeflateRect(1, 1);
        R.right -= nThumb;
        ::Rectangle(dc.m_hDC, R.left, R.top, R.right, R.bottom);
        ::MoveToEx(dc.m_hDC, R.right, R.top, NULL);
        ::LineTo(dc.m_hDC, R.right, R.bottom);
    }
    ::SelectObject(dc.m_hDC, hOldBrush);
}

void CFlatComboBox::OnMouseMove(UINT nFlags, CPoint point)
{
    CComboBox::OnMouseMove(nFlags, point);
    m_hover.OnMouseMove(m_hWnd);
}

LRESULT CFlatComboBox::OnMouseLeave(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    LRESULT lResult = Default();
    m_hover.OnMouseLeave(m_hWnd);
    return lResult;
}
