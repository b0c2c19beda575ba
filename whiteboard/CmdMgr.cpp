// CCmdMgr: the command thread, the packets it sends and the handlers of the server's packets.
#include "CmdMgr.h"

#include <string.h>

#include <new>

#include "ICmdFileTrs.h"
#include "ICmdFrame.h"
#include "IDocDbEvent.h"
#include "NetMgr.h"
#include "TickSource.h"
#include "WBLog.h"
#include "ScopedGuards.h"
#include "WBProtocol.h"

namespace
{

// Names and paths received behind a length byte are passed on as zero-terminated copies.
struct Text260
{
    char sz[260];
    explicit Text260(const WBTextView& t)
    {
        // Long text is cut to 259 bytes and always zero-terminated; for example, a length of 300
        // gives 259 characters and then a 0.
        size_t n = t.len < sizeof(sz) - 1 ? t.len : sizeof(sz) - 1;
        memcpy(sz, t.p, n);
        sz[n] = 0;
    }
};

void LogMalformed(const WBPacketHeader& h)
{
    WB_LOG("CCmdMgr::OnServerCommand() malformed packet cmd=0x%04x wLen=%d dropped\n", h.wCmd, (int)h.wLen);
}

} // namespace

// OnServerCommand searches this table; both data commands go to OnWBData. A command that is not
// listed is logged and dropped.
const CCmdMgr::HandlerEntry CCmdMgr::s_handlers[] = {
    {CMD_STOC_WBDATA, &CCmdMgr::OnWBData},
    {CMD_STOC_WBDATA_EX, &CCmdMgr::OnWBData},
    {CMD_STOC_LOGININ, &CCmdMgr::OnLoginResult},
    {CMD_STOC_UPLOADREQ_RESULT, &CCmdMgr::OnUploadReqResult},
    {CMD_HEARTBEAT, &CCmdMgr::OnHeartbeat},
    {CMD_STOC_RENAMEFILE_RESULT, &CCmdMgr::OnRenameResult},
    {CMD_STOC_DELFILE_RESULT, &CCmdMgr::OnDelResult},
    {CMD_STOC_MOVEFILE_RESULT, &CCmdMgr::OnMoveResult},
    {CMD_STOC_NEWFOLDER_RESULT, &CCmdMgr::OnNewFolderResult},
    {CMD_STOC_REFRESHLIST_RESULT, &CCmdMgr::OnRefreshListResult},
};

// The times are in milliseconds: connect retry 8 s, send deadline 5 s, status reports 8 s apart
// capped at 16 s, heartbeat every 20 s, and a 50 ms grace on a lost connection.
CCmdMgr::CCmdMgr()
    : m_dwConnectRetry(8000), m_dwSendDeadline(5000), m_dwStatusStep(8000), m_dwStatusMax(16000),
      m_dwHeartbeat(20000), m_dwLossGrace(50), m_queue(QUEUE_BUFFERS, QUEUE_BUFFER_SIZE), m_dwMeetingId(0),
      m_dwUserId(0), m_dwExtra(0), m_wPort(0), m_bRelogin(0), m_dwLastAttempt(0), m_nAttempts(0),
      m_dwLastHeartbeat(0), m_pFrame(NULL), m_pFileTrs(NULL), m_pSink(NULL), m_pNetMgr(NULL)
{
    m_szServer[0] = 0;
    // If this allocation fails, the pointer stays null and every send that uses the shared buffer
    // returns FALSE instead of throwing.
    m_pSendBuffer = new (std::nothrow) BYTE[WB_SEND_BUFFER];
    InitializeCriticalSection(&m_csSend);
    InitializeCriticalSection(&m_csLinks);
    InitializeSRWLock(&m_lockNet);
    // All three events are manual-reset and start unsignalled, so each stays set until it is reset
    // explicitly.
    m_hStop = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hReconnect = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hLogin = CreateEventA(NULL, TRUE, FALSE, NULL);
}

