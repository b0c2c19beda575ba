// The whiteboard library's two exports.
#include <afxwin.h>

#include "WBApp.h"
#include "WBDataCtr.h"
#include "WBLog.h"

extern "C" CWBDataCtr* WINAPI InitTolvDataCtr(CWnd* pParent)
{
    WBApp().SetUp();
    // The host's window object belongs to the host's copy of the library: only its handle is used here.
    HWND hWndParent = pParent != NULL ? pParent->m_hWnd : NULL;
    CWBDataCtr* pCtr = new CWBDataCtr;
    if (hWndParent == NULL || !::IsWindow(hWndParent) || !pCtr->Init(hWndParent))
    {
        WB_LOG("InitTolvDataCtr Failed \n");
        pCtr->Uninit();
        delete pCtr;
        return NULL;
    }
    WB_LOG("InitTolvDataCtr Init Success \n");
    return pCtr;
}

extern "C" int WINAPI DestroyTolvDataCtr(CWBDataCtr* pCtr)
{
    if (pCtr == NULL)
        return 1;
    WB_LOG("DestroyTolvDataCtr  \n");
    pCtr->Uninit();
    delete pCtr;
    return 1;
}
