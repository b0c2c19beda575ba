// CTransparentStatic: the label of the skinned dialogs; paints only its text over what lies beneath.
#pragma once

#include <afxwin.h>

class CTransparentStatic : public CStatic
{
    DECLARE_DYNAMIC(CTransparentStatic)
public:
    CTransparentStatic();
    virtual ~CTransparentStatic();

    void SetTextColor(COLORREF cr) { m_crText = cr; }
    void SetAlignLeft() { m_bLeft = TRUE; }
    void ClearAlignLeft() { m_bLeft = FALSE; }
    void SetAlignCenter() { m_bCenter = TRUE; }
    void SetWordWrap() { m_bWordWrap = TRUE; }
    // A copy of g_fontUI two units larger and bold, or one unit larger and semibold.
    void SetBoldFont();
    void SetSemiboldFont();

    // The DrawText flags of the label's text, from its wrap and alignment settings.
    UINT GetDrawFlags() const;
    CFont* GetLabelFont() { return m_pFont; }
    COLORREF GetTextColor() const { return m_crText; }

protected:
    void ReplaceFont(int nGrow, int nWeight);
    afx_msg void OnPaint();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    COLORREF m_crText;
    BOOL m_bWordWrap;
    CFont* m_pFont;
    BOOL m_bLeft;
    BOOL m_bCenter;
};
