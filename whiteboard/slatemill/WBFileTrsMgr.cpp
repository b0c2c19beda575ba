// The whiteboard's file-store interface and the relay of the server's file-store replies.
#include "WBFileTrsMgr.h"

#include <string.h>

#include <algorithm>

#include "CmdMgr.h"
#include "DlgFileRec.h"
#include "DlgFileSend.h"
#include "IDocDbEvent.h"
#include "WBFrame.h"
#include "WBLog.h"
#include "WBSettings.h"
#include "WBView.h"

CWBFileTrsMgr::CWBFileTrsMgr()
    : m_pFrame(NULL), m_pCmdMgr(NULL), m_pSink(NULL), m_pStatus(NULL), m_pRunning(NULL), m_dwMeetingId(0),
      m_wRequest(0)
{
    // No stored document is open yet: zero id, no pages, no size.
    memset(m_stored.fileId, 0, sizeof(m_stored.fileId));
    m_stored.dwAccess = 0;
    m_stored.bCompress = 0;
    m_stored.nPageCount = 0;
    m_stored.sizePage.cx = m_stored.sizePage.cy = 0;
}

CWBFileTrsMgr::~CWBFileTrsMgr()
{
    // Transfers are closed first; relays still queued when the runner is destroyed are dropped
    // unrun.
    StopAll();
    m_runner.Destroy();
}

BOOL CWBFileTrsMgr::Create()
{
    // The runner window belongs to the calling thread; every relayed reply and upload answer later
    // runs there.
    return m_runner.Create();
}

int CWBFileTrsMgr::SetListSink(IWBFileListSink* pSink)
{
    m_pSink = pSink;
    return 1;
}

BOOL CWBFileTrsMgr::BrowseAndShare()
{
    return m_pFrame != NULL ? m_pFrame->BrowseAndShare() : FALSE;
}

BOOL CWBFileTrsMgr::ShareFile(CString strPath)
{
    return m_pFrame != NULL ? m_pFrame->ShareFile(strPath) : FALSE;
}

BOOL CWBFileTrsMgr::OpenOrShareFile(const BYTE* pFileId, const char* pszPath, int nFlag, BYTE bOpen, int nValue)
{
    if (m_pFrame == NULL || pszPath == NULL)
        return FALSE;
    // bOpen chooses opening over sharing; the flag is narrowed to a byte for both.
    if (bOpen)
        return m_pFrame->OpenDocument(pszPath, pFileId, (BYTE)nFlag, nValue);
    return m_pFrame->ShareLocalFile(pszPath, pFileId, (BYTE)nFlag, nValue);
}

BOOL CWBFileTrsMgr::CloseActiveDoc()
{
    return m_pFrame != NULL ? m_pFrame->CloseActiveDoc() : FALSE;
}

int CWBFileTrsMgr::RenameItem(const BYTE* pId, const char* pszName)
{
    // Only a request is sent and 0 returned; the store's answer arrives later through the Relay
    // methods.
    if (m_pCmdMgr != NULL)
        m_pCmdMgr->SendRename(pId, pszName);
    return 0;
}

int CWBFileTrsMgr::DeleteItem(const BYTE* pId)
{
    if (m_pCmdMgr != NULL)
        m_pCmdMgr->SendDelete(pId);
    return 0;
}

int CWBFileTrsMgr::MoveItem(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent)
{
    if (m_pCmdMgr != NULL)
        m_pCmdMgr->SendMove(pId, pOldParent, pNewParent);
    return 0;
}

int CWBFileTrsMgr::NewFolder(const BYTE* pParentId, const char* pszName)
{
    if (m_pCmdMgr != NULL)
        m_pCmdMgr->SendNewFolder(pParentId, pszName);
    return 0;
}

WBStoredItem CWBFileTrsMgr::ToStoredItem(const WBStoredFileItem& item)
{
    WBStoredItem s;
    // bAttribute becomes the compression flag, the two attribute words the page width and height,
    // and NULL texts become empty.
    memcpy(s.fileId, item.id, sizeof(s.fileId));
    s.dwAccess = item.dwAccess;
    s.bCompress = item.bAttribute;
    s.nPageCount = item.wPageCount;
    s.sizePage.cx = item.wAttribute1;
    s.sizePage.cy = item.wAttribute2;
    s.strTitle = item.pszName != NULL ? item.pszName : "";
    s.strServerPath = item.pszServerPath != NULL ? item.pszServerPath : "";
    return s;
}

