// The chair's marquee command: the dialog, the conference parameter and the own info bar.
#include "MarqueeCommand.h"

#include "ConfSession.h"
#include "DlgConfInfoBar.h"
#include "DlgMarquee.h"
#include "TraceLog.h"

// The function-local static lives for the process and starts empty. Each dialog therefore opens
// with the text last confirmed.
CString& LastMarqueeText()
{
    static CString s_strText;
    return s_strText;
}

void RunMarqueeCommand(CConfSession& session, CDlgConfInfoBar* pInfoBar)
{
    // Only own user type 0 may set the marquee. Anyone else gets a trace line and no dialog.
    if (session.GetOwnUserType() != 0)
    {
        TraceLog("RunMarqueeCommand: only the chair sets the marquee\n");
        return;
    }
    CDlgMarquee dlg(NULL);
    dlg.m_strText = LastMarqueeText();
    if (dlg.DoModal() != IDOK)
        return;
    LastMarqueeText() = dlg.m_strText;
    // Empty text is sent with flag 0, any other text with flag 1.
    session.SetMarquee(dlg.m_strText, dlg.m_strText.IsEmpty() ? 0 : 1);
    if (pInfoBar != NULL)
        pInfoBar->SetMarquee(dlg.m_strText);
}
