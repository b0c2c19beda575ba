// CFileServer: accepts loopback connections and answers upload and download requests, one thread each.
#include "FileServer.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <vector>

#include "FileServerProtocol.h"
#include "WirelatchFrame.h"

namespace
{

// Every reply and every data message goes out as one frame of exactly n bytes; false when the send
// fails and the connection is to be cut.
bool SendStruct(SOCKET s, const void* p, uint32_t n)
{
    return wirelatch::SendFrame(s, p, n);
}

// A directory, or a path whose attributes cannot be read, counts as missing and gives 0; otherwise
// only the low 32 bits of the size are returned, matching the protocol's 32-bit sizes.
DWORD FileSizeOf(const std::string& path, bool* pExists)
{
    WIN32_FILE_ATTRIBUTE_DATA a;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a) ||
        (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        *pExists = false;
        return 0;
    }
    *pExists = true;
    return a.nFileSizeLow;
}

// The part file of an upload under way of a stored path ("<path>.<size>.part") and the size its uploader
// announced; false when none.
bool FindPartFile(const std::string& path, std::string* pstrPart, DWORD* pdwSize)
{
    WIN32_FIND_DATAA data;
    // Only the first match of the pattern is used. For a path ending "_3", a name such as
    // "<hex>_3.5000.part" matches.
    HANDLE h = FindFirstFileA((path + ".*.part").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    FindClose(h);
    const std::string strName = data.cFileName;
    const size_t nEnd = strName.rfind(".part");
    const size_t nDot =
        nEnd == std::string::npos || nEnd == 0 ? std::string::npos : strName.rfind('.', nEnd - 1);
    if (nDot == std::string::npos)
        return false;
    *pdwSize = (DWORD)strtoul(strName.substr(nDot + 1, nEnd - nDot - 1).c_str(), NULL, 10);
    *pstrPart = path.substr(0, path.rfind('\\') + 1) + strName;
    return true;
}

// A download of a file still being uploaded waits this long for more bytes before it gives up.
const DWORD kGrowingWaitMs = 30 * 1000;

// Position reports go out every this many received bytes (and at each request).
const uint32_t kStatusInterval = 256 * 1024;

// A connection silent this long is closed; connections beyond the limit are closed when accepted.
const DWORD kDefaultIdleMs = 5 * 60 * 1000;
const int kDefaultMaxConnections = 256;

// Moves a file's pointer to an unsigned 32-bit offset (2 GiB and more included).
bool SeekTo(HANDLE h, uint32_t dwPos)
{
    LARGE_INTEGER li;
    li.QuadPart = (LONGLONG)dwPos;
    return SetFilePointerEx(h, li, NULL, FILE_BEGIN) != FALSE;
}

// The accept loop wakes every 200 ms; replies go out at once.
LoopbackServerOptions FileServerOptions()
{
    LoopbackServerOptions options;
    options.dwPollMs = 200;
    options.bNoDelay = true;
    return options;
}

} // namespace

// Each upload request of a stored path starts a new generation and opens the part file anew, closing the
// handle of an older connection: the newer request wins, and data still coming on the older connection
// is dropped.
struct CFileServer::StoredFile
{
    // The record is shared through shared_ptr and never copied, since a CRITICAL_SECTION cannot be
    // copied.
    StoredFile() { InitializeCriticalSection(&cs); }
    ~StoredFile() { DeleteCriticalSection(&cs); }
    StoredFile(const StoredFile&) = delete;
    StoredFile& operator=(const StoredFile&) = delete;

    CRITICAL_SECTION cs; // the fields below, and the writes and the rename of the part file
    // Raised by each upload request for this path. An Upload keeps the value it got and stops
    // writing once the two differ.
    unsigned nGeneration = 0;
    CScopedHandle hPart;
};

struct CFileServer::Upload
{
    // True only from a successful StartUpload until Close. dwPos counts the bytes in the part
    // file, and dwPos never exceeds dwSize.
    bool bActive = false;
    std::string strPath;
    std::string strPart;
    uint16_t wFileNo = 0;
    uint32_t dwSize = 0;
    uint32_t dwPos = 0;
    unsigned nGeneration = 0;
    std::shared_ptr<StoredFile> file;

