// CFtpMgrBase: task start and stop, connecting with retries, progress, upload preparation, decompression.
#include "FtpMgrBase.h"
#include "ScopedGuards.h"

#include <stdio.h>
#include <string.h>

#include "FileUnzip.h"
#include "FileZip.h"
#include "Ferrymoor.h"
#include "FtpLog.h"
#include "Photoquill.h"
#include "TickSource.h"
#include "ZipException.h"

namespace
{
// Numbers the work names of decompression across the process.
volatile LONG g_lUnzipCounter = 0;
} // namespace

// The 3000 ms retry wait is used between connection attempts. The current index starts at -1 (no
// file yet), and the status starts as waiting.
CFtpMgrBase::CFtpMgrBase(int nTaskId)
    : m_dwRetrySleepMs(3000), m_nTaskId(nTaskId), m_nFileCount(0), m_nCurIndex(-1), m_nFilesDone(0),
      m_ConfiD(0), m_dwFilepWd(0), m_wPort(0), m_bCompress(FALSE), m_bJpeg(FALSE), m_bPriorityMode(FALSE),
      m_hSocket(NULL), m_dwStatus(FILE_TASK_WAITING), m_pFiles(NULL), m_hLocalFile(NULL),
      m_control(this, false), m_data(this, true), m_hConnecting(NULL), m_nSocketUsers(0), m_nConnection(0), m_nDataConnection(0),
      m_hPhotoquill(NULL)
{
    // The file id is 16 raw bytes, not a string, so it is zeroed whole.
    memset(m_szFileId, 0, sizeof(m_szFileId));
    m_szServerIp[0] = 0;
    InitializeCriticalSection(&m_csFile);
    InitializeCriticalSection(&m_csSocket);
    // All four events are manual-reset and start clear. Once set, each stays set until ResetEvent,
    // so one SetEvent in StopTask wakes every wait on it.
    m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hRetrySleep = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hRequestNext = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hDataGo = CreateEventA(NULL, TRUE, FALSE, NULL);
}

CFtpMgrBase::~CFtpMgrBase()
{
    // The owner stops the task (joining both threads) before deleting it.
    CloseLocalFile();
    // Freed here only if StopTask has not already done it, since FreeSocket leaves m_hSocket NULL.
    if (m_hSocket)
        WirelatchFree(&m_hSocket);
    delete[] m_pFiles;
    CloseHandle(m_hStop);
    CloseHandle(m_hRetrySleep);
    CloseHandle(m_hRequestNext);
    CloseHandle(m_hDataGo);
    DeleteCriticalSection(&m_csFile);
    DeleteCriticalSection(&m_csSocket);
    if (m_hPhotoquill)
        FreeLibrary(m_hPhotoquill);
}

// Writes 32 hex digits plus the terminator sprintf adds, so pszOut needs 33 bytes. A byte 0xAB
// becomes "ab".
void CFtpMgrBase::FileIdText(const unsigned char* pId, char* pszOut)
{
    for (int i = 0; i < 16; ++i)
        sprintf(pszOut + 2 * i, "%02x", pId[i]);
}

BOOL CFtpMgrBase::GetFileInfo(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                              const char* szServerIp, WORD wPort, int nCount, int cmpFlag)
{
    // Rejects a missing list, id or server, a count of 0 or less, and port 0 before anything is
    // stored, so a failed call keeps the earlier settings.
    if (!paths || nCount <= 0 || !szFileId || !szServerIp || wPort == 0)
    {
        // The access value is a credential: it is never written to the log. The file id is binary.
        char szId[33] = "(none)";
        if (szFileId)
            FileIdText((const unsigned char*)szFileId, szId);
        FTP_LOG("GetFileInfo() Failed Because Input Param is Error ConfiD=%d, "
                "szFileId=%s,\t\t\tdwFilepWd=<hidden>, "
                "lpszlocalfile=%p, szServerIp=%s, port=%d, filecount=%d, cmpFlag=%d   time=%u\n",
                ConfiD, szId, (const void*)paths, szServerIp ? szServerIp : "(null)", wPort, nCount, cmpFlag,
                (unsigned)BaseGetTickCount());
        return FALSE;
    }
    // Every path is checked before m_pFiles is replaced, so one NULL path leaves the old list in
    // place.
    for (int i = 0; i < nCount; ++i)
    {
        if (!paths[i])
        {
            FTP_LOG("GetFileInfo() Failed Because path %d is NULL\n", i);
            return FALSE;
        }
    }
    delete[] m_pFiles;
    m_pFiles = new FileEntry[nCount];
    // Zeroing starts every entry with no bytes done, no size, no requests and all flags clear.
    memset(m_pFiles, 0, sizeof(FileEntry) * nCount);
    for (int i = 0; i < nCount; ++i)
        lstrcpynA(m_pFiles[i].szPath, paths[i], MAX_PATH);
    m_nFileCount = nCount;
    m_ConfiD = ConfiD;
    memcpy(m_szFileId, szFileId, 16);
    m_dwFilepWd = dwFilepWd;
    lstrcpynA(m_szServerIp, szServerIp, sizeof(m_szServerIp));
    m_wPort = wPort;
    // Any nonzero flag turns compression on.
    m_bCompress = cmpFlag != 0;
    return TRUE;
}

