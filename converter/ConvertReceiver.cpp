// CConvertReceiver: the worker that takes the task from the shared mapping, and the notifier that posts
// WM_CONVERT_NOTIFY.
#include "ConvertReceiver.h"

#include "ConvertChannel.h"

CConvertReceiver::CConvertReceiver()
    : m_dwJoinLimit(30000), m_hStopEvent(NULL), m_hNewTaskEvent(NULL), m_hFinishEvent(NULL), m_pRecord(NULL),
      m_hTargetWnd(NULL), m_nTaskIndex(0), m_hDialogWnd(NULL), m_bChannelOpen(FALSE)
{
    // The output folder is the program directory plus Temp\WBTemp; the Temp parent is made first
    // because CreateDirectoryA creates only one level.
    m_strOutputDir.Format("%sTemp\\WBTemp", (LPCSTR)CConvertTask::GetProgramDir());
    if (::GetFileAttributesA(m_strOutputDir) == INVALID_FILE_ATTRIBUTES)
    {
        ::CreateDirectoryA(CConvertTask::GetProgramDir() + "Temp", NULL);
        if (!::CreateDirectoryA(m_strOutputDir, NULL))
            ::MessageBoxA(NULL, "Cannot Create SaveTemp Directory!", NULL, MB_OK);
    }
    m_task.SetNotifier(this);
    // The record is zeroed, under the mapping's lock, only by the process that created the
    // mapping, so a task already written by another process is kept.
    if (m_sharedMem.Create(CONVERT_MAPPING_NAME, sizeof(ConvertTaskRecord)))
    {
        m_pRecord = m_sharedMem.GetData();
        if (!m_sharedMem.ExistedBefore() && m_sharedMem.Lock())
        {
            memset(m_pRecord, 0, sizeof(ConvertTaskRecord));
            m_sharedMem.Unlock();
        }
    }
    // Manual-reset and unsignalled: once Stop sets it, it stays set for every later wait.
    m_hStopEvent = ::CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hNewTaskEvent = ::OpenEventA(EVENT_ALL_ACCESS, FALSE, CONVERT_EVENT_NEW_TASK);
    m_hFinishEvent = ::OpenEventA(EVENT_ALL_ACCESS, FALSE, CONVERT_EVENT_FINISHED);
    // Without the mapping, the new-task event or the stop event the worker thread returns at once;
    // the finish event is optional.
    m_bChannelOpen = m_pRecord != NULL && m_hNewTaskEvent != NULL && m_hStopEvent != NULL;
    StartThread();
}

CConvertReceiver::~CConvertReceiver()
{
    Stop();
    if (m_hStopEvent != NULL)
        ::CloseHandle(m_hStopEvent);
    if (m_hNewTaskEvent != NULL)
        ::CloseHandle(m_hNewTaskEvent);
    if (m_hFinishEvent != NULL)
        ::CloseHandle(m_hFinishEvent);
}

// Signals the stop event and the task's own stop, then waits at most m_dwJoinLimit milliseconds
// (30000 by default) for the worker thread.
void CConvertReceiver::Stop()
{
    if (m_hStopEvent != NULL)
        ::SetEvent(m_hStopEvent);
    m_task.SignalStop();
    if (m_hStopEvent != NULL)
        ::SetEvent(m_hStopEvent);
    if (m_hThread == NULL)
        return;
    // An automation call that never returns would keep the converter, and with it the whiteboard's
    // "converter running" test, alive for good.
    if (::WaitForSingleObject(m_hThread, m_dwJoinLimit) == WAIT_TIMEOUT)
        ::TerminateProcess(::GetCurrentProcess(), 0);
    JoinThread();
}

// Waits in 10 ms slices for the stop or new-task event and handles at most one task: the record is
// copied under the lock so the task runs on a snapshot, then the loop ends. On leaving, the dialog
// window, if set, is asked to close.
DWORD CConvertReceiver::ThreadProc()
{
    while (m_bChannelOpen)
    {
        HANDLE handles[2] = {m_hStopEvent, m_hNewTaskEvent};
        DWORD dw = ::WaitForMultipleObjects(2, handles, FALSE, 10);
        if (dw == WAIT_TIMEOUT)
            continue;
        if (dw != WAIT_OBJECT_0 + 1)
            break; // the own stop event, or a wait that fails: never spin
        if (!m_sharedMem.Lock())
            break;
        ConvertTaskRecord record;
        memcpy(&record, m_pRecord, sizeof(record));
        m_sharedMem.Unlock();
        // Any process of the session can write the mapping: the path ends inside its field.
        record.szPath[sizeof(record.szPath) - 1] = '\0';
        m_hTargetWnd = (HWND)(ULONG_PTR)record.dwNotifyWnd;
        m_nTaskIndex = record.dwTaskIndex;
        m_task.Run(record.szPath, record.bForceAgent != 0, record.dwTaskIndex, this);
        break;
    }
    if (m_hDialogWnd != NULL)
        ::PostMessageA(m_hDialogWnd, WM_CLOSE, 0, 0);
    return 0;
}

// With bAlways set the message is posted even when the record named no target window.
void CConvertReceiver::Post(WPARAM wCode, LPARAM lParam, BOOL bAlways)
{
    if (bAlways || m_hTargetWnd != NULL)
        ::PostMessageA(m_hTargetWnd, WM_CONVERT_NOTIFY, wCode, lParam);
}

void CConvertReceiver::OnStarted()
{
    Post(CONVERT_STARTED, 0, FALSE);
}
void CConvertReceiver::OnDone()
{
    Post(CONVERT_DONE, (LPARAM)m_nTaskIndex, FALSE);
}
void CConvertReceiver::OnPageCount(int nPages)
{
    Post(CONVERT_PAGECOUNT, nPages, FALSE);
}
void CConvertReceiver::OnPageDone(int nPage)
{
    Post(CONVERT_PAGEDONE, nPage, FALSE);
}
void CConvertReceiver::OnHide()
{
    Post(CONVERT_HIDE, 0, TRUE);
}

// Sets the finish event for whichever process waits on it, then ends this process at once.
void CConvertReceiver::OnSuccess()
{
    if (m_hFinishEvent != NULL)
        ::SetEvent(m_hFinishEvent);
    ::TerminateProcess(::GetCurrentProcess(), 0);
}

// The failure code is posted to the target window before the process ends at once.
void CConvertReceiver::OnFailed(int nCode)
{
    Post(CONVERT_FAILED, nCode, TRUE);
    ::TerminateProcess(::GetCurrentProcess(), 0);
}
