// CDialog: modal dialogs through RunModalLoop, modeless dialogs, templates from this module's resources.
#include "WinState.h"

#include <stdio.h>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace
{
// Dialog procedure of every dialog: the CWnd subclass does the work.
INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM)
{
    // Returning FALSE leaves every message to the default dialog processing.
    return FALSE;
}
} // namespace

void CDialog::CommonConstruct()
{
    m_lpszTemplateName = NULL;
    m_nIDHelp = 0;
    m_lpDialogTemplate = NULL;
    m_pParentWnd = NULL;
    // -1 stands for "no result yet" until EndDialog records one.
    m_nModalResult = -1;
}

CDialog::CDialog()
{
    CommonConstruct();
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    CommonConstruct();
    m_pParentWnd = pParentWnd;
    // A MAKEINTRESOURCE value is stored as it is, and its numeric id doubles as the help id.
    if (IS_INTRESOURCE(lpszTemplateName))
    {
        m_lpszTemplateName = lpszTemplateName;
        m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
    }
    else
    {
        // A string name is copied into the member, so the pointer stays valid after the caller's
        // string is gone.
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
{
    CommonConstruct();
    m_pParentWnd = pParentWnd;
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
}

CDialog::~CDialog()
{
    if (m_hWnd != NULL)
        DestroyWindow();
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (IS_INTRESOURCE(lpszTemplateName))
    {
        m_lpszTemplateName = lpszTemplateName;
        m_nIDHelp = LOWORD((UINT_PTR)lpszTemplateName);
    }
    else if (lpszTemplateName != m_lpszTemplateName)
    {
        m_strTemplateName = lpszTemplateName;
        m_lpszTemplateName = m_strTemplateName;
    }
    // A null parent keeps the one given to the constructor.
    if (pParentWnd != NULL)
        m_pParentWnd = pParentWnd;
    HINSTANCE hInst = AfxGetResourceHandle();
    // The template is looked up in the resource module. A failure to find, load or lock it returns
    // FALSE without creating a window.
    HRSRC hResource = ::FindResourceA(hInst, lpszTemplateName, (LPCSTR)RT_DIALOG);
    HGLOBAL hTemplate = hResource != NULL ? LoadResource(hInst, hResource) : NULL;
    LPCDLGTEMPLATE lpTemplate = hTemplate != NULL ? (LPCDLGTEMPLATE)LockResource(hTemplate) : NULL;
    if (lpTemplate == NULL)
        return FALSE;
    return CreateIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    // As MFC does: a dialog without a parent is owned by the application's main window.
    if (pParentWnd == NULL)
        pParentWnd = AfxGetMainWnd();
    // A dialog that is itself the main window gets no owner rather than owning itself.
    if (pParentWnd == this)
        pParentWnd = NULL;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst);
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd)
{
    // This only records the template; DoModal uses it when no template name is set.
    m_lpDialogTemplate = lpDialogTemplate;
    m_pParentWnd = pParentWnd;
    return TRUE;
}

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    // A second window for the same object is refused.
    if (m_hWnd != NULL)
        return FALSE;
    if (hInst == NULL)
        hInst = AfxGetResourceHandle();
    AfxInitControls();
    m_nModalResult = -1;
    // The flag is set before the window exists, so an EndDialog during WM_INITDIALOG can be
    // detected once creation returns.
    m_nFlags |= WF_CONTINUEMODAL;
    AfxHookWindowCreate(this);
    HWND hWnd =
        ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    // When unhooking reports failure, PostNcDestroy runs on this object.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    // EndDialog called while initialising: the dialog ends at once.
    if (hWnd != NULL && !(m_nFlags & WF_CONTINUEMODAL))
    {
        ::DestroyWindow(hWnd);
        hWnd = NULL;
    }
    // The flag is cleared on failure, so a later EndDialog does not try to end a modal loop.
    if (hWnd == NULL)
        m_nFlags &= ~WF_CONTINUEMODAL;
    return hWnd != NULL;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // The returned value becomes the WM_INITDIALOG result; TRUE lets the system give focus to the
    // first tab-stop control.
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    // Loading pass: the controls are filled from the members.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A refused value keeps the dialog open; Fail has already focused the offending control.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    // A modal dialog also stops its RunModalLoop; ::EndDialog is called in every case.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

HBRUSH CDialog::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CDialog::CheckAutoCenter()
{
    // Templates that place themselves are left where they are.
    DWORD dwStyle = GetStyle();
    // Any of these styles means the template positions itself, so FALSE is returned.
    return !(dwStyle & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN));
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Keyboard and mouse input for the dialog and its controls: dialog navigation (Tab, Enter, Escape).
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
        (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    // IsDialogMessage returns nonzero when it handled navigation, and then the message goes no
    // further.
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Menu commands (ids from 0x8000, below the system commands) go on to the owner, then the thread.
    if ((nCode != CN_COMMAND && (UINT)nCode != CN_UPDATE_COMMAND_UI) || nID < 0x8000 || nID >= 0xF000)
        return FALSE;
    CWnd* pOwner = GetParent();
    // The owner is skipped when it is this dialog, which would call back into itself.
    if (pOwner != NULL && pOwner != this && pOwner->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinThread* pThread = AfxGetThread();
    if (pThread != NULL && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

HWND CDialog::PreModal()
{
    // The owner: the given parent, or the main window's active popup; never a child window.
    HWND hParent = m_pParentWnd->GetSafeHwnd();
    HWND hWnd = hParent;
    if (hWnd == NULL)
    {
        CWnd* pMainWnd = AfxGetMainWnd();
        if (pMainWnd != this)
            hWnd = pMainWnd->GetSafeHwnd();
    }
    // Child windows cannot own a dialog, so the walk climbs to the top-level ancestor.
    while (hWnd != NULL && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);
    if (hParent == NULL && hWnd != NULL)
        hWnd = ::GetLastActivePopup(hWnd);
    return hWnd;
}

void CDialog::PostModal() {}

INT_PTR CDialog::DoModal()
{
    // The hook is asked first, at stage afxModalBefore, and may answer without the dialog ever
    // being shown.
    AFX_MODAL_REQUEST req = {afxModalBefore, this, GetTemplateID(), NULL, NULL, 0};
    INT_PTR nHookResult = 0;
    if (AfxCallModalHook(&req, &nHookResult))
    {
        // An answered result is stored as if the dialog had ended with it.
        m_nModalResult = (int)nHookResult;
        return nHookResult;
    }

    HINSTANCE hInst = AfxGetResourceHandle();
    LPCDLGTEMPLATE lpDialogTemplate = m_lpDialogTemplate;
    // A template name takes precedence over a template given to InitModalIndirect.
    if (m_lpszTemplateName != NULL)
    {
        HRSRC hResource = ::FindResourceA(hInst, m_lpszTemplateName, (LPCSTR)RT_DIALOG);
        HGLOBAL hTemplate = hResource != NULL ? LoadResource(hInst, hResource) : NULL;
        lpDialogTemplate = hTemplate != NULL ? (LPCDLGTEMPLATE)LockResource(hTemplate) : NULL;
    }
    // With no template, -1 is returned before any window is disabled or created.
    if (lpDialogTemplate == NULL)
        return -1;

    HWND hWndParent = PreModal();
    BOOL bEnableParent = FALSE;
    // Only an enabled, non-desktop owner is disabled, so the re-enable below restores only what
    // this call changed.
    if (hWndParent != NULL && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent))
    {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }

    m_nModalResult = -1;
    // The dialog may delete itself in a handler (windows may): from then on only the record is read.
    AfxModalRecordScope rec(this);
    if (CreateDlgIndirect(lpDialogTemplate, CWnd::FromHandle(hWndParent), hInst))
    {
        if (m_nFlags & WF_CONTINUEMODAL)
        {
            req.nStage = afxModalShown;
            // At this stage the hook is only notified; AfxCallModalHook ignores its answer.
            AfxCallModalHook(&req, &nHookResult);
        }
        if (!rec.Deleted() && (m_nFlags & WF_CONTINUEMODAL))
        {
            DWORD dwFlags = MLF_SHOWONIDLE;
            // The template's DS_NOIDLEMSG style is carried into the loop flags.
            if (GetStyle() & DS_NOIDLEMSG)
                dwFlags |= MLF_NOIDLEMSG;
            RunModalLoop(dwFlags);
        }
        // The dialog is hidden while its owner is still disabled, before activation is handed
        // back.
        if (!rec.Deleted() && m_hWnd != NULL)
            SetWindowPos(NULL, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }

    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    // Once the object is deleted its members must not be read, so the result comes from the
    // record.
    if (rec.Deleted())
        return rec.Result();
    // Activation is returned to the owner only if the dialog still holds it.
    if (hWndParent != NULL && m_hWnd != NULL && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    DestroyWindow();
    PostModal();
    return m_nModalResult;
}

/////////////////////////////////////////////////////////////////////////////
// Modal test hook. Every module of the process links its own copy of this library, so the installed
// hook is published through the process environment, keyed by the process id so that a child process
// that inherits the variable ignores it.

namespace
{
const char c_szHookVar[] = "AFX_MODAL_HOOK";
}

void AFXAPI AfxSetModalHook(AFX_MODAL_HOOK pfnHook, void* pParam)
{
    if (pfnHook == NULL)
    {
        // Removing the variable uninstalls the hook for every module of the process.
        SetEnvironmentVariableA(c_szHookVar, NULL);
        return;
    }
    char sz[96];
    // The format is "pid function parameter" in hex. For example, process 1234 with a hook at
    // 0x401000 and no parameter gives "1234 401000 0".
    snprintf(sz, sizeof sz, "%lu %llx %llx", GetCurrentProcessId(), (unsigned long long)(UINT_PTR)pfnHook,
        (unsigned long long)(UINT_PTR)pParam);
    SetEnvironmentVariableA(c_szHookVar, sz);
}

BOOL AFXAPI AfxCallModalHook(const AFX_MODAL_REQUEST* pRequest, INT_PTR* pnResult)
{
    char sz[96];
    DWORD n = GetEnvironmentVariableA(c_szHookVar, sz, sizeof sz);
    // n is 0 when the variable is unset. A value of n at least the buffer size means the text did
    // not fit.
    if (n == 0 || n >= sizeof sz)
        return FALSE;
    unsigned long nPid = 0;
    unsigned long long nFn = 0;
    unsigned long long nParam = 0;
    // The hook is ignored when the text does not parse, a null function is recorded, or the
    // process id differs (an inherited variable).
    if (sscanf(sz, "%lu %llx %llx", &nPid, &nFn, &nParam) != 3 || nPid != GetCurrentProcessId() || nFn == 0)
        return FALSE;
    INT_PTR nResult = 0;
    AFX_MODAL_HOOK pfn = (AFX_MODAL_HOOK)(UINT_PTR)nFn;
    BOOL bAnswered = pfn(pRequest, &nResult, (void*)(UINT_PTR)nParam);
    // Only an answer at afxModalBefore counts. At other stages the hook's result is discarded and
    // FALSE is returned.
    if (!bAnswered || pRequest->nStage != afxModalBefore)
        return FALSE;
    if (pnResult != NULL)
        *pnResult = nResult;
    return TRUE;
}