BOOL CWBFileTrsMgr::OpenStoredDoc(const WBStoredFileItem* pItem)
{
    if (pItem == NULL)
        return FALSE;
    // Kept in m_stored, which StopAll resets.
    m_stored = ToStoredItem(*pItem);
    return m_pFrame != NULL ? m_pFrame->OpenStoredDoc(m_stored) : FALSE;
}

BOOL CWBFileTrsMgr::RefreshList()
{
    return m_pCmdMgr != NULL ? m_pCmdMgr->SendRefreshList() : FALSE;
}

void CWBFileTrsMgr::GetDocTitle(CString* pTitle)
{
    if (pTitle != NULL)
        *pTitle = m_pFrame != NULL ? m_pFrame->GetDocTitle() : CString();
}

BOOL CWBFileTrsMgr::SaveStoredFileAs(const WBStoredFileItem* pItem)
{
    if (pItem == NULL || m_pFrame == NULL)
        return FALSE;
    return m_pFrame->SaveStoredFileAs(ToStoredItem(*pItem));
}

BOOL CWBFileTrsMgr::DownloadStoredFiles(const WBStoredFileItem* pItems, int nCount)
{
    if (pItems == NULL || nCount <= 0 || m_pFrame == NULL)
        return FALSE;
    // Converted into a local vector whose data is valid only during the frame's call.
    std::vector<WBStoredItem> items;
    for (int i = 0; i < nCount; i++)
        items.push_back(ToStoredItem(pItems[i]));
    return m_pFrame->DownloadStoredFiles(items.data(), nCount);
}

CWBFileTrsMgr::OptId CWBFileTrsMgr::CopyId(const BYTE* p)
{
    OptId id;
    if (p != NULL)
    {
        // The bytes are copied now; a NULL pointer stays unset so the sink still receives NULL.
        id.bSet = true;
        memcpy(id.b, p, sizeof(id.b));
    }
    return id;
}

CWBFileTrsMgr::OptText CWBFileTrsMgr::CopyText(const char* p)
{
    OptText t;
    if (p != NULL)
    {
        t.bSet = true;
        t.s = p;
    }
    return t;
}

void CWBFileTrsMgr::ToSink(std::function<void(IWBFileListSink*)> fn)
{
    // The sink is read when the work runs, so one cleared in between is honoured; when the post
    // fails, nothing is delivered.
    m_runner.Post([this, fn]() {
        if (m_pSink != NULL)
            fn(m_pSink);
    });
}

void CWBFileTrsMgr::OnUploadRefused(WORD wRequest)
{
    // The answer is handled on the runner's thread, where the upload dialogs live.
    m_runner.Post([this, wRequest]() { UploadRefused(wRequest); });
}

void CWBFileTrsMgr::OnUploadAccepted(WORD wRequest, const BYTE* pFileId, const char* pszServerPath, DWORD dwAccess)
{
    // The id and path are copied now because the caller's buffers may be gone when the posted work
    // runs.
    OptId id = CopyId(pFileId);
    std::string strPath = pszServerPath != NULL ? pszServerPath : "";
    m_runner.Post([=]() { UploadAccepted(wRequest, id, strPath, dwAccess); });
}

CDlgFileSend* CWBFileTrsMgr::TakeSend(WORD wRequest)
{
    // The dialog leaves the list, so a second answer with the same request number finds nothing.
    for (auto it = m_sends.begin(); it != m_sends.end(); ++it)
        if ((*it)->m_wRequest == wRequest)
        {
            CDlgFileSend* pDlg = *it;
            m_sends.erase(it);
            return pDlg;
        }
    return NULL;
}

void CWBFileTrsMgr::UploadRefused(WORD wRequest)
{
    CDlgFileSend* pDlg = TakeSend(wRequest);
    if (pDlg == NULL)
        return;
    // The silence flag and title are read before the dialog is destroyed.
    BOOL bSilent = pDlg->m_bSilent;
    CString strTitle = pDlg->m_strTitle;
    pDlg->Forget();
    pDlg->StopSendFile();
    pDlg->DestroyWindow();
    if (!bSilent)
        ReportUploadFailed(strTitle);
}

