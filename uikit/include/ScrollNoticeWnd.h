// CScrollNoticeWnd: a child window showing one scrolling line of text over its parent's background.
#pragma once

#include "MarqueeText.h"

class CScrollNoticeWnd : public CWnd
{
public:
    CScrollNoticeWnd();
    virtual ~CScrollNoticeWnd();

    // NULL or "" clears the notice and stops the scroll.
    void SetNoticeText(const char* pszText) { m_marquee.SetText(pszText); }

    CMarqueeText m_marquee;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
