// CReceiveManager: the download control thread (events, requests, completion) and data thread (file data).
#include "ReceiveManager.h"
#include "ScopedGuards.h"

#include <stdio.h>
#include <string.h>

#include "Ferrymoor.h"
#include "FileServerProtocol.h"
#include "FtpLog.h"
#include "TickSource.h"

CReceiveManager::CReceiveManager(int nTaskId) : CFtpMgrBase(nTaskId), m_hNotify(NULL), m_wExtra(0)
{
    // All three events are manual-reset. Only m_hPopNext starts set, so in priority mode the
    // control thread's first step is to take an index from the queue.
    m_hFileComplete = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hReconnect = CreateEventA(NULL, TRUE, FALSE, NULL);
    m_hPopNext = CreateEventA(NULL, TRUE, TRUE, NULL);
    m_szRecvName[0] = 0;
}

CReceiveManager::~CReceiveManager()
{
    CloseHandle(m_hFileComplete);
    CloseHandle(m_hReconnect);
    CloseHandle(m_hPopNext);
}

void CReceiveManager::SetPriorityForm(int nPriorityMode, HWND hNotify)
{
    SetPriorityMode(nPriorityMode);
    m_hNotify = hNotify;
}

int CReceiveManager::RecFile(int ConfiD, const char* szFileId, DWORD dwFilepWd, const char** paths,
                             const char* szServerIp, WORD wPort, int nCount, int cmpFlag, WORD wExtra)
{
    // In priority mode the extra word is always 0, so the extended request is never sent.
    m_wExtra = m_bPriorityMode ? 0 : wExtra;
    if (!GetFileInfo(ConfiD, szFileId, dwFilepWd, paths, szServerIp, wPort, nCount, cmpFlag))
        return 0;
    // Limits Prioritize to indexes below the file count.
    m_queue.SetMaximum(nCount);
    // One remembered compressed name per file, empty until RequestFile makes one. It is reused on
    // later tries, so a resumed download continues the same partial file.
    m_zipNames.assign(nCount, std::string());
    // The result of Start is only logged; the task id is returned either way.
    int nResult = Start();
    if (!m_bPriorityMode)
    {
        // Sequential mode starts at file 0 at once, while priority mode waits for an index from
        // the queue.
        m_nCurIndex = 0;
        SetEvent(m_hRequestNext);
    }
    FTP_LOG("CReceiveManager::RecFile() start rece task result=%d\n", nResult);
    return m_nTaskId;
}

void CReceiveManager::Notify(WPARAM wParam, LPARAM lParam)
{
    // Posted rather than sent, so the control thread never blocks on the window's thread. Nothing
    // is posted when no window was given.
    if (m_hNotify)
        PostMessageA(m_hNotify, WM_RECVFILE_NOTIFY, wParam, lParam);
}

