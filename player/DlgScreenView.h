// CDlgScreenView: the replay panel's output window of the screen engine.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CDlgScreenView : public CDialog
{
public:
    enum
    {
        IDD = IDD_SCREEN_VIEW
    };
    BOOL CreateInPanel(CWnd* pPanel) { return Create(IDD, pPanel); }

protected:
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
};