int CFtpMgrBase::Start()
{
    // End the threads of an earlier start.
    SetEvent(m_hStop);
    SetEvent(m_hRetrySleep);
    SetEvent(m_hRequestNext);
    SetEvent(m_hDataGo);
    // The joins must come before the resets. If the events were cleared first, an old thread still
    // waiting could miss the stop and never end.
    m_control.JoinThread();
    m_data.JoinThread();
    ResetEvent(m_hStop);
    ResetEvent(m_hRetrySleep);
    ResetEvent(m_hRequestNext);
    ResetEvent(m_hDataGo);
    // Both threads start with every event clear. The caller then sets m_hRequestNext, or the
    // control thread's m_hPopNext starts the first request.
    m_control.StartThread();
    m_data.StartThread();
    return 1;
}

void CFtpMgrBase::StopTask()
{
    FTP_LOG("CFtpMgrBase::StopTask() ++++++++++ 1 %u\n", (unsigned)BaseGetTickCount());
    // Setting all four events wakes whichever wait each thread is blocked in, including the retry
    // sleep inside ConnectServer.
    SetEvent(m_hStop);
    SetEvent(m_hRetrySleep);
    SetEvent(m_hRequestNext);
    SetEvent(m_hDataGo);
    // The socket is closed, not freed, so a blocked send or receive returns and the threads can
    // see the stop. It is freed only after both threads are joined.
    CloseSocket();
    FTP_LOG("CFtpMgrBase::StopTask() ++++++++++ 2 %u\n", (unsigned)BaseGetTickCount());
    m_control.JoinThread();
    m_data.JoinThread();
    FTP_LOG("CFtpMgrBase::StopTask() ++++++++++ 3 %u\n", (unsigned)BaseGetTickCount());
    FreeSocket();
    FTP_LOG("CFtpMgrBase::StopTask() ++++++++++ 4 %u\n", (unsigned)BaseGetTickCount());
}

DWORD CFtpMgrBase::GetProgress(int* pnCurrent, int* pnPercent, int* pnDone)
{
    // Read once into a local, so the range check and the array access use the same index while the
    // control thread may change it.
    int nCur = m_nCurIndex;
    if (!m_pFiles || m_nFileCount <= 0 || nCur < 0 || nCur >= m_nFileCount)
    {
        if (pnCurrent)
            *pnCurrent = 0;
        if (pnPercent)
            *pnPercent = 1;
        if (pnDone)
            *pnDone = 0;
        return FILE_TASK_INVALID;
    }
    int nDone = m_nFilesDone;
    DWORD dwSize = m_pFiles[nCur].dwSize;
    DWORD dwBytes = m_pFiles[nCur].dwDone;
    if (pnCurrent)
        *pnCurrent = m_bPriorityMode ? nCur : nDone;
    if (pnPercent)
        *pnPercent = dwSize == 0 ? 1 : (int)((double)dwBytes / (double)dwSize * 100.0);
    if (pnDone)
        *pnDone = nDone;
    DWORD dwStatus = m_dwStatus;
    // Once the task has ended, the return value is the number of finished files instead of the
    // status code.
    return dwStatus == FILE_TASK_ENDED ? (DWORD)nDone : dwStatus;
}

int CFtpMgrBase::GetTaskId()
{
    return m_nTaskId;
}

