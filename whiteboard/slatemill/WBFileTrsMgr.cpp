// The whiteboard's file-store interface and the relay of the server's file-store replies.
#include "WBFileTrsMgr.h"

#include <string.h>

#include "CmdMgr.h"
#include "WBFrame.h"
#include "WBLog.h"

CWBFileTrsMgr::CWBFileTrsMgr() : m_pFrame(NULL), m_pCmdMgr(NULL), m_pSink(NULL), m_dwMeetingId(0), m_wRequest(0)
{
    memset(m_stored.fileId, 0, sizeof(m_stored.fileId));
    m_stored.dwAccess = 0;
    m_stored.bCompress = 0;
    m_stored.nPageCount = 0;
    m_stored.sizePage.cx = m_stored.sizePage.cy = 0;
}

CWBFileTrsMgr::~CWBFileTrsMgr()
{
    StopAll();
    m_runner.Destroy();
}

BOOL CWBFileTrsMgr::Create()
{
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
    m_runner.Post([this, fn]() {
        if (m_pSink != NULL)
            fn(m_pSink);
    });
}

void CWBFileTrsMgr::OnUploadRefused(WORD wRequest)
{
    WB_LOG("CFileTrsMgr::OnUploadRefused() request=%u\n", (unsigned)wRequest);
}

void CWBFileTrsMgr::OnUploadAccepted(WORD wRequest, const BYTE*, const char*, DWORD)
{
    WB_LOG("CFileTrsMgr::OnUploadAccepted() request=%u\n", (unsigned)wRequest);
}

void CWBFileTrsMgr::RelayItemAdded(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, int nZero,
                                   WORD wFileCount, DWORD dwValue1, DWORD dwValue2, const char* pszTitle,
                                   const char* pszServerPath)
{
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
    bool bData = pData != NULL && nLength > 0;
    std::vector<BYTE> data;
    if (bData)
        data.assign((const BYTE*)pData, (const BYTE*)pData + nLength);
    ToSink([=](IWBFileListSink* p) {
        if (bData)
            p->OnListData(data.data(), (int)data.size());
        else
            p->OnListData(NULL, 0);
    });
}

BOOL CWBFileTrsMgr::StartSend(CWBView*, DWORD, const BYTE*, BYTE, BYTE, LPCSTR, SIZE, const CString*, int, DWORD,
                              BOOL)
{
    return FALSE;
}

BOOL CWBFileTrsMgr::StartRecv(CWBView*, DWORD, const BYTE*, DWORD, BYTE, const CString*, int, LPCSTR, DWORD,
                              LPCSTR)
{
    return FALSE;
}

void CWBFileTrsMgr::CancelSendByKey(DWORD) {}

void CWBFileTrsMgr::CancelRecvByKey(DWORD) {}

void CWBFileTrsMgr::ShowRunningUpload() {}

void CWBFileTrsMgr::StopAll()
{
    m_pFrame = NULL;
    m_pCmdMgr = NULL;
    m_stored = WBStoredItem();
}
