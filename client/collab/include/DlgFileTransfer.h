// CDlgFileTransfer: the file send and receive window: a receive list and a send list, one row per file and
// peer, the buttons that answer, stop and send, and one progress thread per upload and download.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>
#include <stdint.h>
#include <memory>
#include <vector>
#include "FileTransferHost.h"
#include "FileTransferLibrary.h"
#include "FileTransferTypes.h"
#include "SkinButton.h"
#include "SkinDialog.h"
#include "TransparentStatic.h"

class CDlgFileTransfer : public CSkinDialog
{
public:
    // The library defaults to Ferrymoor.dll; tests give their own.
    explicit CDlgFileTransfer(IFileTransferHost* pHost, IFileTransferLibrary* pLibrary = NULL);
    virtual ~CDlgFileTransfer();
    enum
    {
        IDD = 381,
        IDC_TITLE = 2033,
        IDC_HIDE = 1118,
        IDC_ACCEPT = 1149,
        IDC_REFUSE = 1155,
        IDC_STOP_RECEIVE = 1150,
        IDC_OPEN_FOLDER = 1108,
        IDC_RECEIVE_LIST = 1154,
        IDC_SEND = 1151,
        IDC_STOP_SEND = 1153,
        IDC_SEND_LIST = 1152,
        WM_FILE_PROGRESS = WM_APP + 0x149,
    };

    // The hidden popup, owned by the main window.
    BOOL CreateHidden(CWnd* pOwner);
    // Shows the window in the middle of the owner.
    void ShowCentred(CWnd* pOwner);

    // --- Messages from peers (texts already bounded by the message layouts) --------------------------------
    void OnFileOffer(const CString& strFileID, uint32_t dwSize, const CString& strName, uint16_t wSender);
    void OnOfferCancelled(const CString& strFileID, uint16_t wSender);
    void OnFileReady(const CString& strFileID, uint16_t wSender);
    void OnOfferRefused(const CString& strFileID, uint16_t wReceiver);
    void OnOfferAccepted(const CString& strFileID, uint16_t wReceiver);
    void OnReceiverStopped(const CString& strFileID, uint16_t wReceiver);
    // The user left, or this side lost its connection (called for every other user): every exchange with the
    // user that waits on either side ends; a download goes on.
    void OnUserLeft(uint16_t wUserID);

    // --- Buttons
    // ---------------------------------------------------------------------------------------------
    void OnAccept();
    void OnRefuse();
    void OnStopReceive();
    void OnOpenFolder();
    void OnSend();
    void OnStopSend();
    // A send row for a receiver the picker chose (state, task and texts set here).
    void AddSendEntry(FileTransferEntry entry);

    void UpdateTexts();
    void ReloadSkin();

    // The rows, for tests and the picker: state, task and texts as the lists show them.
    int GetReceiveCount() const { return (int)m_receive.size(); }
    int GetSendCount() const { return (int)m_send.size(); }
    FileTransferEntry GetReceiveEntry(int n) const;
    FileTransferEntry GetSendEntry(int n) const;
    IFileTransferHost* GetHost() const { return m_pHost; }

    CListCtrl m_listReceive, m_listSend;
    // The progress threads' poll interval (ms).
    DWORD m_dwPollMs = 100;

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnFileProgress(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    struct Row
    {
        FileTransferEntry e;
        bool bAccepted = false;  // receive row: the user accepted it (a FILE_READY may start its download)
        bool bReadySent = false; // send row: FILE_READY went to the receiver
        CString strReserved;     // receive row: the file taken for its download, until the download ends
    };
    struct ThreadStart;
    static DWORD WINAPI ProgressThread(LPVOID pParam);

    // The row of a file id and a peer (its name and its user id), or null.
    Row* FindRow(std::vector<std::unique_ptr<Row>>& rows, const CString& strFileID, uint16_t wPeer,
                 int* pnIndex);
    Row* SelectedReceiveRow(int* pnIndex);
    int AddRow(CListCtrl& list, std::vector<std::unique_ptr<Row>>& rows, const FileTransferEntry& e,
               const char* pszShownName, const char* pszStateKey);
    void SetState(Row& row, uint8_t bState);
    void SetRowText(CListCtrl& list, int nIndex, const CString& strText);
    void SetRowKey(CListCtrl& list, int nIndex, const char* pszKey);
    void SetRowPercent(CListCtrl& list, int nIndex, const char* pszKey, int nPercent);
    int SelectedRow(CListCtrl& list) const;
    // Whether no other send row holds the row's task (the task may then be stopped).
    bool OnlyHolder(int nIndex) const;
    void StopUploadOf(int nIndex);
    void StartProgress(int nIndex, bool bSend);
    void UploadProgress(int nIndex, DWORD dwStatus, int nPercent);
    void DownloadProgress(int nIndex, DWORD dwStatus, int nPercent);
    // A receive row's download ended without the file: the empty file that held its name goes.
    void ReleaseReserved(Row& row);
    // Whether a download's status says its file arrived.
    static bool Arrived(DWORD dwStatus);
    // Stops a receive row's task (0: none), taken off the row: the file stays when the library reports it
    // arrived, even an empty one; otherwise the empty file that held its name goes.
    void StopDownload(Row& row, int nTask);
    // Ends the row and every other row of its task with the text (uploaded, or failed and withdrawn); a row
    // whose notice to its receiver does not go out ends as at the receiver's leave.
    void EndUploadRows(int nIndex, const char* pszKey);
    // A send row ends as its receiver's leave ends it; its upload stops when no other row holds it.
    void EndAsReceiverLeft(int nIndex);
    // A receive row ends as withdrawn by its sender; its download, if any, stops.
    void Withdraw(int nIndex);
    // The offers of a sender who left end, accepted or not; downloads go on.
    void EndOffersFrom(uint16_t wSender);
    void EnableReceiveButtons(BOOL bAccept, BOOL bRefuse, BOOL bStop);
    void EnableStopSend(BOOL bEnable);
    void ApplySendRowRule(int nIndex);
    void ApplyReceiveRowRule(int nIndex);
    void StopEverything();
    // Tells the user that an offer or an answer was not sent; the row stays as it was, to be tried again.
    void ShowNotSent();
    void SetUpList(CListCtrl& list, UINT nID, const char* pszPeerKey);

    IFileTransferHost* m_pHost;
    IFileTransferLibrary& m_library;
    std::vector<std::unique_ptr<Row>> m_receive, m_send;
    // Every row's state and task id: the threads read them while the window changes them.
    mutable CRITICAL_SECTION m_csRows;
    HANDLE m_hStop;                // set at teardown: every progress thread ends
    std::vector<HANDLE> m_threads; // joined at teardown
    int m_nLastSendRow = -1;
    CTransparentStatic m_lblTitle;
    CSkinButton m_btnHide, m_btnAccept, m_btnRefuse, m_btnStopReceive, m_btnOpenFolder, m_btnSend,
        m_btnStopSend, m_btnOK, m_btnCancel;
};
