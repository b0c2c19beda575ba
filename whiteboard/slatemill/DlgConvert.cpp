// The conversion dialog: tasks written into the shared record, the converter's notifications shown as
// progress, and the finish waiter that tells the whiteboard window by a posted message, so that the
// dialog's destruction can always wait for it.
#include "DlgConvert.h"

#include <string.h>

#include "IWBFrame.h"
#include "LangText.h"
#include "PromptDlg.h"
#include "SlatemillRes.h"
#include "TransferWindowLook.h"
#include "WBLog.h"
#include "WBUtil.h"

namespace
{
// The finish waiter to the dialog: wParam the finished task's index.
const UINT WM_CONVERT_FINISH_READY = WM_APP + 0x130;

// A language text with integer fields, formatted only when it asks for integers alone.
CString FormatIntegers(LPCSTR lpszKey, int a, int b, int nFields)
{
    CString strFormat = GetLangString(lpszKey);
    if (!IsIntegerFormat(strFormat, nFields))
        return strFormat;
    CString strText;
    strText.Format(strFormat, a, b);
    return strText;
}

ConvertTaskRecord* RecordOf(CSharedMem& channel)
{
    return (ConvertTaskRecord*)channel.GetData();
}
} // namespace

BEGIN_MESSAGE_MAP(CDlgConvert, CDialog)
ON_MESSAGE(WM_CONVERT_NOTIFY, OnConvertNotify)
ON_MESSAGE(WM_VIRTUALPRINT_PAGES, OnVirtualPrintPages)
ON_MESSAGE(WM_CONVERT_FINISH_READY, OnFinishReady)
ON_BN_CLICKED(IDC_CONVERT_HIDE, OnHide)
ON_BN_CLICKED(IDC_CONVERT_CANCEL, OnCancelConvert)
ON_WM_ERASEBKGND()
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgConvert::CDlgConvert()
    : m_nPageCount(0), m_hWaiterStop(NULL), m_hNewTask(NULL), m_hFinish(NULL), m_hStop(NULL), m_hWndFrame(NULL),
      m_hWndMain(NULL)
{
    m_strPageDir = GetModuleDirectory() + "Temp\\WBTemp";
}

CDlgConvert::~CDlgConvert()
{
    for (HANDLE* ph : {&m_hWaiterStop, &m_hNewTask, &m_hFinish, &m_hStop})
        if (*ph != NULL)
            ::CloseHandle(*ph), *ph = NULL;
}

// Closes only the handles OnDestroy left open. OnDestroy nulls each one it closes, so a handle is
// never closed twice.
BOOL CDlgConvert::CreateHidden(CWnd* pParent, HWND hWndFrame, HWND hWndMain)
{
    m_hWndFrame = hWndFrame;
    m_hWndMain = hWndMain;
    if (!Create(IDD, pParent))
    {
        WB_LOG("CDlgConvert::Create() Failed\n");
        return FALSE;
    }
    ShowWindow(SW_HIDE);
    return TRUE;
}

BOOL CDlgConvert::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(CONVERT_DIALOG_TITLE);
    LayOut();
    // The task record is a named mapping, so every process that opens the same name shares it.
    // Only the first creator zeroes it, so a record the converter already holds keeps its
    // contents.
    if (m_channel.Create(CONVERT_MAPPING_NAME, sizeof(ConvertTaskRecord)))
    {
        if (!m_channel.ExistedBefore() && m_channel.Lock())
        {
            memset(m_channel.GetData(), 0, sizeof(ConvertTaskRecord));
            m_channel.Unlock();
        }
    }
    else
        WB_LOG("CDlgConvert: the task record could not be opened\n");
    // The four events are made before StartThread because ThreadProc reads m_hWaiterStop and
    // m_hFinish as soon as it runs. The waiter's stop event is unnamed and private to this
    // process. The other three are named, so another process opening those names gets the same
    // events. The stop event is manual-reset, so once set it stays signalled.
    m_hWaiterStop = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hNewTask = ::CreateEventA(NULL, FALSE, FALSE, CONVERT_EVENT_NEW_TASK);
    m_hFinish = ::CreateEventA(NULL, FALSE, FALSE, CONVERT_EVENT_FINISHED);
    m_hStop = ::CreateEventA(NULL, TRUE, FALSE, CONVERT_EVENT_STOP);
    StartThread();
    return TRUE;
}

void CDlgConvert::LayOut()
{
    ShapeTransferWindow(*this);
    static const TransferPlace places[] = {
        {IDC_CONVERT_TITLE, 8, 5, 135, 21},  {IDC_CONVERT_STATUS, 14, 43, 200, 15},
        {IDC_CONVERT_HIDE, 197, 93, 55, 22}, {IDC_CONVERT_CANCEL, 264, 93, 55, 22},
        {IDC_CONVERT_PROGRESS, 14, 67, 308, 17},
    };
    PlaceTransferControls(*this, places, sizeof places / sizeof places[0]);
    SetTransferLabels(*this, m_title, IDC_CONVERT_TITLE, "IDS_CONVERT_FILE", m_status, IDC_CONVERT_STATUS);
    SkinTransferButton(m_btnHide, *this, IDC_CONVERT_HIDE, "IDS_BTN_HIDE");
    SkinTransferButton(m_btnCancel, *this, IDC_CONVERT_CANCEL, "IDS_BTN_CANCEL");
    m_progress.SubclassDlgItem(IDC_CONVERT_PROGRESS, this);
    // The bar runs 0..100, the percentage ShowPageProgress computes.
    m_progress.SetRange(0, 100);
    m_progress.SetStep(1);
    m_progress.SetPos(0);
}

