// CLineObj: the straight line draw object.
#pragma once

#include "DrawObj.h"

// Declares the straight line kind of CDrawObj. It overrides the point and rectangle hit tests,
// scaled and unscaled drawing, and its bounds. It handles the left-button and mouse-move creation
// events, which return DRAW_CREATE results, and reads and writes its 22-byte image.
class CLineObj : public CDrawObj
{
    DECLARE_SERIAL(CLineObj)
public:
    CLineObj();
    explicit CLineObj(DWORD dwObjectId);

    virtual bool IntersectsRect(const RECT& rect);
    virtual bool HitTest(const POINT& point);
    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
    virtual int OnCreateLButtonUp(const POINT& point);
    virtual int OnCreateMouseMove(const POINT& point);
    virtual int OnCreateLButtonDown(const POINT& point);
    virtual void ReadBlob(const BYTE* pBlob, UINT nLength);
    virtual UINT WriteBlob(BYTE* pBuffer, UINT nCapacity);
    virtual void GetBoundRect(RECT& rect);
};
