// CSaveTaskQueue: the downloader's tasks waiting in order, and the worker that makes sure the downloader
// runs and moves one task at a time into the shared one-task slot whenever the downloader emptied it.
#pragma once

#include <afx.h>

#include <deque>
#include <memory>

#include "SaveTask.h"
#include "SharedMem.h"
#include "ThreadBase.h"

class CSaveTaskQueue : public CThreadBase
{
public:
    enum
    {
        MUTEX_WAIT_MS = 100,
        // A pass that could not deliver while tasks wait pauses this long before the next.
        IDLE_PAUSE_MS = 250,
        // The downloader is started at most once in this time.
        START_INTERVAL_MS = 3000,
    };

    CSaveTaskQueue();
    ~CSaveTaskQueue();

    // Opens the slot (a fresh one is zeroed), resets the events and starts the worker; FALSE when the
    // slot could not be opened (tasks then stay queued) or the worker could not start.
    BOOL Start(const CString& strProgramDir);
    // Stops the worker and waits for it; queued tasks stay.
    void Stop();

    // Appends a task; with bWake the worker is woken for it.
    void Add(const SaveTask& task, BOOL bWake);
    void Wake();
    int GetCount();

    // Whether a downloader holds its presence semaphore (looked at without creating it).
    static BOOL IsDownloaderRunning();
    // Starts the downloader from the program directory unless it runs or was started a moment ago.
    void StartDownloader();
    // Starts the downloader when needed, then shows its window and brings it to the top when there is one.
    void ShowDownloader();
    // Shows the downloader's window and brings it to the top; FALSE when there is none.
    static BOOL ShowDownloaderWindow();

    enum PassResult
    {
        PASS_DELIVERED,
        PASS_EMPTY,   // nothing waits: the queue event was reset
        PASS_BLOCKED, // the slot is full, its mutex busy, or no slot is open
    };
    // One pass of delivery: at most one task into the slot.
    PassResult DeliverOne();

    DWORD ThreadProc() override;

    // The worker's passes so far, each counted once its wake-up of the downloader is sent, and the last
    // one's result (PASS_EMPTY: the worker sleeps until a task is added).
    LONG GetPasses(PassResult* pLast = NULL);

private:
    CString m_strProgramDir;
    HANDLE m_hQueueEvent; // manual-reset: set while tasks wait
    HANDLE m_hStopEvent;  // manual-reset
    HANDLE m_hWakeEvent;  // the downloader's, auto-reset, named
    CSharedMem m_mailbox;
    SaveTask* m_pSlot;
    std::deque<std::unique_ptr<SaveTask>> m_queue;
    CRITICAL_SECTION m_lock;
    DWORD m_dwLastStart;
    LONG m_nPasses;
    PassResult m_lastPass;
    BOOL m_bStarted;
};
