// CMarqueeText: one line of text scrolling right to left in an area of its owner window, 2 pixels per step.
#pragma once

#include <afxwin.h>

class CMarqueeText
{
public:
    CMarqueeText();
    virtual ~CMarqueeText();

    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    void SetArea(const RECT& rcArea) { m_rcArea = rcArea; }
    // NULL or "" stops the scroll; another text starts it again from the right edge (at most 259 characters).
    void SetText(const char* pszText);
    void Step();
    void Paint(CDC* pDC);

    // DrawText format of the current phase: left-aligned while entering, right-aligned while leaving.
    UINT DrawFormat() const { return m_nPhase == 0 ? DT_VCENTER : DT_RIGHT | DT_VCENTER; }

    char m_szText[260];
    CWnd* m_pOwner;
    RECT m_rcArea;
    RECT m_rcText;
    int m_nTextWidth;
    int m_nPhase;
    CFont m_font; // measured and drawn with, so that the phase change matches what is seen

private:
    void InvalidateArea(const RECT& rc);
};
