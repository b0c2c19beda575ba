// Extension classes of the MFC subset: the toolbar.
#pragma once

#include "afxcmn.h"

#ifndef AFX_IDW_TOOLBAR
#define AFX_IDW_TOOLBAR 0xE800
#endif

// A toolbar child window (the common control) with buttons given by command ids; 0 is a separator.
class CToolBar : public CWnd
{
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() {}
    virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP,
        UINT nID = AFX_IDW_TOOLBAR);
    // Replaces the buttons: image i goes to the i-th button that is not a separator.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    int GetButtonCount() const { return (int)::SendMessage(m_hWnd, TB_BUTTONCOUNT, 0, 0); }
    UINT GetItemID(int nIndex) const;
};
