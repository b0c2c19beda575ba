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
    BOOL CreateInPanel(CWnd* pPanel) { return Create(IDD, pPanel); }
    BOOL HasPictureArrived() const { return m_bPictureArrived; }

protected:
    virtual void OnOK() {}
    virtual void OnCancel() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL m_bPictureArrived;
};
