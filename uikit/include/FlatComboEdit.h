// CFlatComboEdit: the edit part of a flat combo box; it reports the mouse to its combo's hover tracker.
#pragma once

#include <afxwin.h>

class CFlatComboEdit : public CEdit
{
protected:
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