CCmdMgr::~CCmdMgr()
{
    // Logout stops the command thread and deletes the net manager before the events and locks they
    // use are closed.
    Logout();
    CloseHandle(m_hStop);
    CloseHandle(m_hReconnect);
    CloseHandle(m_hLogin);
    DeleteCriticalSection(&m_csSend);
    DeleteCriticalSection(&m_csLinks);
    delete[] m_pSendBuffer;
}

// ---- Links

void CCmdMgr::SetFrame(ICmdFrame* pFrame)
{
    // The links are read from the command thread, so they are swapped only under m_csLinks.
    CScopedLock lock(m_csLinks);
    m_pFrame = pFrame;
}

void CCmdMgr::SetFileTrsMgr(ICmdFileTrs* pFileTrs)
{
    CScopedLock lock(m_csLinks);
    m_pFileTrs = pFileTrs;
}

void CCmdMgr::SetStatusSink(IDocDbEvent* pSink)
{
    CScopedLock lock(m_csLinks);
    m_pSink = pSink;
}

ICmdFrame* CCmdMgr::GetFrame()
{
    CScopedLock lock(m_csLinks);
    return m_pFrame;
}

ICmdFileTrs* CCmdMgr::GetFileTrs()
{
    CScopedLock lock(m_csLinks);
    return m_pFileTrs;
}

IDocDbEvent* CCmdMgr::GetSink()
{
    CScopedLock lock(m_csLinks);
    return m_pSink;
}

void CCmdMgr::Report(int nEvent, int nParam)
{
    // The sink is fetched under the lock but called outside it, so the callback runs without
    // m_csLinks held.
    IDocDbEvent* pSink = GetSink();
    if (pSink)
        pSink->OnDocDbEvent(nEvent, nParam);
}

// ---- Life cycle

void CCmdMgr::CancelQueue()
{
    // Stopping the queue ends any GetFree(INFINITE) wait in QueueRecords, which would otherwise
    // keep the command thread from reaching its stop check.
    m_queue.Stop();
}

void CCmdMgr::RearmQueue()
{
    // Runs of the previous connection are dropped: the next login's replay rebuilds the boards.
    m_queue.Rearm();
    // GetFilled(0) does not wait, so this loop returns every filled buffer to the free list and
    // then ends.
    while (CBuffer* pBuffer = m_queue.GetFilled(0))
        m_queue.PutFree(pBuffer);
}

void CCmdMgr::StopCommandThread()
{
    // The stop event stays set until Connect resets it after the join, so any later wait of the
    // old thread still sees it.
    SetEvent(m_hStop);
    JoinThread();
}

void CCmdMgr::ReplaceNetMgr(BOOL bStartNew)
{
    // Closing first ends any send still running on the old connection; the pointer is then taken away
    // under the exclusive lock, which waits for those sends to leave, before the object is deleted.
    CNetMgr* pOld = m_pNetMgr;
    if (pOld)
        pOld->CloseConnect();
    {
        CScopedExclusiveLock lock(m_lockNet);
        m_pNetMgr = NULL;
    }
    delete pOld;
    if (!bStartNew)
        return;
    // If allocation or Start fails, m_pNetMgr stays NULL; Connect then returns FALSE, and sends
    // return FALSE.
    CNetMgr* pNew = new (std::nothrow) CNetMgr;
    if (!pNew)
    {
        WB_LOG("new CNetMgr() Failed\n");
        return;
    }
    pNew->m_dwRetryInterval = m_dwConnectRetry;
    pNew->m_dwSendDeadline = m_dwSendDeadline;
    if (!pNew->Start(m_szServer, m_wPort))
    {
        delete pNew;
        return;
    }
    CScopedExclusiveLock lock(m_lockNet);
    m_pNetMgr = pNew;
}

