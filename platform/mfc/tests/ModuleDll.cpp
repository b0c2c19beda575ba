// The test DLL's side: strings made, grown and emptied with the DLL's copy of the library.
#define MFC_TEST_MODULE_BUILD
#include "ModuleDll.h"

#include <afxext.h>

namespace
{
// The DLL's own application object, as a DLL with windows of its own has.
CWinApp theModuleApp("mfc_test_module");
} // namespace

// The CString is built inside the DLL, so its buffer comes from the DLL's copy of the library; the
// caller then grows and frees it in its own module.
CString ModuleMakeString(LPCSTR lpsz)
{
    return CString(lpsz);
}

// Returned by value from the DLL; the caller appends to it and empties it, and expects neither
// module to free the other's empty string.
CString ModuleEmptyString()
{
    return CString();
}

// The append runs here, so a buffer allocated by the calling module is reallocated and freed by
// the DLL's copy of the library.
void ModuleAppend(CString* pString, LPCSTR lpsz)
{
    *pString += lpsz;
}

void ModuleEmpty(CString* pString)
{
    pString->Empty();
}

// Called from inside the DLL, this reports the DLL's own resource handle, which the test compares
// with the DLL's module handle.
HINSTANCE ModuleResourceHandle()
{
    return AfxGetResourceHandle();
}

// Looks nID up through the DLL's resource handle; returns FALSE when the string is not found
// there.
BOOL ModuleLoadString(UINT nID, CString* pString)
{
    return pString->LoadString(nID);
}

// Returns TRUE only when destroying the window assigned as the app's main window resets m_pMainWnd
// to NULL; returns FALSE if the window cannot be created.
BOOL ModuleDestroyMainWindow()
{
    CWnd* pWnd = new CWnd;
    if (!pWnd->CreateEx(0, AfxRegisterWndClass(0), "module main", WS_POPUP, 0, 0, 50, 50, NULL, NULL))
    {
        delete pWnd;
        return FALSE;
    }
    // The window must be the main window before DestroyWindow runs, or there would be nothing for
    // the destroy path to clear.
    theModuleApp.m_pMainWnd = pWnd;
    pWnd->DestroyWindow();
    // Read before the delete, so only the effect of DestroyWindow is measured.
    BOOL bCleared = theModuleApp.m_pMainWnd == NULL;
    delete pWnd;
    return bCleared;
}

namespace
{
// Counters shared by the view and the frame; ModuleCreateFrame resets them and ModuleFrameCounters
// copies them out.
ModuleFrameCounts g_counts;
// Set before the frame is created, because OnCreate passes its address to SetButtons and both
// OnCmdMsg overrides compare against it.
UINT g_nIDCommand = 0;

class CModuleView : public CView
{
    DECLARE_DYNCREATE(CModuleView)
public:
    void OnDraw(CDC*) override {}
    // Counts only the execution of the command; a non-NULL pHandlerInfo only asks whether a
    // handler exists, so it goes to the base class uncounted.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == g_nIDCommand && nCode == CN_COMMAND && pHandlerInfo == NULL)
        {
            g_counts.nCommands++;
            return TRUE;
        }
        return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    afx_msg void OnKeyDown(UINT, UINT, UINT) { g_counts.nKeys++; }
    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CModuleView, CView)

BEGIN_MESSAGE_MAP(CModuleView, CView)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

class CModuleFrame : public CFrameWnd
{
public:
    CToolBar m_wndToolBar;
    // Counts every key-down before translation, then still passes it to the base class so normal
    // translation and dispatch continue.
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_KEYDOWN)
            g_counts.nPreTranslatedKeys++;
        return CFrameWnd::PreTranslateMessage(pMsg);
    }
    // Each update-UI query for the command is counted and answered by disabling it, so the toolbar
    // button shows disabled.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID == g_nIDCommand && (UINT)nCode == CN_UPDATE_COMMAND_UI)
        {
            g_counts.nIdleUpdates++;
            ((CCmdUI*)pExtra)->Enable(FALSE);
            return TRUE;
        }
        return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        // The toolbar is created before the view so that RecalcLayout can lay out both.
        if (!m_wndToolBar.CreateEx(this))
            return -1;
        m_wndToolBar.SetButtons(&g_nIDCommand, 1);
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(CModuleView);
        // CreateView makes the view from its run-time class, which is why CModuleView is declared
        // DYNCREATE.
        CView* pView = (CView*)CreateView(&context);
        if (pView == NULL)
            return -1;
        // FALSE makes the view active without notifying it of the activation.
        SetActiveView(pView, FALSE);
        RecalcLayout();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModuleFrame, CFrameWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()
} // namespace

HWND ModuleCreateFrame(HWND hWndParent, UINT nIDCommand)
{
    // Each new frame starts from zero counts.
    g_counts = ModuleFrameCounts();
    g_nIDCommand = nIDCommand;
    CModuleFrame* pFrame = new CModuleFrame;
    // Returns NULL when creation fails.
    if (!pFrame->Create(NULL, NULL, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), CWnd::FromHandle(hWndParent)))
        return NULL;
    return pFrame->m_hWnd;
}

ModuleFrameCounts ModuleFrameCounters()
{
    return g_counts;
}
