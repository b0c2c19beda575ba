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
    // A child with its template's number as its control id.
    BOOL CreateInPanel(CWnd* pPanel)
    {
        if (!Create(IDD, pPanel))
            return FALSE;
        SetDlgCtrlID(IDD);
        return TRUE;
    }

protected:
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
};
