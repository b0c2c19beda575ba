// CDlgWhiteboard: hosts the whiteboard library's frame and forwards the main program's calls to it.
#include "DlgWhiteboard.h"

#include "LangText.h"
#include "Slatemill.h"
#include "SkinConfig.h"
#include "TraceLog.h"

namespace
{
// Exports handed in through SetExports. When set, BindExports copies them instead of loading the
// library. The value is shared by every instance.
const WhiteboardExports* g_pExports = NULL;
} // namespace

BEGIN_MESSAGE_MAP(CDlgWhiteboard, CDialog)
ON_WM_DESTROY()
ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgWhiteboard::CDlgWhiteboard(CWnd* pParent)
    : CDialog(IDD, pParent), m_hLibrary(NULL), m_pDataCtr(NULL), m_pFrame(NULL), m_pFileTrsMgr(NULL)
{
    // Both pointers start as null; BindExports and OnDestroy use that to tell an unbound panel.
    m_exports.pfnInit = NULL;
    m_exports.pfnDestroy = NULL;
}

CDlgWhiteboard::~CDlgWhiteboard()
{
    // The window is destroyed first, so OnDestroy releases the library's control object while the
    // library is still loaded; the library is freed only after that.
    if (GetSafeHwnd() != NULL)
        DestroyWindow();
    if (m_hLibrary != NULL)
        FreeLibrary(m_hLibrary);
}

void CDlgWhiteboard::SetExports(const WhiteboardExports* pExports)
{
    // Affects only panels whose OnInitDialog runs after this call.
    g_pExports = pExports;
}

BOOL CDlgWhiteboard::CreatePanel(CWnd* pParent)
{
    if (!Create(IDD, pParent))
        return FALSE;
    // The panel is known among the main window's children by its template id.
    ::SetWindowLongPtrA(m_hWnd, GWLP_ID, (LONG_PTR)IDD);
    return TRUE;
}

BOOL CDlgWhiteboard::BindExports()
{
    if (g_pExports != NULL)
    {
        m_exports = *g_pExports;
        // Supplied exports need only pfnInit. No library handle is kept in that case, so the
        // destructor frees nothing.
        return m_exports.pfnInit != NULL;
    }
    // By full path: the library beside the program, never one found elsewhere on the search path.
    CString strPath = GetAppDir() + "Slatemill.dll";
    m_hLibrary = LoadLibraryA(strPath);
    if (m_hLibrary == NULL)
    {
        TraceLog("CDlgWhiteboard: %s cannot be loaded (%lu); the whiteboard stays empty\n", (LPCSTR)strPath,
                 GetLastError());
        return FALSE;
    }
    m_exports.pfnInit = reinterpret_cast<PFN_InitTolvDataCtr>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hLibrary, MAKEINTRESOURCEA(SLATEMILL_ORDINAL_INIT))));
    m_exports.pfnDestroy = reinterpret_cast<PFN_DestroyTolvDataCtr>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hLibrary, MAKEINTRESOURCEA(SLATEMILL_ORDINAL_DESTROY))));
    if (m_exports.pfnInit == NULL || m_exports.pfnDestroy == NULL)
    {
        TraceLog("CDlgWhiteboard: Slatemill.dll lacks its exports; the whiteboard stays empty\n");
        // Neither pointer is left half-bound when the other is missing.
        m_exports.pfnInit = NULL;
        m_exports.pfnDestroy = NULL;
        return FALSE;
    }
    return TRUE;
}

BOOL CDlgWhiteboard::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A control object made by an earlier init is kept; no second one is created.
    if (m_pDataCtr != NULL)
        return TRUE;
    if (!BindExports())
        return TRUE;
    // The library gets this dialog as its parent. Every forwarding call checks m_pDataCtr or
    // m_pFrame, so a null result here turns all of them into no-ops.
    m_pDataCtr = m_exports.pfnInit(this);
    if (m_pDataCtr == NULL)
    {
        TraceLog("CDlgWhiteboard: the whiteboard library made no control object; the whiteboard stays empty\n");
        return TRUE;
    }
    m_pDataCtr->SetLanguageFile(g_strLangFile);
    m_pFrame = m_pDataCtr->GetFrameIf();
    m_pFileTrsMgr = m_pDataCtr->GetFileTrsMgr();
    return TRUE;
}

void CDlgWhiteboard::OnDestroy()
{
    if (m_pDataCtr != NULL && m_exports.pfnDestroy != NULL)
        m_exports.pfnDestroy(m_pDataCtr);
    // The pointers are cleared so later forwarding calls do nothing instead of reaching the
    // destroyed object.
    m_pDataCtr = NULL;
    m_pFrame = NULL;
    m_pFileTrsMgr = NULL;
    CDialog::OnDestroy();
}

void CDlgWhiteboard::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    if (m_pFrame == NULL)
        return;
    // The library's frame is resized to fill the whole client area on every resize.
    RECT rc = {0, 0, cx, cy};
    m_pFrame->MoveWindow(&rc);
}

