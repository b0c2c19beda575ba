// CPlayerApp: start-up of the recording player and its application object.
#include "PlayerApp.h"

#include <stdlib.h>

#include "DlgPlayer.h"
#include "LangText.h"
#include "PlayerSettings.h"
#include "SkinConfig.h"
#include "UIFont.h"

CPlayerApp::CPlayerApp() : m_nSkinNumber(0) {}

BOOL CPlayerApp::InitInstance()
{
    AfxInitRichEdit();
    AfxEnableControlContainer();
    Enable3dControls();

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);

    char szModule[MAX_PATH + 1] = {0};
    DWORD n = GetModuleFileNameA(NULL, szModule, MAX_PATH);
    szModule[n < MAX_PATH ? n : MAX_PATH] = '\0';
    char szDrive[_MAX_DRIVE] = {0}, szDir[_MAX_DIR] = {0};
    _splitpath(szModule, szDrive, szDir, NULL, NULL);
    m_strProgramDir.Format("%s%s", szDrive, szDir);

    CString strAppDir = AppDirFromPath(szModule);
    RegisterPlayerCodecs(strAppDir);
    CreateUIFont();

    g_playerValues = ReadPlayerStartupValues(strAppDir);
    m_nSkinNumber = g_playerValues.nSkinNumber;

    // The kit's copy of the paths, then the skin and the language of the configuration INI.
    g_strAppDir = strAppDir;
    GetConfigIniPath();
    GetSkinIniPath();
    LoadSkin();
    SelectLanguage("", g_strAppDir, g_strConfigIni);

    CDlgPlayer dlg(cmdInfo.m_strFileName);
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = NULL;
    return FALSE;
}

int CPlayerApp::ExitInstance()
{
    FreeSkinModule();
    return CWinApp::ExitInstance();
}

CPlayerApp theApp;
