// The download strip: the transfer's start, its progress shown while the view shows the page being
// fetched, the pages reported ready, its end and its closes.
#include "DlgFileRec.h"

#include <string.h>

#include "FerrymoorLink.h"
#include "SlatemillRes.h"
#include "WBFileTrsMgr.h"
#include "WBLog.h"
#include "WBView.h"

BEGIN_MESSAGE_MAP(CDlgFileRec, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CDlgFileRec::CDlgFileRec(CWBFileTrsMgr* pMgr, CWBView* pView)
    : m_dwKey(0), m_dwAccess(0), m_dwConfId(0), m_bCompress(0), m_wFileServerPort(0), m_nTaskId(0),
      m_nLastIndex(-1), m_pMgr(pMgr), m_pView(pView), m_bStopped(FALSE)
{
    // The file id and server name start zeroed until the owner fills them.
    memset(m_fileId, 0, sizeof m_fileId);
    memset(m_szFileServer, 0, sizeof m_szFileServer);
}

BOOL CDlgFileRec::CreateStrip()
{
    // The strip is created as a child of the view.
    if (!Create(IDD, m_pView))
    {
        WB_LOG("pDlg->Create() Failed\n");
        return FALSE;
    }
    return TRUE;
}

BOOL CDlgFileRec::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_progress.SubclassDlgItem(IDC_REC_PROGRESS, this);
    m_total.SubclassDlgItem(IDC_REC_TOTAL_PROGRESS, this);
    for (CProgressCtrl* p : {&m_progress, &m_total})
    {
        p->SetRange(0, 100);
        p->SetPos(0);
    }
    return TRUE;
}

void CDlgFileRec::SetNames(const CString* pNames, int nCount)
{
    m_names.clear();
    // The names are kept as std::string copies, so the pointers OnTimerStart takes from them stay
    // valid for the whole start call.
    for (int i = 0; i < nCount; i++)
        m_names.push_back((LPCSTR)pNames[i]);
    CString strTotal;
    strTotal.Format("Total:%d", nCount);
    SetDlgItemText(IDC_REC_TOTAL, strTotal);
}

void CDlgFileRec::Start()
{
    SetTimer(TIMER_START, START_MS, NULL);
}

