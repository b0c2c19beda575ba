// CRoundrectfillObj: the filled rounded rectangle draw object.
#pragma once

#include "DrawObj.h"

class CRoundrectfillObj : public CDrawObj
{
    DECLARE_SERIAL(CRoundrectfillObj)
public:
    CRoundrectfillObj();
    explicit CRoundrectfillObj(DWORD dwObjectId);

    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
};
