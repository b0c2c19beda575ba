// The whiteboard library's application object: its set-up at the first export.
#include "WBApp.h"

#include "SkinConfig.h"
#include "UIFont.h"
#include "WBLog.h"
#include "WBSettings.h"
#include "WBUtil.h"

namespace
{
// The library's single application object.
CWBApp theApp;
} // namespace

CWBApp& WBApp()
{
    return theApp;
}

CWBApp::CWBApp() : CWinApp("Slatemill"), m_bSetUp(FALSE) {}

void CWBApp::SetUp()
{
    // Later calls return at once; the flag is set before the work, so a call made during set-up
    // does not start it again.
    if (m_bSetUp)
        return;
    m_bSetUp = TRUE;
    InitAppPaths();
    LoadSkin();
    WBAppSettings s = ReadWBAppSettings(g_strAppDir);
    g_bKPVersion = s.nKPVersion;
    g_strDownloadDir = s.strDownloadDir;
    // Both temporary directories sit under the application directory, joined with no separator
    // added.
    g_strWBTempDir = g_strAppDir + "Temp\\WBTemp";
    g_strSaveTempDir = g_strAppDir + "Temp\\SaveTemp";
    WBWorkDir dirs[4];
    // At most four working directories; each missing one that cannot be made shows its failure
    // text in a message box, and set-up goes on.
    int n = WBWorkDirs(g_strAppDir, g_strDownloadDir, dirs, 4);
    for (int i = 0; i < n; i++)
        if (::GetFileAttributesA(dirs[i].strPath) == INVALID_FILE_ATTRIBUTES &&
            !::CreateDirectoryA(dirs[i].strPath, NULL))
            ::MessageBoxA(NULL, dirs[i].pszFailure, "", MB_OK);
    ::CreateDirectoryA(g_strAppDir + "log", NULL);
    // The log directory is made just above; its creation result is not checked.
    WBLog().Open(g_strAppDir + "log\\TolvDataCtr.log", FALSE);
    WB_LOG("TolvDataCtr Start \n");
}
