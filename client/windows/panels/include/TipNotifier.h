// CTipNotifier: holder of the main window's one tip popup: shows a tip, updates the open one, closes it.
#pragma once

#include <afxwin.h>

class CDlgTipPopup;

class CTipNotifier
{
public:
    CTipNotifier();
    ~CTipNotifier();
    // The window the popups belong to and are placed against (the main window); without one no popup opens.
    void SetOwnerWindow(CWnd* pOwner) { m_pOwner = pOwner; }
    // Shows the text as the tip (an empty text is ignored): the open popup takes it, else a new one opens.
    void ShowTip(const char* pszText);
    // Destroys the given popup (forgotten when it is the open one), or with NULL the open one.
    void CloseTip(CDlgTipPopup* pPopup);
    CDlgTipPopup* GetOpenTip() const { return m_pPopup; }

private:
    CWnd* m_pOwner;
    CDlgTipPopup* m_pPopup;
};
