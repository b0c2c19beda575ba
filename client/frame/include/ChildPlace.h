// Small helpers of the main dialog's placing code: whether a panel has its window, and a child's rectangle
// in its parent's client coordinates.
#pragma once

#include <afxwin.h>

inline bool HasWindow(const CWnd* pWnd)
{
    return pWnd != NULL && pWnd->GetSafeHwnd() != NULL;
}

inline RECT RectInParent(CWnd* pWnd)
{
    CRect rc;
    pWnd->GetWindowRect(&rc);
    ::MapWindowPoints(NULL, ::GetParent(pWnd->GetSafeHwnd()), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}
