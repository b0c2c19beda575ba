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
    void OpenAddress();
    void RefreshPage();

    IConfCommand* m_pCommand = NULL;
};
