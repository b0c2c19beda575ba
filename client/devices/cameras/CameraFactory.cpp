// The table of supported camera models and the factory that makes a controller for one of them.
#include "CameraFactory.h"
#include "CameraPelcoD.h"
#include "CameraPelcoP.h"
#include "CameraPelcoP1.h"
#include "CameraPelcoSd.h"
#include "CameraSonyEvi.h"
#include "CameraSu301p.h"
#include "CameraSu320.h"
#include "CameraTac.h"
#include "CameraVcC50i.h"
#include "CameraVideotrecPwt.h"

#include <string.h>

// The row order is the order of models in the dialog's model list, after its "none" entry. nType
// picks the class in NewController, and here it equals the row index.
const CameraModelInfo CameraModelTable[10] = {
    {0, "SONY_EVI"}, {1, "SU_320"},  {2, "SU_301P"}, {3, "TAC"},      {4, "VIDEOTREC_PWT"},
    {5, "PELCO_D"},  {6, "VC_C50i"}, {7, "PELCO_P"}, {8, "PELCO_P1"}, {9, "PELCO_SD"},
};

namespace
{
// The count comes from the array's size, so GetCameraModelCount changes only if rows are added or
// removed.
const int MODEL_COUNT = sizeof(CameraModelTable) / sizeof(CameraModelTable[0]);

CCameraCtrlBase* NewController(int nType)
{
    switch (nType)
    {
    case 0:
        return new CCameraSonyEvi;
    case 1:
        return new CCameraSu320;
    case 2:
        return new CCameraSu301p;
    case 3:
        return new CCameraTac;
    case 4:
        return new CCameraVideotrecPwt;
    case 5:
        return new CCameraPelcoD;
    case 6:
        return new CCameraVcC50i;
    case 7:
        return new CCameraPelcoP;
    case 8:
        return new CCameraPelcoP1;
    case 9:
        return new CCameraPelcoSd;
    default:
        // A type with no case gives NULL, and CreateCameraCtrl then returns NULL as well.
        return NULL;
    }
}
} // namespace

int GetCameraModelCount()
{
    return MODEL_COUNT;
}

int GetCameraModelName(int nIndex, char* pszBuffer, unsigned int nSize)
{
    // The function returns 0 for a bad index, a null buffer, or a buffer too small for the name
    // and its terminator. For example, "TAC" needs nSize of at least 4.
    if (nIndex < 0 || nIndex >= MODEL_COUNT || !pszBuffer)
        return 0;
    size_t nLength = strlen(CameraModelTable[nIndex].szName);
    if (nSize <= nLength)
        return 0;
    memcpy(pszBuffer, CameraModelTable[nIndex].szName, nLength + 1);
    return static_cast<int>(nLength);
}

CCameraCtrl* CreateCameraCtrl(int nIndex, BYTE byAddress, CWnd* pParent)
{
    if (nIndex < 0 || nIndex >= MODEL_COUNT)
        return NULL;
    // The caller owns the result and frees it through DestroyCameraCtrl. If Create fails, the
    // controller is deleted here and NULL is returned.
    CCameraCtrlBase* pCtrl = NewController(CameraModelTable[nIndex].nType);
    if (!pCtrl)
        return NULL;
    if (!pCtrl->Create(pParent))
    {
        delete pCtrl;
        return NULL;
    }
    pCtrl->SetAddress(byAddress);
    return pCtrl;
}

void DestroyCameraCtrl(CCameraCtrl** ppCtrl)
{
    // The caller's pointer is set to NULL, so a second call on it does nothing.
    if (ppCtrl && *ppCtrl)
    {
        delete *ppCtrl;
        *ppCtrl = NULL;
    }
}