void CDlgConvert::RefreshTexts()
{
    // The language can change before the dialog window exists; without a window there is nothing
    // to update.
    if (m_hWnd == NULL)
        return;
    SetDlgItemText(IDC_CONVERT_TITLE, GetLangString("IDS_CONVERT_FILE"));
    SetDlgItemText(IDC_CONVERT_HIDE, GetLangString("IDS_BTN_HIDE"));
    SetDlgItemText(IDC_CONVERT_CANCEL, GetLangString("IDS_BTN_CANCEL"));
}

void CDlgConvert::ReloadSkin()
{
    if (m_hWnd == NULL)
        return;
    for (CSkinButton* pButton : {&m_btnHide, &m_btnCancel})
        if (pButton->GetSafeHwnd() != NULL)
            pButton->LoadBitmaps();
    Invalidate();
}

void CDlgConvert::OnShowWindow(BOOL bShow, UINT nStatus)
{
    // Made before the host chose a language, the dialog reads its texts each time it is shown.
    if (bShow)
        RefreshTexts();
    CDialog::OnShowWindow(bShow, nStatus);
}

BOOL CDlgConvert::PostTask(LPCSTR lpszPath, BYTE bFlag)
{
    ConvertTaskRecord* pRecord = RecordOf(m_channel);
    // A path must leave room for the terminating zero: a record field of N bytes takes at most N-1
    // characters. The checks come before the lock, so a refused path never touches the record.
    if (lpszPath == NULL || pRecord == NULL || strlen(lpszPath) >= sizeof pRecord->szPath)
        return FALSE;
    if (!m_channel.Lock(MUTEX_WAIT_MS))
        return FALSE;
    // The path is appended only once the mutex is held, so a busy mutex adds no task. Its position
    // in m_tasks becomes dwTaskIndex, the index ThreadProc reads back when the task finishes.
    m_tasks.push_back(lpszPath);
    memset(pRecord->szPath, 0, sizeof pRecord->szPath);
    strcpy(pRecord->szPath, lpszPath);
    pRecord->bForceAgent = bFlag;
    pRecord->dwTaskIndex = (DWORD)(m_tasks.size() - 1);
    // The converter's messages come to this window; a handle fits in 32 bits.
    pRecord->dwNotifyWnd = (DWORD)(UINT_PTR)m_hWnd;
    ::SetEvent(m_hNewTask);
    m_channel.Unlock();
    return TRUE;
}

BOOL CDlgConvert::GetTaskTitle(int nTask, CString& strTitle)
{
    if (nTask < 0 || nTask >= (int)m_tasks.size())
        return FALSE;
    // Example: "C:\docs\plan.v2.ppt" gives "plan.v2". With no backslash, ReverseFind answers -1
    // and Mid(0) keeps the whole name. With no dot, the extension step is skipped.
    CString strPath = m_tasks[nTask].c_str();
    int nSlash = strPath.ReverseFind('\\');
    strTitle = strPath.Mid(nSlash + 1);
    int nDot = strTitle.ReverseFind('.');
    if (nDot >= 0)
        strTitle = strTitle.Left(nDot);
    return TRUE;
}

CString CDlgConvert::GetPageFileName(int nTask, int nPage)
{
    CString strTitle, strName;
    GetTaskTitle(nTask, strTitle);
    // Example for task 0 titled "plan": page 1 or lower gives "<dir>\plan_Out_0.jpg", and page 3
    // gives "<dir>\plan_Out_0(3).jpg".
    if (nPage <= 1)
        strName.Format("%s\\%s_Out_%d.jpg", (LPCSTR)m_strPageDir, (LPCSTR)strTitle, nTask);
    else
        strName.Format("%s\\%s_Out_%d(%d).jpg", (LPCSTR)m_strPageDir, (LPCSTR)strTitle, nTask, nPage);
    return strName;
}

DWORD CDlgConvert::ThreadProc()
{
    HANDLE handles[2] = {m_hWaiterStop, m_hFinish};
    for (;;)
    {
        // Index 0 is the waiter's stop event and index 1 the finish event. Any other result,
        // including a stop or a failed wait, ends the thread.
        if (::WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1)
            break;
        // The record is read under its mutex; a stop while the converter holds it ends the wait.
        while (!m_channel.Lock(MUTEX_WAIT_MS))
            if (::WaitForSingleObject(m_hWaiterStop, 0) == WAIT_OBJECT_0)
                return 0;
        DWORD dwTask = RecordOf(m_channel)->dwTaskIndex;
        m_channel.Unlock();
        // The dialog's thread takes it from here, after the notifications the converter posted before it
        // set the finish event (the page count among them).
        ::PostMessageA(m_hWnd, WM_CONVERT_FINISH_READY, dwTask, 0);
    }
    return 0;
}

