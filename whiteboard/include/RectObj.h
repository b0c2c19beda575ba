// CRectObj: the outlined rectangle draw object.
#pragma once

#include "DrawObj.h"

class CRectObj : public CDrawObj
{
    DECLARE_SERIAL(CRectObj)
public:
    CRectObj();
    explicit CRectObj(DWORD dwObjectId);

    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
};
