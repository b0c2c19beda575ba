// CTipNotifier: opens the tip popup against the main window, hands new texts to the open one, closes it.
#include "TipNotifier.h"

#include "DlgTipPopup.h"
#include "TraceLog.h"

CTipNotifier::CTipNotifier() : m_pOwner(NULL), m_pPopup(NULL) {}

CTipNotifier::~CTipNotifier()
{
    CloseTip(NULL);
}

void CTipNotifier::ShowTip(const char* pszText)
{
    if (pszText == NULL || *pszText == 0)
        return;
    // The trace log is the record of what the user was told; the notifier keeps no text.
    TraceLog("Tip: %s\n", pszText);
    if (m_pPopup != NULL)
    {
        m_pPopup->SetText(pszText);
        return;
    }
    if (m_pOwner == NULL || m_pOwner->GetSafeHwnd() == NULL)
        return;
    CDlgTipPopup* pPopup = new CDlgTipPopup(pszText, this);
    if (!pPopup->Create(CDlgTipPopup::IDD, m_pOwner))
    {
        delete pPopup;
        return;
    }
    m_pPopup = pPopup;
    CRect rcMain;
    m_pOwner->GetWindowRect(&rcMain);
    pPopup->SetWindowPos(&CWnd::wndTop, rcMain.left, rcMain.bottom - 138, 0, CDlgTipPopup::HEIGHT,
                         SWP_NOACTIVATE);
    pPopup->SetTimer(CDlgTipPopup::TIMER_GROW, CDlgTipPopup::STEP_MS, NULL);
    pPopup->ShowWindow(SW_SHOWNOACTIVATE);
}

void CTipNotifier::CloseTip(CDlgTipPopup* pPopup)
{
    if (pPopup == NULL)
        pPopup = m_pPopup;
    if (pPopup == NULL)
        return;
    if (pPopup == m_pPopup)
        m_pPopup = NULL;
    if (pPopup->GetSafeHwnd() != NULL)
        pPopup->DestroyWindow();
    delete pPopup;
}
