// CIconObj: the pointer icon draw object: a skin icon placed at an anchor point.
#pragma once

#include "DrawObj.h"

class CIconObj : public CDrawObj
{
    DECLARE_SERIAL(CIconObj)
public:
    CIconObj();
    explicit CIconObj(DWORD dwObjectId);

    enum
    {
        POINTER_ICON_ID = 102 // the icon the view places
    };

    virtual int HitHandle(const POINT& point);
    virtual void DrawScaled(CDC* pDC, int num, int den);
    virtual void Draw(CDC* pDC);
    virtual int OnCreateLButtonUp(const POINT& point);
    virtual int OnCreateMouseMove(const POINT& point);
    virtual int OnCreateLButtonDown(const POINT& point);
    virtual void ReadBlob(const BYTE* pBlob, UINT nLength);
    virtual UINT WriteBlob(BYTE* pBuffer, UINT nCapacity);

    // Stores the icon and its anchor; the handles frame (x-32, y-15)-(x, y+17).
    void SetIcon(UINT nIconId, const POINT& ptAnchor);
    UINT GetIconId() const { return m_nIconId; }
    POINT GetAnchor() const { return m_ptAnchor; }

    // Loads an icon of the skin library; tests replace it.
    typedef HICON (*LoadIconFunc)(UINT nID);
    static LoadIconFunc s_pfnLoadIcon;

protected:
    void PaintIcon(CDC* pDC, UINT nIconId, const POINT& ptTopLeft);

    UINT m_nIconId;
    POINT m_ptAnchor;
};
