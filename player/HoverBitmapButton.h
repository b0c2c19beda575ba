// CHoverBitmapButton: an owner-drawn button that follows the mouse (normal, hover, pressed) and draws either
// three bitmaps of the program's resources or its caption on a light face.
#pragma once

#include <afxwin.h>

class CHoverBitmapButton : public CButton
{
public:
    enum
    {
        MODE_TEXT = 0,
        MODE_BITMAPS = 1
    };
    enum
    {
        STATE_NORMAL = 0,
        STATE_HOVER = 1,
        STATE_PRESSED = 2
    };

    CHoverBitmapButton();
    virtual ~CHoverBitmapButton();

    // Loads the three bitmaps from the program's resources; bitmap mode once the normal one loads.
    // FALSE when one of them cannot be loaded.
    BOOL LoadBitmaps(UINT nNormal, UINT nHover, UINT nPressed);

    int GetMode() const { return m_nMode; }
    int GetState() const { return m_nState; }
    BOOL HasLeft() const { return m_bMouseLeft; }

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

protected:
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void FreeBitmaps();

    int m_nMode;
    int m_nState;
    BOOL m_bMouseLeft;
    HBITMAP m_hBitmaps[3]; // normal, hover, pressed
};
