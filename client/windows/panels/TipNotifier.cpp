// CTipNotifier: remembers and logs the tips of the main window.
#include "TipNotifier.h"

#include "TraceLog.h"

void CTipNotifier::ShowTip(const char* pszText)
{
    if (pszText == NULL || *pszText == 0)
        return;
    m_tips.push_back(CString(pszText));
    TraceLog("Tip: %s\n", pszText);
}

void CTipNotifier::CloseTip(CWnd* pWnd)
{
    (void)pWnd;
}
