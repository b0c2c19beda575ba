// CFtpManager: task creation with process-wide ids, stop, progress and prioritising by id.
#include "FtpManager.h"
#include "ScopedGuards.h"

#include <new>

#include "FtpLog.h"
#include "ReceiveManager.h"
#include "SendManager.h"
#include "TickSource.h"
#include "Wirelatch.h"

namespace
{
// Sends are numbered 1, 2, 3, ...; receives -3, -4, -5, ...; an id is used up even when its task fails.
volatile LONG g_lSendIds = 0;
volatile LONG g_lRecIds = -2;
} // namespace

CFtpManager::CFtpManager()
{
    InitializeCriticalSection(&m_send.cs);
    InitializeCriticalSection(&m_rec.cs);
    // Paired with WirelatchCleanup in the destructor.
    WirelatchInit();
}

CFtpManager::~CFtpManager()
{
    // Callers stop their tasks before unloading the library; tasks still listed are not touched.
    m_send.tasks.clear();
    // Only the pointers are dropped; listed tasks are neither stopped nor deleted here.
    m_rec.tasks.clear();
    DeleteCriticalSection(&m_send.cs);
    DeleteCriticalSection(&m_rec.cs);
    WirelatchCleanup();
}

int CFtpManager::SendFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                          const char* szServerIp, WORD wPort, int nCount, int cmpFlag, int nPriorityMode,
                          int jpegFlag)
{
    // The id is taken before the task exists and is not given back on failure. A failed send
    // therefore leaves a gap, e.g. 1, 3.
    CSendManager* pTask = new (std::nothrow) CSendManager((int)InterlockedIncrement(&g_lSendIds));
    if (!pTask)
    {
        FTP_LOG("CFtpManager::SendFile() Failed ,beacuse new CSendManager failed\n");
        // 0 means failure to callers, which is why no send id is ever 0.
        return 0;
    }
    pTask->SetPriorityMode(nPriorityMode);
    pTask->SetJpegFlag(jpegFlag);
    // The task returns its id or 0. On 0 it is stopped before deletion, so any threads it started
    // are joined first.
    int nId = pTask->SendFile(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag);
    if (!nId)
    {
        pTask->StopTask();
        delete pTask;
        return 0;
    }
    // A task is listed only after it started, so Stop, Progress and Prioritize never see one that
    // is half set up.
    CScopedLock lock(m_send.cs);
    m_send.tasks.push_back(pTask);
    return nId;
}

int CFtpManager::RecFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                         const char* szServerIp, WORD wPort, int nCount, int cmpFlag, WORD wExtra,
                         BOOL bPriorityForm, int nPriorityMode, HWND hNotify)
{
    CReceiveManager* pTask = new (std::nothrow) CReceiveManager((int)InterlockedDecrement(&g_lRecIds));
    if (!pTask)
    {
        FTP_LOG("CFtpManager::RecFile() Failed ,beacuse new CReceiveManager failed\n");
        return 0;
    }
    if (bPriorityForm)
    {
        pTask->SetPriorityForm(nPriorityMode, hNotify);
        // With the extra word at 0, RequestFile sends the plain request command rather than the
        // extended one.
        wExtra = 0;
    }
    int nId = pTask->RecFile(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag, wExtra);
    if (!nId)
    {
        pTask->StopTask();
        delete pTask;
        return 0;
    }
    CScopedLock lock(m_rec.cs);
    m_rec.tasks.push_back(pTask);
    return nId;
}

// Linear search by id. Callers hold list.cs. It returns NULL for unknown ids, including ids
// already stopped.
CFtpMgrBase* CFtpManager::Find(TaskList& list, int nTaskId)
{
    for (CFtpMgrBase* p : list.tasks)
        if (p->GetTaskId() == nTaskId)
            return p;
    return NULL;
}

// Takes the task out of its list under the lock, then stops and deletes it outside it: a progress query
// (which runs under the lock) therefore never meets a task being deleted, and other tasks' queries do
// not wait for this task's threads.
void CFtpManager::Stop(TaskList& list, int nTaskId)
{
    CFtpMgrBase* pTask = NULL;
    {
        CScopedLock lock(list.cs);
        pTask = Find(list, nTaskId);
        if (pTask)
            list.tasks.remove(pTask);
    }
    // An unknown id, or one already taken out by another Stop, leaves pTask NULL, so the call then
    // does nothing.
    if (pTask)
    {
        pTask->StopTask();
        delete pTask;
    }
}

int CFtpManager::StopSend(int nTaskId)
{
    FTP_LOG("CFtpManager::StopSend 888888888888  1 %u\n", (unsigned)BaseGetTickCount());
    Stop(m_send, nTaskId);
    FTP_LOG("CFtpManager::StopSend 8888888888888  2 %u\n", (unsigned)BaseGetTickCount());
    // Always 1, whether or not the id was found.
    return 1;
}

int CFtpManager::StopRec(int nTaskId)
{
    FTP_LOG("CFtpManager::StopRec 1111111111 %u\n", (unsigned)BaseGetTickCount());
    Stop(m_rec, nTaskId);
    FTP_LOG("CFtpManager::StopRec 2222222221 %u\n", (unsigned)BaseGetTickCount());
    return 1;
}

DWORD CFtpManager::Progress(TaskList& list, int nTaskId, int* pnCurrent, int* pnPercent, int* pnDone)
{
    CScopedLock lock(list.cs);
    CFtpMgrBase* pTask = Find(list, nTaskId);
    // An unknown id gives 0. The task's progress call runs with the list lock held, so a
    // concurrent Stop waits until it returns.
    DWORD dwResult = pTask ? pTask->GetProgress(pnCurrent, pnPercent, pnDone) : 0;
    return dwResult;
}

BOOL CFtpManager::Prioritize(TaskList& list, int nTaskId, int nIndex)
{
    CScopedLock lock(list.cs);
    CFtpMgrBase* pTask = Find(list, nTaskId);
    // FALSE for an unknown id; otherwise the task's own checks decide.
    BOOL bResult = pTask ? pTask->PrioritizeFile(nIndex) : FALSE;
    return bResult;
}

DWORD CFtpManager::GetSendProgress(int nTaskId, int* pnCurrent, int* pnPercent, int* pnDone)
{
    return Progress(m_send, nTaskId, pnCurrent, pnPercent, pnDone);
}

DWORD CFtpManager::GetRecProgress(int nTaskId, int* pnCurrent, int* pnPercent, int* pnDone)
{
    return Progress(m_rec, nTaskId, pnCurrent, pnPercent, pnDone);
}

BOOL CFtpManager::SendPrioritize(int nTaskId, int nIndex)
{
    return Prioritize(m_send, nTaskId, nIndex);
}

BOOL CFtpManager::RecPrioritize(int nTaskId, int nIndex)
{
    return Prioritize(m_rec, nTaskId, nIndex);
}
