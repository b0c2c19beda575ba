// The progress window as the tests drive it, and the scripted transfer.
#include "UpgradeTestWindow.h"

#include <afxcmn.h>

#include "DialogFont.h"
#include "LangText.h"
#include "SkinConfig.h"

const char kTestFileGuid[] = "6b29fc40-ca47-1067-b31d-00dd010662da";

// Every call is counted and its arguments are kept for the test to check. Exactly 16 bytes of the
// file id are copied, since it is held as raw bytes with no terminator. The dialog gets nTaskId
// back as the task id, which is -3 unless the test sets it.
int CScriptedTransfer::RecFile(int nConf, const char* szFileId, DWORD dwAccess, const char** paths,
                               const char* szServerIp, WORD wServerPort, int nFiles, int nCmp, WORD wExtraValue)
{
    ++nRecFiles;
    ConfiD = nConf;
    fileId.assign(szFileId, 16);
    dwFilepWd = dwAccess;
    // Only the first path is kept, even when nFiles is larger.
    path = paths[0];
    server = szServerIp;
    wPort = wServerPort;
    nCount = nFiles;
    cmpFlag = nCmp;
    wExtra = wExtraValue;
    return nTaskId;
}

DWORD CScriptedTransfer::GetRecProgress(int nId, int* pnCurrent, int* pnPercent, int* pnDone)
{
    (void)nId;
    // With no script, each poll reports FILE_TASK_WAITING with percent 1 and done 0.
    Step s = {FILE_TASK_WAITING, 1, 0};
    // The index is clamped to the last step. With three steps, polls 0 to 2 return steps 0 to 2,
    // and every later poll returns step 2 again.
    if (!steps.empty())
        s = steps[nNext < steps.size() ? nNext : steps.size() - 1];
    ++nNext;
    // A negative nPercent leaves the caller's outputs as they were, as happens for a task the
    // library does not hold.
    if (s.nPercent >= 0)
    {
        *pnCurrent = 0;
        *pnPercent = s.nPercent;
        *pnDone = s.nDone;
    }
    return s.dwStatus;
}

int CScriptedTransfer::StopRec(int nId)
{
    // Every stopped task id is kept in call order, so a test can check both how many stops there
    // were and which ids they named.
    stops.push_back(nId);
    return 1;
}

CDrivenUpgradeDlg::CDrivenUpgradeDlg(const UpgradeArgs& args, CFerrymoorLink* pTransfer, CInstallerCheck* pCheck)
    : CUpgradeDlg(args, pTransfer, pCheck)
{
    m_dwEndPauseMs = 0;
}

CString CDrivenUpgradeDlg::Text(UINT nID)
{
    CString str;
    GetDlgItemText(nID, str);
    return str;
}

// Control 1000 is read as a progress bar: PBM_GETPOS returns its current position.
int CDrivenUpgradeDlg::BarPos() { return (int)GetDlgItem(1000)->SendMessage(PBM_GETPOS, 0, 0); }

// Only the control's own WS_VISIBLE bit is tested, so a control counts as shown even while its
// parent window is hidden.
bool CDrivenUpgradeDlg::Shown(UINT nID) { return (GetDlgItem(nID)->GetStyle() & WS_VISIBLE) != 0; }

// The language name is written to the ini file before SelectLanguage reads it. g_strLangFile is
// emptied first so that a name matching no file leaves it empty and gives false, rather than
// keeping an earlier test's language.
bool SetUpUpgraderUi(const std::string& configIni, const char* pszLanguage)
{
    GetAppDir();
    g_strConfigIni = configIni.c_str();
    WritePrivateProfileStringA("Language", "Language", pszLanguage, configIni.c_str());
    g_strLangFile.Empty();
    SelectLanguage("", g_strAppDir, g_strConfigIni);
    CreateDialogFont();
    // The upgrader's pictures are taken from the running test executable's own module.
    g_hSkinModule = GetModuleHandleA(NULL);
    return !g_strLangFile.IsEmpty();
}

void TearDownUpgraderUi()
{
    g_hSkinModule = NULL;
    g_strLangFile.Empty();
}

// The arguments are built as the program's eight-entry argv and parsed by ParseUpgradeArgs, so a
// test's request goes through the same parsing as a real start. The strings own the buffers that
// argv points into and outlive the parse.
UpgradeArgs MakeUpgradeArgs(const std::string& target, WORD wPort, int bHideCancel)
{
    UpgradeArgs args;
    std::string port = std::to_string(wPort), conf = std::to_string(kTestConfId),
                access = std::to_string(kTestAccess), hide = std::to_string(bHideCancel);
    std::string argv0 = "Interwel.exe", server = "127.0.0.1", guid = kTestFileGuid, path = target;
    char* argv[] = {&argv0[0], &server[0], &port[0], &conf[0], &access[0], &guid[0], &path[0], &hide[0]};
    ParseUpgradeArgs(8, argv, &args);
    return args;
}