void CWBFileTrsMgr::UploadAccepted(WORD wRequest, const OptId& fileId, const std::string& strPath, DWORD dwAccess)
{
    CDlgFileSend* pDlg = NULL;
    // Unlike a refusal, an accepted upload stays in m_sends; with two matches the last one wins.
    for (CDlgFileSend* p : m_sends)
        if (p->m_wRequest == wRequest)
            pDlg = p;
    if (pDlg == NULL || !fileId.bSet)
    {
        // The upload was closed before its acceptance came (its board closed): the uploading flag the
        // command channel set for it goes, unless another accepted upload still runs.
        if (m_pRunning == NULL && m_pFrame != NULL)
            m_pFrame->SetUploadingFlag(FALSE);
        return;
    }
    // One running upload is tracked; a later acceptance replaces it.
    m_pRunning = pDlg;
    if (m_pFrame != NULL)
        m_pFrame->SetUploadingFlag(TRUE);
    // The file server is the one the last Login stored, read at acceptance time.
    memcpy(pDlg->m_szFileServer, g_szFileServer, sizeof(pDlg->m_szFileServer));
    pDlg->m_wFileServerPort = g_wFileServerPort;
    // The upload window is shown only when the host's main window is not minimised.
    BOOL bMinimised = m_pStatus != NULL && m_pStatus->GetMainShowCmd() == SW_SHOWMINIMIZED;
    pDlg->OnAccepted(fileId.b, strPath.c_str(), dwAccess, !bMinimised);
}

void CWBFileTrsMgr::ReportUploadStarted(CDlgFileSend* pDlg)
{
    // Kind 2, the file count from the names, and the page size words from StartSend.
    if (m_pSink != NULL)
        m_pSink->OnItemAdded(pDlg->m_fileId, pDlg->m_dwAccess, 2, pDlg->m_parentId, 0, (WORD)pDlg->m_names.size(),
                             pDlg->m_values[0], pDlg->m_values[1], pDlg->m_strTitle, pDlg->m_strServerPath);
}

void CWBFileTrsMgr::ReportUploadFailed(const CString& strTitle)
{
    // A failed upload is reported as an added item with no id, parent or path.
    if (m_pSink != NULL)
        m_pSink->OnItemAdded(NULL, 0, 2, NULL, 0, 0, 0, 0, strTitle, NULL);
}

void CWBFileTrsMgr::RegisterUploadedBoard(CDlgFileSend* pDlg)
{
    if (m_pFrame != NULL)
        m_pFrame->OnBoardUploaded(pDlg->m_dwKey, pDlg->m_fileId, pDlg->m_dwAccess, pDlg->m_bSilent, 0,
                                  pDlg->m_strServerPath);
}

void CWBFileTrsMgr::OnFileSendResult(CDlgFileSend* pDlg, int nResult)
{
    if (m_pCmdMgr != NULL)
        m_pCmdMgr->SendUploadResult(pDlg->m_fileId, (WORD)nResult);
    WB_LOG("CFileTrsMgr::OnFileSendResult() success=%d, serverpath=%s\n", nResult, (LPCSTR)pDlg->m_strServerPath);
    // Removed before UploadEnded; the erase-remove drops every entry of this dialog.
    m_sends.erase(std::remove(m_sends.begin(), m_sends.end(), pDlg), m_sends.end());
    UploadEnded(pDlg);
}

void CWBFileTrsMgr::UploadEnded(CDlgFileSend* pDlg)
{
    // The uploading flag goes only for an accepted upload while the frame still reports one
    // running; m_pRunning is cleared with it.
    if (pDlg->IsAccepted() && m_pFrame != NULL && m_pFrame->IsUploading())
    {
        m_pFrame->SetUploadingFlag(FALSE);
        m_pRunning = NULL;
    }
    if (m_pRunning == pDlg)
        m_pRunning = NULL;
}

void CWBFileTrsMgr::OnFileRecvResult(CDlgFileRec* pDlg, int nResult)
{
    WB_LOG("CFileTrsMgr::OnFileRecvResult() success=%d \n", nResult);
    m_recvs.erase(std::remove(m_recvs.begin(), m_recvs.end(), pDlg), m_recvs.end());
}

void CWBFileTrsMgr::DropSend(CDlgFileSend* pDlg)
{
    m_sends.erase(std::remove(m_sends.begin(), m_sends.end(), pDlg), m_sends.end());
    UploadEnded(pDlg);
}

void CWBFileTrsMgr::DropRecv(CDlgFileRec* pDlg)
{
    m_recvs.erase(std::remove(m_recvs.begin(), m_recvs.end(), pDlg), m_recvs.end());
}

void CWBFileTrsMgr::PageReady(DWORD dwKey, int nPage)
{
    if (m_pFrame != NULL)
        m_pFrame->OnPageFileArrived(dwKey, nPage);
}

