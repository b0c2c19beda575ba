// The table of supported camera models and the factory that makes a controller for one of them.
#pragma once

#include "CameraCtrl.h"

class CWnd;

// One row of the model table; the type equals the row number, which is the factory's model index
// (the device settings store it plus one, 0 = no camera).
struct CameraModelInfo
{
    int nType;
    char szName[32];
};

extern const CameraModelInfo CameraModelTable[10];

int GetCameraModelCount();

// Copies the name of model nIndex with its NUL into pszBuffer and returns its length, when the model
// exists and the buffer holds the name and its NUL; otherwise returns 0 and leaves the buffer untouched.
int GetCameraModelName(int nIndex, char* pszBuffer, unsigned int nSize);

// Makes the controller of model nIndex (0-9) for bus address byAddress; NULL for an unknown model or
// when the controller could not be created.
CCameraCtrl* CreateCameraCtrl(int nIndex, BYTE byAddress, CWnd* pParent);

// Deletes the controller *ppCtrl points to, if any, and sets the pointer to NULL.
void DestroyCameraCtrl(CCameraCtrl** ppCtrl);
