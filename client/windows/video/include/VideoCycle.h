// CVideoCycle: video windows marked for cycling take the conference's cameras in turn, one per interval.
#pragma once

#include <windows.h>
#include <list>
#include "ThreadBase.h"

class IConfUserList;
class Vdlgbase;

// What the cycle asks of the windows' owner. The first two are read on the worker; the third hands a step
// over to the user-interface thread and must never wait for it.
class IVideoCycleSink
{
public:
    virtual ~IVideoCycleSink() {}
    // The window's layout leaves it big enough to be worth a camera.
    virtual BOOL IsCycleWindowBigEnough(Vdlgbase* pWnd) = 0;
    // The media id the window shows now (0: none).
    virtual WORD GetCycleWindowMediaId(Vdlgbase* pWnd) = 0;
    // The window is to show wNewID in place of wOldID (posted; the owner switches it on its own thread).
    virtual void PostCycleStep(Vdlgbase* pWnd, WORD wNewID, WORD wOldID) = 0;
};

// The queue of media ids and the windows that cycle through them, with the worker that turns them. Every
// operation but the worker's runs on the user-interface thread. The worker only chooses: it takes the id
// at the front of the queue for each big-enough window, puts the id that window showed at the back, and
// posts the switch; the windows, renderers and user-list marks change on the user-interface thread.
class CVideoCycle : public CThreadBase
{
public:
    explicit CVideoCycle(IVideoCycleSink* pSink);
    ~CVideoCycle() override;

    enum
    {
        MIN_INTERVAL = 5000,
        MAX_INTERVAL = 500000,
        DEFAULT_INTERVAL = 6000,
        FIRST_WAIT = 100,
    };

    BOOL SetUserList(IConfUserList* pList);
    // Clamped to 5000..500000 ms; the stored value. The worker takes it after its next step.
    DWORD SetInterval(DWORD dwMs);
    DWORD GetInterval() const { return m_dwInterval; }
    // Adds the window (once) and starts the worker; 0 when the worker could not start (the window is then
    // not listed).
    BOOL AddCycleWindow(Vdlgbase* pWnd);
    // Removes the window; the worker stops with the last one.
    void RemoveCycleWindow(Vdlgbase* pWnd);
    BOOL IsCycleWindow(Vdlgbase* pWnd);
    // Queues every camera the user has, in channel order.
    void PushBackUser(WORD wUserID);
    // Removes user id + 0 .. + 7 from the queue.
    void RemoveUser(WORD wUserID);
    // Queues one media id when it is not queued yet and its user has that camera.
    void PushBackVideo(WORD wMediaID);
    // Removes every occurrence of the media id.
    void RemoveVideo(WORD wMediaID);
    // Stops the worker and forgets every window and queued id.
    void Close();

    // What tests read: the queue in order, the windows, whether the worker runs.
    std::list<WORD> GetQueue();
    int GetWindowCount();
    BOOL IsRunning() const { return m_bRunning != 0; }
    // One turn over the windows as the worker makes it when its wait ends.
    void RunTurn();

protected:
    DWORD ThreadProc() override;
    // Starts the worker thread; TRUE when one runs.
    virtual BOOL StartWorker() { return StartThread(); }

private:
    void StopWorker();
    // Whether the user list knows the id's user with that camera.
    BOOL HasCamera(WORD wMediaID);
    void PushBackVideoLocked(WORD wMediaID);

    IVideoCycleSink* m_pSink;
    IConfUserList* m_pUserList;
    CRITICAL_SECTION m_cs; // both lists
    std::list<WORD> m_queue;
    std::list<Vdlgbase*> m_windows;
    volatile LONG m_bRunning;
    volatile DWORD m_dwInterval;
    HANDLE m_hWake;
    HANDLE m_hStop;
};
