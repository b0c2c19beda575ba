// CDlgRollCall: the roll-call dialog: an empty hidden window until the roll call is built.
#include "DlgRollCall.h"

CDlgRollCall::CDlgRollCall(IConference* pConference, IConfUserList* pUserList, CWnd* pParent)
    : CShellPanel("CDlgRollCall", IDD), m_pConference(pConference), m_pUserList(pUserList)
{
    // The parent is given again when the window is created.
    (void)pParent;
}

void CDlgRollCall::ReloadSkin()
{
    Record("ReloadSkin");
}

void CDlgRollCall::UpdateTexts()
{
    Record("UpdateTexts");
}
