// CSkinGroupBox: a group box that paints its own frame and caption and ignores clicks.
#pragma once

#include <afxwin.h>

class CSkinGroupBox : public CButton
{
public:
    // The caption's horizontal span [x1, x2) for a frame rectangle, the caption width and the style.
    static void CaptionSpan(const RECT& rcFrame, int cxCaption, DWORD dwStyle, int* px1, int* px2);

protected:
    virtual void PreSubclassWindow();
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