    // Ends this connection's upload; the part file closes unless a newer request has taken it over.
    void Close()
    {
        if (file)
        {
            CScopedLock lock(file->cs);
            // When a newer request has raised the generation, the handle belongs to that newer
            // upload and stays open.
            if (file->nGeneration == nGeneration)
                file->hPart.Reset();
        }
        file.reset();
        bActive = false;
    }
};

CFileServer::CFileServer()
    : CLoopbackServer(FileServerOptions()), m_nChunk(FILE_MAX_DOWNLOAD_CHUNK), m_nRequestsSinceFaults(0),
      m_dwIdleMs(kDefaultIdleMs), m_nMaxConnections(kDefaultMaxConnections)
{
}

CFileServer::~CFileServer()
{
    // Stopping here joins the serving threads before the members they use are destroyed.
    Stop();
}

BOOL CFileServer::Start(int nPort, const char* pszFolder)
{
    // A second Start while running is refused, and so is an empty folder.
    if (IsRunning() || !pszFolder || !*pszFolder)
        return FALSE;
    m_strFolder = pszFolder;
    // Trailing separators go, so "C:\files\" becomes "C:\files" and GetStoredPath's leading "\"
    // does not double them.
    while (!m_strFolder.empty() && (m_strFolder.back() == '\\' || m_strFolder.back() == '/'))
        m_strFolder.pop_back();
    // The result is not checked, since an existing folder is the usual case.
    CreateDirectoryA(m_strFolder.c_str(), NULL);
    return Listen(nPort);
}

void CFileServer::SetFaults(const FileServerFaults& faults)
{
    CScopedLock lock(m_cs);
    m_faults = faults;
    // nFaultsAfterRequests counts from the moment these faults are set.
    m_nRequestsSinceFaults = 0;
}

FileServerStats CFileServer::GetStats()
{
    CScopedLock lock(m_cs);
    return m_stats;
}

void CFileServer::SetDownloadChunk(int nBytes)
{
    // The value is clamped, so 0 becomes 1 and 10000 becomes FILE_MAX_DOWNLOAD_CHUNK. Only
    // downloads that start afterwards see it, because StartDownload copies m_nChunk.
    if (nBytes < 1)
        nBytes = 1;
    if (nBytes > FILE_MAX_DOWNLOAD_CHUNK)
        nBytes = FILE_MAX_DOWNLOAD_CHUNK;
    CScopedLock lock(m_cs);
    m_nChunk = nBytes;
}

void CFileServer::SetLimits(DWORD dwIdleMs, int nMaxConnections)
{
    CScopedLock lock(m_cs);
    m_dwIdleMs = dwIdleMs;
    // A negative limit means no limit. Serve reads the idle time once per connection, so only new
    // connections get a changed value.
    m_nMaxConnections = nMaxConnections > 0 ? nMaxConnections : 0;
}

std::shared_ptr<CFileServer::StoredFile> CFileServer::StoredFileOf(const std::string& strPath)
{
    // operator[] inserts an empty pointer on the first lookup, and it is filled here. Uploads of
    // one path on different connections therefore share one lock and one generation.
    std::shared_ptr<StoredFile>& file = m_stored[strPath];
    if (!file)
        file = std::make_shared<StoredFile>();
    return file;
}

void CFileServer::PassWriteGate()
{
    HANDLE hGate, hWaiting;
    {
        CScopedLock lock(m_cs);
        hGate = m_faults.hWriteGate;
        hWaiting = m_faults.hWriteWaiting;
    }
    // The handles are copied under m_cs, and the wait runs without holding it, so other requests
    // go on. The caller holds the file's lock, so other writes of that file queue behind this one.
    if (!hGate)
        return;
    if (hWaiting)
        SetEvent(hWaiting);
    // The wait runs in 50 ms slices, so Stop can end it even when the test never sets the gate.
    while (!Stopping() && WaitForSingleObject(hGate, 50) == WAIT_TIMEOUT)
    {
    }
}