int CReceiveManager::RequestFile()
{
    // The file from the previous request is closed before a new one is opened.
    CloseLocalFile();
    int nIndex = m_nCurIndex;
    FileEntry& f = m_pFiles[nIndex];
    if (m_bCompress)
    {
        // The temp name is made once per file and reused, so the resume offset always refers to
        // the same partial file.
        if (m_zipNames[nIndex].empty())
        {
            char szWanted[MAX_PATH + 32];
            snprintf(szWanted, sizeof(szWanted), "%s%u.zip", f.szPath, (unsigned)BaseGetTickCount());
            char szName[MAX_PATH];
            if (MakeTempName(szWanted, f.szPath, ".zip", szName))
                m_zipNames[nIndex] = szName;
        }
        lstrcpynA(m_szRecvName, m_zipNames[nIndex].c_str(), MAX_PATH);
        // An empty name means MakeTempName failed, and returning 0 treats the file as one that
        // cannot be requested now.
        if (m_zipNames[nIndex].empty())
        {
            FTP_LOG("Receive File has no temporary name index=%d, name=%s\n", nIndex, f.szPath);
            return 0;
        }
    }
    else
        lstrcpynA(m_szRecvName, f.szPath, MAX_PATH);

    // OPEN_ALWAYS keeps an existing partial file, so the download can resume at the counted
    // offset.
    HANDLE h =
        CreateFileA(m_szRecvName, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (h != INVALID_HANDLE_VALUE)
    {
        // Read right after CreateFileA, which sets ERROR_ALREADY_EXISTS when it opened an existing
        // file.
        bool bExisted = GetLastError() == ERROR_ALREADY_EXISTS;
        DWORD dwHave = bExisted ? ::GetFileSize(h, NULL) : 0;
        if (dwHave == INVALID_FILE_SIZE)
            dwHave = 0;
        // Example: 5000 bytes counted but only 3000 on disk. The file restarts at 0 rather than
        // leaving a gap.
        if (f.dwDone > dwHave)
        {
            // The partial file is gone or shorter than counted: fetch the file again from the start.
            FTP_LOG("Receive File partial data missing fileindex=%d, counted=%d, held=%d\n", nIndex,
                    (int)f.dwDone, (int)dwHave);
            f.dwDone = 0;
        }
        if (!SeekLocalFile(h, f.dwDone))
        {
            FTP_LOG("Receive File seek failed fileindex=%d, filepos=%u; starting from 0\n", nIndex,
                    (unsigned)f.dwDone);
            f.dwDone = 0;
            SeekLocalFile(h, 0);
        }
        // Whatever lies beyond the bytes received (an older, longer file) must not stay behind.
        SetEndOfFile(h);
        FTP_LOG("Receive File and Seek fileindex=%d, filepos=%d \n", nIndex, (int)f.dwDone);
        CScopedLock lock(m_csFile);
        m_hLocalFile = h;
    }
    else
        FTP_LOG("CReceiveManager::InternalCreateFile create failed index=%d, name=%s\n", nIndex,
                m_szRecvName);

    // Five requests without an accepted reply stop the tries for this file. An accepted reply
    // resets the count below.
    if (h != INVALID_HANDLE_VALUE && f.nRequests < 5)
    {
        FileTransferRequestEx req;
        memset(&req, 0, sizeof(req));
        // The extended command and the longer struct are used only when m_wExtra is nonzero.
        req.req.wcmd = m_wExtra ? CMD_FILE_CTOS_REQREC_EX : CMD_FILE_CTOS_REQREC;
        req.req.wVersion = FILE_PROTOCOL_VERSION;
        req.req.ConfiD = (uint32_t)m_ConfiD;
        memcpy(req.req.szFileId, m_szFileId, 16);
        // The protocol numbers files from 1, so index 0 is file 1.
        req.req.wFileNo = (uint16_t)(nIndex + 1);
        req.req.dwOffset = f.dwDone;
        req.req.dwFileSize = 0;
        req.req.dwFilepWd = m_dwFilepWd;
        req.wExtra = m_wExtra;
        int nLen = m_wExtra ? (int)sizeof(FileTransferRequestEx) : (int)sizeof(FileTransferRequest);
        // Counted before sending, so a failed send also uses up a try.
        ++f.nRequests;
        int nError = 0;
        if (!m_hSocket || WirelatchSendEx(m_hSocket, &req, nLen, &nError) <= 0)
        {
            FTP_LOG("InternalSendRecRequest() send failed error=%d, sendcount=%d\n", nError,
                    (int)f.nRequests);
            // -1 makes the control thread reconnect and then request again.
            return -1;
        }
        // The reply is read on the same socket. A missing or failed reply also leads to a
        // reconnect.
        int nGot = WirelatchRecvTimeout(m_hSocket, m_msgBuf, FILE_MSG_BUFFER, 10);
        if (nGot <= 0)
        {
            FTP_LOG("time out Receive File Req is failed Fileindex=%d recError=%d\n", nIndex, nGot);
            return -1;
        }
        FileRecResult r;
        memset(&r, 0, sizeof(r));
        // Copies at most the struct size, and a short reply leaves the rest zero. The length check
        // below rejects it.
        memcpy(&r, m_msgBuf, nGot < (int)sizeof(r) ? nGot : (int)sizeof(r));
        uint16_t wExpected = m_wExtra ? CMD_FILE_STOC_REQREC_EX_RESULT : CMD_FILE_STOC_REQREC_RESULT;
        bool bValid = nGot >= (int)sizeof(r) && r.wcmd == wExpected && r.wResult == 0 &&
                      r.wVersion == FILE_PROTOCOL_VERSION && r.wFileNo == nIndex + 1;
        // A resume offset beyond the server's size cannot be continued: start the file again.
        if (bValid && f.dwDone > r.dwFileSize)
            bValid = false;
        if (!bValid)
        {
            CloseLocalFile();
            DeleteFileA(m_szRecvName);
            // The partial file is gone, so its bytes are no longer held.
            f.dwDone = 0;
            FTP_LOG(
                "Receive File receive reqResult is Error info netindex=%d, index=%d, wVersion=%0x, wcmd=%0x, "
                "result=%d, size=%d\n",
                r.wFileNo, nIndex, r.wVersion, r.wcmd, r.wResult, (int)r.dwFileSize);
            // A short pause before the control thread tries again, cut short by a stop.
            WaitStop(100);
            // -2 also leads the control thread to reconnect.
            return -2;
        }
        // The server's size bounds the data writes and decides when the file is complete.
        f.dwSize = r.dwFileSize;
        // An accepted request is a success, so drops do not use up the tries; transfers that still ended
        // unusable (bad data, a failed write) keep counting.
        f.nRequests = f.nFailedEnds;
        return 1;
    }
    FTP_LOG("Receive File Create Failed =%s Curindex=%d,sendCount=%d\n", m_szRecvName, nIndex,
            (int)f.nRequests);
    CloseLocalFile();
    DeleteFileA(m_szRecvName);
    f.dwDone = 0;
    // In priority mode a file that used up its tries gets its counters reset, so a later
    // prioritize can fetch it again.
    if (m_bPriorityMode && f.nRequests >= 5)
    {
        f.nRequests = 0;
        f.nFailedEnds = 0;
    }
    // 0 skips this file. Sequential mode moves to the next index, and priority mode takes the next
    // queued one.
    return 0;
}

void CReceiveManager::StartData()
{
    FileEntry& f = m_pFiles[m_nCurIndex];
    // Also covers a file already fully received on an earlier try.
    if (f.dwDone >= f.dwSize)
        SetEvent(m_hFileComplete); // nothing (more) to receive, e.g. an empty file
    else
        SignalDataGo();
}

int CReceiveManager::FinishFile()
{
    // The handle is closed first so the file can be unzipped, renamed or deleted.
    CloseLocalFile();
    int nIndex = m_nCurIndex;
    FileEntry& f = m_pFiles[nIndex];
    // Tells the server the file ended and how many bytes arrived, using the 1-based file number.
    FileEofMsg eof = {CMD_FILE_TRANS_FILEEOF, (uint16_t)(nIndex + 1), f.dwDone};
    int nError = 0;
    bool bSent = m_hSocket && WirelatchSendEx(m_hSocket, &eof, sizeof(eof), &nError) > 0;
    if (!bSent)
        FTP_LOG("InternalSendEofMsg() Send Eof failed error =%d\n", nError);
    // Returns 1 at once when not compressing, so an uncompressed file then counts as done.
    if (UnCompressFile(m_szRecvName, f.szPath))
    {
        f.bDone = TRUE;
        ++m_nFilesDone;
        m_zipNames[nIndex].clear();
        if (bSent)
        {
            FTP_LOG("Deal Success  fileindex=%d, and do next\n", nIndex);
            // Return codes: 0 is done, -1 is done but the end message failed, 1 is failed, and -2
            // is failed and the end message failed.
            return 0;
        }
        FTP_LOG("send failed and uncompress Success index=%d\n", nIndex);
        return -1;
    }
    f.dwDone = 0;
    // A failed end counts against the file's tries. nRequests follows nFailedEnds, so an accepted
    // request never resets it below the failures.
    f.nRequests = ++f.nFailedEnds;
    if (bSent)
    {
        FTP_LOG("send success and uncompress failed index=%d\n", nIndex);
        return 1;
    }
    FTP_LOG("send failed and uncompress failed index=%d\n", nIndex);
    return -2;
}

DWORD CReceiveManager::ThreadProcEx()
{
    if (!ConnectServer(10))
    {
        FTP_LOG("CReceiveManager::ThreadProcEx() connect failed\n");
        CloseLocalFile();
        FreeSocket();
        m_dwStatus = FILE_TASK_CONNECT_FAILED;
        return 0;
    }
    // WaitForMultipleObjects reports the lowest signalled index, so a stop wins over everything
    // and a completion wins over a new request.
    HANDLE events[5] = {m_hStop, m_hFileComplete, m_hRequestNext, m_hReconnect, m_hPopNext};
    // Sequential mode leaves out m_hPopNext, which starts set and would otherwise wake the loop
    // again and again on an empty queue.
    DWORD nEvents = m_bPriorityMode ? 5 : 4;
    bool bEnd = false;
    while (!bEnd)
    {
        DWORD w = WaitForMultipleObjects(nEvents, events, FALSE, INFINITE);
        // The current index is taken once, and each case works on this value.
        int nIndex = m_nCurIndex;
        switch (w)
        {
        case WAIT_OBJECT_0:
            FTP_LOG("CReceiveManager::ThreadProc() receive stop msg and break\n");
            bEnd = true;
            break;
        case WAIT_OBJECT_0 + 1: {
            ResetEvent(m_hFileComplete);
            m_dwStatus = FILE_TASK_RUNNING;
            int r = FinishFile();
            if (m_bPriorityMode)
            {
                if (r == 0 || r == -1)
                {
                    // Notify(1, index) reports one finished file. Notify(2, task id) below reports
                    // the whole task.
                    Notify(1, nIndex);
                    // Priority mode takes the next queued index after a finished file and requests
                    // a failed one again.
                    SetEvent(m_hPopNext);
                }
                else
                    SetEvent(m_hRequestNext);
                break;
            }
            if (r == 0 || r == -1)
            {
                Notify(1, nIndex);
                if (nIndex >= m_nFileCount - 1)
                {
                    Notify(2, m_nTaskId);
                    bEnd = true;
                    break;
                }
                m_nCurIndex = nIndex + 1;
            }
            // When the end message failed (-1 or -2), the thread reconnects first. Otherwise it
            // asks for the next file, or the same one again after a failure.
            SetEvent(r == -1 || r == -2 ? m_hReconnect : m_hRequestNext);
            break;
        }
        case WAIT_OBJECT_0 + 2:
            ResetEvent(m_hRequestNext);
            if (m_bPriorityMode)
            {
                // A stop ends the loop. An index below 0 (nothing taken yet) or a finished file
                // sends the thread back to the queue.
                if (IsStopping())
                    bEnd = true;
                else if (nIndex < 0 || m_pFiles[nIndex].bDone)
                    SetEvent(m_hPopNext);
                else
                {
                    int r = RequestFile();
                    if (r < 0)
                        SetEvent(m_hReconnect);
                    else if (r > 0)
                        StartData();
                    else
                        SetEvent(m_hPopNext);
                }
                break;
            }
            // Sequential mode skips files that cannot be requested (result 0). It stops at one
            // that is accepted, an error that needs a reconnect, or the end of the list.
            while (!IsStopping())
            {
                int r = RequestFile();
                if (r < 0)
                {
                    SetEvent(m_hReconnect);
                    break;
                }
                if (r > 0)
                {
                    StartData();
                    break;
                }
                if (m_nCurIndex >= m_nFileCount - 1)
                {
                    FTP_LOG("Send Req has finish CurFileIndex=%d \n", (int)m_nCurIndex);
                    bEnd = true;
                    break;
                }
                m_nCurIndex = m_nCurIndex + 1;
            }
            break;
        case WAIT_OBJECT_0 + 3:
            ResetEvent(m_hReconnect);
            // Up to 10000 attempts, 3000 ms apart. On failure no request event is set here.
            if (ConnectServer(10000))
                SetEvent(m_hRequestNext);
            break;
        case WAIT_OBJECT_0 + 4: {
            int nNext = m_queue.PopFront();
            if (nNext < 0)
            {
                WaitStop(50);
                break;
            }
            // Cleared only once an index has been taken.
            ResetEvent(m_hPopNext);
            m_nCurIndex = nNext;
            SetEvent(m_hRequestNext);
            break;
        }
        default:
            // WAIT_FAILED or any other result ends the thread.
            bEnd = true;
            break;
        }
    }
    FTP_LOG("CReceiveManager::ThreadProcEx() Receive File Thread Exit \n");
    CloseLocalFile();
    // Partial compressed files are not resumed by a later task (it names its own): delete them.
    for (size_t i = 0; i < m_zipNames.size(); ++i)
        if (!m_zipNames[i].empty())
            DeleteFileA(m_zipNames[i].c_str());
    // Closed, not freed: StopTask frees the socket after joining both threads.
    CloseSocket();
    // From now on GetProgress returns the count of finished files.
    m_dwStatus = FILE_TASK_ENDED;
    return 0;
}

DWORD CReceiveManager::ThreadProc2()
{
    HANDLE events[2] = {m_hStop, m_hDataGo};
    for (;;)
    {
        DWORD w = WaitForMultipleObjects(2, events, FALSE, INFINITE);
        // Anything but m_hDataGo, including a stop, ends the data thread.
        if (w != WAIT_OBJECT_0 + 1)
        {
            FTP_LOG("CReceiveManager::ThreadProc2() receive stop msg and break\n");
            break;
        }
        // Cleared before receiving, so a new go signal during this transfer is kept.
        ResetEvent(m_hDataGo);
        // Uses the connection number recorded by SignalDataGo. After a reconnect, AcquireSocket
        // returns NULL for it and the transfer drops out.
        InternalRecFileData(GetDataConnection());
    }
    FTP_LOG("CReceiveManager::ThreadProc2() exit success \n");
    return 0;
}

void CReceiveManager::DropDataConnection(int nConnection)
{
    // Closes the socket only if it still belongs to this connection, so a newer connection stays
    // open. A reconnect is requested either way.
    WLSOCKET h = AcquireSocket(nConnection);
    if (h)
    {
        WirelatchClose(h);
        ReleaseSocket();
    }
    SetEvent(m_hReconnect);
}

void CReceiveManager::InternalRecFileData(int nConnection)
{
    int nIndex = m_nCurIndex;
    FileEntry& f = m_pFiles[nIndex];
    for (;;)
    {
        // A 1 ms check for a stop between messages.
        if (WaitStop(1))
        {
            FTP_LOG("CReceiveManager::InternalRecFileData() Get Exit Msg and break\n");
            return;
        }
        int nLen = -1;
        WLSOCKET h = AcquireSocket(nConnection);
        if (h)
        {
            // Released right after the receive, so FreeSocket waits at most one receive.
            nLen = WirelatchRecv(h, m_dataBuf, sizeof(m_dataBuf));
            ReleaseSocket();
        }
        // Results under 5, including 0 and negative values, end the transfer. Only a short
        // positive message counts as a failed end.
        if (nLen < 5)
        {
            if (nLen > 0)
                f.nRequests = ++f.nFailedEnds; // a message too short to be data
            FTP_LOG("CReceiveManager::InternalRecFileData() receive File Failed index=%d  receivepos=%d "
                    "Result=%d\n",
                    nIndex, (int)f.dwDone, nLen);
            DropDataConnection(nConnection);
            return;
        }
        FileDataHead head;
        memcpy(&head, m_dataBuf, sizeof(head));
        // The message must be the header plus exactly wLength bytes. For wLength 1000, nLen must
        // be 1000 + sizeof(head).
        if (head.wcmd != CMD_FILE_TRANS_DATA || nLen != head.wLength + (int)sizeof(head))
        {
            FTP_LOG("CReceiveManager::InternalRecFileData Receive Error Data packet index=%d, cmd=%d, "
                    "datalen=%d and "
                    "RecLen=%d\n",
                    nIndex, head.wcmd, head.wLength, nLen);
            f.nRequests = ++f.nFailedEnds;
            DropDataConnection(nConnection);
            return;
        }
        DWORD dwWritten = 0;
        BOOL bOk = FALSE;
        // Compared as what is left, so a size near 4 GiB cannot wrap the sum.
        if (f.dwDone <= f.dwSize && head.wLength <= f.dwSize - f.dwDone)
        {
            CScopedLock lock(m_csFile);
            // The handle may already be closed by the control thread. Then nothing is written and
            // the transfer fails.
            if (m_hLocalFile)
                bOk = WriteFile(m_hLocalFile, m_dataBuf + sizeof(head), head.wLength, &dwWritten, NULL);
        }
        if (!bOk || dwWritten != head.wLength)
        {
            FTP_LOG("CReceiveManager::InternalRecFileData Write File Data Size if Error index=%d, size=%d, "
                    "receivepos=%d\n",
                    nIndex, head.wLength, (int)f.dwDone);
            f.nRequests = ++f.nFailedEnds;
            DropDataConnection(nConnection);
            return;
        }
        f.dwDone += head.wLength;
        // Writes never pass dwSize, so the total reaches dwSize exactly.
        if (f.dwDone == f.dwSize)
        {
            FTP_LOG("CReceiveManager::InternalRecFileData Receive File Finish nIndex=%d, TotalSize=%d\n",
                    nIndex, (int)f.dwSize);
            // The control thread then sends the end message and finishes the file.
            SetEvent(m_hFileComplete);
            return;
        }
    }
}
