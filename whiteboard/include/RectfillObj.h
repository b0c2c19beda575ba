// CRectfillObj: the filled rectangle draw object.
#pragma once

#include "DrawObj.h"

class CRectfillObj : public CDrawObj
{
    DECLARE_SERIAL(CRectfillObj)
public:
    CRectfillObj();
    explicit CRectfillObj(DWORD dwObjectId);

    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
};
