// CBrushSelector: a solid brush selected into a device context for one scope.
#pragma once

#include <windows.h>

class CBrushSelector
{
public:
    CBrushSelector(HDC hDC, COLORREF cr);
    ~CBrushSelector();
    void SetColor(COLORREF cr);

private:
    CBrushSelector(const CBrushSelector&) = delete;
    CBrushSelector& operator=(const CBrushSelector&) = delete;

    HDC m_hDC;
    HBRUSH m_hBrush;
    HGDIOBJ m_hOldBrush;
};