void CWBFileTrsMgr::TerminateConverter()
{
    if (m_pFrame != NULL)
        m_pFrame->TerminateConverter();
}

CWnd* CWBFileTrsMgr::MainWnd()
{
    // The host's windows are not in this library's window map: the frame keeps the host's main window.
    HWND hMain = m_pFrame != NULL ? m_pFrame->MainWnd() : NULL;
    // FromHandle may give a temporary MFC object, good only for the current message.
    return hMain != NULL ? CWnd::FromHandle(hMain) : NULL;
}

void CWBFileTrsMgr::RelayItemAdded(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, int nZero,
                                   WORD wFileCount, DWORD dwValue1, DWORD dwValue2, const char* pszTitle,
                                   const char* pszServerPath)
{
    // Every pointer and text is copied now; unset copies give NULL back through Get.
    OptId id = CopyId(pId), parent = CopyId(pParentId);
    OptText title = CopyText(pszTitle), path = CopyText(pszServerPath);
    ToSink([=](IWBFileListSink* p) {
        p->OnItemAdded(id.Get(), dwAccess, nKind, parent.Get(), nZero, wFileCount, dwValue1, dwValue2, title.Get(),
                       path.Get());
    });
}

void CWBFileTrsMgr::RelayItemDeleted(const BYTE* pId)
{
    OptId id = CopyId(pId);
    ToSink([=](IWBFileListSink* p) { p->OnItemDeleted(id.Get()); });
}

void CWBFileTrsMgr::RelayItemRenamed(const BYTE* pId, const char* pszName)
{
    OptId id = CopyId(pId);
    OptText name = CopyText(pszName);
    ToSink([=](IWBFileListSink* p) { p->OnItemRenamed(id.Get(), name.Get()); });
}

void CWBFileTrsMgr::RelayItemMoved(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent)
{
    OptId id = CopyId(pId), oldParent = CopyId(pOldParent), newParent = CopyId(pNewParent);
    ToSink([=](IWBFileListSink* p) { p->OnItemMoved(id.Get(), oldParent.Get(), newParent.Get()); });
}

void CWBFileTrsMgr::RelayListData(const void* pData, int nLength)
{
    // A list without entries (an empty store) is an answer like any other: it reaches the tree as a
    // non-NULL pointer with length 0. Only NULL is the failed refresh.
    bool bList = pData != NULL && nLength >= 0;
    std::vector<BYTE> data;
    if (bList)
        data.assign((const BYTE*)pData, (const BYTE*)pData + nLength);
    ToSink([=](IWBFileListSink* p) {
        // Gives a non-NULL pointer for an empty list: (p, 0) reaches the sink as (&kNoEntries, 0),
        // while (NULL, 5) or (p, -1) become (NULL, 0).
        static const BYTE kNoEntries = 0;
        if (bList)
            p->OnListData(data.empty() ? &kNoEntries : data.data(), (int)data.size());
        else
            p->OnListData(NULL, 0);
    });
}

BOOL CWBFileTrsMgr::StartSend(CWBView* pView, DWORD dwKey, const BYTE* pParentId, BYTE bKind, BYTE bSilent,
                              LPCSTR lpszTitle, SIZE sizePage, const CString* pNames, int nCount, DWORD dwConfId,
                              BOOL bRegisterAfter)
{
    // The count is sent as a WORD, so at most 65535 files: 70000 is refused.
    if (m_pCmdMgr == NULL || pNames == NULL || nCount <= 0 || nCount > 0xFFFF)
        return FALSE;
    CDlgFileSend* pDlg = new CDlgFileSend(this);
    // Owned by the view when there is one, otherwise by the frame.
    CWnd* pOwner = pView != NULL ? (CWnd*)pView : (CWnd*)m_pFrame;
    if (!pDlg->CreateHidden(pOwner))
    {
        delete pDlg;
        return FALSE;
    }
    CString strTitle = lpszTitle != NULL ? lpszTitle : "";
    pDlg->SetWindowText(strTitle);
    // 1017 is IDC_SEND_TITLE.
    pDlg->SetDlgItemText(1017, strTitle);
    // Request numbers grow by one per upload and wrap as a WORD: after 65535 comes 0.
    pDlg->m_wRequest = ++m_wRequest;
    pDlg->SetView(pView);
    pDlg->m_dwKey = dwKey;
    pDlg->m_bSilent = bSilent;
    pDlg->m_strTitle = strTitle;
    // Without a parent id the dialog keeps its own default.
    if (pParentId != NULL)
        memcpy(pDlg->m_parentId, pParentId, 16);
    pDlg->m_bKind = bKind;
    pDlg->m_dwConfId = dwConfId;
    // The stored document's attribute words: the page size.
    pDlg->m_values[0] = (DWORD)sizePage.cx;
    pDlg->m_values[1] = (DWORD)sizePage.cy;
    pDlg->m_bRegisterAfter = bRegisterAfter;
    pDlg->SetNames(pNames, nCount);
    // On a failed request the dialog forgets the manager first, so its stop and destruction report
    // nothing back here.
    if (!m_pCmdMgr->SendUploadReq(pDlg->m_wRequest, pDlg->m_parentId, bKind, (WORD)nCount, bSilent, 0,
                                  (WORD)sizePage.cx, (WORD)sizePage.cy, strTitle))
    {
        pDlg->Forget();
        pDlg->StopSendFile();
        pDlg->DestroyWindow();
        return FALSE;
    }
    // Listed only once the request was sent; the answer is matched to it by m_wRequest.
    m_sends.push_back(pDlg);
    return TRUE;
}

