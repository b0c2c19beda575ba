// A visible child of the shared top-level window that hosts the windows of one test (tests that link mfc).
#pragma once

#include <afxwin.h>

#include "SharedTopWindow.h"

class CHostWnd : public CWnd
{
public:
    BOOL CreateHost(int cx, int cy, COLORREF crBack = RGB(255, 255, 255))
    {
        m_brBack.CreateSolidBrush(crBack);
        LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(NULL, IDC_ARROW), m_brBack);
        return CreateEx(0, lpszClass, "TestHost", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, cx, cy,
                        SharedTopWindow(), NULL);
    }
    CBrush m_brBack;
};
