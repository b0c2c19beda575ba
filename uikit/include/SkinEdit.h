// CSkinEdit: an edit control with a thin frame in a colour of its own over its sunken edge.
#pragma once

#include <afxwin.h>

class CSkinEdit : public CEdit
{
public:
    CSkinEdit();
    // The outer frame line's colour (0 stands for COLOR_BTNSHADOW); the next paint uses it.
    void SetBorderColor(COLORREF cr) { m_crBorder = cr; }

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    COLORREF m_crBorder;
};
