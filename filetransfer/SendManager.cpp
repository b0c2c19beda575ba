// CSendManager: the upload control thread (requests, replies, reconnection) and data thread (file data).
#include "SendManager.h"
#include "ScopedGuards.h"

#include <string.h>

#include "Ferrymoor.h"
#include "FileServerProtocol.h"
#include "FtpLog.h"

// m_bDataPhase starts FALSE, so the first request result that arrives is handled rather than
// ignored.
CSendManager::CSendManager(int nTaskId) : CFtpMgrBase(nTaskId), m_bDataPhase(FALSE) {}

// Returns 0 only when GetFileInfo fails; otherwise it queues every index from 0 to nCount-1 in
// order, calls Start, and returns the task id whatever Start returned.
int CSendManager::SendFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                           const char* szServerIp, WORD wPort, int nCount, int cmpFlag)
{
    if (!GetFileInfo(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag))
        return 0;
    // With the maximum set to nCount, Prioritize turns down any index outside [0, nCount).
    m_queue.SetMaximum(nCount);
    for (int i = 0; i < nCount; ++i)
        m_queue.PushBack(i);
    int nResult = Start();
    FTP_LOG("CSendManager::SendFile start send task result=%d\n", nResult);
    return m_nTaskId;
}

// Asks the server to take file nIndex from f.dwServerPos. On the wire, file numbers are the index
// plus one. Returns FALSE when there is no socket or the send returns 0 or less.
BOOL CSendManager::InternalSendReq(int nIndex)
{
    FileEntry& f = m_pFiles[nIndex];
    FileTransferRequest req;
    req.wcmd = CMD_FILE_CTOS_REQSEND;
    req.wVersion = FILE_PROTOCOL_VERSION;
    req.ConfiD = (uint32_t)m_ConfiD;
    memcpy(req.szFileId, m_szFileId, 16);
    req.wFileNo = (uint16_t)(nIndex + 1);
    req.dwOffset = f.dwServerPos;
    req.dwFileSize = f.dwSize;
    req.dwFilepWd = m_dwFilepWd;
    // The attempt is counted even when the send fails. SendCurRequestFile gives the file up once
    // nRequests reaches 5 with no accepted reply in between.
    ++f.nRequests;
    // Cleared before sending, so the reply to this request is handled and not dropped as arriving
    // during the data phase.
    m_bDataPhase = FALSE;
    int nError = 0;
    if (!m_hSocket || WirelatchSendEx(m_hSocket, &req, sizeof(req), &nError) <= 0)
    {
        FTP_LOG("CSendManager::InternalSendReq(index=%d) failed error=%d\n", nIndex, nError);
        return FALSE;
    }
    return TRUE;
}

