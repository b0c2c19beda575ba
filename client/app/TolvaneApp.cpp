// CTolvaneApp: the ordered start-up, the command-line login, the upgrade start, single instance and shutdown.
#include "TolvaneApp.h"

#include <tlhelp32.h>
#include <memory>
#include <string.h>
#include "CmdLoginArgs.h"
#include "ConfSession.h"
#include "DlgAbout.h"
#include "LangText.h"
#include "LoginSequence.h"
#include "LoginErrorText.h"
#include "ProcessLauncher.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "TraceLog.h"
#include "UIFont.h"
#include "UpgradeStart.h"

// Both are read from the login section of the config ini in InitInstance. Login turns on automatic
// login only when both are non-zero.
int g_bAutoLogin = 0;
int g_bVerGarrowin = 0;

// Factories set before InitInstance runs. If either is missing, InitInstance or Login logs it and
// fails.
AppFrameFactory CTolvaneApp::s_pfnCreateFrame = NULL;
LoginDialogsFactory CTolvaneApp::s_pfnCreateLoginDialogs = NULL;
// Named semaphore created by the first running instance and held until its destructor. Every copy
// uses the same name.
const char CTolvaneApp::s_szInstanceSemaphore[] = "Quenlori_7aea7b45-f19c-4093-a061-3fff58e466a7_1";

namespace
{
const uint16_t UPGRADE_QUERY_PORT = 8869;
// Set by the constructor and cleared by the destructor only if it still points at that object.
// GetTolvaneApp returns NULL outside that span.
CTolvaneApp* s_pTolvaneApp = NULL;

void CopyField(char* pszField, const char* pszText)
{
    // Copies at most 259 characters plus the terminator, cutting longer text. Each destination
    // field must hold at least 260 bytes.
    lstrcpynA(pszField, pszText, 260);
}

CString OwnModulePath()
{
    char szPath[MAX_PATH + 1] = {0};
    DWORD n = GetModuleFileNameA(NULL, szPath, MAX_PATH);
    // GetModuleFileNameA returns MAX_PATH when the path was cut, so the terminator is written
    // explicitly in both cases.
    szPath[n < MAX_PATH ? n : MAX_PATH] = '\0';
    return szPath;
}

// The full executable path of another process, "" when it cannot be read.
CString ProcessImagePath(DWORD dwProcessId)
{
    // This access right is enough for QueryFullProcessImageNameA. A process that cannot be opened
    // yields "", which KillDuplicateProcesses treats as not a copy.
    HANDLE hProcess = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwProcessId);
    if (hProcess == NULL)
        return CString();
    char szPath[MAX_PATH + 1] = {0};
    DWORD dwSize = MAX_PATH;
    BOOL bOk = QueryFullProcessImageNameA(hProcess, 0, szPath, &dwSize);
    CloseHandle(hProcess);
    return bOk ? CString(szPath) : CString();
}

// Starts the system's registration tool silently for one of the program's codecs; the result is ignored.
void RegisterCodec(const CString& strDll)
{
    char szSystem[MAX_PATH] = {0};
    UINT n = GetSystemDirectoryA(szSystem, MAX_PATH);
    // 0 means failure, and a result of MAX_PATH or more is the size needed, meaning the directory
    // did not fit.
    if (n == 0 || n >= MAX_PATH)
        return;
    // Only the DLL path is quoted here; Start quotes the tool path itself. Start does not wait, so
    // registration may still be running when start-up continues.
    CProcessLauncher::Start(CString(szSystem) + "\\regsvr32.exe", "/s " + CProcessLauncher::QuoteArg(strDll), TRUE);
}
} // namespace

CTolvaneApp* GetTolvaneApp()
{
    return s_pTolvaneApp;
}

BEGIN_MESSAGE_MAP(CTolvaneApp, CWinApp)
    ON_COMMAND(57664, OnAppAbout)
END_MESSAGE_MAP()

CTolvaneApp::CTolvaneApp()
    : m_nOEMVer(0), m_bLeader(0), m_nCmdConfID(0), m_bCmdLoginKind(0), m_nLastConfID(0), m_bLastLoginKind(0),
      m_pAboutDlg(NULL), m_bCmdLine(0), m_hInstanceSem(NULL), m_pFrame(NULL), m_bMainDialogRan(FALSE)
{
    // Every text buffer starts empty. For example, m_szEventName[0] decides whether InitInstance
    // creates the caller's event.
    memset(m_szServerList, 0, sizeof(m_szServerList));
    memset(m_szCmdUser, 0, sizeof(m_szCmdUser));
    memset(m_szCmdPassword, 0, sizeof(m_szCmdPassword));
    memset(m_szLastServer, 0, sizeof(m_szLastServer));
    memset(m_szLastUser, 0, sizeof(m_szLastUser));
    memset(m_szLastPassword, 0, sizeof(m_szLastPassword));
    memset(m_szEventName, 0, sizeof(m_szEventName));
    s_pTolvaneApp = this;
}

