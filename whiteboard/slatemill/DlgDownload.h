// CDlgDownload: the hidden dialog (1066) through which the whiteboard window hands stored documents and
// boards to the downloader program; its tasks wait in a queue that a worker delivers one at a time.
#pragma once

#include <afxwin.h>

#include "SaveTaskQueue.h"
#include "WBFrameLinks.h"

class CDlgDownload : public CDialog, public IWBDownloadDialog
{
public:
    enum
    {
        IDD = 1066
    };

    CDlgDownload();

    // Creates the dialog hidden, owned by the whiteboard window.
    BOOL CreateHidden(CWnd* pParent);
    void SetMeetingId(DWORD dwMeetingId) { m_dwMeetingId = dwMeetingId; }

    // IWBDownloadDialog. Each answers FALSE when the task cannot be made (a page list longer than the task
    // holds is refused with a prompt; a stored name that leaves no plain file name is refused).
    BOOL QueueSaveAsPpt(const BYTE* pRecord, int nPages, const BYTE* pMarks, LPCSTR lpszPath) override;
    BOOL QueueSaveAs(const WBStoredItem& item, LPCSTR lpszPath) override;
    BOOL QueueDownload(const WBStoredItem& item) override;

    // Queues downloads of several documents into the download directory and wakes the worker once.
    int QueueDownloads(const WBStoredItem* pItems, int nCount);
    // Starts the downloader when needed and shows its window.
    void ShowDownloader() { m_queue.ShowDownloader(); }

    CSaveTaskQueue m_queue;

protected:
    BOOL QueueStoredFile(const WBStoredItem& item, LPCSTR lpszPath, BOOL bWake);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    DWORD m_dwMeetingId;
};