LRESULT CDlgConvert::OnFinishReady(WPARAM wParam, LPARAM)
{
    ShowWindow(SW_HIDE);
    if (m_hWndFrame != NULL)
        ::PostMessageA(m_hWndFrame, WM_CONVERT_FINISHED, wParam, m_nPageCount);
    return 0;
}

void CDlgConvert::SetPageCount(LPARAM lCount)
{
    // Clamps the count, for example 12000 to 9999 and -3 to 0.
    m_nPageCount = lCount < 0 ? 0 : lCount > MAX_PAGES ? (int)MAX_PAGES : (int)lCount;
}

LRESULT CDlgConvert::OnConvertNotify(WPARAM wParam, LPARAM lParam)
{
    switch ((int)wParam)
    {
    case CONVERT_STARTED:
        ShowWindow(SW_SHOW);
        SetDlgItemText(IDC_CONVERT_STATUS, GetLangString("IDS_PREPARE_FORMAT"));
        break;
    case CONVERT_PAGECOUNT:
        SetPageCount(lParam);
        // Page 1 is shown at once, so the bar appears before the first page is done.
        ShowPageProgress(1);
        break;
    case CONVERT_PAGEDONE:
        ShowPageProgress((int)lParam);
        // Reaching the announced count hides the dialog.
        if ((int)lParam == m_nPageCount)
            ShowWindow(SW_HIDE);
        break;
    case CONVERT_FAILED:
        // A failure carrying the stopped code raises no prompt; every other code is shown with its
        // number.
        if ((int)lParam != CONVERT_ERR_STOPPED)
            ShowFailure((int)lParam);
        break;
    case CONVERT_DONE:
    {
        ShowWindow(SW_HIDE);
        // Looks for a window of the standard dialog class whose title is the IDS_TOLVANE text, and
        // brings it in front once the conversion is done.
        HWND hWnd = ::FindWindowA("#32770", GetLangString("IDS_TOLVANE"));
        if (hWnd != NULL)
            ::BringWindowToTop(hWnd);
        break;
    }
    case CONVERT_HIDE:
        ShowWindow(SW_HIDE);
        break;
    }
    return 0;
}

void CDlgConvert::ShowFailure(int nCode)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), FormatIntegers("IDS_WBERR", nCode, 0, 1), 0, PROMPT_OK,
                   CWnd::FromHandle(m_hWndMain), "");
    dlg.DoModal();
}

void CDlgConvert::ShowPageProgress(int nPage)
{
    if (m_hWnd == NULL)
        return;
    int nCount = (int)m_nPageCount;
    SetDlgItemText(IDC_CONVERT_STATUS, FormatIntegers("IDS_CONVERT_PROGRESS", nCount, nPage, 2));
    m_progress.ShowWindow(SW_SHOW);
    // Example: 4 pages at page 3 gives 3*100/4 = 75. A one-page task uses the page number itself.
    // The divisor guard keeps a zero count from dividing by zero.
    m_progress.SetPos(nCount == 1 ? nPage : nPage * 100 / (nCount > 0 ? nCount : 1));
}

LRESULT CDlgConvert::OnVirtualPrintPages(WPARAM wParam, LPARAM)
{
    SetPageCount((LPARAM)wParam);
    // A print driver's count shows only as text, so the bar is hidden.
    SetDlgItemText(IDC_CONVERT_STATUS, FormatIntegers("IDS_CONVERT_STATUS", (int)m_nPageCount, 0, 1));
    m_progress.ShowWindow(SW_HIDE);
    return 0;
}

void CDlgConvert::OnHide()
{
    ShowWindow(SW_HIDE);
}

void CDlgConvert::OnCancelConvert()
{
    CPromptDlg dlg(GetLangString("IDS_CLOSEPRO"), GetLangString("IDS_STOP_CONVERT"), 0, PROMPT_OKCANCEL,
                   CWnd::FromHandle(m_hWndMain), "");
    if (dlg.DoModal() != IDOK)
        return;
    ::SetEvent(m_hStop);
    ShowWindow(SW_HIDE);
    if (m_terminate)
        m_terminate();
}

BOOL CDlgConvert::OnEraseBkgnd(CDC* pDC)
{
    PaintTransferBackground(*this, pDC);
    return TRUE;
}

void CDlgConvert::OnDestroy()
{
    // Wakes ThreadProc from its wait or from its mutex retry loop. The thread is joined before its
    // handles are closed and before the window goes, because the thread waits on those handles and
    // posts to m_hWnd.
    if (m_hWaiterStop != NULL)
        ::SetEvent(m_hWaiterStop);
    JoinThread();
    for (HANDLE* ph : {&m_hWaiterStop, &m_hNewTask, &m_hFinish, &m_hStop})
        if (*ph != NULL)
            ::CloseHandle(*ph), *ph = NULL;
    CDialog::OnDestroy();
}
