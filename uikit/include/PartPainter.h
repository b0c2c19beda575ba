// CPartPainter: draws the drop-down button of the flat combo box in its idle, hot, pressed and disabled looks.
#pragma once

#include <afxwin.h>

enum
{
    PART_DROPDOWN = 2,          // low byte: the part kind
    PART_DISABLED = 0x100,
    PART_SHADOWFRAME = 0x200,   // idle frame in COLOR_BTNSHADOW instead of COLOR_WINDOW
    PART_FLAT = 0x800,
    PART_PRESSED = 0x1000,
    PART_HOT = 0x4000,
};

class CPartPainter
{
public:
    CPartPainter(UINT nFlags, const RECT* pRect);
    virtual ~CPartPainter() {}
    virtual void Draw(CDC* pDC);

    // The fill tints of a hot and of a pressed button, from the system highlight colour.
    static COLORREF HotTint();
    static COLORREF PressedTint();

protected:
    UINT m_nFlags;
    RECT m_rect;
};
