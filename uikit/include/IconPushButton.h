// CIconPushButton: a flat push button with a word-wrapped caption, tooltip, hover, check mode and an optional
// transparent background copied from its parent.
#pragma once

#include <afxcmn.h>

class CIconPushButton : public CButton
{
public:
    CIconPushButton();
    virtual ~CIconPushButton();

    // A NULL text does nothing; otherwise creates the tooltip when needed and sets its text.
    void SetTipText(LPCSTR lpszText, BOOL bActivate = TRUE);
    // Paints the parent's pixels under the button from the next paint on (a fresh copy is taken then).
    void UseTransparentBackground(BOOL bRepaint = TRUE);

    virtual void PaintFace(CDC* pDC, RECT* pRect);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    BOOL m_bFlat;
    BOOL m_bMouseOn;
    BOOL m_bTransparent;
    BOOL m_bPressed, m_bFocused, m_bDisabled;
    BOOL m_bDefault;
    BOOL m_bCheckMode;
    COLORREF m_crInBack, m_crInText, m_crOutBack, m_crOutText, m_crFocusBack, m_crFocusText;
    CToolTipCtrl m_tooltip;
    CDC m_dcCache;
    CBitmap m_bmpCache;
    CBitmap* m_pOldCacheBitmap;
    BOOL m_bChecked;

protected:
    virtual void PreSubclassWindow();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void CancelHover();
    void DropCache();
    void CopyParentBackground(CDC* pDC);

    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnSysColorChange();
    afx_msg BOOL OnClicked();
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg void OnCancelMode();
    afx_msg UINT OnGetDlgCode();
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    afx_msg LRESULT OnSetStyle(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSetCheck(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetCheck(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