BOOL CCmdMgr::Connect(const char* pszServer, WORD wPort)
{
    if (!pszServer || wPort == 0)
        return FALSE;
    // The order matters. The queue is cancelled first because the thread may be blocked in
    // GetFree. The thread is joined before the net manager is replaced because the thread reads
    // that pointer without the lock.
    CancelQueue();
    ResetEvent(m_hLogin);
    ResetEvent(m_hReconnect);
    StopCommandThread();
    ReplaceNetMgr(FALSE);
    // The queue is rearmed only after the old thread has ended, so no run from the old thread can
    // land after the drain.
    RearmQueue();
    // The address changes only once the old command thread, which reconnects with it, has ended.
    lstrcpynA(m_szServer, pszServer, sizeof(m_szServer));
    m_wPort = wPort;
    ReplaceNetMgr(TRUE);
    if (!HasNetMgr())
        return FALSE;
    // The events are reset again because the old connection's work may have set them. The stop
    // event is reset only now, after the join, so the new thread does not see the old stop.
    ResetEvent(m_hReconnect);
    ResetEvent(m_hStop);
    return StartThread();
}

int CCmdMgr::SetLoginInfo(DWORD dwMeetingId, DWORD dwUserId, DWORD dwExtra)
{
    m_dwMeetingId = dwMeetingId;
    m_dwUserId = dwUserId;
    m_dwExtra = dwExtra;
    // The attempt count and time restart here, so the first "connecting" report comes only one
    // full status step after the login request.
    InterlockedExchange(&m_nAttempts, 0);
    m_dwLastAttempt = BaseGetTickCount();
    // The command thread sends the login once connected; until then the event stays set and is
    // checked on every pass.
    SetEvent(m_hLogin);
    return 1;
}

int CCmdMgr::Logout()
{
    CancelQueue();
    // Clearing the relogin flag makes a later successful login report WB_STATUS_LOGIN_OK rather
    // than WB_STATUS_RELOGIN_OK.
    InterlockedExchange(&m_bRelogin, 0);
    ResetEvent(m_hLogin);
    ResetEvent(m_hReconnect);
    StopCommandThread();
    ReplaceNetMgr(FALSE);
    return 1;
}

void CCmdMgr::InternalReConnect()
{
    // This runs on the command thread, which is the only thread that replaces m_pNetMgr while the
    // thread is running.
    ReplaceNetMgr(TRUE);
    if (!m_pNetMgr)
        WB_LOG("CCmdMgr::InternalReConnect() Failed \n");
}

// ---- Command thread

DWORD CCmdMgr::ThreadProc()
{
    HANDLE handles[3] = {m_hStop, m_hReconnect, m_hLogin};
    for (;;)
    {
        // The lowest signalled event wins: stop, then reconnect, then login.
        DWORD dwWait = WaitForMultipleObjects(3, handles, FALSE, 0);
        if (dwWait == WAIT_OBJECT_0)
            break;
        if (dwWait == WAIT_OBJECT_0 + 1)
            OnReconnectSignalled();
        else if (dwWait == WAIT_OBJECT_0 + 2)
            OnLoginSignalled();
        // The pass waits for the next received packet instead of sleeping: a packet is handled as soon as it
        // arrives, and an idle channel wakes the thread every IDLE_WAIT_MS rather than every few
        // milliseconds (each wake-up of the event wait is a server call under Wine).
        if (!DrainReceived(IDLE_WAIT_MS))
            Sleep(2);
        SendHeartbeatIfDue();
    }
    WB_LOG("CCmdMgr::ThreadProc() Wait stop event and exit\n");
    WB_LOG("CCmdMgr::ThreadProc() Thread of cmdMgr Exit\n");
    return 0;
}

BOOL CCmdMgr::IsConnected()
{
    // Only the command thread replaces the net manager while it runs, so it reads the pointer unlocked.
    return m_pNetMgr && m_pNetMgr->IsConnected();
}

