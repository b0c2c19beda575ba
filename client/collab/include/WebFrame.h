// CWebFrame: the co-browsing frame: an empty child window until co-browsing is built.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "ConfCommand.h"
#include "ShellPanel.h"

class CWebFrame : public CShellPanel
{
public:
    CWebFrame();
    enum
    {
        IDD = 0
    };

    void SetConfCommand(IConfCommand* pCommand);
    void ReloadSkin();
    void StopBrowsing();
    void SetAddress(const CString& strAddress);
    // The address shown now (empty before any).
    CString GetAddress() const { return m_strAddress; }
    void OpenAddress();
    void RefreshPage();

    IConfCommand* m_pCommand = NULL;
    CString m_strAddress;
};
