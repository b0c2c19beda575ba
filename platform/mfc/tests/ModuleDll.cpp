// The test DLL's side: strings made, grown and emptied with the DLL's copy of the library.
#define MFC_TEST_MODULE_BUILD
#include "ModuleDll.h"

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