BOOL CCmdMgr::StatusReportDue(DWORD dwNow, DWORD dwSteps)
{
    // The product is taken in 64 bits so a large attempt count cannot wrap. With a step of 8000
    // and a cap of 16000, steps 0, 1, 2, 3 give waits of 0, 8000, 16000, 16000.
    unsigned long long wait = (unsigned long long)dwSteps * m_dwStatusStep;
    if (wait > m_dwStatusMax)
        wait = m_dwStatusMax;
    // The unsigned subtraction stays correct when the tick count wraps.
    return dwNow - m_dwLastAttempt > wait;
}

void CCmdMgr::OnReconnectSignalled()
{
    // Once connected, the login is sent and the reconnect event is cleared. The relogin flag makes
    // the login result report WB_STATUS_RELOGIN_OK.
    if (IsConnected())
    {
        InterlockedExchange(&m_nAttempts, 0);
        SendLogin();
        ResetEvent(m_hReconnect);
        InterlockedExchange(&m_bRelogin, 1);
        WB_LOG("Reconnect Success and send login packet again +++++++++++\n");
        return;
    }
    DWORD dwNow = BaseGetTickCount();
    // The reconnect reports use the attempt count as it stands, so the first report is due at
    // once; login reports below use count + 1 and wait one full step first.
    if (!StatusReportDue(dwNow, (DWORD)m_nAttempts))
        return;
    Report(WB_STATUS_CONNECTING, 2);
    InterlockedIncrement(&m_nAttempts);
    m_dwLastAttempt = dwNow;
    WB_LOG("CCmdMgr::ThreadProc() Start reconnect tick=%d, count=%d\n", (int)dwNow, (int)m_nAttempts);
}

void CCmdMgr::OnLoginSignalled()
{
    // The login event is reset only when the login is actually sent; while not connected it stays
    // set, so this check repeats on every pass.
    if (IsConnected())
    {
        ResetEvent(m_hLogin);
        SendLogin();
        return;
    }
    DWORD dwNow = BaseGetTickCount();
    if (!StatusReportDue(dwNow, (DWORD)m_nAttempts + 1))
        return;
    Report(WB_STATUS_CONNECTING, 1);
    InterlockedIncrement(&m_nAttempts);
    m_dwLastAttempt = dwNow;
    WB_LOG("CCmdMgr::ThreadProc() First reconnect tick=%d count=%d\n", (int)dwNow, (int)m_nAttempts);
}

void CCmdMgr::SendHeartbeatIfDue()
{
    // Every interval whatever else was sent; while not connected the send fails and logs its line.
    DWORD dwNow = BaseGetTickCount();
    // The first heartbeat goes out on the first pass at which the tick count is at least one
    // interval past zero.
    if (dwNow - m_dwLastHeartbeat < m_dwHeartbeat)
        return;
    m_dwLastHeartbeat = dwNow;
    if (m_pNetMgr)
        SendHeartbeat();
}

BOOL CCmdMgr::DrainReceived(DWORD dwFirstWait)
{
    if (!m_pNetMgr)
        return FALSE;
    // The first poll waits dwFirstWait and later polls wait 1 ms, so a burst of packets is drained
    // in one pass. The condition re-reads m_pNetMgr because InternalReConnect below replaces it.
    for (DWORD dwWait = dwFirstWait; m_pNetMgr; dwWait = 1)
    {
        CBufferPool* pPool = m_pNetMgr->GetReceivePool();
        CBuffer* pBuffer = pPool->GetFilled(dwWait);
        if (!pBuffer)
            return TRUE;
        // A zero-length buffer is how the receive pool marks a lost connection.
        if (pBuffer->GetLength() == 0)
        {
            pPool->PutFree(pBuffer);
            // Waiting out the grace period means a stop that arrives during logout or connect is
            // not reported as a lost connection.
            if (WaitForSingleObject(m_hStop, m_dwLossGrace) == WAIT_OBJECT_0)
                return TRUE; // the channel is stopping: no report, no reconnection
            WB_LOG("Thread of cmdMgr receive Disconnect of server\n");
            Report(WB_STATUS_LOST, 0);
            // The attempt count and time restart so that connecting reports begin again from step
            // 0. The login event is cleared because the reconnect path sends the login itself.
            InterlockedExchange(&m_nAttempts, 0);
            m_dwLastAttempt = BaseGetTickCount();
            InterlockedExchange(&m_bRelogin, 0);
            ResetEvent(m_hLogin);
            InternalReConnect();
            SetEvent(m_hReconnect);
            return TRUE;
        }
        OnServerCommand(pBuffer->GetData(), pBuffer->GetLength());
        pPool->PutFree(pBuffer);
    }
    return TRUE;
}