CTolvaneApp::~CTolvaneApp()
{
    if (m_hInstanceSem != NULL)
        CloseHandle(m_hInstanceSem);
    // Both password copies are wiped before the object's memory is released.
    SecureZeroMemory(m_szCmdPassword, sizeof(m_szCmdPassword));
    SecureZeroMemory(m_szLastPassword, sizeof(m_szLastPassword));
    if (s_pTolvaneApp == this)
        s_pTolvaneApp = NULL;
}

void CTolvaneApp::SetLanguage(const CString& strName)
{
    m_strLanguage = SelectLanguage(strName, g_strAppDir, g_strConfigIni);
}

BOOL CTolvaneApp::InitInstance()
{
    // 1. Control container, rich edit, OLE, 3-D controls.
    AfxEnableControlContainer();
    AfxInitRichEdit();
    AfxOleInit();
    Enable3dControls();

    // 2. The program's own path and name.
    CString strModule = OwnModulePath();
    char szName[_MAX_FNAME] = {0};
    // Only the file name without folder or extension is kept. It names the log, so ...\app.exe
    // logs to log\app.log under the program directory.
    _splitpath(strModule, NULL, NULL, szName, NULL);
    CString strProgramName = szName;

    // 3-5. Paths, skin, language, edition settings.
    InitAppPaths();
    LoadSkin();
    SetLanguage("");
    m_bLeader = (int)GetPrivateProfileIntA("OEMVersion", "bLeader", 0, g_strConfigIni);
    m_nOEMVer = (int)GetPrivateProfileIntA("OEMVersion", "OEMVer", 0, g_strConfigIni);

    // 6-7. One instance only.
    if (!ActivateRunningWindow())
        return FALSE;
    // TRUE means the semaphore already existed. This start then ends without holding it, which
    // ExitInstance relies on to leave the shared ini keys alone.
    if (CheckSingleInstance())
        return FALSE;

    // 8-10. Temp folder, codec registration, current directory (results ignored).
    CreateDirectoryA(g_strAppDir + "Temp", NULL);
    RegisterCodec(g_strAppDir + "wmvdmod.dll");
    RegisterCodec(g_strAppDir + "wmvdmoe2.dll");
    SetCurrentDirectoryA(g_strAppDir);

    // 11-14. Log, login settings, UI font, priority.
    g_TraceLog.Open(g_strAppDir + "log\\" + strProgramName + ".log", false);
    g_bAutoLogin = (int)GetPrivateProfileIntA("login", "AutoLogin", 0, g_strConfigIni);
    g_bVerGarrowin = (int)GetPrivateProfileIntA("login", "VerGarrowin", 0, g_strConfigIni);
    CreateUIFont();
    ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);

    // 15. The main frame with its session.
    if (s_pfnCreateFrame == NULL)
    {
        TraceLog("CTolvaneApp::InitInstance no main frame\n");
        return FALSE;
    }
    // pFrame owns the frame until InitInstance returns. m_pFrame is a borrowed pointer that every
    // return path sets back to NULL before the frame is freed.
    std::unique_ptr<IAppFrame> pFrame(s_pfnCreateFrame());
    m_pFrame = pFrame.get();
    TraceLog("CTolvaneApp::InitInstance 1\n");

    // 16-18. Command-line or interactive login.
    m_bCmdLine = ParseCommandLine();
    // A parse result of exactly 1 takes the command-line path, which connects to the given servers
    // first. Any other value starts the interactive login at step 0.
    int nLoggedIn = m_bCmdLine == 1 ? CommandLineStart(g_strAppDir) : Login(g_strAppDir, 0);
    // Returning FALSE from InitInstance ends the program without a message loop of its own.
    if (!nLoggedIn)
    {
        m_pFrame = NULL;
        return FALSE;
    }

    // 19. The caller's event, held while the main window runs.
    HANDLE hEvent = NULL;
    // The event is manual-reset and created unsignalled. Nothing here sets it; the handle is only
    // held while the main dialog runs and closed afterwards.
    if (m_szEventName[0] != '\0')
        hEvent = CreateEventA(NULL, TRUE, FALSE, m_szEventName);

    // 20. The main dialog's modal loop is the program's message loop.
    m_pMainWnd = pFrame->GetMainDialog();
    m_bMainDialogRan = TRUE;
    pFrame->RunMainDialog();
    m_pMainWnd = NULL;

    // 21.
    if (hEvent != NULL)
        CloseHandle(hEvent);
    TraceLog("CTolvaneApp::InitInstance 8\n");
    m_pFrame = NULL;
    return TRUE;
}

