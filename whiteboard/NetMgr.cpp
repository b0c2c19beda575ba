// CNetMgr: connection attempts, the receive loop and sends over the whole-message transport.
#include "NetMgr.h"

#include <string.h>

#include "ScopedGuards.h"
#include "TickSource.h"
#include "WBLog.h"

CNetMgr::CNetMgr()
    : m_dwRetryInterval(8000), m_dwMaxAttempts(1000000), m_dwSendDeadline(5000), m_dwWatchInterval(200),
      m_pool(POOL_BUFFERS, POOL_BUFFER_SIZE), m_hSocket(NULL), m_wPort(0), m_bStart(0), m_bSending(0),
      m_dwSendStart(0), m_bSendCut(0)
{
    m_szServer[0] = 0;
    m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hWake = CreateEventA(NULL, TRUE, FALSE, NULL);
    InitializeSRWLock(&m_lockSocket);
    InitializeCriticalSection(&m_csSend);
}

CNetMgr::~CNetMgr()
{
    CloseConnect();
    CloseHandle(m_hStop);
    CloseHandle(m_hWake);
    DeleteCriticalSection(&m_csSend);
}

BOOL CNetMgr::Start(const char* pszServer, WORD wPort)
{
    if (!pszServer || wPort == 0)
        return FALSE;
    lstrcpynA(m_szServer, pszServer, sizeof(m_szServer));
    m_wPort = wPort;
    m_pool.Rearm();
    ResetEvent(m_hStop);
    ResetEvent(m_hWake);
    m_bStart = 0;
    return StartThread();
}

BOOL CNetMgr::IsStopSet() const
{
    return WaitForSingleObject(m_hStop, 1) == WAIT_OBJECT_0;
}

BOOL CNetMgr::OpenConnect()
{
    WLSOCKET hSocket = NULL;
    {
        CScopedExclusiveLock lock(m_lockSocket);
        if (m_hSocket)
        {
            WirelatchClose(m_hSocket);
            WirelatchFree(&m_hSocket);
            m_hSocket = NULL;
        }
        m_hSocket = WirelatchCreate();
        hSocket = m_hSocket;
    }
    // A close that came before the new socket existed could not interrupt this attempt.
    if (!hSocket || WaitForSingleObject(m_hStop, 0) == WAIT_OBJECT_0)
        return FALSE;
    // The connect runs without the lock; CloseConnect closes the socket to cut it short.
    if (!WirelatchConnect(hSocket, m_szServer, m_wPort))
        return FALSE;
    InterlockedExchange(&m_bStart, 1);
    WB_LOG("CNetMgr::OpenConnect(%s, %d) Success\n", m_szServer, (int)m_wPort);
    return TRUE;
}

BOOL CNetMgr::ConnectServer()
{
    for (DWORD dwAttempt = 1;; ++dwAttempt)
    {
        if (OpenConnect())
            return TRUE;
        if (IsStopSet())
        {
            WB_LOG("ConnectServer() get evStop and exit \n");
            return FALSE;
        }
        if (dwAttempt >= m_dwMaxAttempts)
        {
            WB_LOG("CNetMgr::ConnectServer() is Try 10 Times and Failed\n");
            return FALSE;
        }
        WaitForSingleObject(m_hWake, m_dwRetryInterval);
        // The wake event is set only to stop: no further attempt then.
        if (IsStopSet())
        {
            WB_LOG("ConnectServer() get evStop and exit \n");
            return FALSE;
        }
        WB_LOG("CNetMgr::ConnectServer() connect is Faile and try connect again count=%d\n", (int)dwAttempt);
    }
}

