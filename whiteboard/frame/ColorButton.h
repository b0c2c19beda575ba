// CColorButton: a skinned button with a bar of its colour under the picture.
#pragma once

#include "SkinButton.h"

class CColorButton : public CSkinButton
{
public:
    CColorButton() : m_crColor(0) {}
    void SetColor(COLORREF cr);
    COLORREF GetColor() const { return m_crColor; }
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);

    COLORREF m_crColor;
};
