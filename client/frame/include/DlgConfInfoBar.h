// CDlgConfInfoBar: the conference info bar in its least form: conference name, member count and marquee
// recorded, the marquee scrolling; no clock yet.
#pragma once

#include <afxwin.h>
#include "ScrollNoticeWnd.h"
#include "ShellPanel.h"

class CDlgConfInfoBar : public CShellPanel
{
public:
    explicit CDlgConfInfoBar(CWnd* pParent);
    enum
    {
        IDD = 103,
        IDC_MARQUEE = 1200,
    };

    void SetConfName(const CString& strName);
    void SetMemberCount(int nCount);
    void SetMarquee(const CString& strText);
    void ClearMarquee();
    // Re-reads the bar's texts from the current language file.
    void UpdateTexts();
    void StopTimers();

    CString m_strConfName;
    // The marquee as shown, scrolling in its own child across the bar.
    CString m_strMarquee;
    CScrollNoticeWnd m_notice;
    int m_nMembers;
};
