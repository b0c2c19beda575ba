// CWinApp, CCommandLineInfo, AfxWinMain and the application-wide helpers.
#include "WinState.h"

#include <ole2.h>
#include <stdlib.h>

// Sets up this module's application object, starts it and offers application-wide helpers. The
// CWinApp constructor registers the object as the module's application and as the current thread's
// CWinThread, so it must exist before AfxWinMain runs, which otherwise returns -1. AfxWinMain
// stores the startup arguments and registers the common controls. It then calls InitApplication,
// InitInstance, and then Run or ExitInstance, and finally frees the thread's temporary wrappers.
// Message boxes first go to the modal hook; otherwise they get an owner and a default icon.
// ParseCommandLine splits __argv into flags and parameters for CCommandLineInfo::ParseParam.
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace
{
// The application object of this module (a DLL has its own, as an MFC regular DLL does).
CWinApp* g_pApp = NULL;

// Gives the module's file name without folder or last extension, e.g. "C:\Tools\app.v2.exe" gives
// "app.v2". It is empty when the call fails or the path fills the buffer.
CString ModuleTitle()
{
    char szPath[MAX_PATH];
    DWORD n = GetModuleFileNameA(AfxGetInstanceHandle(), szPath, sizeof szPath);
    if (n == 0 || n >= sizeof szPath)
        return CString();
    CString strPath(szPath);
    // With no backslash ReverseFind gives -1, so Mid(0) keeps the whole path.
    int nSlash = strPath.ReverseFind('\\');
    CString strName = strPath.Mid(nSlash + 1);
    int nDot = strName.ReverseFind('.');
    return nDot >= 0 ? strName.Left(nDot) : strName;
}
} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_hInstance(NULL), m_hPrevInstance(NULL), m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL),
      m_pszHelpFilePath(NULL), m_pszProfileName(NULL), m_pszRegistryKey(NULL)
{
    // AfxGetApp and AfxGetThread read these two pointers.
    g_pApp = this;
    AfxGetWinThreadState()->pCurrentThread = this;
    // This is the pseudo-handle, which ~CWinThread recognises and does not close.
    m_hThread = ::GetCurrentThread();
    m_nThreadID = ::GetCurrentThreadId();
    // The object is not freed by Delete when the thread ends.
    m_bAutoDelete = FALSE;
    m_hInstance = AfxGetInstanceHandle();
    m_strExeName = ModuleTitle();
    // A NULL name falls back to the module title.
    m_strAppName = lpszAppName != NULL ? CString(lpszAppName) : m_strExeName;
    m_pszAppName = m_strAppName;
    m_pszExeName = m_strExeName;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = NULL;
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    // After WM_QUIT, msgCur holds the code given to PostQuitMessage.
    return (int)AfxGetWinThreadState()->msgCur.wParam;
}

int CWinApp::Run()
{
    // A dialog program whose main dialog has already ended has nothing left to run.
    if (m_pMainWnd == NULL)
        AfxPostQuitMessage(0);
    // With a quit message posted, the loop pulls it first and returns ExitInstance, here 0.
    return CWinThread::Run();
}

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    (void)nIDPrompt;
    AFX_MODAL_REQUEST req = {afxModalBefore, NULL, 0, lpszPrompt, m_pszAppName, nType};
    INT_PTR nResult = 0;
    // When the hook answers, its result is returned and no box is shown.
    if (AfxCallModalHook(&req, &nResult))
        return (int)nResult;
    CWnd* pMainWnd = AfxGetMainWnd();
    // GetSafeHwnd gives NULL with no main window. Otherwise the last active popup becomes the
    // owner, so the box sits above a dialog open on the main window.
    HWND hWndOwner = pMainWnd->GetSafeHwnd();
    if (hWndOwner != NULL)
        hWndOwner = ::GetLastActivePopup(hWndOwner);
    if ((nType & MB_ICONMASK) == 0)
    {
        // An icon is only added when none is given: MB_YESNO gets MB_ICONQUESTION, while
        // MB_RETRYCANCEL stays without one.
        switch (nType & MB_TYPEMASK)
        {
        case MB_OK:
        case MB_OKCANCEL:
            nType |= MB_ICONEXCLAMATION;
            break;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            nType |= MB_ICONQUESTION;
            break;
        default:
            break;
        }
    }
    return ::MessageBox(hWndOwner, lpszPrompt, m_pszAppName, nType);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    // Starts at 1 to skip the program name. For example, "/Embedding" reaches ParseParam as
    // "Embedding" with bFlag TRUE.
    for (int i = 1; i < __argc; i++)
    {
        LPCTSTR pszParam = __argv[i];
        BOOL bFlag = FALSE;
        BOOL bLast = i == __argc - 1;
        if (pszParam[0] == '-' || pszParam[0] == '/')
        {
            bFlag = TRUE;
            ++pszParam;
        }
        rCmdInfo.ParseParam(pszParam, bFlag, bLast);
    }
}

