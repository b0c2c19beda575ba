// CTipPopup: the bitmap tooltip of the skinned buttons, three popup windows side by side.
#pragma once

#include "TipCapWnd.h"
#include "TipTextWnd.h"

class CTipPopup
{
public:
    CTipPopup();
    virtual ~CTipPopup();

    // Creates the three hidden windows from skin bitmaps 134 (left cap), 135 (middle) and 136 (right cap).
    BOOL Create();
    // Shows the tooltip with its top-left corner at the screen point; an empty text does nothing.
    void Show(int nLeft, int nTop, const CString& strText);
    // Shrinks the three windows to nothing and clears the text.
    void Hide();
    BOOL IsVisible();
    void Destroy();

    CTipCapWnd m_wndLeft;
    CTipTextWnd m_wndMiddle;
    CTipCapWnd m_wndRight;
};
