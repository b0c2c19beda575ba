// CEllipseObj: the outlined ellipse draw object.
#pragma once

#include "DrawObj.h"

class CEllipseObj : public CDrawObj
{
    DECLARE_SERIAL(CEllipseObj)
public:
    CEllipseObj();
    explicit CEllipseObj(DWORD dwObjectId);

    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
};
