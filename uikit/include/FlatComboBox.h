// CFlatComboBox: a combo box with a thin frame, a flat drop-down button lit under the pointer and a 20-item
// list.
#pragma once

#include <afxwin.h>

#include "FlatComboEdit.h"
#include "HoverTracker.h"

class CFlatComboBox : public CComboBox
{
public:
    CFlatComboBox();
    virtual ~CFlatComboBox();

    // The outer frame line's colour; the next paint uses it.
    void SetBorderColor(COLORREF cr) { m_crBorder = cr; }
    CHoverTracker& GetHoverTracker() { return m_hover; }
    CFlatComboEdit& GetEdit() { return m_edit; }
    // The flat combo box that is the parent of an edit part, or NULL.
    static CFlatComboBox* FromEditParent(CWnd* pEdit);

protected:
    virtual void PreSubclassWindow();
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_nListLength;      // items the dropped list shows
    int m_nSelHeight;       // the selection field's height as first reported, -1 until read
    int m_nRequestedHeight; // the height the running resize asked for, -1 when none runs
    COLORREF m_crBorder;
    CFlatComboEdit m_edit;
    CHoverTracker m_hover;
    BOOL m_bOwnResize; // a resize the combo makes itself, which skips the size handling
};