void CFileServer::PassReadGate(uint16_t wFileNo)
{
    // The faults are read again on every round: a test may let this file number through while it waits.
    while (!Stopping())
    {
        HANDLE hGate;
        {
            CScopedLock lock(m_cs);
            // Zero never passes, because 0 means no file number is let through.
            const bool bPasses = m_faults.wReadGatePasses != 0 && m_faults.wReadGatePasses == wFileNo;
            hGate = bPasses ? NULL : m_faults.hReadGate;
        }
        // The loop ends when there is no gate, or when the wait returns anything but a time-out
        // (the gate is set or the wait failed).
        if (!hGate || WaitForSingleObject(hGate, 50) != WAIT_TIMEOUT)
            return;
    }
}

std::string CFileServer::GetStoredPath(uint32_t dwConfId, const unsigned char szFileId[16],
                                       uint16_t wFileNo) const
{
    // Only numbers make up the name, so no request can point outside the folder.
    char szName[80];
    // For conference 7, file number 3 and a 16-byte identity, the name is "\7\" followed by 32 hex
    // digits and then "_3". At most 12 + 32 + 6 characters plus the terminator fit in 80 bytes.
    int n = snprintf(szName, sizeof(szName), "\\%u\\", dwConfId);
    for (int i = 0; i < 16; ++i)
        n += snprintf(szName + n, sizeof(szName) - n, "%02x", szFileId[i]);
    snprintf(szName + n, sizeof(szName) - n, "_%u", wFileNo);
    return m_strFolder + szName;
}

bool CFileServer::RequestFaultsApply()
{
    // Every request counts, with or without faults. With nFaultsAfterRequests 2, the first two
    // requests give false and the third gives true.
    return ++m_nRequestsSinceFaults > m_faults.nFaultsAfterRequests;
}

CLoopbackServer::Connection* CFileServer::Accept(SOCKET s)
{
    // Returning NULL refuses the socket. With a limit of 256, the 257th live connection is
    // refused.
    if (m_nMaxConnections > 0 && LiveConnections() >= m_nMaxConnections)
    {
        ++m_stats.nRefusedConnections;
        return NULL;
    }
    ++m_stats.nConnections;
    return new Connection(s);
}

void CFileServer::Serve(Connection& c)
{
    const SOCKET s = c.s;
    wirelatch::FrameReader reader(s, &StopFlag());
    {
        CScopedLock lock(m_cs);
        // The idle time-out is taken once, when the connection starts.
        reader.SetIdleTimeout(m_dwIdleMs);
    }
    std::vector<char> msg;
    Upload up;
    DWORD dwConnBytes = 0; // file bytes through this connection, for the drop fault
    bool bOpen = true;
    while (bOpen && !Stopping() && reader.Read(msg))
    {
        // Messages too short to hold a command are skipped, and the connection stays open.
        if (msg.size() < 2)
            continue;
        uint16_t wcmd;
        memcpy(&wcmd, msg.data(), 2);
        // A known command whose message is shorter than its structure falls through every branch
        // and is ignored.
        if (wcmd == CMD_FILE_CTOS_REQSEND && msg.size() >= sizeof(FileTransferRequest))
        {
            FileTransferRequest req;
            memcpy(&req, msg.data(), sizeof(req));
            bOpen = OnUploadRequest(s, req, up);
        }
        else if (wcmd == CMD_FILE_TRANS_DATA && msg.size() >= sizeof(FileDataHead))
            bOpen = OnUploadData(s, msg, up, dwConnBytes);
        else if ((wcmd == CMD_FILE_CTOS_REQREC && msg.size() >= sizeof(FileTransferRequest)) ||
                 (wcmd == CMD_FILE_CTOS_REQREC_EX && msg.size() >= sizeof(FileTransferRequestEx)))
            bOpen = OnDownloadRequest(s, msg, wcmd, up, dwConnBytes);
        else if (wcmd == CMD_FILE_TRANS_FILEEOF)
        {
            CScopedLock lock(m_cs);
            ++m_stats.nEofFromClients;
        }
    }
    if (reader.TimedOut())
    {
        CScopedLock lock(m_cs);
        ++m_stats.nIdleCuts;
    }
    // When the connection ends, the part file is released unless a newer upload now owns it.
    up.Close();
}

