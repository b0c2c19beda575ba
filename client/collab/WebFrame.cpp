// CWebFrame: the co-browsing frame: an empty child window until co-browsing is built.
#include "WebFrame.h"

CWebFrame::CWebFrame()
    : CShellPanel("CWebFrame", IDD)
{
}

void CWebFrame::SetConfCommand(IConfCommand* pCommand)
{
    m_pCommand = pCommand;
}

void CWebFrame::ReloadSkin()
{
    Record("ReloadSkin");
}

void CWebFrame::SetAddress(const CString& strAddress)
{
    m_strAddress = strAddress;
    Record("SetAddress %s", (LPCSTR)strAddress);
}

void CWebFrame::OpenAddress()
{
    Record("OpenAddress");
}

void CWebFrame::RefreshPage()
{
    Record("RefreshPage");
}

void CWebFrame::StopBrowsing()
{
    Record("StopBrowsing");
}
