// CSkinButton: owner-drawn push button whose face is one of seven skin bitmaps chosen by its state.
#pragma once

#include "TipPopup.h"

class CSkinButton : public CButton
{
public:
    CSkinButton();
    virtual ~CSkinButton();

    // Skin bitmap ids in this order: normal, pressed, hover, disabled, latched normal, latched pressed,
    // latched hover (0 = none). Loads them and sizes the button to the normal bitmap.
    void SetBitmaps(int nNormal, int nPressed = 0, int nHover = 0, int nDisabled = 0, int nLatchedNormal = 0,
        int nLatchedPressed = 0, int nLatchedHover = 0);
    // Loads the stored ids from the current skin library (after a skin change).
    void LoadBitmaps();
    void FreeBitmaps();

    void SetCheck(BOOL bLatched);
    BOOL GetLatched() const { return m_bLatched; }
    void SetTextColors(COLORREF crNormal, COLORREF crHover, COLORREF crPressed, COLORREF crDisabled);
    void SetFonts(CFont* pNormal, CFont* pHover, CFont* pPressed, CFont* pDisabled);
    void SetFont(CFont* pFont);
    void ShowCaption(BOOL bShow);
    void ShowCaptionAligned(BOOL bShow, BYTE byAlign);
    void SetCaptionPos(int nLeft, int nTop);
    void SetToolTipText(const CString& strText);
    void SetHintTexts(LPCSTR lpszFirst, LPCSTR lpszSecond);
    void SetOption(int nOption);

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    // Bitmap slots, in the order of the stored bitmaps.
    enum
    {
        BMP_NORMAL,
        BMP_PRESSED,
        BMP_HOVER,
        BMP_LATCHED_NORMAL,
        BMP_LATCHED_PRESSED,
        BMP_LATCHED_HOVER,
        BMP_DISABLED,
        BMP_COUNT
    };
    // The bitmap slot DrawItem paints for an item state (ODS_SELECTED, ODS_DISABLED) and the hover and
    // latched states; a missing latched or state bitmap falls back as the button does.
    int ChooseBitmap(UINT nItemState, BOOL bHovering) const;

    CBitmap* m_pBitmaps[BMP_COUNT];
    int m_nBitmapIds[7]; // the SetBitmaps order
    BOOL m_bLatched;
    BOOL m_bShowCaption;
    COLORREF m_crNormal, m_crHover, m_crPressed, m_crDisabled;
    BOOL m_bHovering;
    BOOL m_bBitmapsLoaded;
    CFont* m_pCurrentFont;
    CFont m_fontNormal, m_fontHover, m_fontPressed, m_fontDisabled;
    BOOL m_bUseUIFont;
    RECT m_rcCaption;
    BOOL m_bAutoCenter;
    BYTE m_byAlign;
    CTipPopup m_tip;
    BOOL m_bToolTipOn;
    CString m_strToolTip;
    CString m_strHint1, m_strHint2;

protected:
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnMouseHover(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    void DrawCaption(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
