// CSkinSliderCtrl: a trackbar whose channel comes from two skin bitmaps and whose thumb is a strip window.
#pragma once

#include <afxcmn.h>

#include "StripButtonWnd.h"

class CImageStrip;

class CSkinSliderCtrl : public CSliderCtrl
{
public:
    CSkinSliderCtrl();
    virtual ~CSkinSliderCtrl();

    // Creates the thumb window from a strip with the tooltip's two tools; nothing when the thumb exists or
    // nID is 0.
    void CreateThumb(UINT nID, int nFrameWidth, int nFrameHeight);
    // Creates the thumb and the tooltip again (skin change).
    void ReplaceThumb(UINT nID, int nFrameWidth, int nFrameHeight);
    // The channel drawn after and before the thumb; the control takes the before bitmap's size.
    void SetChannelBitmaps(UINT nAfterID, UINT nBeforeID);
    void ShowPercentTip(BOOL bShow) { m_bPercentTip = bShow; }
    // The thumb's distance from the top edge (horizontal) or left edge (vertical) of the control.
    void SetThumbOffset(int nOffset) { m_nThumbOffset = nOffset; }
    void SetChannelFlag(BOOL bFlag);

    // Where the skin thumb stands: from the trackbar's own thumb and the thumb window's size.
    void GetThumbRect(CRect* pRect) const;
    CStripButtonWnd* GetThumb() { return &m_wndThumb; }
    CToolTipCtrl* GetToolTip() { return &m_tooltip; }
    virtual BOOL PreTranslateMessage(MSG* pMsg);

protected:
    void DrawChannel(CDC* pDC, BOOL bPaint);
    void UpdatePercentTip();
    void CreateToolTip();
    void DeleteStrips();

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    CStripButtonWnd m_wndThumb;
    CImageStrip* m_pBefore;
    CImageStrip* m_pAfter;
    BOOL m_bOwnsStrips;
    int m_nThumbOffset;
    CToolTipCtrl m_tooltip;
    BOOL m_bPercentTip;
};