void CCmdMgr::QueueRecords(const BYTE* pRecords, size_t n)
{
    // Without a frame, records are dropped, and so is an empty run.
    if (!GetFrame() || n == 0)
        return;
    // Waits while the frame has every queue buffer; a cancelled queue (logout, new connect) ends the wait.
    CBuffer* pBuffer = m_queue.GetFree(INFINITE);
    if (!pBuffer)
        return;
    // A failed copy returns the buffer to the free list, so the pool does not shrink.
    if (!pBuffer->Assign(pRecords, (DWORD)n))
    {
        WB_LOG("CCmdMgr::QueueRecords() no memory for a run of %d bytes\n", (int)n);
        m_queue.PutFree(pBuffer);
        return;
    }
    m_queue.PutFilled(pBuffer);
    NotifyFrameOfRecords();
}

void CCmdMgr::QueueLoginMarker()
{
    // A run is never empty, so an empty buffer marks the login.
    CBuffer* pBuffer = m_queue.GetFree(INFINITE);
    if (!pBuffer)
        return;
    pBuffer->SetLength(0);
    m_queue.PutFilled(pBuffer);
    NotifyFrameOfRecords();
}

void CCmdMgr::NotifyFrameOfRecords()
{
    ICmdFrame* pFrame = GetFrame();
    // The frame is only told that records are waiting; it takes them from the queue itself.
    HWND hWnd = pFrame != NULL ? pFrame->GetFrameHwnd() : NULL;
    if (hWnd != NULL)
        PostMessageA(hWnd, WM_WB_RECORDS_QUEUED, 0, 0);
}

// ---- Sends

BOOL CCmdMgr::HasNetMgr()
{
    // The shared lock lets many threads send at once; ReplaceNetMgr's exclusive lock waits for all
    // of them to leave.
    CScopedSharedLock lock(m_lockNet);
    return m_pNetMgr != NULL;
}

BOOL CCmdMgr::SendPacket(const void* pPacket, size_t nSize)
{
    // A size of zero means an encoder refused the packet, so nothing is sent.
    if (!nSize)
        return FALSE;
    CScopedSharedLock lock(m_lockNet);
    if (!m_pNetMgr)
        return FALSE;
    return m_pNetMgr->SendData(pPacket, (DWORD)nSize);
}

BOOL CCmdMgr::SendLogin()
{
    // m_csSend serialises use of the one shared send buffer. It is held across SendPacket because
    // the buffer is read during the send.
    CScopedLock lock(m_csSend);
    if (!m_pSendBuffer)
        return FALSE;
    size_t n = WBEncodeLogin(m_pSendBuffer, WB_SEND_BUFFER, m_dwMeetingId, m_dwUserId, m_dwExtra);
    return SendPacket(m_pSendBuffer, n);
}

BOOL CCmdMgr::SendHeartbeat()
{
    // Small packets are encoded into stack buffers and need no send lock.
    BYTE packet[WB_HEADER_SIZE];
    return SendPacket(packet, WBEncodeHeartbeat(packet, sizeof(packet)));
}