BOOL CDlgWhiteboard::SwallowsKey(UINT nVirtualKey, int nFocusId)
{
    // Escape is always swallowed, so it never reaches the dialog's default cancel. Return is
    // swallowed unless focus is on IDC_WB_TEXT_BOX.
    if (nVirtualKey == VK_ESCAPE)
        return TRUE;
    return nVirtualKey == VK_RETURN && nFocusId != IDC_WB_TEXT_BOX;
}

BOOL CDlgWhiteboard::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN)
    {
        HWND hFocus = ::GetFocus();
        // With no focused window, the id is taken as 0.
        int nFocusId = hFocus != NULL ? ::GetDlgCtrlID(hFocus) : 0;
        if (SwallowsKey((UINT)pMsg->wParam, nFocusId))
            return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgWhiteboard::SetStatusSink(IDocDbEvent* pSink)
{
    if (m_pDataCtr != NULL)
        m_pDataCtr->SetStatusSink(pSink);
}

void CDlgWhiteboard::EnableOperate(BOOL bEnable)
{
    if (m_pFrame != NULL)
        m_pFrame->EnableOperate(bEnable);
}

void CDlgWhiteboard::EnablePointerSync(BOOL bEnable)
{
    if (m_pFrame != NULL)
        m_pFrame->EnablePointerSync(bEnable);
}

int CDlgWhiteboard::Login(const char* pszServer, uint16_t wPort, uint32_t dwConfID, uint32_t dwUserNumber,
                          uint32_t dwPassword, const char* pszFileServer, uint16_t wFilePort)
{
    // Null server names are logged as empty text; the password is not logged.
    TraceLog("CDlgWhiteboard(%d) Login %s:%u conf=%u user=%u files=%s:%u\n", IDD, pszServer != NULL ? pszServer : "",
             wPort, dwConfID, dwUserNumber, pszFileServer != NULL ? pszFileServer : "", wFilePort);
    // Returns 0 when no control object exists; otherwise it returns the library's own result.
    if (m_pDataCtr == NULL)
        return 0;
    // The captions are not read by the library; the text lives until the call returns.
    CString strCaption = GetLangString("IDS_TOLVANE");
    WBLoginInfo info;
    // Zeroes every field that is not set below.
    memset(&info, 0, sizeof(info));
    info.pszCaption1 = strCaption;
    info.pszCaption2 = strCaption;
    info.dwUserId = dwUserNumber;
    info.dwMeetingId = dwConfID;
    info.wServerPort = wPort;
    info.pszServerIP = pszServer;
    info.dwPassword = dwPassword;
    info.pszFileServer = pszFileServer;
    info.wFileServerPort = wFilePort;
    return m_pDataCtr->Login(&info);
}

void CDlgWhiteboard::Logout()
{
    TraceLog("CDlgWhiteboard(%d) Logout\n", IDD);
    if (m_pDataCtr != NULL)
        m_pDataCtr->Logout();
}

void CDlgWhiteboard::OnHookKey(UINT nVirtualKey)
{
    if (m_pFrame != NULL)
        m_pFrame->OnHookKey(nVirtualKey);
}

void CDlgWhiteboard::SetLanguageFile()
{
    if (m_pDataCtr != NULL)
        m_pDataCtr->SetLanguageFile(g_strLangFile);
}

void CDlgWhiteboard::ReloadSkin()
{
    if (m_pDataCtr != NULL)
        m_pDataCtr->ReloadSkin();
}

void CDlgWhiteboard::SetMaxState(BOOL bMax)
{
    if (m_pDataCtr != NULL)
        m_pDataCtr->SetMaxState(bMax);
}

BOOL CDlgWhiteboard::IsConverterRunning()
{
    return m_pDataCtr != NULL ? m_pDataCtr->IsConverterRunning() : FALSE;
}

void CDlgWhiteboard::ShowConvertDlg()
{
    if (m_pDataCtr != NULL)
        m_pDataCtr->ShowConvertDlg();
}

BOOL CDlgWhiteboard::IsSending()
{
    return m_pDataCtr != NULL ? m_pDataCtr->IsSending() : FALSE;
}

void CDlgWhiteboard::ShowSendDlg()
{
    if (m_pDataCtr != NULL)
        m_pDataCtr->ShowSendDlg();
}

void CDlgWhiteboard::HideConvertDlg()
{
    if (m_pDataCtr != NULL)
        m_pDataCtr->HideConvertDlg();
}

void CDlgWhiteboard::OpenDocument(const char* pszPath, int nFlag)
{
    if (m_pFrame == NULL)
        return;
    // Passes a zero id with the path. The third argument is 1 when nFlag is 0 and 0 otherwise, so
    // nFlag 2 gives 0.
    const BYTE zeroId[16] = {0};
    m_pFrame->OpenDocument(pszPath, zeroId, (BYTE)(nFlag == 0), 0);
}
