// CPenSelector: a solid pen of width 1 selected into a device context for one scope.
#pragma once

#include <windows.h>

class CPenSelector
{
public:
    CPenSelector(HDC hDC, COLORREF cr);
    ~CPenSelector();
    void SetColor(COLORREF cr);

private:
    CPenSelector(const CPenSelector&) = delete;
    CPenSelector& operator=(const CPenSelector&) = delete;

    HDC m_hDC;
    HPEN m_hPen;
    HGDIOBJ m_hOldPen;
};
