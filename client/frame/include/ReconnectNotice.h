// CReconnectNotice: the notice shown while the connection to the conference server is lost (template 472,
// modeless, over the desktop); the relogin itself is not built yet.
#pragma once

#include <afxwin.h>

class CReconnectNotice : public CDialog
{
public:
    CReconnectNotice();
    enum
    {
        IDD = 472
    };
    // Creates and shows the notice; FALSE when its window could not be made.
    BOOL Open();

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
};
