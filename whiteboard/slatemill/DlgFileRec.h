// CDlgFileRec: the strip of one download of a board's page files (dialog 530, a child of the board's view):
// the transfer through Ferrymoor in priority order and the pages reported as they arrive.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include <string>
#include <vector>

#include "IPageTransfer.h"

class CWBFileTrsMgr;
class CWBView;

class CDlgFileRec : public CDialog, public IPageTransfer
{
public:
    enum
    {
        IDD = 530,
        TIMER_START = 2000,
        TIMER_PROGRESS = 1000,
        START_MS = 10,
        PROGRESS_MS = 50,
    };

    CDlgFileRec(CWBFileTrsMgr* pMgr, CWBView* pView);

    BOOL CreateStrip();
    // Starts the transfer on the next timer.
    void Start();
    // Ends the transfer; safe to call twice.
    void StopRecvFile();
    // Stops and destroys the strip without a result (the board closed, or tear-down).
    void Close();
    void Forget() { m_pMgr = NULL; }

    DWORD m_dwKey;
    BYTE m_fileId[17];
    DWORD m_dwAccess;
    DWORD m_dwConfId;
    BYTE m_bCompress;
    std::vector<std::string> m_names;
    char m_szFileServer[17];
    WORD m_wFileServerPort;
    int m_nTaskId;
    int m_nLastIndex;

    void SetNames(const CString* pNames, int nCount);

    // IPageTransfer.
    void PrioritizePage(int nPage) override;
    void OnViewDestroyed() override;

protected:
    void End(int nResult);
    void PageReady(int nPage);
    void OnTimerStart();
    void OnTimerProgress();
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void PostNcDestroy() override;
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    DECLARE_MESSAGE_MAP()

    CWBFileTrsMgr* m_pMgr;
    CWBView* m_pView;
    CProgressCtrl m_progress;
    CProgressCtrl m_total;
    BOOL m_bStopped;
};
