// CWBFrame: the whiteboard window: tab bar, toolbar, palette and the view holder with one view per board;
// the drawing settings every board gets; the board operations and the board records exchanged with the
// other participants through the command channel.
#pragma once

#include <afxwin.h>

#include "DlgTabBar.h"
#include "DlgWBToolBar.h"
#include "DlgWBTools.h"
#include "ICmdFrame.h"
#include "IWBFrame.h"
#include "WBDrawSettings.h"
#include "WBFrameLinks.h"

class CCmdMgr;
class CWBView;
class CWBViewManView;

class CWBFrame : public CFrameWnd, public IWBFrame, public ICmdFrame
{
public:
    CWBFrame();
    virtual ~CWBFrame();

    enum
    {
        TIMER_RECORDS = 9999,
        // The channel posts WM_WB_RECORDS_QUEUED for each run it queues; the timer only catches a run whose
        // message was lost (a full message queue), so it need not wake the thread often.
        RECORDS_MS = 250,
        DEFAULT_BOARD_LIMIT = 5,
        NAME_BUFFER = 2048,
    };

    // A child window of the host (the frame deletes itself when its window is destroyed).
    BOOL CreateFrame(CWnd* pParent, const RECT& rect);

    // Links, set by the control object.
    void SetCmdMgr(CCmdMgr* pCmdMgr) { m_pCmdMgr = pCmdMgr; }
    void SetFileTransfer(IWBFileTransfer* p) { m_pFileTrs = p; }
    void SetConvertDialog(IWBConvertDialog* p) { m_pConvert = p; }
    void SetDownloadDialog(IWBDownloadDialog* p) { m_pDownload = p; }
    // The transfer status bar, placed along the bottom in the edition that shows it (hidden otherwise).
    void SetStatusBar(CWnd* pBar);
    // The host's main window, which gets the top-most and maximise requests.
    void SetMainWnd(HWND hWnd) { m_hWndMain = hWnd; }
    void SetMeetingId(DWORD dwMeetingId) { m_dwMeetingId = dwMeetingId; }
    // A new board once logged in, made where the queued runs are taken (the login's marker is one).
    void RequestNewBoard();

    // IWBFrame.
    HWND GetHwnd() override { return m_hWnd; }
    void GetWindowRect(RECT* pRect) override;
    void MoveWindow(const RECT* pRect) override;
    void Show(BOOL bShow) override;
    void EnableOperate(BOOL bAllowed) override;
    void OnHookKey(UINT nVirtualKey) override;
    void EnablePointerSync(BOOL bOn) override;
    BOOL OpenDocument(LPCSTR lpszPath, const BYTE* pParentId, BYTE bMarker, int nValue) override;

    // ICmdFrame.
    HWND GetFrameHwnd() override { return m_hWnd; }
    void SetUploading(BOOL bUploading) override { m_bUploading = bUploading; }
    BOOL TakesLoginMarkers() override { return TRUE; }

    // Boards.
    virtual void NewBoard();
    virtual BOOL BrowseAndShare();
    virtual BOOL ShareFile(LPCSTR lpszPath);
    virtual BOOL CloseActiveDoc();
    BOOL ShareLocalFile(LPCSTR lpszPath, const BYTE* pParentId, BYTE bMarker, int nValue);
    void StartConverter(int nValue);
    LRESULT StartSendWBFile(int nTask, int nPageCount);
    BOOL OpenStoredDoc(const WBStoredItem& item);
    BOOL SaveStoredFileAs(const WBStoredItem& item);
    BOOL DownloadStoredFiles(const WBStoredItem* pItems, int nCount);
    void OnBoardUploaded(DWORD dwViewId, const BYTE* pFileId, DWORD dwAccess, BYTE bSilent, int nZero,
                         LPCSTR lpszServerPath);
    void OnPageFileArrived(DWORD dwViewId, int nPage);
    void ActivateBoard(CWBView* pView);
    void ActivateTabBoard();

    // Records: a received run applied (the bytes used), and what the views send.
    int ParseRecords(const BYTE* pRecords, int nLength);
    static int __cdecl OnViewRecordThunk(void* pContext, CWBView* pView, const BYTE* pRecord, int nLength);
    int OnViewRecord(CWBView* pView, const BYTE* pRecord, int nLength);

    // Utilities.
    static int ClearDirectory(LPCSTR lpszPath);
    void FillPageList();
    void Teardown();
    void RefreshSkin();
    void RefreshTexts();
    void SetUploadingFlag(BOOL b) { m_bUploading = b; }
    BOOL IsUploading() const { return m_bUploading; }
    BOOL IsConverterRunning();
    void TerminateConverter();
    CString GetDocTitle() const { return m_strDocTitleForHost; }
    // The host's main window (set by the control object), else the application's: the owner of prompts.
    HWND MainWnd();

