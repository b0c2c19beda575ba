// CTipTextWnd: the middle piece of the tooltip popup, which carries the text.
#pragma once

#include "TipCapWnd.h"

class CTipTextWnd : public CTipCapWnd
{
public:
    CString m_strText;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
