// CDlgFileSend: the window of one upload of board page files or a shared file (dialog 529): its request
// to the server, the transfer through Ferrymoor and its progress.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include <string>
#include <vector>

#include "IPageTransfer.h"
#include "SkinButton.h"
#include "TransparentStatic.h"

class CWBFileTrsMgr;
class CWBView;

class CDlgFileSend : public CDialog, public IPageTransfer
{
public:
    enum
    {
        IDD = 529,
        TIMER_START = 2000,
        TIMER_PROGRESS = 1000,
        TIMER_REGISTER = 2008,
        TIMER_CLOSE = 9898,
        START_MS = 10,
        PROGRESS_MS = 50,
        REGISTER_MS = 1000,
    };

    explicit CDlgFileSend(CWBFileTrsMgr* pMgr);

    // Made hidden, owned by pOwner (the board's view, or the whiteboard window).
    BOOL CreateHidden(CWnd* pOwner);

    // The board's view whose pages are sent (NULL for a shared file).
    void SetView(CWBView* pView);
    // What the upload is; the picture test is made on the names.
    DWORD m_dwKey;
    WORD m_wRequest;
    BYTE m_parentId[17];
    BYTE m_fileId[17];
    BYTE m_bKind;
    BYTE m_bSilent;
    BOOL m_bPicture; // 1: the library converts every file to JPEG
    std::vector<std::string> m_names;
    DWORD m_dwConfId;
    DWORD m_dwAccess;
    CString m_strTitle;
    CString m_strServerPath;
    DWORD m_values[2];
    BOOL m_bRegisterAfter;
    char m_szFileServer[17];
    WORD m_wFileServerPort;
    int m_nTaskId;

    void SetNames(const CString* pNames, int nCount);
    // The server granted the upload: the transfer starts on the next timer, the window shows when bShow.
    void OnAccepted(const BYTE* pFileId, LPCSTR lpszServerPath, DWORD dwAccess, BOOL bShow);
    BOOL IsAccepted() const { return m_bAccepted; }
    // Ends the transfer; safe to call twice.
    void StopSendFile();
    // Closed from elsewhere: no result is sent; the window goes on its own timer.
    void CloseLater();
    // The manager is gone or no longer wants results.
    void Forget() { m_pMgr = NULL; }
    CWBFileTrsMgr* GetMgr() const { return m_pMgr; }

    // IPageTransfer.
    void PrioritizePage(int nPage) override;
    void OnViewDestroyed() override;

protected:
    void End(int nResult);
    void Register();
    // The view, while its window is still the one it had (a board may close without telling the upload).
    CWBView* View();
    void OnTimerStart();
    void OnTimerProgress();
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg void OnHide();
    afx_msg void OnClose();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CWBFileTrsMgr* m_pMgr;
    CWBView* m_pView;
    HWND m_hWndView;
    CProgressCtrl m_progress;
    CSkinButton m_btnHide;
    CSkinButton m_btnCancel;
    CSkinButton m_btnClose;
    CTransparentStatic m_title;
    CTransparentStatic m_status;
    BOOL m_bStopped;
    BOOL m_bAccepted;
    int m_nPolls;
};