bool CFileServer::DropNow(DWORD dwConnBytes)
{
    CScopedLock lock(m_cs);
    if (!m_faults.dwDropAfterBytes || dwConnBytes < m_faults.dwDropAfterBytes)
        return false;
    // The fault fires once. With 10000 and 8188-byte chunks, the second data message (16376 bytes)
    // trips it, and later connections are not cut.
    m_faults.dwDropAfterBytes = 0;
    ++m_stats.nDrops;
    return true;
}

FileSendResult CFileServer::StartUpload(const FileTransferRequest& req, Upload& up)
{
    // Result 0 accepts the upload. Result 2 means a bad version or an empty file, 1 a refusal
    // fault, and 3 a part file that cannot be opened or cut.
    FileSendResult reply = {CMD_FILE_STOC_REQSEND_RESULT, FILE_PROTOCOL_VERSION, req.wFileNo, 0};
    {
        CScopedLock lock(m_cs);
        ++m_stats.nUploadRequests;
        m_stats.dwLastUploadOffset = req.dwOffset;
        bool bFaults = RequestFaultsApply();
        if (req.wVersion != FILE_PROTOCOL_VERSION || req.dwFileSize == 0)
            reply.wResult = 2;
        else if (bFaults && m_faults.nRefuseUploads > 0)
        {
            --m_faults.nRefuseUploads;
            reply.wResult = 1;
        }
        else if (bFaults && m_faults.nWrongNumberUploads > 0)
        {
            --m_faults.nWrongNumberUploads;
            // The result stays 0 but the number differs, so the check below returns without
            // opening anything.
            reply.wFileNo = (uint16_t)(req.wFileNo + 1);
        }
        if (reply.wResult != 0 || reply.wFileNo != req.wFileNo)
            return reply;
        // The path is looked up under m_cs because StoredFileOf changes the shared map. m_cs is
        // released before file.cs is taken.
        up.strPath = GetStoredPath(req.ConfiD, req.szFileId, req.wFileNo);
        up.file = StoredFileOf(up.strPath);
    }
    char szPart[32];
    // Putting the announced size in the name means the same path with another size uses another
    // part file.
    snprintf(szPart, sizeof(szPart), ".%u.part", req.dwFileSize);
    up.strPart = up.strPath + szPart;
    up.wFileNo = req.wFileNo;
    up.dwSize = req.dwFileSize;
    StoredFile& file = *up.file;
    CScopedLock lock(file.cs);
    up.nGeneration = ++file.nGeneration;
    // The older handle was opened for writing and shares only reading. It has to be closed before
    // the CreateFileA below can open the file for writing again.
    file.hPart.Reset(); // an older connection's upload of this file ends here
    CreateDirectoryA(up.strPath.substr(0, up.strPath.rfind('\\')).c_str(), NULL);
    bool exists;
    DWORD held = FileSizeOf(up.strPart, &exists);
    // Resume from what is held, but never beyond what the client says it will send from.
    up.dwPos = held < req.dwOffset ? held : req.dwOffset;
    if (up.dwPos > up.dwSize)
        up.dwPos = 0;
    // OPEN_ALWAYS keeps the bytes already written, and FILE_SHARE_READ lets downloads read the
    // part file while it grows.
    file.hPart.Reset(CreateFileA(up.strPart.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, NULL));
    if (!file.hPart)
        reply.wResult = 3;
    else if (SeekTo(file.hPart.Get(), up.dwPos) && SetEndOfFile(file.hPart.Get()))
        up.bActive = true;
    else
    {
        file.hPart.Reset();
        reply.wResult = 3;
    }
    return reply;
}

bool CFileServer::OnUploadRequest(SOCKET s, const FileTransferRequest& req, Upload& up)
{
    // A new request first ends any upload this connection had.
    up.Close();
    FileSendResult reply = StartUpload(req, up);
    if (up.bActive)
    {
        // The status goes before the reply so that the client learns where to resume.
        FileSendStatus st = {CMD_FILE_STOC_SENDSTATU, up.wFileNo, up.dwPos};
        if (!SendStruct(s, &st, sizeof(st)))
            return false;
    }
    return SendStruct(s, &reply, sizeof(reply));
}

