// The chair's marquee command: the dialog, the conference parameter and the own info bar.
#pragma once

#include <afxwin.h>

class CConfSession;
class CDlgConfInfoBar;

// The last text sent (process-wide, empty at start); the dialog opens with it.
CString& LastMarqueeText();

// Runs the marquee dialog for the chair; on OK the text becomes the last text sent, goes to every participant
// as conference parameter 13 (cut to what the parameter holds) and is shown whole on the own info bar.
// Nothing for a user who is not the chair.
void RunMarqueeCommand(CConfSession& session, CDlgConfInfoBar* pInfoBar);
