// The upload window: the transfer's start once the server granted it, its progress, its end and its closes.
#include "DlgFileSend.h"

#include <string.h>

#include "FerrymoorLink.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "SlatemillRes.h"
#include "TransferWindowLook.h"
#include "WBFileTrsMgr.h"
#include "WBLog.h"
#include "WBView.h"

namespace
{
// The repaints of the board while its second and third files arrive (process-wide, as the pages they show).
int g_nSecondFilePolls = 0;
int g_nThirdFileRepaints = 0;
} // namespace

// Both the close button and WM_CLOSE end up in OnCancel, so every way of closing the window asks
// for confirmation first.
BEGIN_MESSAGE_MAP(CDlgFileSend, CDialog)
ON_WM_TIMER()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_NCHITTEST()
ON_WM_ERASEBKGND()
ON_BN_CLICKED(IDC_SEND_HIDE, OnHide)
ON_BN_CLICKED(IDC_SEND_CLOSE, OnCancel)
END_MESSAGE_MAP()

CDlgFileSend::CDlgFileSend(CWBFileTrsMgr* pMgr)
    : m_dwKey(0), m_wRequest(0), m_bKind(0), m_bSilent(0), m_bPicture(FALSE), m_dwConfId(0),
      m_dwAccess(0), m_bRegisterAfter(FALSE), m_wFileServerPort(0), m_nTaskId(0), m_pMgr(pMgr), m_pView(NULL), m_hWndView(NULL), m_bStopped(FALSE),
      m_bAccepted(FALSE), m_nPolls(0)
{
    // The id buffers are 17 bytes, so zeroing them keeps a terminating NUL after 16 bytes of id.
    // The server name is passed to the library as a C string.
    memset(m_parentId, 0, sizeof m_parentId);
    memset(m_fileId, 0, sizeof m_fileId);
    memset(m_szFileServer, 0, sizeof m_szFileServer);
    m_values[0] = m_values[1] = 0;
}

// The window handle is stored with the pointer so that View() can later tell whether the pointer
// still belongs to that same window.
void CDlgFileSend::SetView(CWBView* pView)
{
    m_pView = pView;
    m_hWndView = pView != NULL ? pView->GetSafeHwnd() : NULL;
}

CWBView* CDlgFileSend::View()
{
    // The pointer is dropped for good once the handle is dead or maps to another permanent CWnd,
    // for example a reused handle. Callers test View() and then use m_pView directly.
    if (m_pView == NULL || !::IsWindow(m_hWndView) || CWnd::FromHandlePermanent(m_hWndView) != m_pView)
        m_pView = NULL;
    return m_pView;
}

BOOL CDlgFileSend::CreateHidden(CWnd* pOwner)
{
    return Create(IDD, pOwner);
}

BOOL CDlgFileSend::OnInitDialog()
{
    CDialog::OnInitDialog();
    ApplyDlgLangText(m_hWnd, IDD);
    ShapeTransferWindow(*this);
    static const TransferPlace places[] = {
        {IDC_SEND_TITLE, 8, 5, 135, 21},   {IDC_SEND_STATUS, 14, 40, 260, 21}, {IDC_SEND_HIDE, 197, 93, 55, 22},
        {IDCANCEL, 264, 93, 55, 22},       {IDC_SEND_CLOSE, 302, 5, 20, 20},   {IDC_SEND_PROGRESS, 14, 67, 308, 17},
    };
    PlaceTransferControls(*this, places, sizeof places / sizeof places[0]);
    SetTransferLabels(*this, m_title, IDC_SEND_TITLE, NULL, m_status, IDC_SEND_STATUS);
    SkinTransferButton(m_btnHide, *this, IDC_SEND_HIDE, "IDS_BTN_HIDE");
    SkinTransferButton(m_btnCancel, *this, IDCANCEL, "IDS_BTN_CANCEL");
    // The close button stays hidden; it has its own three bitmaps and no caption.
    m_btnClose.SubclassDlgItem(IDC_SEND_CLOSE, this);
    m_btnClose.SetBitmaps(120, 122, 121);
    m_btnClose.ShowCaption(FALSE);
    m_btnClose.MoveWindow(302, 5, 20, 20, FALSE);
    m_progress.SubclassDlgItem(IDC_SEND_PROGRESS, this);
    // The range 0 to 100 matches the percentage that OnTimerProgress computes.
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    return TRUE;
}

void CDlgFileSend::SetNames(const CString* pNames, int nCount)
{
    m_names.clear();
    for (int i = 0; i < nCount; i++)
        m_names.push_back((LPCSTR)pNames[i]);
    // Only the first name decides, and the result covers the whole set. An empty list counts as a
    // picture upload. For example, {"Photo.GIF", "notes.doc"} gives ".gif" and so FALSE.
    m_bPicture = m_names.empty() || !IsSentAsIs(CFerrymoorLink::Get(), m_names[0].c_str());
}

