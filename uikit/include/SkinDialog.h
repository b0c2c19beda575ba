// CSkinDialog: base of the skinned dialogs; title bar and bottom edge from skin bitmaps, body in the skin colour.
#pragma once

#include <afxwin.h>

#include "SkinFramePainter.h"

class CSkinDialog : public CDialog
{
public:
    CSkinDialog(UINT nIDTemplate, CWnd* pParent = NULL);
    virtual ~CSkinDialog();

    // Attaches skin bitmaps 110 to 115 again from the current skin library (after a skin change).
    void ReloadFrameBitmaps();

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSize(UINT nType, int cx, int cy);

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    void LoadFrameBitmaps();

    BOOL m_bFrameLoaded;
    CSkinFramePainter m_frame; // title bar 110 to 112, bottom edge 113 to 115

    DECLARE_MESSAGE_MAP()
};

// The skinned windows are dragged by any point of theirs: HTCAPTION for a point inside the window, else the
// window's default answer. Their hit-test handlers answer with it.
LRESULT DragAnywhereHitTest(CWnd& wnd, CPoint point);
