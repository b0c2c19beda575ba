// CUpgradeApp: start-up of the upgrader and the application object.
#include "UpgradeApp.h"

#include <stdlib.h>

#include "DialogFont.h"
#include "FerrymoorLink.h"
#include "InstallerCheck.h"
#include "LangText.h"
#include "SkinConfig.h"
#include "UpgradeDlg.h"

UpgradeArgs g_upgradeArgs;

CUpgradeApp::CUpgradeApp() : m_nExitCode(CUpgradeDlg::OUTCOME_CLOSED) {}

BOOL CUpgradeApp::ParseUpgradeArgs() { return ::ParseUpgradeArgs(__argc, __argv, &g_upgradeArgs); }

BOOL CUpgradeApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();
    if (!ParseUpgradeArgs())
    {
        m_nExitCode = CUpgradeDlg::OUTCOME_BAD_ARGUMENTS;
        return FALSE;
    }
    GetAppDir();
    GetConfigIniPath();
    m_strLanguage = SelectLanguage("", g_strAppDir, g_strConfigIni);
    CreateDialogFont();
    // The upgrader carries its frame and button pictures in its own resources instead of a skin library.
    g_hSkinModule = AfxGetResourceHandle();

    // Without the transfer library the window says the download failed and ends.
    CFerrymoorLink transfer;
    CFerrymoorLink* pTransfer = transfer.Load(g_strAppDir) ? &transfer : NULL;
    CInstallerCheck check;
    check.LoadFromIni(g_strConfigIni);

    CUpgradeDlg dlg(g_upgradeArgs, pTransfer, &check);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;
    m_nExitCode = dlg.GetOutcome();
    g_hSkinModule = NULL;
    return FALSE;
}

int CUpgradeApp::ExitInstance()
{
    CWinApp::ExitInstance();
    return m_nExitCode;
}

CUpgradeApp theApp;
