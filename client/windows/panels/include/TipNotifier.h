// CTipNotifier: holder of the main window's one tip; records the tips until the tip popup is built.
#pragma once

#include <afxwin.h>
#include <vector>

class CTipNotifier
{
public:
    // Shows the text as the tip (an empty text is ignored); here: remembered and logged.
    void ShowTip(const char* pszText);
    // Closes the open tip.
    void CloseTip(CWnd* pWnd);
    const std::vector<CString>& Tips() const { return m_tips; }

private:
    std::vector<CString> m_tips;
};
