// CDlgRollCall: the roll-call dialog: an empty hidden window until the roll call is built.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "Moothub.h"
#include "ShellPanel.h"

class CDlgRollCall : public CShellPanel
{
public:
    explicit CDlgRollCall(IConference* pConference, IConfUserList* pUserList, CWnd* pParent);
    enum
    {
        IDD = 452
    };

    void ReloadSkin();
    void UpdateTexts();

    IConference* m_pConference;
    IConfUserList* m_pUserList;
};
