// CFlatPushButton: a text button that looks like a link, with a 3-D frame and a hand cursor under the mouse.
#pragma once

#include <afxwin.h>

class CFlatPushButton : public CButton
{
public:
    CFlatPushButton();
    virtual ~CFlatPushButton();

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    BOOL IsHot() const { return m_bHot; }
    // TRUE while one of the process's flat buttons is drawn hot.
    static BOOL s_bLit;

    afx_msg void OnTimer(UINT_PTR nIDEvent);

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    CFont m_fontUnderline;
    BOOL m_bMouseDown;
    BOOL m_bHot;
    HCURSOR m_hHandCursor;
};
