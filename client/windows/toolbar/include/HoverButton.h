// CHoverButton: one entry of the menu bar: an owner-drawn button that reports hover, leave and click.
#pragma once

#include <afxwin.h>

class CHoverButton : public CButton
{
public:
    // The bar's bitmaps (not owned): background of a middle entry, of the highlighted entry, of the first
    // entry and of the last entry.
    CHoverButton(CBitmap* pNormal, CBitmap* pHover, CBitmap* pFirst, CBitmap* pLast);

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL IsTracking() const { return m_bTracking; }

protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnClicked();
    DECLARE_MESSAGE_MAP()

private:
    CBitmap* m_pNormal;
    CBitmap* m_pHover;
    CBitmap* m_pFirst;
    CBitmap* m_pLast;
    BOOL m_bTracking; // set while the button has asked for the mouse-leave notification
};