bool CFileServer::OnUploadData(SOCKET s, const std::vector<char>& msg, Upload& up, DWORD& dwConnBytes)
{
    FileDataHead head;
    memcpy(&head, msg.data(), sizeof(head));
    // Data without an active upload is ignored, and the connection stays open.
    if (!up.bActive)
        return true;
    // dwSize - dwPos cannot wrap, because dwPos never exceeds dwSize.
    if (head.wLength + sizeof(FileDataHead) != msg.size() || head.wLength > up.dwSize - up.dwPos)
    {
        up.Close();
        return false; // a broken stream: the client reconnects and resumes
    }
    bool current;
    // With size 5000, position 4096 and length 904, this is the last message.
    bool bLast = head.wLength == up.dwSize - up.dwPos;
    bool bStored = false;
    DWORD written = 0;
    {
        // Only this file's lock: other uploads and every request go on meanwhile.
        StoredFile& file = *up.file;
        CScopedLock lock(file.cs);
        PassWriteGate();
        // The write happens only while this upload still owns the path and its handle is open.
        current = file.nGeneration == up.nGeneration && file.hPart;
        if (current)
            WriteFile(file.hPart.Get(), msg.data() + sizeof(FileDataHead), head.wLength, &written, NULL);
        if (current && written == head.wLength && bLast)
        {
            // The handle is closed before the rename, and both happen under the file's lock, so no
            // newer request can reopen the part file between them. Any earlier stored copy is
            // replaced.
            file.hPart.Reset();
            bStored = MoveFileExA(up.strPart.c_str(), up.strPath.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
        }
    }
    if (!current || written != head.wLength)
    {
        up.Close();
        return false;
    }
    uint32_t before = up.dwPos;
    up.dwPos += head.wLength;
    dwConnBytes += head.wLength;
    bool bOpen = true;
    if (bLast)
    {
        up.Close();
        if (!bStored)
            return false;
        FileEofMsg eof = {CMD_FILE_TRANS_FILEEOF, up.wFileNo, up.dwSize};
        bOpen = SendStruct(s, &eof, sizeof(eof));
    }
    else if (before / kStatusInterval != up.dwPos / kStatusInterval)
    {
        FileSendStatus st = {CMD_FILE_STOC_SENDSTATU, up.wFileNo, up.dwPos};
        bOpen = SendStruct(s, &st, sizeof(st));
    }
    // The drop is checked after this message's reply has gone out.
    return !DropNow(dwConnBytes) && bOpen;
}

FileRecResult CFileServer::StartDownload(const std::vector<char>& msg, uint16_t wcmd, CScopedHandle& hFile,
                                         DWORD& dwSize, int& nChunk)
{
    FileTransferRequest req;
    memcpy(&req, msg.data(), sizeof(req));
    // The reply's command mirrors the form of the request.
    FileRecResult reply = {wcmd == CMD_FILE_CTOS_REQREC_EX ? CMD_FILE_STOC_REQREC_EX_RESULT
                                                           : CMD_FILE_STOC_REQREC_RESULT,
                           FILE_PROTOCOL_VERSION, 0, req.wFileNo, 0};
    std::string path = GetStoredPath(req.ConfiD, req.szFileId, req.wFileNo);
    ++m_stats.nDownloadRequests;
    m_stats.dwLastDownloadOffset = req.dwOffset;
    if (wcmd == CMD_FILE_CTOS_REQREC_EX)
    {
        ++m_stats.nExtendedDownloadRequests;
        // Serve has already checked that the message holds the extended form, so these two bytes
        // after the base request are present.
        memcpy(&m_stats.wLastExtra, msg.data() + sizeof(FileTransferRequest), 2);
    }
    bool exists;
    dwSize = FileSizeOf(path, &exists);
    // A file still being uploaded is served from its part file, up to the size its uploader announced.
    std::string strOpen = path;
    if (!exists)
        exists = FindPartFile(path, &strOpen, &dwSize);
    bool bFaults = RequestFaultsApply();
    // Every download failure, refusal faults included, gives result 1.
    if (req.wVersion != FILE_PROTOCOL_VERSION || !exists)
        reply.wResult = 1;
    else if (bFaults && m_faults.nRefuseDownloads > 0)
    {
        --m_faults.nRefuseDownloads;
        reply.wResult = 1;
    }
    else if (bFaults && m_faults.nWrongNumberDownloads > 0)
    {
        --m_faults.nWrongNumberDownloads;
        reply.wFileNo = (uint16_t)(req.wFileNo + 1);
    }
    if (reply.wResult == 0)
    {
        // The wide sharing lets the uploader keep writing, and then rename the part file, while
        // this handle reads it.
        hFile.Reset(CreateFileA(strOpen.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, NULL));
        if (!hFile)
            reply.wResult = 1;
        reply.dwFileSize = dwSize;
    }
    // The chunk size is copied under m_cs, so a concurrent SetDownloadChunk cannot change it
    // mid-transfer.
    nChunk = m_nChunk;
    return reply;
}

bool CFileServer::OnDownloadRequest(SOCKET s, const std::vector<char>& msg, uint16_t wcmd, Upload& up,
                                    DWORD& dwConnBytes)
{
    // A download request ends any upload on this connection.
    up.Close();
    CScopedHandle hFile;
    DWORD dwSize = 0;
    int nChunk = 0;
    FileRecResult reply;
    {
        CScopedLock lock(m_cs);
        // Only the bookkeeping runs under m_cs. The file data is read and sent after the lock is
        // released.
        reply = StartDownload(msg, wcmd, hFile, dwSize, nChunk);
    }
    bool bOpen = SendStruct(s, &reply, sizeof(reply));
    FileTransferRequest req;
    memcpy(&req, msg.data(), sizeof(req));
    // Data follows only when the file opened, the reply kept the requested number and the offset
    // lies before the end. An offset at or past the size gets the reply alone.
    if (hFile && reply.wFileNo == req.wFileNo && req.dwOffset < dwSize)
        bOpen = bOpen && SendFileData(s, hFile.Get(), req.wFileNo, req.dwOffset, dwSize, nChunk, dwConnBytes);
    return bOpen;
}

bool CFileServer::SendFileData(SOCKET s, HANDLE hFile, uint16_t wFileNo, DWORD dwPos, DWORD dwSize,
                               int nChunk, DWORD& dwConnBytes)
{
    if (!SeekTo(hFile, dwPos))
        return false;
    // One buffer, sized for the header plus a full chunk, is reused for every message.
    std::vector<char> out(sizeof(FileDataHead) + nChunk);
    DWORD dwWaitStart = GetTickCount();
    while (dwPos < dwSize && !Stopping())
    {
        DWORD want = dwSize - dwPos < (DWORD)nChunk ? dwSize - dwPos : (DWORD)nChunk;
        DWORD got = 0;
        if (!ReadFile(hFile, out.data() + sizeof(FileDataHead), want, &got, NULL))
            return false;
        // The wait counts from the last read that returned bytes, and the unsigned subtraction
        // stays correct when GetTickCount wraps.
        if (got == 0)
        {
            // The end of what an upload under way has written so far: wait for more.
            if (GetTickCount() - dwWaitStart > kGrowingWaitMs)
                return false;
            Sleep(20);
            continue;
        }
        dwWaitStart = GetTickCount();
        // The slow-line gate holds a message after it is read and before it is sent.
        PassReadGate(wFileNo);
        FileDataHead head = {CMD_FILE_TRANS_DATA, (uint16_t)got};
        memcpy(out.data(), &head, sizeof(head));
        if (!SendStruct(s, out.data(), sizeof(FileDataHead) + got))
            return false;
        dwPos += got;
        dwConnBytes += got;
        // The drop fault counts download bytes too, so it can cut the connection in the middle of
        // a file.
        if (DropNow(dwConnBytes))
            return false;
    }
    return true;
}