int CTolvaneApp::ExitInstance()
{
    // The modeless About box made by OnAppAbout is owned by the app and is destroyed and freed
    // here if it is still open.
    if (m_pAboutDlg != NULL)
    {
        m_pAboutDlg->DestroyWindow();
        delete m_pAboutDlg;
        m_pAboutDlg = NULL;
    }
    FreeSkinModule();
    // The whiteboard limits belong to the running instance: a start that ended before it held the
    // instance semaphore leaves them to the instance that wrote them.
    if (m_hInstanceSem != NULL)
    {
        WritePrivateProfileStringA("AudioConfig", "wMaxOpenDocs", NULL, g_strConfigIni);
        WritePrivateProfileStringA("AudioConfig", "wMaxWBPages", NULL, g_strConfigIni);
    }
    int nCode = CWinApp::ExitInstance();
    // A start that ended before its main window (second instance, refused login) ends with code 0, not with
    // what the last prompt's message left behind.
    return m_bMainDialogRan ? nCode : 0;
}

void CTolvaneApp::OnAppAbout()
{
    // Only one About box exists at a time. An open one is destroyed and replaced, so a repeated
    // command shows a fresh box with the session's current text.
    if (m_pAboutDlg != NULL)
    {
        m_pAboutDlg->DestroyWindow();
        delete m_pAboutDlg;
        m_pAboutDlg = NULL;
    }
    CString strName, strVersion;
    // Without a frame, the box shows an empty name and version.
    if (m_pFrame != NULL)
    {
        strName = m_pFrame->GetSession().m_strClientName;
        strVersion = m_pFrame->GetSession().m_strClientVersionShown;
    }
    m_pAboutDlg = new CDlgAbout(strName, strVersion);
    // Create makes the box modeless: it returns at once, and the box stays until the next
    // OnAppAbout or ExitInstance.
    if (!m_pAboutDlg->Create(CDlgAbout::IDD, NULL))
    {
        delete m_pAboutDlg;
        m_pAboutDlg = NULL;
        return;
    }
    m_pAboutDlg->CenterWindow();
    m_pAboutDlg->ShowWindow(SW_SHOW);
    m_pAboutDlg->BringWindowToTop();
}

BOOL CTolvaneApp::ActivateRunningWindow()
{
    // Looks for a dialog-class top-level window titled with the localized program name. A return
    // of 0 tells InitInstance to stop.
    HWND hWnd = FindWindowA("#32770", GetLangString("IDS_TOLVANE"));
    if (hWnd != NULL)
    {
        HWND hPopup = GetLastActivePopup(hWnd);
        if (IsIconic(hWnd))
            ShowWindow(hWnd, SW_RESTORE);
        // The last active popup gets the focus, so a modal box in the running instance stays in
        // front of its main window.
        SetForegroundWindow(hPopup);
        return 0;
    }
    // No window was found, so copies running without one are ended, freeing their instance
    // semaphore for CheckSingleInstance.
    KillDuplicateProcesses();
    return 1;
}

void CTolvaneApp::KillDuplicateProcesses()
{
    // Another copy is the same executable file, by its full path; a text of the language file never
    // decides which processes end.
    CString strOwnPath = OwnModulePath();
    // Snapshot entries carry only the file name. The name is a quick filter, and the full image
    // path decides the match, so an app.exe in another folder is left running.
    CString strOwnName = strOwnPath.Mid(strOwnPath.ReverseFind('\\') + 1);
    DWORD dwOwnId = GetCurrentProcessId();
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return;
    std::vector<DWORD> ids;
    PROCESSENTRY32 pe;
    pe.dwSize = sizeof(pe);
    for (BOOL bMore = Process32First(hSnapshot, &pe); bMore; bMore = Process32Next(hSnapshot, &pe))
    {
        if (pe.th32ProcessID == dwOwnId || lstrcmpiA(pe.szExeFile, strOwnName) != 0)
            continue;
        if (ProcessImagePath(pe.th32ProcessID).CompareNoCase(strOwnPath) == 0)
            ids.push_back(pe.th32ProcessID);
    }
    CloseHandle(hSnapshot);
    // Processes are ended after the snapshot is closed. The first one that cannot be opened or
    // ended stops the loop, and any later copies keep running.
    for (DWORD dwId : ids)
    {
        HANDLE hProcess = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, dwId);
        BOOL bEnded = hProcess != NULL && TerminateProcess(hProcess, 0);
        if (bEnded)
            WaitForSingleObject(hProcess, 5000); // its semaphore goes with it
        if (hProcess != NULL)
            CloseHandle(hProcess);
        TraceLog("CTolvaneApp::KillDuplicateProcesses %lu %s\n", dwId, bEnded ? "ended" : "failed");
        if (!bEnded)
            break;
    }
}

