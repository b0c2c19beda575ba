// CFlatComboEdit: the edit part of a flat combo box; it reports the mouse to its combo's hover tracker.
#include "FlatComboEdit.h"

#include "FlatComboBox.h"

BEGIN_MESSAGE_MAP(CFlatComboEdit, CEdit)
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
END_MESSAGE_MAP()

void CFlatComboEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    CEdit::OnMouseMove(nFlags, point);
    CFlatComboBox* pCombo = CFlatComboBox::FromEditParent(this);
    if (pCombo != NULL)
        pCombo->GetHoverTracker().OnMouseMove(m_hWnd);
}

LRESULT CFlatComboEdit::OnMouseLeave(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    LRESULT lResult = Default();
    CFlatComboBox* pCombo = CFlatComboBox::FromEditParent(this);
    if (pCombo != NULL)
        pCombo->GetHoverTracker().OnMouseLeave(m_hWnd);
    return lResult;
}
