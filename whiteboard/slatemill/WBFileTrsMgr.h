// CWBFileTrsMgr: the whiteboard's file corner: the host tree's file-store interface, the relay of the
// server's file-store replies to the tree, and the transfers of board page files.
#pragma once

#include <afxwin.h>

#include <string>
#include <vector>

#include "FileTrsMgr.h"
#include "ICmdFileTrs.h"
#include "UiThreadRunner.h"
#include "WBFrameLinks.h"

class CCmdMgr;
class CDlgFileRec;
class CDlgFileSend;
class CWBFrame;
class IDocDbEvent;

// Replies come on the command thread; they are handed to the user-interface thread, where the tree's sink
// is called (the tree's windows belong to that thread) and the transfer windows are shown, started and
// closed. So the lists of transfers are used on that thread only.
class CWBFileTrsMgr : public CFileTrsMgr, public ICmdFileTrs, public IWBFileTransfer
{
public:
    CWBFileTrsMgr();
    ~CWBFileTrsMgr() override;

    // On the user-interface thread: the window replies are handed to. FALSE when it cannot be made.
    BOOL Create();

    // CFileTrsMgr.
    int SetListSink(IWBFileListSink* pSink) override;
    BOOL BrowseAndShare() override;
    BOOL ShareFile(CString strPath) override;
    BOOL OpenOrShareFile(const BYTE* pFileId, const char* pszPath, int nFlag, BYTE bOpen, int nValue) override;
    BOOL CloseActiveDoc() override;
    int RenameItem(const BYTE* pId, const char* pszName) override;
    int DeleteItem(const BYTE* pId) override;
    int MoveItem(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent) override;
    int NewFolder(const BYTE* pParentId, const char* pszName) override;
    BOOL OpenStoredDoc(const WBStoredFileItem* pItem) override;
    BOOL RefreshList() override;
    void GetDocTitle(CString* pTitle) override;
    virtual BOOL SaveStoredFileAs(const WBStoredFileItem* pItem);
    virtual BOOL DownloadStoredFiles(const WBStoredFileItem* pItems, int nCount);

    // ICmdFileTrs (command thread).
    void OnUploadRefused(WORD wRequest) override;
    void OnUploadAccepted(WORD wRequest, const BYTE* pFileId, const char* pszServerPath, DWORD dwAccess) override;
    void RelayItemAdded(const BYTE* pId, DWORD dwAccess, int nKind, const BYTE* pParentId, int nZero,
                        WORD wFileCount, DWORD dwValue1, DWORD dwValue2, const char* pszTitle,
                        const char* pszServerPath) override;
    void RelayItemDeleted(const BYTE* pId) override;
    void RelayItemRenamed(const BYTE* pId, const char* pszName) override;
    void RelayItemMoved(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent) override;
    void RelayListData(const void* pData, int nLength) override;

    // IWBFileTransfer.
    BOOL StartSend(CWBView* pView, DWORD dwKey, const BYTE* pParentId, BYTE bKind, BYTE bSilent, LPCSTR lpszTitle,
                   SIZE sizePage, const CString* pNames, int nCount, DWORD dwConfId, BOOL bRegisterAfter) override;
    BOOL StartRecv(CWBView* pView, DWORD dwKey, const BYTE* pFileId, DWORD dwAccess, BYTE bCompress,
                   const CString* pNames, int nCount, LPCSTR lpszServerPath, DWORD dwConfId,
                   LPCSTR lpszTitle) override;
    void CancelSendByKey(DWORD dwKey) override;
    void CancelRecvByKey(DWORD dwKey) override;

    // Links, set and cleared by the control object.
    void SetFrame(CWBFrame* pFrame) { m_pFrame = pFrame; }
    void SetCmdMgr(CCmdMgr* pCmdMgr) { m_pCmdMgr = pCmdMgr; }
    void SetMeetingId(DWORD dwMeetingId) { m_dwMeetingId = dwMeetingId; }
    // The host's status sink, asked whether its main window is minimised before an upload window shows.
    void SetStatusSink(IDocDbEvent* pSink) { m_pStatus = pSink; }
    // Shows the running upload's window.
    void ShowRunningUpload();
    // Tear-down: forgets the links and the stored record, ends every transfer without a result.
    void StopAll();

    // The stored-document record last opened.
    const WBStoredItem& GetStoredItem() const { return m_stored; }

    // What the transfer windows report.
    void OnFileSendResult(CDlgFileSend* pDlg, int nResult);
    void OnFileRecvResult(CDlgFileRec* pDlg, int nResult);
    // A transfer window destroyed with its owner leaves the lists without a result.
    void DropSend(CDlgFileSend* pDlg);
    void DropRecv(CDlgFileRec* pDlg);
    void ReportUploadStarted(CDlgFileSend* pDlg);
    void ReportUploadFailed(const CString& strTitle);
    void RegisterUploadedBoard(CDlgFileSend* pDlg);
    void PageReady(DWORD dwKey, int nPage);
    void TerminateConverter();
    CWnd* MainWnd();
    // The transfers running, for tests.
    const std::vector<CDlgFileSend*>& GetSends() const { return m_sends; }
    const std::vector<CDlgFileRec*>& GetRecvs() const { return m_recvs; }
    CDlgFileSend* GetRunningUpload() const { return m_pRunning; }

private:
    // A 16-byte id copied from a reply, or none.
    struct OptId
    {
        bool bSet = false;
        BYTE b[16] = {};
        const BYTE* Get() const { return bSet ? b : NULL; }
    };
    struct OptText
    {
        bool bSet = false;
        std::string s;
        const char* Get() const { return bSet ? s.c_str() : NULL; }
    };
    static OptId CopyId(const BYTE* p);
    static OptText CopyText(const char* p);
    static WBStoredItem ToStoredItem(const WBStoredFileItem& item);
    CDlgFileSend* TakeSend(WORD wRequest);
    void UploadRefused(WORD wRequest);
    void UploadAccepted(WORD wRequest, const OptId& fileId, const std::string& strPath, DWORD dwAccess);
    // Every end of an upload, with a result or without one (closed with its board, its window destroyed):
    // the uploading flag set at its acceptance goes, so that the host can share again.
    void UploadEnded(CDlgFileSend* pDlg);
    // Runs fn with the sink on the user-interface thread (nothing without a sink there).
    void ToSink(std::function<void(IWBFileListSink*)> fn);

    CWBFrame* m_pFrame;
    CCmdMgr* m_pCmdMgr;
    IWBFileListSink* m_pSink;
    IDocDbEvent* m_pStatus;
    std::vector<CDlgFileSend*> m_sends;
    std::vector<CDlgFileRec*> m_recvs;
    CDlgFileSend* m_pRunning;
    DWORD m_dwMeetingId;
    WORD m_wRequest;
    WBStoredItem m_stored;
    CUiThreadRunner m_runner;
};
