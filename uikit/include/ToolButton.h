// CToolButton: a button drawn from an up and a down skin bitmap, latched down and released by its owner.
#pragma once

#include <afxwin.h>

class CToolButton : public CButton
{
public:
    CToolButton();

    void SetBitmaps(int nDownID, int nUpID);
    void SetDown();
    void SetUp();
    // The caption drawn on the button; it is the button's window text too, so that it can be read back.
    void SetCaption(const CString& strCaption);
    void SetTextFlag(BOOL bFlag) { m_bTextFlag = bFlag; }
    BOOL IsDown() const { return m_bDown; }

    virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);

    BOOL m_bDown;
    CString m_strCaption;
    int m_nDownID; // -1: none
    int m_nUpID;   // -1: none
    BOOL m_bTextFlag;
};