// Returns 1 once a request has been attempted for m_nCurIndex, or 9999 when the queue runs empty.
// A file is skipped, and stays not done, when compression fails, the open fails, its size is 0 or
// unreadable, or it already has 5 requests.
int CSendManager::SendCurRequestFile()
{
    for (;;)
    {
        int nIndex = m_nCurIndex;
        FileEntry& f = m_pFiles[nIndex];
        if (!CompressFile(nIndex))
            FTP_LOG("CSendManager::SendCurRequestFile Compress Failed, file=%s, index=%d\n", f.szPath,
                    nIndex);
        else
        {
            // The old handle is closed first. The new one is stored under m_csFile because the
            // data thread reads through m_hLocalFile while it holds that lock.
            CloseLocalFile();
            HANDLE h =
                CreateFileA(f.szPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
            DWORD dwSize = 0;
            if (h == INVALID_HANDLE_VALUE)
                FTP_LOG("InternalOpenFile file=%s is failed \n", f.szPath);
            else
            {
                dwSize = ::GetFileSize(h, NULL);
                // An unreadable size counts as 0, so the file is skipped below.
                if (dwSize == INVALID_FILE_SIZE)
                    dwSize = 0;
                CScopedLock lock(m_csFile);
                m_hLocalFile = h;
            }
            f.dwSize = dwSize;
            // Example: with nRequests at 4, the request goes out and the count becomes 5; the next
            // call for this file skips it.
            if (dwSize != 0 && f.nRequests < 5)
            {
                InternalSendReq(nIndex);
                return 1;
            }
            FTP_LOG("Send File req and open File Failed =%s sendCount=%d\n", f.szPath, (int)f.nRequests);
            CloseLocalFile();
            DeleteCompressed(f);
            // The count starts over if this index comes back through the queue.
            f.nRequests = 0;
        }
        int nNext = m_queue.PopFront();
        if (nNext < 0)
            return 9999;
        m_nCurIndex = nNext;
    }
}

// Moves past a finished or refused file. Returns 9999 when nothing is queued, else the result of
// SendCurRequestFile.
int CSendManager::MoveOn()
{
    int nNext = m_queue.PopFront();
    if (nNext < 0)
        return 9999;
    m_nCurIndex = nNext;
    return SendCurRequestFile();
}

// Return values: 0 means handled or ignored, -1 means request the current file again, -2 means a
// short status message, and 9999 means the queue is exhausted. The 2-byte command is copied out
// with memcpy rather than read through a cast.
int CSendManager::InternalDealRecData(const char* pMsg, int nLen)
{
    if (nLen < 2)
        return 0;
    uint16_t wcmd;
    memcpy(&wcmd, pMsg, 2);
    int nCur = m_nCurIndex;
    // Example: index 2 is file number 3 on the wire.
    uint16_t wCurNo = (uint16_t)(nCur + 1);
    switch (wcmd)
    {
    case CMD_FILE_STOC_REQSEND_RESULT: {
        if (m_bDataPhase)
        {
            // No request is outstanding while the data goes out.
            FTP_LOG("CMD_FILE_STOC_REQSEND_RESULT while sending ignored, index=%d\n", nCur);
            return 0;
        }
        if (nLen < (int)sizeof(FileSendResult))
        {
            FTP_LOG("CMD_FILE_STOC_REQSEND_RESULT receive error datasize =%d\n", nLen);
            return -1;
        }
        FileSendResult r;
        memcpy(&r, pMsg, sizeof(r));
        // A result for another file number makes the caller request the current file again.
        if (r.wFileNo != wCurNo)
            return -1;
        // A refusal or a version mismatch drops this file without retrying it and moves to the
        // next one.
        if (r.wResult != 0 || r.wVersion != FILE_PROTOCOL_VERSION)
        {
            FTP_LOG("Send File receive reqResult is Error info wVersion=%0x, wcmd=%0x, result=%d, "
                    "netFileIndex=%d, "
                    "CurFileIndex=%d\n",
                    r.wVersion, r.wcmd, r.wResult, r.wFileNo, nCur);
            CloseLocalFile();
            DeleteCompressed(m_pFiles[nCur]);
            // MoveOn returns 1 after a new request goes out; that becomes 0 here, so only 9999
            // reaches the thread loop.
            return MoveOn() == 9999 ? 9999 : 0;
        }
        // An accepted request is a success: only requests without success in a row give the file up.
        m_pFiles[nCur].nRequests = 0;
        FTP_LOG("Start send file index=%d\n", nCur);
        // Set before SignalDataGo, so request results that arrive while the data thread sends are
        // ignored.
        m_bDataPhase = TRUE;
        SignalDataGo();
        return 0;
    }
    case CMD_FILE_STOC_SENDSTATU: {
        if (nLen < (int)sizeof(FileSendStatus))
        {
            FTP_LOG("CMD_FILE_STOC_SENDSTATU receive error datasize =%d\n", nLen);
            return -2;
        }
        FileSendStatus st;
        memcpy(&st, pMsg, sizeof(st));
        if (st.wFileNo != wCurNo)
        {
            FTP_LOG("CMD_FILE_STOC_SENDSTATU of file number %d ignored, current index=%d\n", st.wFileNo,
                    nCur);
            return 0;
        }
        // The position becomes the offset of the next request and the resume point in
        // InternalSeekFile.
        m_pFiles[nCur].dwServerPos = st.dwPosition;
        return 0;
    }
    case CMD_FILE_TRANS_FILEEOF: {
        FileEofMsg eof;
        if (nLen >= (int)sizeof(FileEofMsg))
            memcpy(&eof, pMsg, sizeof(eof));
        // eof is examined only when the message is long enough; the short-circuit keeps an
        // unfilled struct from being read.
        if (nLen < (int)sizeof(FileEofMsg) || eof.wFileNo != wCurNo)
        {
            FTP_LOG("CMD_FILE_TRANS_FILEEOF of another file or short (datasize=%d), index=%d%s\n", nLen, nCur,
                    m_bDataPhase ? ", ignored while sending" : "");
            // Asking again now would reopen the file under the data thread, which still sends from it.
            return m_bDataPhase ? 0 : -1;
        }
        FileEntry& f = m_pFiles[nCur];
        // m_nFilesDone counts completed files, which GetProgress reports as values below the
        // status range.
        m_dwStatus = FILE_TASK_RUNNING;
        f.dwServerPos = eof.dwSize;
        f.bDone = TRUE;
        ++m_nFilesDone;
        FTP_LOG("Rec Eof Send File Success index=%d\n", nCur);
        DeleteCompressed(f);
        return MoveOn() == 9999 ? 9999 : 0;
    }
    default:
        FTP_LOG("CSendManager::InternalDealRecData Receive unkonw cmd =%d, len=%d\n", wcmd, nLen);
        return 0;
    }
}

// The control thread. It polls the stop and request-next events, sends the first request on the
// first pass, then handles replies. A zero receive result loops back; a negative one is treated as
// a lost connection, which leads to a reconnect and a new request for the current file.
DWORD CSendManager::ThreadProcEx()
{
    if (!ConnectServer(10))
    {
        CloseLocalFile();
        FreeSocket();
        FTP_LOG("CSendManager::ThreadProcEx() connect failed\n");
        m_dwStatus = FILE_TASK_CONNECT_FAILED;
        return 0;
    }
    m_nFilesDone = 0;
    bool bFirst = true;
    // With bWaitAll FALSE, the lowest signalled index is reported, so a stop wins over a pending
    // request-next.
    HANDLE events[2] = {m_hStop, m_hRequestNext};
    for (;;)
    {
        // The 10 ms timeout keeps the loop moving on to the receive step on every pass.
        DWORD w = WaitForMultipleObjects(2, events, FALSE, 10);
        if (w == WAIT_OBJECT_0)
        {
            FTP_LOG("CSendManager::ThreadProc() receive stop msg and break\n");
            break;
        }
        if (w == WAIT_OBJECT_0 + 1)
        {
            FTP_LOG("Rec Try again msg index=%d\n", (int)m_nCurIndex);
            // Reset before the resend, so a signal raised during the resend is kept for the next
            // pass.
            ResetEvent(m_hRequestNext);
            // Only acts once a current index has been set.
            if (m_nCurIndex >= 0 && SendCurRequestFile() == 9999)
            {
                FTP_LOG("open all Failed \n");
                break;
            }
        }
        // On the first pass the first queued index is taken; an empty queue ends the thread.
        if (bFirst)
        {
            bFirst = false;
            int nIndex = m_queue.PopFront();
            if (nIndex < 0)
            {
                FTP_LOG("PopPage index=-1  and break\n");
                break;
            }
            m_nCurIndex = nIndex;
            if (SendCurRequestFile() == 9999)
            {
                FTP_LOG("open all Failed \n");
                break;
            }
        }
        // A missing socket is handled as a disconnect (-1).
        int nLen = m_hSocket ? WirelatchRecvEx(m_hSocket, m_msgBuf, FILE_SEND_REPLY_BUFFER, 0, 500) : -1;
        if (nLen == 0)
            continue;
        if (nLen > 0)
        {
            int r = InternalDealRecData(m_msgBuf, nLen);
            if (r == 9999)
            {
                FTP_LOG("Send deal file is finish ++++++++++++++++++++++\n");
                break;
            }
            // A result of -2 sends nothing again; the loop simply waits for the next message.
            if (r == -1)
            {
                FTP_LOG("rece msg is Failed and req Send again index=%d ++++++++++++++++++++++\n",
                        (int)m_nCurIndex);
                if (SendCurRequestFile() == 9999)
                {
                    FTP_LOG("open all Failed \n");
                    break;
                }
            }
            continue;
        }
        // While stopping, no reconnect is attempted; the loop runs until the stop event is seen.
        if (IsStopping())
            continue;
        FTP_LOG("curindex=%d, Receive net Disconnect Error=%d\n", (int)m_nCurIndex, nLen);
        // If the reconnect fails, the next receive fails again and the loop retries.
        if (ConnectServer(100000))
        {
            FTP_LOG("Reconnect success and Send Req Again index=%d----------------------\n",
                    (int)m_nCurIndex);
            if (SendCurRequestFile() == 9999)
            {
                FTP_LOG("open all Failed \n");
                break;
            }
        }
    }
    FTP_LOG("CSendManager::ThreadProcEx() Send File Thread Exit \n");
    CloseLocalFile();
    // Compressed copies of files not sent are of no further use (a new task compresses again).
    for (int i = 0; i < m_nFileCount; ++i)
        DeleteCompressed(m_pFiles[i]);
    CloseSocket();
    // The status is set to ended last, after the file, the compressed copies and the socket are
    // released.
    m_dwStatus = FILE_TASK_ENDED;
    return 0;
}

// The data thread. Every data-go signal sends the current file from its resume point. Any other
// wait result, including a stop or a failure, ends the thread.
DWORD CSendManager::ThreadProc2()
{
    HANDLE events[2] = {m_hStop, m_hDataGo};
    for (;;)
    {
        DWORD w = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        if (w != WAIT_OBJECT_0 + 1)
        {
            FTP_LOG("CSendManager::ThreadProc2() wait stop msg and break\n");
            break;
        }
        // Reset before sending, so a data-go for the next accepted request is not lost.
        ResetEvent(m_hDataGo);
        int nConnection = GetDataConnection();
        InternalSeekFile();
        InternalSendFileData(nConnection);
    }
    FTP_LOG("CSendManager::ThreadProc2() Exit success\n");
    return 0;
}

// Example: dwServerPos 3000 with dwSize 10000 starts at 3000. A dwServerPos of 12000, past the
// size, starts at 0. dwDone then takes that start position.
void CSendManager::InternalSeekFile()
{
    int nCur = m_nCurIndex;
    FileEntry& f = m_pFiles[nCur];
    // The file was opened again for this request: send from the server's position, or from the start.
    DWORD dwPos = f.dwServerPos <= f.dwSize ? f.dwServerPos : 0;
    f.dwDone = dwPos;
    {
        CScopedLock lock(m_csFile);
        // Done under the lock because the control thread may replace m_hLocalFile.
        if (m_hLocalFile && !SeekLocalFile(m_hLocalFile, dwPos))
        {
            // Sending from anywhere else would store wrong bytes: the read then fails and the request repeats.
            FTP_LOG("InternalSeekFile seek failed pos=%u index=%d\n", (unsigned)dwPos, nCur);
            CloseHandle(m_hLocalFile);
            m_hLocalFile = NULL;
        }
    }
    if (dwPos)
        FTP_LOG("InternalSeekFile seek file size=%d index=%d\n", (int)dwPos, nCur);
}

// Each chunk carries a FileDataHead, followed by up to FILE_SEND_CHUNK bytes of file data. The
// loop ends on a stop, a read of zero bytes, a failed send, or when dwDone reaches dwSize.
void CSendManager::InternalSendFileData(int nConnection)
{
    int nCur = m_nCurIndex;
    FileEntry& f = m_pFiles[nCur];
    char buf[sizeof(FileDataHead) + FILE_SEND_CHUNK];
    for (;;)
    {
        // Checking for a stop on every chunk means a stop takes effect after at most one more
        // send.
        if (WaitStop(1))
        {
            FTP_LOG("CSendManager::InternalSendFileData() Get Exit Msg and break\n");
            return;
        }
        // Example: with dwSize 10000, dwDone 9000 and a chunk of 4096, 1000 bytes are wanted.
        DWORD dwWant = f.dwSize - f.dwDone < (DWORD)FILE_SEND_CHUNK ? f.dwSize - f.dwDone : FILE_SEND_CHUNK;
        DWORD dwRead = 0;
        {
            CScopedLock lock(m_csFile);
            if (m_hLocalFile && dwWant)
                ReadFile(m_hLocalFile, buf + sizeof(FileDataHead), dwWant, &dwRead, NULL);
        }
        if (dwRead == 0)
        {
            FTP_LOG("CSendManager::InternalSendFileData() Read File Failed index=%d, Filesize=%d netpos=%d, "
                    "sendpos=%d,readsize=%d\n",
                    nCur, (int)f.dwSize, (int)f.dwServerPos, (int)f.dwDone, (int)dwRead);
            // Closing the connection makes the control thread reconnect and request the file again.
            WLSOCKET h = AcquireSocket(nConnection);
            if (h)
            {
                WirelatchClose(h);
                ReleaseSocket();
            }
            return;
        }
        // The head holds the data command and the byte count of this chunk only.
        FileDataHead head = {CMD_FILE_TRANS_DATA, (uint16_t)dwRead};
        memcpy(buf, &head, sizeof(head));
        int nError = 0;
        int nSent = -1;
        // The socket is acquired and released around each send and is never held across a file
        // read.
        WLSOCKET h = AcquireSocket(nConnection);
        if (h)
        {
            nSent = WirelatchSendEx(h, buf, (int)(sizeof(head) + dwRead), &nError);
            ReleaseSocket();
        }
        if (nSent <= 0)
        {
            FTP_LOG("CSendManager::InternalSendFileData() Send Failed index=%d sendResult=%d, LastError=%d\n",
                    nCur, nSent, nError);
            return;
        }
        // dwDone tracks what has been sent locally; dwServerPos changes only through status and
        // end-of-file replies.
        f.dwDone += dwRead;
        if (f.dwDone >= f.dwSize)
        {
            FTP_LOG("CSendManager::InternalSendFileData() Send File Data Finish index=%d totalsize=%d\n",
                    nCur, (int)f.dwSize);
            return;
        }
    }
}