CCommandLineInfo::CCommandLineInfo()
    : m_nShellCommand(FileNew), m_bShowSplash(TRUE), m_bRunEmbedded(FALSE), m_bRunAutomated(FALSE)
{
}

CCommandLineInfo::~CCommandLineInfo() {}

void CCommandLineInfo::ParseParam(LPCTSTR lpszParam, BOOL bFlag, BOOL bLast)
{
    (void)bLast;
    if (bFlag)
    {
        // Matching ignores case; any other flag is dropped.
        if (lstrcmpiA(lpszParam, "Embedding") == 0)
        {
            m_bRunEmbedded = TRUE;
            m_bShowSplash = FALSE;
        }
        else if (lstrcmpiA(lpszParam, "Automation") == 0)
        {
            m_bRunAutomated = TRUE;
            m_bShowSplash = FALSE;
        }
        return;
    }
    // Only the first non-flag parameter is kept, and it turns the default FileNew into FileOpen.
    if (m_strFileName.IsEmpty())
    {
        m_strFileName = lpszParam;
        if (m_nShellCommand == FileNew)
            m_nShellCommand = FileOpen;
    }
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == NULL)
        return -1;
    pApp->m_hInstance = hInstance;
    pApp->m_hPrevInstance = hPrevInstance;
    pApp->m_lpCmdLine = lpCmdLine;
    pApp->m_nCmdShow = nCmdShow;
    // Done before InitInstance so that it can create common controls.
    AfxInitControls();

    int nReturnCode = -1;
    if (pApp->InitApplication())
    {
        if (!pApp->InitInstance())
        {
            // As MFC does: a failed start still gets ExitInstance.
            if (pApp->m_pMainWnd != NULL)
                pApp->m_pMainWnd->DestroyWindow();
            nReturnCode = pApp->ExitInstance();
        }
        else
            nReturnCode = pApp->Run();
    }
    // Frees this thread's temporary wrappers whichever path was taken.
    AfxDeleteTempMaps();
    return nReturnCode;
}

CWinApp* AFXAPI AfxGetApp()
{
    return g_pApp;
}

LPCTSTR AFXAPI AfxGetAppName()
{
    // Gives an empty name when there is no application object.
    return g_pApp != NULL ? g_pApp->m_pszAppName : "";
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp)
{
    if (g_pApp != NULL)
        return g_pApp->DoMessageBox(lpszText, nType, nIDHelp);
    // Without an application the hook still sees the request, with an empty caption.
    AFX_MODAL_REQUEST req = {afxModalBefore, NULL, 0, lpszText, "", nType};
    INT_PTR nResult = 0;
    if (AfxCallModalHook(&req, &nResult))
        return (int)nResult;
    return ::MessageBox(NULL, lpszText, "", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // A help id of -1 becomes the prompt's id.
    return AfxMessageBox(strPrompt, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

void AFXAPI AfxEnableControlContainer() {}

BOOL AFXAPI AfxInitRichEdit()
{
    // Each handle stays loaded once found; a library that failed to load is tried again on the
    // next call, and either one loading is enough.
    static HMODULE s_hRichEdit1 = NULL;
    static HMODULE s_hRichEdit2 = NULL;
    if (s_hRichEdit1 == NULL)
        s_hRichEdit1 = LoadLibraryA("riched32.dll");
    if (s_hRichEdit2 == NULL)
        s_hRichEdit2 = LoadLibraryA("riched20.dll");
    return s_hRichEdit1 != NULL || s_hRichEdit2 != NULL;
}

BOOL AFXAPI AfxOleInit()
{
    // SUCCEEDED also accepts S_FALSE, which OLE returns when the thread is already initialised.
    HRESULT hr = OleInitialize(NULL);
    return SUCCEEDED(hr);
}
