// CEllipsefillObj: the filled ellipse draw object.
#pragma once

#include "DrawObj.h"

class CEllipsefillObj : public CDrawObj
{
    DECLARE_SERIAL(CEllipsefillObj)
public:
    CEllipsefillObj();
    explicit CEllipsefillObj(DWORD dwObjectId);

    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
};