void CDlgFileSend::OnAccepted(const BYTE* pFileId, LPCSTR lpszServerPath, DWORD dwAccess, BOOL bShow)
{
    m_bAccepted = TRUE;
    // Exactly 16 bytes are read from pFileId. The 17th byte ends the string, so OnTimerStart can
    // pass the id as a const char*.
    memcpy(m_fileId, pFileId, 16);
    m_fileId[16] = 0;
    m_strServerPath = lpszServerPath != NULL ? lpszServerPath : "";
    m_dwAccess = dwAccess;
    // The library is started from the message loop through OnTimer, not inside this call.
    SetTimer(TIMER_START, START_MS, NULL);
    if (bShow)
        ShowWindow(SW_SHOWNOACTIVATE);
}

void CDlgFileSend::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent)
    {
    case TIMER_START:
        // The start and register timers fire only once: each is killed before it is handled.
        KillTimer(TIMER_START);
        OnTimerStart();
        return;
    case TIMER_PROGRESS:
        OnTimerProgress();
        return;
    case TIMER_REGISTER:
        KillTimer(TIMER_REGISTER);
        Register();
        return;
    case TIMER_CLOSE:
        KillTimer(TIMER_CLOSE);
        // m_pMgr is cleared first, so StopSendFile's Register does nothing and OnDestroy skips
        // DropSend. Then PostNcDestroy deletes the object.
        m_pMgr = NULL;
        StopSendFile();
        DestroyWindow();
        return;
    }
    CDialog::OnTimer(nIDEvent);
}

void CDlgFileSend::OnTimerStart()
{
    const CFerrymoorLink& fm = CFerrymoorLink::Get();
    std::vector<const char*> paths;
    for (const std::string& s : m_names)
        paths.push_back(s.c_str());
    // A task id of 0 means there is no transfer. This happens when the library is not loaded, when
    // there are no names, or when the send call returns 0. The paths point into m_names, so
    // m_names must not change during the call.
    m_nTaskId = fm.IsLoaded() && !paths.empty()
                    ? fm.m_pfnSendEx2((int)m_dwConfId, (const char*)m_fileId, m_dwAccess, paths.data(),
                                      m_szFileServer, m_wFileServerPort, (int)paths.size(), m_bPicture, 0, 1)
                    : 0;
    if (m_nTaskId == 0)
    {
        // Nothing was sent: the tree is told the upload failed, the server gets result 0.
        if (m_pMgr != NULL && !m_bSilent)
            m_pMgr->ReportUploadFailed(m_strTitle);
        End(0);
        return;
    }
    if (m_pMgr != NULL && !m_bSilent)
        m_pMgr->ReportUploadStarted(this);
    // Polling, linking the view and the delayed registration begin only after a task exists.
    SetTimer(TIMER_PROGRESS, PROGRESS_MS, NULL);
    if (View() != NULL)
        m_pView->SetSendDialog(this);
    if (m_bRegisterAfter)
        SetTimer(TIMER_REGISTER, REGISTER_MS, NULL);
}

void CDlgFileSend::OnTimerProgress()
{
    const CFerrymoorLink& fm = CFerrymoorLink::Get();
    int nCurrent = 0, nPercent = 0, nDone = 0;
    DWORD dwStatus = fm.m_pfnSendProgress(m_nTaskId, &nCurrent, &nPercent, &nDone);
    int nCount = (int)m_names.size();
    if (m_progress.GetSafeHwnd() != NULL)
        m_progress.SetPos(nCount == 1 ? nPercent : nCount > 0 ? nDone * 100 / nCount : 0);
    CString strFormat = GetLangString("IDS_TOTAL");
    // The status line is written only when the language string formats two integers: the total,
    // then the 1-based current file. With 4 files and nCurrent 1, it shows 4 and 2.
    if (IsIntegerFormat(strFormat, 2))
    {
        CString strStatus;
        strStatus.Format(strFormat, nCount, nCurrent + 1);
        SetDlgItemText(IDC_SEND_STATUS, strStatus);
    }
    // These counters are shared by every upload. They reset whenever the first file is current.
    // The board repaints on the 7th poll during the second file, and on the first poll during the
    // third file.
    if (nCurrent == 0)
        g_nSecondFilePolls = g_nThirdFileRepaints = 0;
    else if (nCurrent == 1 && ++g_nSecondFilePolls == 7 && View() != NULL)
        m_pView->Invalidate(FALSE);
    else if (nCurrent == 2 && g_nThirdFileRepaints++ == 0 && View() != NULL)
        m_pView->Invalidate(FALSE);
    // The checks run in this order: a connect failure ends with the current index, then a status
    // at or below the bound ends with the status itself, and otherwise the upload ends with nCount
    // once every file is done.
    if (dwStatus == FILE_TASK_CONNECT_FAILED)
        End(nCurrent);
    else if (dwStatus <= 0xEFFFFFFFu)
        End((int)dwStatus);
    else if (nDone == nCount)
        End(nCount);
}

void CDlgFileSend::Register()
{
    if (!m_bRegisterAfter || m_pMgr == NULL)
        return;
    // The flag is cleared before the call, so registration happens at most once. Without a manager
    // the flag stays set.
    m_bRegisterAfter = FALSE;
    m_pMgr->RegisterUploadedBoard(this);
}

