// CTolvaneApp: the main program's application object: start-up, login from the command line, upgrade
// start, single instance, About box and shutdown.
#pragma once

#include <afxwin.h>
#include <stdint.h>
#include "AppFrame.h"
#include "LoginDialogs.h"
#include "Moothub.h"

class CDlgAbout;

// The configuration INI's login switches (section login, AutoLogin and VerGarrowin), read at start-up.
extern int g_bAutoLogin;
extern int g_bVerGarrowin;

class CTolvaneApp : public CWinApp
{
public:
    CTolvaneApp();
    virtual ~CTolvaneApp();

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // The main frame's maker; the program sets it before InitInstance runs.
    static AppFrameFactory s_pfnCreateFrame;
    // The maker of the login dialogs (login dialog, room and server pages, prompts); the program sets it.
    static LoginDialogsFactory s_pfnCreateLoginDialogs;
    // The semaphore that tells this program runs (the document converter tests for it too).
    static const char s_szInstanceSemaphore[];

    afx_msg void OnAppAbout();
    // 0 when another instance's main window was found and brought to the front, else 1.
    BOOL ActivateRunningWindow();
    // Ends the other processes that run this program's executable (same full path), never this one.
    void KillDuplicateProcesses();
    // 0 when this is the only instance (the semaphore is held from now on), 1 when it already existed.
    BOOL CheckSingleInstance();

    // 1 when the command line is a login command line (its fields are stored), else 0.
    int ParseCommandLine();
    int ParseCommandLine(int argc, char** argv);
    void ShowLoginError(int nCode, int nSeconds);
    void CheckUpgrade(const char* pszProgramDir, const char* pszServer, uint16_t wPort);
    void PromptUpgrade(const char* pszProgramDir);
    BOOL StartUpgradeTool(const CString& strServer, int nPort, int nConfID, int nFilePwd, const CString& strFileID,
                          const CString& strProgramDir);
    BOOL StartRenewel(const CString& strServer, int nPort, int nConfID, int nFilePwd, const CString& strFileID,
                      const CString& strProgramDir);
    // The login sequence: 1 when the user is in a room, 0 when the program is to end.
    int Login(const char* pszProgramDir, int nFirstStep);
    // The command-line start: server choice, then the login sequence. 1 in a room, 0 to end.
    int CommandLineStart(const char* pszProgramDir);
    void SetLanguage(const CString& strName);

    CString m_strLanguage;
    int m_nOEMVer;
    int m_bLeader;
    char m_szServerList[260];
    char m_szCmdUser[260];
    char m_szCmdPassword[260];
    int m_nCmdConfID;
    uint8_t m_bCmdLoginKind;
    // What the last successful login used, for a later relogin (the kind and the secret actually used).
    char m_szLastServer[260];
    char m_szLastUser[260];
    char m_szLastPassword[260];
    int m_nLastConfID;
    uint8_t m_bLastLoginKind;
    CDlgAbout* m_pAboutDlg;
    char m_szEventName[260];
    int m_bCmdLine;
    HANDLE m_hInstanceSem;
    // The main frame while InitInstance runs, else NULL.
    IAppFrame* m_pFrame;
    BOOL m_bMainDialogRan;

protected:
    // The prompt of the start-up: the program's name as title, OK only, parented to the main dialog.
    void ShowPrompt(const CString& strTitle, const CString& strText, int nStyle);

    DECLARE_MESSAGE_MAP()
};

// Set while the program runs (the one application object).
CTolvaneApp* GetTolvaneApp();
