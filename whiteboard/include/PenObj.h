// CPenObj: the open polyline entered click by click draw object.
#pragma once

#include "DrawObj.h"

// Declares a point-list kind of CDrawObj. It adds the right-button-down creation event to the
// left-button and mouse-move ones. Its byte image is a 10-byte head and then 8 bytes a point. Its
// point hit test is the base one.
class CPenObj : public CDrawObj
{
    DECLARE_SERIAL(CPenObj)
public:
    CPenObj();
    explicit CPenObj(DWORD dwObjectId);

    virtual bool IntersectsRect(const RECT& rect);
    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
    virtual int OnCreateRButtonDown(const POINT& point);
    virtual int OnCreateLButtonUp(const POINT& point);
    virtual int OnCreateMouseMove(const POINT& point);
    virtual int OnCreateLButtonDown(const POINT& point);
    virtual void ReadBlob(const BYTE* pBlob, UINT nLength);
    virtual UINT WriteBlob(BYTE* pBuffer, UINT nCapacity);
    virtual void GetBoundRect(RECT& rect);
};