DWORD CNetMgr::ThreadProc()
{
    if (!ConnectServer())
    {
        WB_LOG("CNetMgr::ThreadProc()  connect Data Server Failed  and exit\n ");
        return 0;
    }
    CBuffer* pBuffer = NULL;
    for (;;)
    {
        if (IsStopSet())
        {
            WB_LOG("CNetMgr::ThreadProc() Receive Exit msg and eixt \n");
            return 0;
        }
        // While the command thread has every buffer, a send it runs is still watched.
        while (!(pBuffer = m_pool.GetFree(m_dwWatchInterval)) && !m_pool.IsStopped())
        {
            CScopedSharedLock lock(m_lockSocket);
            CheckSendDeadline(m_hSocket);
        }
        if (!pBuffer)
        {
            WB_LOG("CNetMgr Thread Exit m_bStart=%d\n", (int)m_bStart);
            return 0;
        }
        WLSOCKET hSocket;
        {
            CScopedSharedLock lock(m_lockSocket);
            hSocket = m_hSocket;
        }
        // The socket is freed only by this thread's next attempt or after this thread was joined.
        int nReceived = ReceivePacket(hSocket, pBuffer);
        if (nReceived < 4)
            break;
        pBuffer->SetLength((DWORD)nReceived);
        m_pool.PutFilled(pBuffer);
    }
    // A ready buffer of length 0 tells the command thread that the server is gone.
    if (m_bStart)
    {
        pBuffer->SetLength(0);
        m_pool.PutFilled(pBuffer);
    }
    else
        m_pool.PutFree(pBuffer);
    WB_LOG("CNetMgr receive Disconnet msg m_bStart=%d\n", (int)m_bStart);
    InterlockedExchange(&m_bStart, 0);
    WB_LOG("CNetMgr Thread Exit m_bStart=%d\n", (int)m_bStart);
    return 0;
}

int CNetMgr::ReceivePacket(WLSOCKET hSocket, CBuffer* pBuffer)
{
    for (;;)
    {
        // 0: nothing arrived within the interval; a close from another thread ends the wait with < 0.
        int nReceived = WirelatchRecvEx(hSocket, pBuffer->GetData(), (int)pBuffer->GetCapacity(), 0,
                                        (int)m_dwWatchInterval);
        if (nReceived != 0)
            return nReceived;
        CheckSendDeadline(hSocket);
    }
}

void CNetMgr::CheckSendDeadline(WLSOCKET hSocket)
{
    if (!m_bSending)
        return;
    DWORD dwWaited = BaseGetTickCount() - m_dwSendStart;
    if (dwWaited < m_dwSendDeadline || !m_bSending || InterlockedExchange(&m_bSendCut, 1))
        return;
    // A server that keeps the connection but reads nothing would hold the sender for ever: the close ends
    // the send, and this thread's next receive then reports the server lost.
    WB_LOG("CNetMgr::SendData() no room to send for %u ms: the connection counts as lost\n",
           (unsigned)dwWaited);
    WirelatchClose(hSocket);
}

int CNetMgr::CloseConnect()
{
    SetEvent(m_hStop);
    SetEvent(m_hWake);
    {
        CScopedSharedLock lock(m_lockSocket);
        if (m_hSocket)
            WirelatchClose(m_hSocket);
    }
    m_pool.Stop();
    JoinThread();
    {
        CScopedExclusiveLock lock(m_lockSocket);
        if (m_hSocket)
        {
            WirelatchFree(&m_hSocket);
            m_hSocket = NULL;
        }
    }
    InterlockedExchange(&m_bStart, 0);
    WB_LOG("CNetMgr::CloseConnect() Ok\n");
    return 1;
}

BOOL CNetMgr::SendData(const void* pData, DWORD dwSize)
{
    CScopedSharedLock lock(m_lockSocket);
    if (m_hSocket && m_bStart)
    {
        int nResult;
        {
            CScopedLock one(m_csSend);
            m_dwSendStart = BaseGetTickCount();
            InterlockedExchange(&m_bSending, 1);
            nResult = WirelatchSend(m_hSocket, pData, (int)dwSize);
            InterlockedExchange(&m_bSending, 0);
        }
        if (nResult > 0)
            return TRUE;
        WB_LOG("CNetMgr::SendData()  Failed  size=%d result=%d \n", (int)dwSize, nResult);
        return FALSE;
    }
    WB_LOG("CNetMgr::SendData() Failed socket=%p, bStart=%d, datalen=%d\n", m_hSocket, (int)m_bStart,
           (int)dwSize);
    return FALSE;
}
