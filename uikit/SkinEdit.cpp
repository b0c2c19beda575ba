// CSkinEdit: an edit control with a thin frame in a colour of its own over its sunken edge.
#include "SkinEdit.h"

#include "PenSelector.h"

BEGIN_MESSAGE_MAP(CSkinEdit, CEdit)
ON_WM_PAINT()
END_MESSAGE_MAP()

CSkinEdit::CSkinEdit() : m_crBorder(0) {}

void CSkinEdit::OnPaint()
{
    Default();
    // The lines lie just outside the client area, over the edit's own sunken edge: they are drawn on the
    // window DC (the client rectangle in window coordinates, grown by 2), which reaches that edge on every
    // platform without relying on the class's parent clipping.
    CWindowDC dc(this);
    CRect rc, rcWindow;
    GetClientRect(&rc);
    ClientToScreen(&rc);
    GetWindowRect(&rcWindow);
    rc.OffsetRect(-rcWindow.left, -rcWindow.top);
    rc.InflateRect(2, 2);
    HGDIOBJ hOldBrush = ::SelectObject(dc.m_hDC, ::GetStockObject(HOLLOW_BRUSH));
    {
        CPenSelector pen(dc.m_hDC, m_crBorder != 0 ? m_crBorder : ::GetSysColor(COLOR_BTNSHADOW));
        ::Rectangle(dc.m_hDC, rc.left, rc.top, rc.right, rc.bottom);
        pen.SetColor(::GetSysColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE));
        rc.DeflateRect(1, 1);
        ::Rectangle(dc.m_hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
    ::SelectObject(dc.m_hDC, hOldBrush);
}