BOOL CFtpMgrBase::PrioritizeFile(int nIndex)
{
    // Refused outside priority mode, for an index out of range, for a finished file and for the
    // file being transferred now.
    if (!m_bPriorityMode || !m_pFiles || nIndex < 0 || nIndex >= m_nFileCount || m_pFiles[nIndex].bDone ||
        nIndex == m_nCurIndex)
        return FALSE;
    return m_queue.Prioritize(nIndex);
}

BOOL CFtpMgrBase::IsStopping()
{
    // A zero timeout makes this a poll of the stop event.
    return WaitForSingleObject(m_hStop, 0) == WAIT_OBJECT_0;
}

BOOL CFtpMgrBase::WaitStop(DWORD dwMs)
{
    // Also serves as a sleep that a stop cuts short, returning TRUE.
    return WaitForSingleObject(m_hStop, dwMs) == WAIT_OBJECT_0;
}

void CFtpMgrBase::SignalDataGo()
{
    {
        CScopedLock lock(m_csSocket);
        // Records the connection number the data thread must use. AcquireSocket hands out the
        // socket only for the current number, so after a reconnect the old transfer's receives get
        // no socket.
        m_nDataConnection = m_nConnection;
    }
    SetEvent(m_hDataGo);
}

int CFtpMgrBase::GetDataConnection()
{
    CScopedLock lock(m_csSocket);
    return m_nDataConnection;
}

BOOL CFtpMgrBase::ConnectServer(int nTries)
{
    for (int n = 1;; ++n)
    {
        // nTries counts attempts. ConnectServer(10) makes at most 10, with 3000 ms waits between
        // them.
        if (InternalConnect())
            return TRUE;
        // A 1 ms check, so a stop after a failed attempt returns at once rather than retrying.
        if (WaitStop(1))
        {
            FTP_LOG("ConnectServer() get evStop and exit \n");
            return FALSE;
        }
        if (n >= nTries)
        {
            FTP_LOG("CFtpMgrBase::ConnectServer() is Try count=%d Times and Failed\n", n);
            return FALSE;
        }
        // StopTask sets m_hRetrySleep, which ends this wait early.
        WaitForSingleObject(m_hRetrySleep, m_dwRetrySleepMs);
        FTP_LOG("CFtpMgrBase::ConnectServer() connect is Faile and try connect again count=%d\n", n);
    }
}

BOOL CFtpMgrBase::InternalConnect()
{
    if (IsStopping())
        return FALSE;
    // Any earlier connection is freed first, so the task holds at most one socket.
    FreeSocket();
    FTP_LOG("CFtpMgrBase::InternalConnect() StartConnect %u\n", (unsigned)BaseGetTickCount());
    WLSOCKET h = WirelatchCreate();
    if (!h)
        return FALSE;
    {
        // Published before connecting, so that a stop closes it and the attempt ends at once.
        CScopedLock lock(m_csSocket);
        m_hConnecting = h;
        // A stop that came after the IsStopping check above found no m_hConnecting to close. This
        // second check closes the socket in that case.
        if (IsStopping())
            WirelatchClose(h);
    }
    BOOL bConnected = WirelatchConnect(h, m_szServerIp, m_wPort);
    {
        CScopedLock lock(m_csSocket);
        // Cleared before the result is acted on, so CloseSocket never reaches a handle that
        // WirelatchFree is about to release.
        m_hConnecting = NULL;
    }
    if (!bConnected)
    {
        WirelatchFree(&h);
        return FALSE;
    }
    {
        CScopedLock lock(m_csSocket);
        m_hSocket = h;
        // Each successful connection gets a new number, and only callers holding the current
        // number get the socket from AcquireSocket.
        ++m_nConnection;
    }
    // A stop that came while connecting closed no socket yet: close this one.
    if (IsStopping())
        CloseSocket();
    FTP_LOG("CFtpMgrBase::InternalConnect() Success %u\n", (unsigned)BaseGetTickCount());
    return TRUE;
}

WLSOCKET CFtpMgrBase::AcquireSocket(int nConnection)
{
    CScopedLock lock(m_csSocket);
    // A stale number or a missing socket yields NULL. Each non-NULL result must be paired with
    // ReleaseSocket.
    WLSOCKET h = nConnection == m_nConnection ? m_hSocket : NULL;
    if (h)
        ++m_nSocketUsers;
    return h;
}