BOOL CWBFileTrsMgr::StartRecv(CWBView* pView, DWORD dwKey, const BYTE* pFileId, DWORD dwAccess, BYTE bCompress,
                              const CString* pNames, int nCount, LPCSTR lpszServerPath, DWORD dwConfId, LPCSTR)
{
    if (m_pCmdMgr == NULL || lpszServerPath == NULL || m_pFrame == NULL || pView == NULL || pFileId == NULL)
        return FALSE;
    CDlgFileRec* pDlg = new CDlgFileRec(this, pView);
    if (!pDlg->CreateStrip())
    {
        delete pDlg;
        return FALSE;
    }
    // The strip exists by now, so an empty name list closes it through Close rather than deleting
    // it.
    if (pNames == NULL || nCount <= 0)
    {
        pDlg->Close();
        return FALSE;
    }
    pDlg->m_bCompress = bCompress;
    pDlg->m_dwKey = dwKey;
    pDlg->m_dwAccess = dwAccess;
    memcpy(pDlg->m_fileId, pFileId, 16);
    pDlg->m_dwConfId = dwConfId;
    pDlg->SetNames(pNames, nCount);
    // Listed before Start so a result reported during Start can find and drop it.
    m_recvs.push_back(pDlg);
    memcpy(pDlg->m_szFileServer, g_szFileServer, sizeof(pDlg->m_szFileServer));
    pDlg->m_wFileServerPort = g_wFileServerPort;
    pDlg->Start();
    return TRUE;
}

void CWBFileTrsMgr::CancelSendByKey(DWORD dwKey)
{
    // Only the first upload with the key is cancelled; UploadEnded runs before CloseLater, so the
    // uploading flag is cleared while the dialog still exists.
    for (auto it = m_sends.begin(); it != m_sends.end(); ++it)
        if ((*it)->m_dwKey == dwKey)
        {
            CDlgFileSend* pDlg = *it;
            m_sends.erase(it);
            UploadEnded(pDlg);
            pDlg->CloseLater();
            return;
        }
}

void CWBFileTrsMgr::CancelRecvByKey(DWORD dwKey)
{
    for (auto it = m_recvs.begin(); it != m_recvs.end(); ++it)
        if ((*it)->m_dwKey == dwKey)
        {
            CDlgFileRec* pDlg = *it;
            m_recvs.erase(it);
            pDlg->Close();
            return;
        }
}

void CWBFileTrsMgr::ShowRunningUpload()
{
    if (m_pRunning != NULL && m_pRunning->GetSafeHwnd() != NULL)
        m_pRunning->ShowWindow(SW_SHOWNOACTIVATE);
}

void CWBFileTrsMgr::StopAll()
{
    // The links go first, so anything that calls back during the closing finds no frame or command
    // manager.
    m_pFrame = NULL;
    m_pCmdMgr = NULL;
    m_stored = WBStoredItem();
    // The transfers forget the manager at once: none reports a result or reaches the manager again.
    std::vector<CDlgFileSend*> sends;
    // Swapped out so a transfer that drops itself while closing cannot change the vector being
    // walked.
    sends.swap(m_sends);
    for (CDlgFileSend* pDlg : sends)
        pDlg->CloseLater();
    std::vector<CDlgFileRec*> recvs;
    recvs.swap(m_recvs);
    for (CDlgFileRec* pDlg : recvs)
        pDlg->Close();
    m_pRunning = NULL;
}
