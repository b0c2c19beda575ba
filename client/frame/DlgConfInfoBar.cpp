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
    m_strMarquee = strText;
    if (GetSafeHwnd() != NULL && m_notice.GetSafeHwnd() == NULL)
    {
        CRect rc;
        GetClientRect(&rc);
        m_notice.Create(AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, rc, this, IDC_MARQUEE);
    }
    m_notice.SetNoticeText(strText);
}

void CDlgConfInfoBar::ClearMarquee()
{
    Record("ClearMarquee");
    m_strMarquee.Empty();
    m_notice.SetNoticeText("");
}

void CDlgConfInfoBar::UpdateTexts()
{
    Record("UpdateTexts");
}

void CDlgConfInfoBar::StopTimers()
{
    Record("StopTimers");
}
