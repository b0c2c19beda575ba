// The main dialog's panel helpers shared by its source files: a panel destroyed and deleted, a window shown.
#pragma once

#include <afxwin.h>

// Destroys a panel's window, deletes it and clears the pointer.
template <class T> void DestroyPanel(T*& p)
{
    if (p == NULL)
        return;
    if (p->GetSafeHwnd() != NULL)
        p->DestroyWindow();
    delete p;
    p = NULL;
}

inline BOOL IsShown(CWnd* pWnd)
{
    return pWnd != NULL && pWnd->GetSafeHwnd() != NULL && pWnd->IsWindowVisible();
}
