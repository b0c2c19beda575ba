// CPencilObj: the freehand stroke, limited in length draw object.
#pragma once

#include "DrawObj.h"

class CPencilObj : public CDrawObj
{
    DECLARE_SERIAL(CPencilObj)
public:
    CPencilObj();
    explicit CPencilObj(DWORD dwObjectId);

    virtual bool IntersectsRect(const RECT& rect);
    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
    virtual int OnCreateLButtonUp(const POINT& point);
    virtual int OnCreateMouseMove(const POINT& point);
    virtual int OnCreateLButtonDown(const POINT& point);
    virtual void ReadBlob(const BYTE* pBlob, UINT nLength);
    virtual UINT WriteBlob(BYTE* pBuffer, UINT nCapacity);
    virtual void GetBoundRect(RECT& rect);

    // A stroke ends once it holds more than this many points.
    enum
    {
        MAX_POINTS = 450
    };
    // TRUE once the stroke ended at its limit: its view shows the limit prompt after its mouse handler.
    BOOL ReachedLimit() const { return m_bAtLimit != 0; }
    // Shows the limit prompt; tests replace it.
    typedef void (*LimitPromptFunc)();
    static LimitPromptFunc s_pfnLimitPrompt;
    static void ShowLimitPrompt();
};
