// CDocumentShare: one document conversion or upload at a time, the document open dialog, and the chosen
// document opened on the whiteboard, stored, or both.
#include "DocumentShare.h"

#include "ConfNotify.h"
#include "DlgDocList.h"
#include "DlgWhiteboard.h"
#include "MainMenuCommands.h"
#include "SkinConfig.h"
#include "TraceLog.h"
#include "VMainFrame.h"

// The document tree asks the main window to show the whiteboard with this message.
static_assert(WM_SHOW_DOCUMENTS == WM_SHOW_WHITEBOARD, "one message");

int CDocumentShare::DeleteWBTempImages(const char* pszFolder)
{
    CString strFolder = pszFolder;
    if (!strFolder.IsEmpty() && strFolder[strFolder.GetLength() - 1] != '\\')
        strFolder += '\\';
    WIN32_FIND_DATAA data;
    HANDLE hFind = FindFirstFileA(strFolder + "*.jpg", &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    int nDeleted = 0;
    do
    {
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            continue;
        if (DeleteFileA(strFolder + data.cFileName))
            nDeleted++;
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return nDeleted;
}

int CDocumentShare::ResetDocumentShare()
{
    CDlgWhiteboard* pWhiteboard = m_frame.m_pWhiteboard;
    if (pWhiteboard != NULL && pWhiteboard->IsConverterRunning())
    {
        pWhiteboard->ShowConvertDlg();
        return 0;
    }
    if (pWhiteboard != NULL && pWhiteboard->IsSending())
    {
        pWhiteboard->ShowSendDlg();
        return 0;
    }
    CString strFolder = GetAppDir() + "Temp\\WBTemp";
    DWORD dwAttributes = GetFileAttributesA(strFolder);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        DeleteWBTempImages(strFolder);
    return 1;
}

BOOL CDocumentShare::ShareDocument()
{
    if (ResetDocumentShare() == 0 || m_frame.m_pDocList == NULL)
        return FALSE;
    m_frame.m_pDocList->BrowseAndShare();
    return TRUE;
}

BOOL CDocumentShare::ShowDocumentOpen(BOOL bWhiteboardAllowed)
{
    TraceLog("Toolbar: document open, whiteboard %s\n", bWhiteboardAllowed ? "allowed" : "not allowed");
    CDlgDocOpen* pDlg = m_frame.m_pDocOpen;
    if (pDlg == NULL || pDlg->GetSafeHwnd() == NULL)
        return FALSE;
    pDlg->Reset(bWhiteboardAllowed);
    pDlg->CenterWindow(&m_frame);
    pDlg->ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CDocumentShare::GetDocOpenLoginState(uint8_t& bConfMode, uint8_t& bLeadState)
{
    // During a relogin the login record and the own user are the relogin thread's.
    const ConfLoginInfo* pInfo = m_frame.IsReconnecting() ? NULL : m_frame.GetLoginInfo();
    if (pInfo == NULL || m_frame.GetSafeHwnd() == NULL)
        return FALSE;
    bConfMode = pInfo->bConfMode;
    bLeadState = m_frame.GetOwnLeadState();
    return TRUE;
}

BOOL CDocumentShare::OpenSharedDocument(const CString& strPath, BOOL bOpen, BOOL bStore)
{
    // A document is opened for the room and stored through the whiteboard's login and the session: not while
    // a relogin runs (the whiteboard is logged out until the rebuild); the dialog tells the user.
    if (m_frame.IsReconnecting())
    {
        TraceLog("Document share: %s held back while the conference is restored\n", (LPCSTR)strPath);
        return FALSE;
    }
    TraceLog("Document share: %s, open %d, store %d\n", (LPCSTR)strPath, bOpen, bStore);
    if (bOpen && !bStore)
    {
        if (m_frame.m_pWhiteboard != NULL)
            m_frame.m_pWhiteboard->OpenDocument(strPath, 0);
        m_frame.ShowMainDocuments();
    }
    else if (bStore && !bOpen)
    {
        if (m_frame.m_pDocList != NULL)
            m_frame.m_pDocList->ShareFile(strPath);
    }
    else if (bOpen && bStore)
    {
        if (m_frame.m_pDocList != NULL)
            m_frame.m_pDocList->OpenOrShareFile(strPath, TRUE);
        m_frame.ShowMainDocuments();
    }
    RunLeftColumnTab(m_frame, VDlgMain::IDC_TAB_FILELIST);
    return TRUE;
}