BOOL CCmdMgr::SendWBData(const void* pRecords, DWORD dwLen)
{
    if (!pRecords || dwLen == 0 || !HasNetMgr())
        return FALSE;
    if (dwLen > WB_MAX_RUN)
    {
        // No receiver takes a larger packet: the send buffer holds 65,524 record bytes after the count.
        WB_LOG("CCmdMgr::SendWBData() a run of %u bytes is refused: at most %u bytes fit one packet\n",
               (unsigned)dwLen, (unsigned)WB_MAX_RUN);
        return FALSE;
    }
    CScopedLock lock(m_csSend);
    if (!m_pSendBuffer)
        return FALSE;
    return SendPacket(m_pSendBuffer, WBEncodeWBData(m_pSendBuffer, WB_SEND_BUFFER, pRecords, dwLen));
}

BOOL CCmdMgr::SendUploadReq(WORD wRequest, const BYTE* pParentId, BYTE bKind, WORD wFileCount, BYTE bSilent,
                            BYTE bZero, WORD wWidth, WORD wHeight, const char* pszTitle)
{
    if (!pszTitle || !pParentId || !HasNetMgr())
        return FALSE;
    size_t nTitle = strlen(pszTitle);
    // Titles longer than WB_MAX_TEXT are refused before encoding rather than cut short.
    if (nTitle > WB_MAX_TEXT)
    {
        WB_LOG("CCmdMgr::SendUploadReq() title of %d bytes refused\n", (int)nTitle);
        return FALSE;
    }
    WBUploadReq req = {};
    req.wRequest = wRequest;
    // A silent request carries conference id 0 instead of the meeting id.
    req.dwConfId = bSilent ? 0 : m_dwMeetingId;
    memcpy(req.parentId, pParentId, WB_ID_SIZE);
    req.bKind = bKind;
    req.bZero = bZero;
    req.wWidth = wWidth;
    req.wHeight = wHeight;
    req.wFileCount = wFileCount;
    req.bSilent = bSilent;
    CScopedLock lock(m_csSend);
    if (!m_pSendBuffer)
        return FALSE;
    return SendPacket(m_pSendBuffer, WBEncodeUploadReq(m_pSendBuffer, WB_SEND_BUFFER, req, pszTitle, nTitle));
}

BOOL CCmdMgr::SendUploadResult(const BYTE* pFileId, WORD wResult)
{
    if (!pFileId)
        return FALSE;
    CScopedLock lock(m_csSend);
    if (!m_pSendBuffer)
        return FALSE;
    return SendPacket(m_pSendBuffer, WBEncodeUploadResult(m_pSendBuffer, WB_SEND_BUFFER, pFileId, wResult));
}

BOOL CCmdMgr::SendRename(const BYTE* pId, const char* pszName)
{
    if (!pId || !pszName || !HasNetMgr())
        return FALSE;
    BYTE packet[WB_HEADER_SIZE + sizeof(WBIdName) + WB_MAX_TEXT];
    size_t n = WBEncodeRename(packet, sizeof(packet), pId, pszName, strlen(pszName));
    // The encoder returns 0 for a name that does not fit; SendPacket then returns FALSE after this
    // line is logged.
    if (!n)
        WB_LOG("CCmdMgr::SendRename() name of %d bytes refused\n", (int)strlen(pszName));
    return SendPacket(packet, n);
}

BOOL CCmdMgr::SendDelete(const BYTE* pId)
{
    if (!pId || !HasNetMgr())
        return FALSE;
    BYTE packet[WB_HEADER_SIZE + WB_ID_SIZE];
    return SendPacket(packet, WBEncodeDelete(packet, sizeof(packet), pId));
}

BOOL CCmdMgr::SendMove(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent)
{
    if (!pId || !pOldParent || !pNewParent || !HasNetMgr())
        return FALSE;
    BYTE packet[WB_HEADER_SIZE + sizeof(WBMoveFile)];
    return SendPacket(packet, WBEncodeMove(packet, sizeof(packet), pId, pOldParent, pNewParent));
}

