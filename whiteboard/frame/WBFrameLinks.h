// What the whiteboard frame asks of the file transfer manager, the convert dialog and the download dialog,
// and the file-store item it opens boards from.
#pragma once

#include <afx.h>

class CWBView;

// One document of the meeting's file store, as the shared-document tree hands it over.
struct WBStoredItem
{
    BYTE fileId[16];
    DWORD dwAccess;
    BYTE bCompress;
    int nPageCount;
    SIZE sizePage;
    CString strTitle;
    CString strSecond;
    CString strServerPath;
};

// The upload and download of boards' page files. Keys are view ids.
class IWBFileTransfer
{
public:
    // Upload of page files; pView NULL for a file-store upload without a board. bRegisterAfter: the board
    // is announced when the server registered the upload.
    virtual BOOL StartSend(CWBView* pView, DWORD dwKey, const BYTE* pParentId, BYTE bKind, BYTE bSilent,
                           LPCSTR lpszTitle, SIZE sizePage, const CString* pNames, int nCount, DWORD dwConfId,
                           BOOL bRegisterAfter) = 0;
    virtual BOOL StartRecv(CWBView* pView, DWORD dwKey, const BYTE* pFileId, DWORD dwAccess, BYTE bCompress,
                           const CString* pNames, int nCount, LPCSTR lpszServerPath, DWORD dwConfId,
                           LPCSTR lpszTitle) = 0;
    virtual void CancelSendByKey(DWORD dwKey) = 0;
    virtual void CancelRecvByKey(DWORD dwKey) = 0;

protected:
    ~IWBFileTransfer() {}
};

// The hidden dialog that hands documents to the converter program.
class IWBConvertDialog
{
public:
    // FALSE while a conversion is still running.
    virtual BOOL PostTask(LPCSTR lpszPath, BYTE bFlag) = 0;
    // FALSE for an unknown task.
    virtual BOOL GetTaskTitle(int nTask, CString& strTitle) = 0;
    // Page i (from 1) of a converted task.
    virtual CString GetPageFileName(int nTask, int nPage) = 0;
    // The texts of the current language file and the pictures of the current skin.
    virtual void RefreshTexts() = 0;
    virtual void ReloadSkin() = 0;

protected:
    ~IWBConvertDialog() {}
};

// The hidden dialog that queues downloads and saves of stored documents.
class IWBDownloadDialog
{
public:
    // Saves a board's exported pages as a presentation.
    virtual BOOL QueueSaveAsPpt(const BYTE* pRecord, int nPages, const BYTE* pMarks, LPCSTR lpszPath) = 0;
    virtual BOOL QueueSaveAs(const WBStoredItem& item, LPCSTR lpszPath) = 0;
    virtual BOOL QueueDownload(const WBStoredItem& item) = 0;

protected:
    ~IWBDownloadDialog() {}
};
