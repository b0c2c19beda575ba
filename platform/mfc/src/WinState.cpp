// Per-thread state, the handle maps of this module and the window-creation hook.
#include "WinState.h"

#include <commctrl.h>
#include <unordered_map>

namespace
{
thread_local AfxWinThreadState t_state;

// Permanent maps: one per module, shared by its threads (a dialog may be made on a worker thread and
// its handle looked up on the UI thread). Never destroyed, so that objects destroyed late at exit still
// find it.
struct PermanentMaps
{
    PermanentMaps() { InitializeCriticalSection(&cs); }
    CRITICAL_SECTION cs;
    std::unordered_map<HANDLE, CObject*> maps[afxMapKinds];
};

PermanentMaps& Permanent()
{
    static PermanentMaps* p = new PermanentMaps;
    return *p;
}

struct TempEntry
{
    CObject* pObject;
    void (*pfnForget)(CObject*);
};
} // namespace

struct AfxTempMaps
{
    std::unordered_map<HANDLE, TempEntry> maps[afxMapKinds];
};

AfxWinThreadState* AfxGetWinThreadState()
{
    return &t_state;
}

CObject* AfxLookupPermanent(AfxMapKind kind, HANDLE h)
{
    if (h == NULL)
        return NULL;
    PermanentMaps& pm = Permanent();
    EnterCriticalSection(&pm.cs);
    auto it = pm.maps[kind].find(h);
    CObject* p = it != pm.maps[kind].end() ? it->second : NULL;
    LeaveCriticalSection(&pm.cs);
    return p;
}

void AfxSetPermanent(AfxMapKind kind, HANDLE h, CObject* pObject)
{
    PermanentMaps& pm = Permanent();
    EnterCriticalSection(&pm.cs);
    pm.maps[kind][h] = pObject;
    LeaveCriticalSection(&pm.cs);
}

void AfxRemovePermanent(AfxMapKind kind, HANDLE h)
{
    PermanentMaps& pm = Permanent();
    EnterCriticalSection(&pm.cs);
    pm.maps[kind].erase(h);
    LeaveCriticalSection(&pm.cs);
}

CObject* AfxLookupTemp(AfxMapKind kind, HANDLE h, CObject* (*pfnNew)(HANDLE), void (*pfnForget)(CObject*))
{
    if (h == NULL)
        return NULL;
    AfxWinThreadState* pState = &t_state;
    if (pState->pTempMaps == NULL)
        pState->pTempMaps = new AfxTempMaps;
    auto& map = pState->pTempMaps->maps[kind];
    auto it = map.find(h);
    if (it != map.end())
        return it->second.pObject;
    CObject* p = pfnNew(h);
    map[h] = TempEntry{p, pfnForget};
    return p;
}

void AfxRemoveTemp(AfxMapKind kind, HANDLE h)
{
    AfxWinThreadState* pState = &t_state;
    if (pState->pTempMaps == NULL)
        return;
    auto& map = pState->pTempMaps->maps[kind];
    auto it = map.find(h);
    if (it == map.end())
        return;
    TempEntry e = it->second;
    map.erase(it);
    e.pfnForget(e.pObject);
    delete e.pObject;
}

void AfxDeleteTempMaps()
{
    AfxWinThreadState* pState = &t_state;
    AfxTempMaps* pMaps = pState->pTempMaps;
    if (pMaps == NULL)
        return;
    pState->pTempMaps = NULL;
    for (auto& map : pMaps->maps)
    {
        for (auto& kv : map)
        {
            kv.second.pfnForget(kv.second.pObject);
            delete kv.second.pObject;
        }
    }
    delete pMaps;
}

/////////////////////////////////////////////////////////////////////////////
// Creation hook: attaches the object to its window before the window gets any message it handles
// (WM_NCCREATE, WM_CREATE, WM_INITDIALOG).

namespace
{
LRESULT CALLBACK CbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    AfxWinThreadState* pState = &t_state;
    if (nCode == HCBT_CREATEWND && pState->pWndInit != NULL)
    {
        HWND hWnd = (HWND)wParam;
        // Input-method windows may be made while ours is created; they are not ours.
        char szClass[16];
        if (GetClassNameA(hWnd, szClass, sizeof szClass) == 0 || lstrcmpiA(szClass, "IME") != 0)
        {
            CWnd* pWndInit = pState->pWndInit;
            pState->pWndInit = NULL;
            pWndInit->Attach(hWnd);
            pWndInit->PreSubclassWindow();
            WNDPROC pfnOld = (WNDPROC)SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
            if (pfnOld != AfxWndProc)
                pWndInit->m_pfnSuper = pfnOld;
        }
    }
    return CallNextHookEx(pState->hHookCbt, nCode, wParam, lParam);
}
} // namespace

void AfxHookWindowCreate(CWnd* pWnd)
{
    AfxWinThreadState* pState = &t_state;
    if (pState->hHookCbt == NULL)
        pState->hHookCbt = SetWindowsHookExA(WH_CBT, CbtFilterHook, NULL, GetCurrentThreadId());
    pState->pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate()
{
    AfxWinThreadState* pState = &t_state;
    if (pState->hHookCbt != NULL)
    {
        UnhookWindowsHookEx(pState->hHookCbt);
        pState->hHookCbt = NULL;
    }
    if (pState->pWndInit != NULL)
    {
        pState->pWndInit = NULL;
        return FALSE;
    }
    return TRUE;
}

// Both run once per module; a second thread that comes early waits until the first has finished
// (function-local statics), so that it never creates a window of a class not yet registered.
LPCTSTR AfxDefaultWndClass()
{
    static const char szClass[] = "AfxWnd";
    static const bool s_registered = [] {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = AfxGetInstanceHandle();
        wc.hCursor = LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = szClass;
        return RegisterClassA(&wc) != 0;
    }();
    (void)s_registered;
    return szClass;
}

void AfxInitControls()
{
    static const bool s_done = [] {
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_USEREX_CLASSES |
                                                    ICC_COOL_CLASSES | ICC_INTERNET_CLASSES |
                                                    ICC_PAGESCROLLER_CLASS};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)s_done;
}
