// CDlgMediaView: the replay panel's output window of the stream engine.
#pragma once

#include <afxwin.h>

#include "resource.h"

class CDlgMediaView : public CDialog
{
public:
    enum
    {
        IDD = IDD_MEDIA_VIEW
    };
    CDlgMediaView() : m_bPictureArrived(FALSE) {}
    // A child with its template's number as its control id.
    BOOL CreateInPanel(CWnd* pPanel)
    {
        if (!Create(IDD, pPanel))
            return FALSE;
        SetDlgCtrlID(IDD);
        return TRUE;
    }
    BOOL HasPictureArrived() const { return m_bPictureArrived; }

protected:
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL m_bPictureArrived;
};