void CDlgFileSend::End(int nResult)
{
    // The progress timer is killed first, so no poll runs again. The manager gets the result
    // before StopSendFile. m_pMgr is cleared so OnDestroy skips DropSend. After DestroyWindow the
    // object is deleted, so no member may be touched.
    KillTimer(TIMER_PROGRESS);
    CWBFileTrsMgr* pMgr = m_pMgr;
    if (pMgr != NULL)
        pMgr->OnFileSendResult(this, nResult);
    StopSendFile(); // registers a board still waiting for it
    m_pMgr = NULL;
    DestroyWindow();
}

void CDlgFileSend::StopSendFile()
{
    if (m_bStopped)
        return;
    // The flag is set before anything else, so a second call, or re-entry through Register,
    // returns at once.
    m_bStopped = TRUE;
    WB_LOG("CDlgFileSend::StopSendFile() 0 %d \n", m_nTaskId);
    Register();
    if (View() != NULL)
        m_pView->SetSendDialog(NULL);
    m_pView = NULL;
    // CloseLater may call this before the window exists, so timers and showing are touched only
    // when there is a window.
    if (m_hWnd != NULL)
    {
        KillTimer(TIMER_PROGRESS);
        KillTimer(TIMER_START);
        KillTimer(TIMER_REGISTER);
        ShowWindow(SW_HIDE);
    }
    WB_LOG("CDlgFileSend::StopSendFile() 1 %d \n", m_nTaskId);
    if (m_nTaskId != 0)
        CFerrymoorLink::Get().m_pfnStopSend(m_nTaskId);
    WB_LOG("CDlgFileSend::StopSendFile() 2 %d \n", m_nTaskId);
    m_names.clear();
    WB_LOG("CDlgFileSend::StopSendFile() 3 %d \n", m_nTaskId);
}

void CDlgFileSend::CloseLater()
{
    // Without a window, OnTimer will never run, so the object is stopped and deleted here. That
    // requires it to have been allocated with new. Otherwise TIMER_CLOSE destroys it after the
    // caller has returned.
    m_pMgr = NULL;
    if (View() != NULL)
        m_pView->SetSendDialog(NULL);
    m_pView = NULL;
    if (m_hWnd == NULL)
    {
        StopSendFile();
        delete this;
        return;
    }
    KillTimer(TIMER_PROGRESS);
    KillTimer(TIMER_START);
    KillTimer(TIMER_REGISTER);
    SetTimer(TIMER_CLOSE, 1, NULL);
}

void CDlgFileSend::PrioritizePage(int nPage)
{
    // Before the start succeeds there is no task, and the request is ignored.
    if (m_nTaskId != 0)
        CFerrymoorLink::Get().m_pfnSendPrioritize(m_nTaskId, nPage);
}

void CDlgFileSend::OnViewDestroyed()
{
    // The view is going away, so it is only forgotten and not told to drop this dialog.
    m_pView = NULL;
}

void CDlgFileSend::OnCancel()
{
    // The prompt is modal: meanwhile the upload can end or be closed from elsewhere, which destroys and
    // deletes this window. Only its handle is looked at after the prompt until it is known to be alive.
    HWND hWnd = m_hWnd;
    CPromptDlg dlg(GetLangString("IDS_CLOSEPRO"), GetLangString("IDS_STOP_UPLOAD"), 0, PROMPT_OKCANCEL,
                   m_pMgr != NULL ? m_pMgr->MainWnd() : AfxGetMainWnd(), "");
    INT_PTR nAnswer = dlg.DoModal();
    // A cancelled prompt, or a window that died while the prompt was open, leaves everything as it
    // is. Otherwise the converter is stopped before the upload ends with result 0.
    if (!::IsWindow(hWnd) || CWnd::FromHandlePermanent(hWnd) != this || nAnswer != IDOK)
        return;
    CWBFileTrsMgr* pMgr = m_pMgr;
    if (pMgr != NULL)
        pMgr->TerminateConverter();
    End(0);
}

void CDlgFileSend::OnClose()
{
    OnCancel();
}

void CDlgFileSend::OnHide()
{
    ShowWindow(SW_HIDE);
}

LRESULT CDlgFileSend::OnNcHitTest(CPoint point)
{
    LRESULT nHit = CDialog::OnNcHitTest(point);
    // Turning client hits into caption hits lets the window be dragged by any part of its body.
    return nHit == HTCLIENT ? HTCAPTION : nHit;
}

void CDlgFileSend::OnDestroy()
{
    // Destroyed with its owner: the manager lets it go without a result, the transfer stops.
    if (m_pMgr != NULL)
        m_pMgr->DropSend(this);
    m_pMgr = NULL;
    StopSendFile();
    CDialog::OnDestroy();
}

void CDlgFileSend::PostNcDestroy()
{
    // Each instance must be created with new, because it deletes itself after its window is
    // destroyed.
    delete this;
}

BOOL CDlgFileSend::OnEraseBkgnd(CDC* pDC)
{
    // Returning TRUE keeps the default erase from painting over the skin.
    PaintTransferBackground(*this, pDC);
    return TRUE;
}