BOOL CTolvaneApp::CheckSingleInstance()
{
    // Initial and maximum count are both 1. When the name already exists, CreateSemaphoreA still
    // returns a handle and sets ERROR_ALREADY_EXISTS, so that handle is closed and 1 is returned.
    HANDLE hSem = CreateSemaphoreA(NULL, 1, 1, s_szInstanceSemaphore);
    if (hSem != NULL && GetLastError() == ERROR_ALREADY_EXISTS)
    {
        CloseHandle(hSem);
        return 1;
    }
    // The first instance keeps the handle until the destructor. ExitInstance tests it to know this
    // start was the running instance.
    m_hInstanceSem = hSem;
    return 0;
}

int CTolvaneApp::ParseCommandLine()
{
    return ParseCommandLine(__argc, __argv);
}

int CTolvaneApp::ParseCommandLine(int argc, char** argv)
{
    CmdLoginArgs args;
    CString strLogLine;
    // Every field is copied whatever Parse returns. The password in the local args is wiped after
    // its copy, and m_szCmdPassword is wiped in the destructor.
    int nResult = args.Parse(argc, argv, strLogLine);
    TraceLog("%s", (LPCSTR)strLogLine);
    CopyField(m_szServerList, args.szServerList);
    CopyField(m_szCmdUser, args.szUser);
    CopyField(m_szCmdPassword, args.szPassword);
    m_nCmdConfID = args.nConfID;
    m_bCmdLoginKind = args.bLoginKind;
    CopyField(m_szEventName, args.szEventName);
    SecureZeroMemory(args.szPassword, sizeof(args.szPassword));
    return nResult;
}

void CTolvaneApp::ShowPrompt(const CString& strTitle, const CString& strText, int nStyle)
{
    // Prompts are owned by the main dialog when a frame exists; otherwise they have no owner.
    CPromptDlg dlg(strTitle, strText, 0, nStyle, m_pFrame != NULL ? m_pFrame->GetMainDialog() : NULL, CString());
    dlg.DoModal();
}

void CTolvaneApp::ShowLoginError(int nCode, int nSeconds)
{
    ShowPrompt(GetLangString("IDS_TOLVANE"), LoginErrorText(nCode, nSeconds), PROMPT_OK);
}

void CTolvaneApp::CheckUpgrade(const char* pszProgramDir, const char* pszServer, uint16_t wPort)
{
    if (m_pFrame == NULL)
        return;
    UpgradeInfo info;
    memset(&info, 0, sizeof(info));
    // A result of 0 or less means the given server and port returned no upgrade info, and only a
    // prompt is shown.
    if (m_pFrame->GetSession().GetUpgradeInfo(&info, pszServer, wPort) <= 0)
    {
        ShowPrompt(GetLangString("IDS_SYSPOR"), GetLangString("IDS_MES43"), PROMPT_NEWVERSION);
        return;
    }
    CUpgradeStart::Result result = CUpgradeStart(pszProgramDir).Run(info, pszServer, TRUE);
    // Only a failed or refused run shows a prompt; any other result is silent.
    if (result == CUpgradeStart::UPGRADE_FAILED || result == CUpgradeStart::UPGRADE_REFUSED)
        ShowPrompt(GetLangString("IDS_SYSPOR"), GetLangString("IDS_MES42"), PROMPT_NEWVERSION);
}

void CTolvaneApp::PromptUpgrade(const char* pszProgramDir)
{
    if (m_pFrame == NULL)
        return;
    // Unlike CheckUpgrade, this asks the already connected session and runs the upgrade against
    // its current server, with plain OK prompts.
    CConfSession& session = m_pFrame->GetSession();
    UpgradeInfo info;
    memset(&info, 0, sizeof(info));
    if (session.QueryUpgrade(&info) <= 0)
    {
        ShowPrompt(GetLangString("IDS_TOLVANE"), GetLangString("IDS_MES43"), PROMPT_OK);
        return;
    }
    CUpgradeStart::Result result = CUpgradeStart(pszProgramDir).Run(info, session.GetCurrentServer(), FALSE);
    if (result == CUpgradeStart::UPGRADE_FAILED || result == CUpgradeStart::UPGRADE_REFUSED)
        ShowPrompt(GetLangString("IDS_TOLVANE"), GetLangString("IDS_MES42"), PROMPT_OK);
}

