// CUpgradeApp: the upgrader's application object: reads the command line, language and font, runs the window.
#pragma once

#include <afxwin.h>

#include "UpgradeArgs.h"

// The upgrade request of the command line.
extern UpgradeArgs g_upgradeArgs;

class CUpgradeApp : public CWinApp
{
public:
    CUpgradeApp();

    // Reads __argc/__argv into g_upgradeArgs; FALSE when the program must end without a window.
    BOOL ParseUpgradeArgs();

    virtual BOOL InitInstance();
    // The program's exit code: CUpgradeDlg::Outcome.
    virtual int ExitInstance();

    CString m_strLanguage; // the language name chosen at start-up

private:
    int m_nExitCode;
};