BOOL CCmdMgr::SendNewFolder(const BYTE* pParentId, const char* pszName)
{
    if (!pParentId || !pszName || !HasNetMgr())
        return FALSE;
    BYTE packet[WB_HEADER_SIZE + sizeof(WBIdName) + WB_MAX_TEXT];
    size_t n = WBEncodeNewFolder(packet, sizeof(packet), pParentId, pszName, strlen(pszName));
    if (!n)
        WB_LOG("CCmdMgr::SendNewFolder() name of %d bytes refused\n", (int)strlen(pszName));
    return SendPacket(packet, n);
}

BOOL CCmdMgr::SendRefreshList()
{
    BYTE packet[WB_HEADER_SIZE];
    return SendPacket(packet, WBEncodeRefreshList(packet, sizeof(packet)));
}

// ---- Server packets

void CCmdMgr::OnServerCommand(const BYTE* pData, DWORD dwLen)
{
    WBPacketHeader h;
    if (!WBParseHeader(pData, dwLen, &h))
        return; // a packet whose size is not its data length + 10 is dropped without a line
    // The table is searched in order and the first matching command wins.
    for (const HandlerEntry& entry : s_handlers)
    {
        if (entry.wCmd == h.wCmd)
        {
            (this->*entry.pfn)(h, pData);
            return;
        }
    }
    WB_LOG("Receive is unknow cmd =%d\n", (int)h.wCmd);
}

void CCmdMgr::OnWBData(const WBPacketHeader& h, const BYTE* pPacket)
{
    const uint8_t* pRecords = NULL;
    size_t n = 0;
    if (!WBDecodeRun(h, pPacket, &pRecords, &n))
    {
        LogMalformed(h);
        return;
    }
    QueueRecords(pRecords, n);
}

void CCmdMgr::OnLoginResult(const WBPacketHeader& h, const BYTE*)
{
    // A refused login is reported with the server's code; no marker is queued and no message is
    // posted.
    if (h.wResult != 0)
    {
        Report(WB_STATUS_LOGIN_REFUSED, h.wResult);
        return;
    }
    ICmdFrame* pFrame = GetFrame();
    if (pFrame)
    {
        // The marker is queued before WM_WB_LOGIN_OK is posted, so the frame finds it in the queue
        // when it handles that message.
        if (pFrame->TakesLoginMarkers())
            QueueLoginMarker();
        HWND hWnd = pFrame->GetFrameHwnd();
        if (hWnd)
            PostMessageA(hWnd, WM_WB_LOGIN_OK, 0, 0);
    }
    // The relogin flag is set only by the reconnect path and cleared on loss or logout.
    if (m_bRelogin)
    {
        WB_LOG("RecConnect Login WbServer is CMD_STOC_LOGININ OK\n");
        Report(WB_STATUS_RELOGIN_OK, 0);
    }
    else
        Report(WB_STATUS_LOGIN_OK, 0);
}

void CCmdMgr::OnUploadReqResult(const WBPacketHeader& h, const BYTE* pPacket)
{
    ICmdFileTrs* pFileTrs = GetFileTrs();
    if (!pFileTrs)
        return;
    if (h.wResult != 0)
    {
        // A refusal carries only the two-byte request number right after the header. memcpy reads
        // it without assuming alignment, in host byte order.
        if (h.wLen < 2)
        {
            LogMalformed(h);
            return;
        }
        WORD wRequest;
        memcpy(&wRequest, pPacket + WB_HEADER_SIZE, 2);
        pFileTrs->OnUploadRefused(wRequest);
        return;
    }
    WBUploadReqResult head;
    WBTextView path;
    if (!WBDecodeUploadReqResult(h, pPacket, &head, &path))
    {
        LogMalformed(h);
        return;
    }
    Text260 szPath(path);
    ICmdFrame* pFrame = GetFrame();
    // The frame is marked as uploading before the transfer manager hears of the accepted request.
    if (pFrame)
        pFrame->SetUploading(TRUE);
    pFileTrs->OnUploadAccepted(head.wRequest, head.fileId, szPath.sz, head.dwAccess);
}

