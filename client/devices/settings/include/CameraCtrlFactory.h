// ICameraCtrlFactory: how the device settings make and destroy a serial camera controller; Default() uses
// the camera library's model table, tests give their own.
#pragma once

#include <windows.h>

class CCameraCtrl;
class CWnd;

class ICameraCtrlFactory
{
public:
    virtual ~ICameraCtrlFactory() {}
    // The controller of model nModel (0-9) for bus address byAddress; NULL when it cannot be made.
    virtual CCameraCtrl* Create(int nModel, BYTE byAddress, CWnd* pParent) = 0;
    // Deletes *ppCtrl, if any, and sets it to NULL.
    virtual void Destroy(CCameraCtrl** ppCtrl) = 0;

    static ICameraCtrlFactory* Default();
};
