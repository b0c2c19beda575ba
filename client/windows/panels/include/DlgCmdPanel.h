// CDlgCmdPanel: the command panel (template 170): an empty hidden window until it is built.
#pragma once

#include <afxwin.h>
#include "ShellPanel.h"

class CDlgCmdPanel : public CShellPanel
{
public:
    CDlgCmdPanel();
    enum
    {
        IDD = 170
    };

    void ReloadSkin();
    void UpdateLangText();
};

// The one command panel of the program (NULL until the main window has made it).
extern CDlgCmdPanel* g_pCmdPanel;
