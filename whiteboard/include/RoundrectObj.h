// CRoundrectObj: the outlined rounded rectangle draw object.
#pragma once

#include "DrawObj.h"

class CRoundrectObj : public CDrawObj
{
    DECLARE_SERIAL(CRoundrectObj)
public:
    CRoundrectObj();
    explicit CRoundrectObj(DWORD dwObjectId);

    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
};
