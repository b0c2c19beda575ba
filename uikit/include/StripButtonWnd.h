// CStripButtonWnd: a small window showing one frame of an image strip for its normal, hover and pressed
// states.
#pragma once

#include <afxwin.h>

class CImageStrip;

class CStripButtonWnd : public CWnd
{
public:
    CStripButtonWnd();
    virtual ~CStripButtonWnd();

    // Creates the window (an empty rectangle) with a class of its own: double clicks, arrow cursor, black
    // brush.
    BOOL Create(DWORD dwStyle, CWnd* pParent, UINT nID);
    // Takes a new strip (owned) and moves the window to (0, 0) with one frame's size.
    void SetStrip(UINT nID, int nFrameWidth, int nFrameHeight);
    // Sends mouse moves and button presses and releases on to the parent (in its coordinates).
    void SetForwardMouse(BOOL bForward) { m_bForwardMouse = bForward; }
    int GetState() const { return m_nState; }
    CImageStrip* GetStrip() const { return m_pStrip; }

protected:
    void SetState(int nState);
    void Forward(UINT message, UINT nFlags, CPoint point);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

    int m_nState; // 0 normal, 1 hover, 2 pressed
    CImageStrip* m_pStrip;
    BOOL m_bForwardMouse;
    BOOL m_bTracking;
    BOOL m_bOwnsStrip;
};