void CCmdMgr::OnHeartbeat(const WBPacketHeader&, const BYTE*) {}

void CCmdMgr::OnRenameResult(const WBPacketHeader& h, const BYTE* pPacket)
{
    ICmdFileTrs* pFileTrs = GetFileTrs();
    if (!pFileTrs)
        return;
    if (h.wResult != 0)
    {
        // Null arguments tell the transfer manager that the server refused the rename.
        pFileTrs->RelayItemRenamed(NULL, NULL);
        return;
    }
    const uint8_t* pId = NULL;
    WBTextView name;
    if (!WBDecodeIdName(h, pPacket, &pId, &name))
    {
        LogMalformed(h);
        return;
    }
    Text260 szName(name);
    pFileTrs->RelayItemRenamed(pId, szName.sz);
}

void CCmdMgr::OnDelResult(const WBPacketHeader& h, const BYTE* pPacket)
{
    ICmdFileTrs* pFileTrs = GetFileTrs();
    if (!pFileTrs)
        return;
    if (h.wResult != 0)
    {
        pFileTrs->RelayItemDeleted(NULL);
        return;
    }
    const uint8_t* pId = NULL;
    if (!WBDecodeId(h, pPacket, &pId))
    {
        LogMalformed(h);
        return;
    }
    pFileTrs->RelayItemDeleted(pId);
}

void CCmdMgr::OnMoveResult(const WBPacketHeader& h, const BYTE* pPacket)
{
    ICmdFileTrs* pFileTrs = GetFileTrs();
    if (!pFileTrs)
        return;
    if (h.wResult != 0)
    {
        pFileTrs->RelayItemMoved(NULL, NULL, NULL);
        return;
    }
    WBMoveFile move;
    if (!WBDecodeMove(h, pPacket, &move))
    {
        LogMalformed(h);
        return;
    }
    pFileTrs->RelayItemMoved(move.id, move.oldParentId, move.newParentId);
}

void CCmdMgr::OnNewFolderResult(const WBPacketHeader& h, const BYTE* pPacket)
{
    ICmdFileTrs* pFileTrs = GetFileTrs();
    if (!pFileTrs)
        return;
    if (h.wResult != 0)
    {
        // A refusal has the same call shape as a success, with null ids and a null name.
        pFileTrs->RelayItemAdded(NULL, 0, 1, NULL, 0, 0, 0, 0, NULL, NULL);
        return;
    }
    WBNewFolderResult head;
    WBTextView name;
    if (!WBDecodeNewFolderResult(h, pPacket, &head, &name))
    {
        LogMalformed(h);
        return;
    }
    Text260 szName(name);
    pFileTrs->RelayItemAdded(head.id, 0, 1, head.parentId, 0, 0, 0, 0, szName.sz, NULL);
}

void CCmdMgr::OnRefreshListResult(const WBPacketHeader& h, const BYTE* pPacket)
{
    ICmdFileTrs* pFileTrs = GetFileTrs();
    // A refusal is relayed as empty list data only when a transfer manager is linked.
    if (h.wResult != 0)
    {
        if (pFileTrs)
            pFileTrs->RelayListData(NULL, 0);
        return;
    }
    WBListChunk head;
    const uint8_t* pData = NULL;
    if (!WBDecodeListChunk(h, pPacket, &head, &pData))
    {
        LogMalformed(h);
        return;
    }
    const BYTE* pList = NULL;
    DWORD dwSize = 0;
    // The chunks are gathered by m_list, and the list is relayed only once it is complete. If no
    // transfer manager is linked at that moment, the completed list is not relayed.
    if (m_list.AddChunk(head.dwTotalSize, head.dwPos, pData, head.wDataLen, &pList, &dwSize) ==
            CListAssembly::LIST_COMPLETE &&
        pFileTrs)
        pFileTrs->RelayListData(pList, (int)dwSize);
}
