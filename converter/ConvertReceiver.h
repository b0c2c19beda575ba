// CConvertReceiver: the converter's end of the task channel: takes one task on its worker thread, runs it
// and reports to the whiteboard's conversion dialog.
#pragma once

#include <afxwin.h>

#include "ConvertTask.h"
#include "IConvertNotify.h"
#include "SharedMem.h"
#include "ThreadBase.h"

class CConvertReceiver : public CThreadBase, public IConvertNotify
{
public:
    // Prepares the output folder, the task, the mapping and the events, and starts the worker.
    CConvertReceiver();
    virtual ~CConvertReceiver();

    // Ends the worker: a running conversion stops at its next page. A worker stuck in an automation call
    // longer than the join limit ends the process.
    void Stop();
    virtual DWORD ThreadProc();

    void SetDialogWnd(HWND hWnd) { m_hDialogWnd = hWnd; }
    // FALSE when no task can ever arrive (no mapping or no task event): the worker closes the dialog at once.
    BOOL IsChannelOpen() const { return m_bChannelOpen; }

    virtual void OnStarted();
    virtual void OnDone();
    virtual void OnPageCount(int nPages);
    virtual void OnPageDone(int nPage);
    virtual void OnSuccess();
    virtual void OnFailed(int nCode);
    virtual void OnHide();

    DWORD m_dwJoinLimit; // ms

private:
    void Post(WPARAM wCode, LPARAM lParam, BOOL bAlways);

    HANDLE m_hStopEvent;
    HANDLE m_hNewTaskEvent;
    HANDLE m_hFinishEvent;
    BYTE* m_pRecord;
    CSharedMem m_sharedMem;
    HWND m_hTargetWnd;
    UINT m_nTaskIndex;
    HWND m_hDialogWnd;
    CString m_strOutputDir;
    CConvertTask m_task;
    BOOL m_bChannelOpen;
};