void CFtpMgrBase::ReleaseSocket()
{
    CScopedLock lock(m_csSocket);
    --m_nSocketUsers;
}

void CFtpMgrBase::CloseSocket()
{
    CScopedLock lock(m_csSocket);
    // Only closes the handles. They stay allocated, so a thread still holding one does not touch
    // freed memory.
    if (m_hSocket)
        WirelatchClose(m_hSocket);
    if (m_hConnecting)
        WirelatchClose(m_hConnecting);
}

void CFtpMgrBase::FreeSocket()
{
    // Entered and left by hand rather than with the scoped lock, because the wait below must let
    // go of the lock while it sleeps.
    EnterCriticalSection(&m_csSocket);
    WLSOCKET h = m_hSocket;
    // Cleared first, so new AcquireSocket calls get NULL while the current users drain.
    m_hSocket = NULL;
    if (h)
        WirelatchClose(h);
    // A closed socket makes the data thread's send or receive return soon; then it lets go of it.
    while (h && m_nSocketUsers > 0)
    {
        LeaveCriticalSection(&m_csSocket);
        Sleep(1);
        EnterCriticalSection(&m_csSocket);
    }
    LeaveCriticalSection(&m_csSocket);
    // Freed only after the last user has released it.
    if (h)
        WirelatchFree(&h);
}

void CFtpMgrBase::CloseLocalFile()
{
    // Taken under m_csFile, so the handle cannot be closed while the data thread writes to it
    // under the same lock.
    CScopedLock lock(m_csFile);
    if (m_hLocalFile)
        CloseHandle(m_hLocalFile);
    m_hLocalFile = NULL;
}

BOOL CFtpMgrBase::SeekLocalFile(HANDLE h, DWORD dwPos)
{
    LARGE_INTEGER li;
    // Offsets are DWORD, so the position stays below 4 GiB.
    li.QuadPart = (LONGLONG)dwPos;
    return SetFilePointerEx(h, li, NULL, FILE_BEGIN);
}

BOOL CFtpMgrBase::MakeTempName(const char* pszWanted, const char* pszBase, const char* pszSuffix, char* pszOut)
{
    // The wanted name is used as it is when it fits in MAX_PATH and differs from the base.
    // Otherwise a name in the temp directory is built from the process id, a process-wide counter
    // and the tick count.
    if (strlen(pszWanted) < MAX_PATH && lstrcmpiA(pszWanted, pszBase) != 0)
    {
        lstrcpynA(pszOut, pszWanted, MAX_PATH);
        return TRUE;
    }
    char szDir[MAX_PATH];
    DWORD n = GetTempPathA(MAX_PATH, szDir);
    // GetTempPathA returns 0 on failure, and the size it needs when the buffer is too small.
    if (n == 0 || n >= MAX_PATH)
        return FALSE;
    char szName[MAX_PATH + 64];
    snprintf(szName, sizeof(szName), "%sFerrymoor-%lu-%ld-%u%s", szDir, (unsigned long)GetCurrentProcessId(),
             (long)InterlockedIncrement(&g_lUnzipCounter), (unsigned)BaseGetTickCount(), pszSuffix);
    // snprintf cuts long output silently, so the length is checked before use.
    if (strlen(szName) >= MAX_PATH)
        return FALSE;
    lstrcpynA(pszOut, szName, MAX_PATH);
    return TRUE;
}

void CFtpMgrBase::DeleteCompressed(FileEntry& f)
{
    // Only copies this task compressed are deleted; an uncompressed path is left alone.
    if (!f.bCompressed)
        return;
    // The local file may still be open on this path, so it is closed before the delete.
    CloseLocalFile();
    DeleteFileA(f.szPath);
}

