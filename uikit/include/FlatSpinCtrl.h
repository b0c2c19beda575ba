// CFlatSpinCtrl: an up-down control painted flat that greys the arrow at its limit and reports typed numbers.
#pragma once

#include <afxcmn.h>

class CFlatSpinCtrl : public CSpinButtonCtrl
{
public:
    CFlatSpinCtrl();
    virtual ~CFlatSpinCtrl();

    // Reads buddy, alignment, orientation, range and position again, and enters an edit buddy in the
    // buddy table (installing the hook). Run when attached and after range and buddy changes.
    virtual void Init();

    // 0 inside the range, 1 at the high end, 2 at the low end, 3 both (a range of one value).
    int GetLimit() const { return m_nLimit; }
    int GetStoredPos() const { return m_nPos; }
    BOOL HasOwnPaint() const { return m_byOwnPaint != 0; }

    // The buddy table's spin for a buddy edit (NULL when none) and whether the hook is installed.
    static HWND SpinOfBuddy(HWND hBuddy);
    static BOOL IsHookInstalled();

protected:
    virtual void PreSubclassWindow();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void Unregister();
    void DrawLimitHalf(CDC* pDC, const CRect& rcHalf);
    void DrawPressedHalf(CDC* pDC, const CRect& rcHalf);
    void Paint(CDC* pDC);

    afx_msg BOOL OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    HWND m_hBuddy;
    BYTE m_byOwnPaint;
    BYTE m_byBuddyIsEdit;
    BYTE m_byReversed;
    BYTE m_byCapturePressed;
    BYTE m_byVertical;
    CRect m_rcPressed;
    CRect m_rcClient;
    int m_nPos;
    int m_nLow;
    int m_nHigh;
    int m_nBuddySide; // 0 none, 1 the control sits at the buddy's right, 2 at its left
    int m_nLimit;
    CPen m_penLight, m_penDkShadow, m_penShadow, m_penHighlight, m_penFace;
};

// The number a buddy edit's text stands for: bytes 0xA0 removed, then read as atoi does (0 without a number).
int SpinBuddyNumber(const char* pszText);

// Watches the UI thread's sent messages for EN_UPDATE of a buddy edit in the table.
LRESULT CALLBACK SpinBuddyHookProc(int nCode, WPARAM wParam, LPARAM lParam);
