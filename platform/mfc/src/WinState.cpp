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

namespace
{
volatile LONG s_nTempMaps = 0; // threads of this module holding temporary maps

// The temporary maps live in a system TLS slot of this module rather than in t_state, so that the
// thread-end callback below finds them whatever the runtime has already torn down of the thread's
// compiler-managed storage. One slot per module load, never freed.
DWORD TempMapsSlot()
{
    static const DWORD s_dwSlot = TlsAlloc();
    return s_dwSlot;
}

AfxTempMaps* CurrentTempMaps()
{
    return (AfxTempMaps*)TlsGetValue(TempMapsSlot());
}

// Every thread that ends, CWinThread or not, frees the temporary wrappers it made (FromHandle on a
// plain worker thread would otherwise leak them for good). The loader calls this for each module.
void NTAPI ThreadDetachCallback(PVOID, DWORD dwReason, PVOID)
{
    if (dwReason == DLL_THREAD_DETACH)
        AfxDeleteTempMaps();
}
} // namespace

extern "C" __attribute__((section(".CRT$XLM"), used)) const PIMAGE_TLS_CALLBACK afx_thread_detach_callback =
    ThreadDetachCallback;

int AFXAPI AfxGetTempMapCount()
{
    return (int)s_nTempMaps;
}

AfxWinThreadState* AfxGetWinThreadState()
{
    return &t_state;
}

AfxModalRecordScope::AfxModalRecordScope(CWnd* pWnd)
{
    AfxWinThreadState* pState = &t_state;
    m_rec.pWnd = pWnd;
    m_rec.nResult = pWnd->m_nModalResult;
    m_rec.bDeleted = FALSE;
    m_rec.pNext = pState->pModalRecords;
    pState->pModalRecords = &m_rec;
}

AfxModalRecordScope::~AfxModalRecordScope()
{
    // Loops end in reverse order of their start, so this record is the innermost one.
    t_state.pModalRecords = m_rec.pNext;
}

void AfxSetModalRecordsResult(CWnd* pWnd, int nResult)
{
    for (AfxModalRecord* p = t_state.pModalRecords; p != NULL; p = p->pNext)
        if (p->pWnd == pWnd)
            p->nResult = nResult;
}

void AfxMarkModalRecordsDeleted(CWnd* pWnd)
{
    for (AfxModalRecord* p = t_state.pModalRecords; p != NULL; p = p->pNext)
        if (p->pWnd == pWnd)
            p->bDeleted = TRUE;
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
    AfxTempMaps* pMaps = CurrentTempMaps();
    if (pMaps == NULL)
    {
        pMaps = new AfxTempMaps;
        TlsSetValue(TempMapsSlot(), pMaps);
        InterlockedIncrement(&s_nTempMaps);
    }
    auto& map = pMaps->maps[kind];
    auto it = map.find(h);
    if (it != map.end())
        return it->second.pObject;
    CObject* p = pfnNew(h);
    map[h] = TempEntry{p, pfnForget};
    return p;
}

void AfxRemoveTemp(AfxMapKind kind, HANDLE h)
{
    AfxTempMaps* pMaps = CurrentTempMaps();
    if (pMaps == NULL)
        return;
    auto& map = pMaps->maps[kind];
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
    AfxTempMaps* pMaps = CurrentTempMaps();
    if (pMaps == NULL)
        return;
    TlsSetValue(TempMapsSlot(), NULL);
    InterlockedDecrement(&s_nTempMaps);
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
