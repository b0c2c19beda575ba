// CTextObj: the text draw object: a text in a rectangle, in the object's font and colour.
#pragma once

#include "DrawObj.h"

class CTextObj : public CDrawObj
{
    DECLARE_SERIAL(CTextObj)
public:
    CTextObj();
    explicit CTextObj(DWORD dwObjectId);

    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
    virtual int OnCreateRButtonUp(const POINT& point);
    virtual int OnCreateRButtonDown(const POINT& point);
    virtual int OnCreateLButtonUp(const POINT& point);
    virtual int OnCreateMouseMove(const POINT& point);
    virtual int OnCreateLButtonDown(const POINT& point);
    virtual void ReadBlob(const BYTE* pBlob, UINT nLength);
    virtual UINT WriteBlob(BYTE* pBuffer, UINT nCapacity);

    // 1 plus the CRs that are not the text's last character.
    int GetLineCount();
};
