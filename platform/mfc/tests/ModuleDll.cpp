// The test DLL's side: strings made, grown and emptied with the DLL's copy of the library.
#define MFC_TEST_MODULE_BUILD
#include "ModuleDll.h"

#include <afxwin.h>

namespace
{
// The DLL's own application object, as a DLL with windows of its own has.
CWinApp theModuleApp("mfc_test_module");
} // namespace

CString ModuleMakeString(LPCSTR lpsz)
{
    return CString(lpsz);
}

CString ModuleEmptyString()
{
    return CString();
}

void ModuleAppend(CString* pString, LPCSTR lpsz)
{
    *pString += lpsz;
}

void ModuleEmpty(CString* pString)
{
    pString->Empty();
}

HINSTANCE ModuleResourceHandle()
{
    return AfxGetResourceHandle();
}

BOOL ModuleLoadString(UINT nID, CString* pString)
{
    return pString->LoadString(nID);
}

BOOL ModuleDestroyMainWindow()
{
    CWnd* pWnd = new CWnd;
    if (!pWnd->CreateEx(0, AfxRegisterWndClass(0), "module main", WS_POPUP, 0, 0, 50, 50, NULL, NULL))
    {
        delete pWnd;
        return FALSE;
    }
    theModuleApp.m_pMainWnd = pWnd;
    pWnd->DestroyWindow();
    BOOL bCleared = theModuleApp.m_pMainWnd == NULL;
    delete pWnd;
    return bCleared;
}