void CDlgFileRec::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == TIMER_START)
    {
        // The start timer is killed first, so it fires only once.
        KillTimer(TIMER_START);
        OnTimerStart();
        return;
    }
    if (nIDEvent == TIMER_PROGRESS)
    {
        OnTimerProgress();
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CDlgFileRec::OnTimerStart()
{
    const CFerrymoorLink& fm = CFerrymoorLink::Get();
    std::vector<const char*> paths;
    for (const std::string& s : m_names)
        paths.push_back(s.c_str());
    // With the library unloaded or no names, the task id stays 0 and the strip ends at once with
    // result 0.
    m_nTaskId = fm.IsLoaded() && !paths.empty()
                    ? fm.m_pfnRecEx((int)m_dwConfId, (const char*)m_fileId, m_dwAccess, paths.data(), m_szFileServer,
                                    m_wFileServerPort, (int)paths.size(), m_bCompress, 1,
                                    m_pView != NULL ? m_pView->GetSafeHwnd() : NULL)
                    : 0;
    if (m_nTaskId == 0)
    {
        End(0);
        return;
    }
    // Placed at the bottom of the z-order and shown without taking focus; the progress timer then
    // polls the transfer.
    SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(SW_SHOWNOACTIVATE);
    SetTimer(TIMER_PROGRESS, PROGRESS_MS, NULL);
    if (m_pView != NULL)
        m_pView->SetRecvDialog(this);
}

void CDlgFileRec::OnTimerProgress()
{
    int nCurrent = 0, nPercent = 0, nDone = 0;
    DWORD dwStatus = CFerrymoorLink::Get().m_pfnRecProgress(m_nTaskId, &nCurrent, &nPercent, &nDone);
    // A zero percentage is shown as 1.
    if (nPercent == 0)
        nPercent = 1;
    int nCount = (int)m_names.size();
    m_progress.SetPos(nPercent);
    // Example: 4 files with 2 done puts the total bar at 50.
    m_total.SetPos(nCount == 1 ? nPercent : nCount > 0 ? nDone * 100 / nCount : 0);
    // The strip shows only while the file being fetched is the view's current page and is not yet
    // complete.
    BOOL bShow = m_pView != NULL && nCurrent == m_pView->GetCurPage() && nPercent < 100;
    ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    CString strCurrent;
    // The shown index is 1-based.
    strCurrent.Format("Current:%d", nCurrent + 1);
    SetDlgItemText(IDC_REC_CURRENT, strCurrent);
    if (m_pMgr == NULL)
        return;
    if (dwStatus == FILE_TASK_RUNNING)
    {
        // When the transfer moves to another file, the view's current page is reported ready once
        // for that move.
        if (nCurrent != m_nLastIndex)
        {
            PageReady(m_pView != NULL ? m_pView->GetCurPage() : nCurrent);
            m_nLastIndex = nCurrent;
        }
        else if (nPercent >= 100)
            ShowWindow(SW_HIDE);
        if (nDone == nCount)
        {
            ShowWindow(SW_HIDE);
            PageReady(nCurrent);
            // With every file done, the last index is reported ready and the done count becomes
            // the result.
            End(nDone);
        }
    }
    else if (dwStatus == FILE_TASK_CONNECT_FAILED)
    {
        ShowWindow(SW_HIDE);
        PageReady(nCurrent);
        End(nCurrent);
    }
    else if (dwStatus <= 0xEFFFFFFFu)
    {
        ShowWindow(SW_HIDE);
        PageReady((int)dwStatus - 1);
        End((int)dwStatus);
    }
}

void CDlgFileRec::PageReady(int nPage)
{
    if (m_pMgr != NULL)
        m_pMgr->PageReady(m_dwKey, nPage);
}

void CDlgFileRec::End(int nResult)
{
    // The timer is killed before the manager is told, so no further poll runs. DestroyWindow leads
    // to PostNcDestroy deleting this, so no caller may touch members after End.
    KillTimer(TIMER_PROGRESS);
    if (m_pMgr != NULL)
        m_pMgr->OnFileRecvResult(this, nResult);
    StopRecvFile();
    DestroyWindow();
}

void CDlgFileRec::StopRecvFile()
{
    // End, Close, OnViewDestroyed and OnDestroy all come here; the flag makes the stop happen
    // once.
    if (m_bStopped)
        return;
    m_bStopped = TRUE;
    WB_LOG("CDlgFileRec::StopRecvFile() 0 :%d \n", m_nTaskId);
    if (m_pView != NULL)
        m_pView->SetRecvDialog(NULL);
    if (m_pMgr != NULL)
        PageReady((int)m_names.size() - 1);
    WB_LOG("CDlgFileRec::StopRecvFile() 1 :%d \n", m_nTaskId);
    // The timers are killed only when the window exists; Close can reach here without one.
    if (m_hWnd != NULL)
    {
        KillTimer(TIMER_PROGRESS);
        KillTimer(TIMER_START);
        ShowWindow(SW_HIDE);
    }
    if (m_nTaskId != 0)
        CFerrymoorLink::Get().m_pfnStopRec(m_nTaskId);
    WB_LOG("CDlgFileRec::StopRecvFile() 2 :%d \n", m_nTaskId);
    m_names.clear();
    WB_LOG("CDlgFileRec::StopRecvFile() 4 :%d \n", m_nTaskId);
}

void CDlgFileRec::Close()
{
    // The manager is cleared first, so neither the stop nor OnDestroy reports back to it.
    m_pMgr = NULL;
    StopRecvFile();
    // With a window, DestroyWindow ends in PostNcDestroy's delete. Without one, the object deletes
    // itself here.
    if (m_hWnd != NULL)
        DestroyWindow();
    else
        delete this;
}

void CDlgFileRec::PrioritizePage(int nPage)
{
    // Does nothing until a task has started.
    if (m_nTaskId != 0)
        CFerrymoorLink::Get().m_pfnRecPrioritize(m_nTaskId, nPage);
}

void CDlgFileRec::OnViewDestroyed()
{
    // The strip is the view's child and goes with it; the transfer ends here.
    m_pView = NULL;
    // The manager hears result 0 once. Clearing it afterwards keeps the later OnDestroy from
    // calling DropRecv.
    if (m_pMgr != NULL)
        m_pMgr->OnFileRecvResult(this, 0);
    m_pMgr = NULL;
    StopRecvFile();
}

void CDlgFileRec::OnCancel()
{
    // Cancelling ends the transfer with result 0 and destroys the strip.
    End(0);
}

LRESULT CDlgFileRec::OnNcHitTest(CPoint point)
{
    LRESULT nHit = CDialog::OnNcHitTest(point);
    // Client hits are reported as caption hits, so the strip can be dragged from any point.
    return nHit == HTCLIENT ? HTCAPTION : nHit;
}

void CDlgFileRec::OnDestroy()
{
    if (m_pMgr != NULL)
        m_pMgr->DropRecv(this);
    m_pMgr = NULL;
    StopRecvFile();
    CDialog::OnDestroy();
}

void CDlgFileRec::PostNcDestroy()
{
    // The strip must be allocated with new; it is deleted once its window is gone.
    delete this;
}
