// CTrueColorToolBar: a toolbar with 24-bit normal, hot and disabled images cut from skin bitmaps.
#pragma once

#include <afxext.h>

class CTrueColorToolBar : public CToolBar
{
public:
    CTrueColorToolBar() {}
    virtual ~CTrueColorToolBar();

    // Builds and installs the three image lists (buttons nWidth pixels wide) from skin bitmaps; FALSE at the
    // first load that fails, leaving the sets installed before it in place.
    BOOL LoadImageLists(int nWidth, UINT nNormalID, UINT nHotID, UINT nDisabledID);

    CImageList m_ilNormal;
    CBitmap m_bmpNormal;
    CImageList m_ilHot;
    CBitmap m_bmpHot;
    CImageList m_ilDisabled;
    CBitmap m_bmpDisabled;

protected:
    BOOL LoadOneList(int nWidth, UINT nID, CImageList& list, CBitmap& bitmap, UINT nMessage);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
