// CDlgConfInfoBar: the conference info bar in its least form: conference name, member count and marquee
// recorded, no clock or marquee display yet.
#pragma once

#include <afxwin.h>
#include "ShellPanel.h"

class CDlgConfInfoBar : public CShellPanel
{
public:
    explicit CDlgConfInfoBar(CWnd* pParent);
    enum
    {
        IDD = 103
    };

    void SetConfName(const CString& strName);
    void SetMemberCount(int nCount);
    void SetMarquee(const CString& strText);
    void ClearMarquee();
    void StopTimers();

    CString m_strConfName;
    int m_nMembers;
};
