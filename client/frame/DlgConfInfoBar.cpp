// CDlgConfInfoBar: the info bar's least form: stored values and recorded calls.
#include "DlgConfInfoBar.h"

CDlgConfInfoBar::CDlgConfInfoBar(CWnd* pParent) : CShellPanel("CDlgConfInfoBar", IDD), m_nMembers(0)
{
    (void)pParent;
}

void CDlgConfInfoBar::SetConfName(const CString& strName)
{
    m_strConfName = strName;
    Record("SetConfName %s", (LPCSTR)strName);
}

void CDlgConfInfoBar::SetMemberCount(int nCount)
{
    m_nMembers = nCount;
    Record("SetMemberCount %d", nCount);
}

void CDlgConfInfoBar::SetMarquee(const CString& strText)
{
    Record("SetMarquee %s", (LPCSTR)strText);
}

void CDlgConfInfoBar::ClearMarquee()
{
    Record("ClearMarquee");
}

void CDlgConfInfoBar::StopTimers()
{
    Record("StopTimers");
}