    // State for the host and tests.
    WBDrawSettings& GetSettings() { return m_settings; }
    CWBViewManView* GetHolder() { return m_pHolder; }
    CDlgTabBar& GetTabBar() { return m_tabBar; }
    CDlgWBToolBar& GetToolBar() { return m_toolBar; }
    CDlgWBTools& GetPalette() { return m_palette; }
    CWBView* GetActiveBoard();
    BOOL IsOperating() const { return m_bOperate; }
    BOOL IsLoggedIn() const { return m_bLoggedIn; }
    // The board limit ([AudioConfig] wMaxOpenDocs of the configuration, 5 without one).
    int ReadBoardLimit();

protected:
    // Every board record goes out here, one record a packet; tests override it.
    virtual BOOL SendWBRecord(const void* pRecord, DWORD dwLength);
    // The frame's record buffer holds at least that many bytes (under the record lock); FALSE without memory.
    BOOL ReserveSendBuffer(DWORD dwSize);
    void SendNewView(CWBView* pView, const BYTE* pFileId, DWORD dwAccess, BYTE bMarker, BYTE bCompress,
                     LPCSTR lpszSecond, LPCSTR lpszThird);
    void SendCloseView(DWORD dwViewId);
    void SendActivateView(CWBView* pView);
    void SendZoom(int nZoom, int nZoomBase);
    void SendViewPage(CWBView* pView);

    // Record handlers: the bytes used, 0 ends the run.
    typedef int (CWBFrame::*RecordHandler)(const BYTE* p, int n);
    struct HandlerEntry
    {
        BYTE bType;
        RecordHandler pfn;
    };
    static const HandlerEntry s_handlers[];
    int ProcessViewDataInfo(const BYTE* p, int n);
    int ProcessNewView(const BYTE* p, int n);
    int ProcessCloseView(const BYTE* p, int n);
    int ProcessActivateView(const BYTE* p, int n);
    int ProcessZoom(const BYTE* p, int n);
    int ProcessViewPageInfo(const BYTE* p, int n);
    int ProcessPointer(const BYTE* p, int n);

    // Boards.
    // Closes the tab bar's selected board when one more would pass the limit; bAnnounce tells the others.
    void EnforceBoardLimit(BOOL bAnnounce);
    // Stops its transfer, removes its tab, closes its view.
    void CloseBoard(DWORD dwViewId, BOOL bAnnounce);
    // Stops the upload of a local board's page files or the download of a remote one.
    void StopTransfer(CWBView* pView);
    BOOL RegisterBoard(CWBView* pView, BOOL bWithUpload);
    BOOL ConfirmCloseBoard();
    void StoreCurrentDoc(LPCSTR lpszPath, const BYTE* pParentId, BYTE bMarker);
    void ClearAllBoards();
    void OnLoginMarker();
    void TakeQueuedRun();
    void Prompt(LPCSTR lpszTitleKey, LPCSTR lpszMessageKey, int nStyle, CWnd* pOwner);
    int PromptResult(LPCSTR lpszTitleKey, LPCSTR lpszMessageKey, int nStyle, CWnd* pOwner);
    void PostToMain(UINT message);
    CWBView* BoardOfHolder(DWORD dwViewId);

    // A file name from the system's open or save dialog (2048 characters); FALSE when cancelled.
    BOOL AskFileName(BOOL bOpen, LPCSTR lpszFilter, LPCSTR lpszInitial, CString& strPath);

    // Commands.
    void OnOpen();
    void OnSave();
    void OnFont();
    void OnPagePrev() { TurnPage(-1); }
    void OnPageNext() { TurnPage(+1); }
    void TurnPage(int nStep);
    void OnPageList();
    void OnZoomList();
    void OnZoomApply();
    void OnMaximize();
    void OnCloseBoard();
    void OnNewBoard() { NewBoard(); }
    void OnUpdateTool(CCmdUI* pCmdUI);
    void OnUpdateOperate(CCmdUI* pCmdUI);
    BOOL ApplyToolCommand(UINT nCommand);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnIdleUpdate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    WBDrawSettings m_settings;
    BOOL m_bOperate;
    BOOL m_bLoggedIn;
    BOOL m_bCreated;
    BOOL m_bNewBoardRequest;
    BOOL m_bOpenAsBoard;
    // The current document.
    BYTE m_bDocMarker;
    BYTE m_docParentId[16];
    CString m_strDocTitle;
    CString m_strDocPath;
    CString m_strDocTitleForHost; // GetDocTitle: empty, never set
    DWORD m_dwMeetingId;
    BOOL m_bUploading;
    HANDLE m_hConverter;
    CCmdMgr* m_pCmdMgr;
    IWBFileTransfer* m_pFileTrs;
    IWBConvertDialog* m_pConvert;
    IWBDownloadDialog* m_pDownload;
    CWnd* m_pStatusBar;
    HWND m_hWndMain;
    CDlgTabBar m_tabBar;
    CDlgWBToolBar m_toolBar;
    CDlgWBTools m_palette;
    CWBViewManView* m_pHolder;
    BYTE* m_pSendBuffer;
    DWORD m_dwSendCapacity;
    CRITICAL_SECTION m_csRecord;
    CRITICAL_SECTION m_csBoards;
    RECT m_rcLast;
};