BOOL CFtpMgrBase::CompressFile(int nIndex)
{
    FileEntry& f = m_pFiles[nIndex];
    char szName[MAX_PATH + 32];
    // JPEG conversion comes before compression, so the converted copy is what gets zipped. Each
    // step runs once per entry, guarded by its flag.
    if (m_bJpeg && !f.bConverted)
    {
        // The tick count keeps repeated tries apart. For example, "a.bmp" at tick 123456 becomes
        // "a.bmp123456.jpeg".
        snprintf(szName, sizeof(szName), "%s%u.jpeg", f.szPath, (unsigned)BaseGetTickCount());
        DeleteFileA(szName);
        if (!m_hPhotoquill)
            m_hPhotoquill = LoadLibraryA("Photoquill.dll");
        // The function is looked up by ordinal 1. The library is loaded once and kept until the
        // task is destroyed.
        PFN_PhotoquillToJpeg pfnToJpeg =
            m_hPhotoquill ? (PFN_PhotoquillToJpeg)(void*)GetProcAddress(m_hPhotoquill, MAKEINTRESOURCEA(1))
                          : NULL;
        // Fails when the name would not fit, the library or function is missing, or the conversion
        // reports failure.
        if (strlen(szName) >= MAX_PATH || !pfnToJpeg || !pfnToJpeg(f.szPath, szName))
        {
            FTP_LOG("Convert to jpeg failed local[%d]=%s\n", nIndex, f.szPath);
            return 0;
        }
        f.bConverted = TRUE;
        // From here on the entry names the converted copy, not the original.
        lstrcpynA(f.szPath, szName, MAX_PATH);
    }
    if (m_bCompress && !f.bCompressed)
    {
        char szWanted[MAX_PATH + 32];
        snprintf(szWanted, sizeof(szWanted), "%s%u.zip", f.szPath, (unsigned)BaseGetTickCount());
        if (!MakeTempName(szWanted, f.szPath, ".zip", szName))
        {
            FTP_LOG("CFtpMgrBase::CompressFile Failed index=%d, file=%s error=%d\n", nIndex, f.szPath, 0);
            return 0;
        }
        // Removes a leftover, since CFileZip creates its target with CREATE_NEW and fails if the
        // file exists.
        DeleteFileA(szName);
        try
        {
            CFileZip zip(f.szPath);
            zip.Run(szName);
        }
        catch (const CZipException& e)
        {
            DeleteFileA(szName);
            FTP_LOG("CFtpMgrBase::CompressFile Failed index=%d, file=%s error=%d\n", nIndex, f.szPath,
                    e.GetError());
            return 0;
        }
        // After this the entry names the compressed copy, which DeleteCompressed removes.
        lstrcpynA(f.szPath, szName, MAX_PATH);
        f.bCompressed = TRUE;
    }
    return 1;
}

BOOL CFtpMgrBase::UnCompressFile(const char* pszReceived, const char* pszTarget)
{
    // Without compression the received file is already the target, so the call succeeds at once.
    if (!m_bCompress)
        return 1;
    LONG nCounter = InterlockedIncrement(&g_lUnzipCounter);
    char szWanted[MAX_PATH + 40];
    // For target "b.txt", counter 7 and tick 1000, the wanted work name is "b.txt-7-1000".
    snprintf(szWanted, sizeof(szWanted), "%s-%d-%u", pszTarget, (int)nCounter, (unsigned)BaseGetTickCount());
    char szWork[MAX_PATH];
    // The received file is never the target itself (its name is built like the work name), so the target is
    // only replaced once the work file is complete.
    if (lstrcmpiA(pszReceived, pszTarget) == 0 || !MakeTempName(szWanted, pszTarget, ".tmp", szWork))
    {
        FTP_LOG("CFtpMgrBase::UnCompressFile Failed file=%s error=%s\n", pszReceived, "no work name");
        return 0;
    }
    try
    {
        CFileUnzip unzip(pszReceived);
        unzip.Run(szWork);
    }
    catch (const CZipException& e)
    {
        DeleteFileA(szWork);
        FTP_LOG("CFtpMgrBase::UnCompressFile Failed file=%s error=%s\n", pszReceived, e.GetErrorText());
        return 0;
    }
    // MOVEFILE_COPY_ALLOWED lets the move work when the work file lies on another volume, as a
    // temp-directory name may.
    if (!MoveFileExA(szWork, pszTarget, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED))
    {
        DeleteFileA(szWork);
        FTP_LOG("CFtpMgrBase::UnCompressFile Failed file=%s error=%s\n", pszReceived,
                "cannot rename the work file");
        return 0;
    }
    // The compressed download is removed only after the target is in place.
    DeleteFileA(pszReceived);
    return 1;
}