BOOL CTolvaneApp::StartUpgradeTool(const CString& strServer, int nPort, int nConfID, int nFilePwd,
                                   const CString& strFileID, const CString& strProgramDir)
{
    return CUpgradeStart(strProgramDir).StartUpgradeTool(strServer, nPort, nConfID, nFilePwd, strFileID);
}

BOOL CTolvaneApp::StartRenewel(const CString& strServer, int nPort, int nConfID, int nFilePwd,
                               const CString& strFileID, const CString& strProgramDir)
{
    return CUpgradeStart(strProgramDir).StartRenewel(strServer, nPort, nConfID, nFilePwd, strFileID);
}

int CTolvaneApp::CommandLineStart(const char* pszProgramDir)
{
    TraceLog("CTolvaneApp::InitInstance 1\n");
    CConfSession& session = m_pFrame->GetSession();
    CString strError;
    // Runs only on the command-line path, before any login dialog, and picks a server from
    // m_szServerList.
    int nResult = session.ConnectBestServer(m_szServerList, strError, 0);
    // -4 leads to the upgrade check on the query port and ends the start without login. Any other
    // negative result shows strError.
    if (nResult == -4)
    {
        CheckUpgrade(pszProgramDir, session.GetCurrentServer(), UPGRADE_QUERY_PORT);
        return 0;
    }
    if (nResult < 0)
    {
        ShowPrompt(GetLangString("IDS_TOLVANE"), strError, PROMPT_OK);
        return 0;
    }
    // The chosen server replaces the list, so the login sequence receives only that one server.
    CopyField(m_szServerList, session.GetCurrentServer());
    // Sets the frame's guest-login flag before the shared Login runs.
    m_pFrame->GetLoginFields().m_bGuestLogin = 1;
    return Login(pszProgramDir, 0);
}

int CTolvaneApp::Login(const char* pszProgramDir, int nFirstStep)
{
    if (m_pFrame == NULL)
        return 0;
    if (s_pfnCreateLoginDialogs == NULL)
    {
        TraceLog("CTolvaneApp::Login no login dialogs\n");
        return 0;
    }
    // The dialogs are built for this call and freed when Login returns. The sequence only borrows
    // the session, fields and dialogs.
    std::unique_ptr<ILoginDialogs> pDialogs(s_pfnCreateLoginDialogs(*m_pFrame));
    CLoginSequence sequence(m_pFrame->GetSession(), m_pFrame->GetLoginFields(), *pDialogs);
    // Command-line values are passed on whenever m_bCmdLine is non-zero, not only when it is 1.
    if (m_bCmdLine)
        sequence.SetCommandLine(m_szServerList, m_szCmdUser, m_szCmdPassword, m_nCmdConfID, m_bCmdLoginKind);
    sequence.SetAutoLogin(g_bVerGarrowin != 0 && g_bAutoLogin != 0);
    int nLoggedIn = sequence.Run(nFirstStep);
    // The upgrade request is handled before the login result is checked, so it also runs after a
    // failed login.
    if (sequence.GetUpgrade() == CLoginSequence::UPGRADE_PROMPT)
        PromptUpgrade(pszProgramDir);
    else if (sequence.GetUpgrade() == CLoginSequence::UPGRADE_CHECK)
        CheckUpgrade(pszProgramDir, m_pFrame->GetSession().GetCurrentServer(), UPGRADE_QUERY_PORT);
    // A stopped sequence ends other copies of this executable by the same full-path match.
    if (sequence.Stopped())
        KillDuplicateProcesses();
    if (!nLoggedIn)
        return 0;
    // Last-used values are kept only after a successful login. The sequence's password text is
    // then zeroed in place, and its length is set to 0.
    CopyField(m_szLastUser, sequence.m_strLastUser);
    CopyField(m_szLastPassword, sequence.m_strLastPassword);
    CopyField(m_szLastServer, sequence.m_strLastServer);
    m_nLastConfID = sequence.m_nLastConfID;
    m_bLastLoginKind = sequence.m_bLastKind;
    SecureZeroMemory(sequence.m_strLastPassword.GetBuffer(0), sequence.m_strLastPassword.GetLength());
    sequence.m_strLastPassword.ReleaseBuffer(0);
    return 1;
}
