// CFileServer: accepts loopback connections and answers upload and download requests, one thread each.
#include "FileServer.h"

#include <stdio.h>
#include <string.h>
#include <vector>

#include "FileServerProtocol.h"
#include "WirelatchFrame.h"

namespace
{

bool SendStruct(SOCKET s, const void* p, uint32_t n)
{
    return wirelatch::SendFrame(s, p, n);
}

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

// Position reports go out every this many received bytes (and at each request).
const uint32_t kStatusInterval = 256 * 1024;

// Moves a file's pointer to an unsigned 32-bit offset (2 GiB and more included).
bool SeekTo(HANDLE h, uint32_t dwPos)
{
    LARGE_INTEGER li;
    li.QuadPart = (LONGLONG)dwPos;
    return SetFilePointerEx(h, li, NULL, FILE_BEGIN) != FALSE;
}

} // namespace

struct CFileServer::Upload
{
    bool bActive = false;
    std::string strPath;
    std::string strPart;
    uint16_t wFileNo = 0;
    uint32_t dwSize = 0;
    uint32_t dwPos = 0;
    unsigned nGeneration = 0;
    CScopedHandle hFile;

    void Close()
    {
        hFile.Reset();
        bActive = false;
    }
};

CFileServer::CFileServer()
    : m_wPort(0), m_lStop(0), m_nChunk(FILE_MAX_DOWNLOAD_CHUNK), m_nRequestsSinceFaults(0)
{
    InitializeCriticalSection(&m_cs);
}

CFileServer::~CFileServer()
{
    Stop();
    DeleteCriticalSection(&m_cs);
}

BOOL CFileServer::Start(int nPort, const char* pszFolder)
{
    if (m_hAccept || !pszFolder || !*pszFolder)
        return FALSE;
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_strFolder = pszFolder;
    while (!m_strFolder.empty() && (m_strFolder.back() == '\\' || m_strFolder.back() == '/'))
        m_strFolder.pop_back();
    CreateDirectoryA(m_strFolder.c_str(), NULL);

    m_listen.Reset(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons((unsigned short)nPort);
    int len = sizeof(sa);
    if (!m_listen || bind(m_listen.Get(), (sockaddr*)&sa, sizeof(sa)) != 0 ||
        listen(m_listen.Get(), SOMAXCONN) != 0 || getsockname(m_listen.Get(), (sockaddr*)&sa, &len) != 0)
    {
        m_listen.Reset();
        WSACleanup();
        return FALSE;
    }
    m_wPort = ntohs(sa.sin_port);
    m_lStop = 0;
    m_hAccept.Reset(CreateThread(NULL, 0, AcceptThread, this, 0, NULL));
    if (!m_hAccept)
    {
        m_listen.Reset();
        WSACleanup();
        return FALSE;
    }
    return TRUE;
}

void CFileServer::Stop()
{
    if (!m_hAccept)
        return;
    InterlockedExchange(&m_lStop, 1);
    WaitForSingleObject(m_hAccept.Get(), INFINITE);
    m_hAccept.Reset();
    m_listen.Reset();
    {
        CScopedLock lock(m_cs);
        for (Connection* c : m_connections)
            shutdown(c->s, SD_BOTH);
    }
    ReapFinished(true);
    m_wPort = 0;
    WSACleanup();
}

void CFileServer::SetFaults(const FileServerFaults& faults)
{
    CScopedLock lock(m_cs);
    m_faults = faults;
    m_nRequestsSinceFaults = 0;
}

FileServerStats CFileServer::GetStats()
{
    CScopedLock lock(m_cs);
    return m_stats;
}

void CFileServer::SetDownloadChunk(int nBytes)
{
    if (nBytes < 1)
        nBytes = 1;
    if (nBytes > FILE_MAX_DOWNLOAD_CHUNK)
        nBytes = FILE_MAX_DOWNLOAD_CHUNK;
    m_nChunk = nBytes;
}

std::string CFileServer::GetStoredPath(uint32_t dwConfId, const unsigned char szFileId[16],
                                       uint16_t wFileNo) const
{
    // Only numbers make up the name, so no request can point outside the folder.
    char szName[80];
    int n = snprintf(szName, sizeof(szName), "\\%u\\", dwConfId);
    for (int i = 0; i < 16; ++i)
        n += snprintf(szName + n, sizeof(szName) - n, "%02x", szFileId[i]);
    snprintf(szName + n, sizeof(szName) - n, "_%u", wFileNo);
    return m_strFolder + szName;
}

bool CFileServer::RequestFaultsApply()
{
    return ++m_nRequestsSinceFaults > m_faults.nFaultsAfterRequests;
}

DWORD WINAPI CFileServer::AcceptThread(LPVOID p)
{
    static_cast<CFileServer*>(p)->AcceptLoop();
    return 0;
}

void CFileServer::AcceptLoop()
{
    while (!m_lStop)
    {
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(m_listen.Get(), &rd);
        timeval tv = {0, 200 * 1000};
        int r = select(0, &rd, NULL, NULL, &tv);
        ReapFinished(false);
        if (r <= 0)
            continue;
        SOCKET s = accept(m_listen.Get(), NULL, NULL);
        if (s == INVALID_SOCKET)
            continue;
        BOOL noDelay = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, (const char*)&noDelay, sizeof(noDelay));
        Connection* c = new Connection{this, s, CScopedHandle(), false};
        CScopedLock lock(m_cs);
        ++m_stats.nConnections;
        m_connections.push_back(c);
        c->hThread.Reset(CreateThread(NULL, 0, ConnectionThread, c, 0, NULL));
        if (!c->hThread)
        {
            m_connections.pop_back();
            closesocket(s);
            delete c;
        }
    }
}

// Joins the connection threads that have ended (all of them when bAll).
void CFileServer::ReapFinished(bool bAll)
{
    for (;;)
    {
        Connection* done = NULL;
        {
            CScopedLock lock(m_cs);
            for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
            {
                if (bAll || (*it)->bDone)
                {
                    done = *it;
                    m_connections.erase(it);
                    break;
                }
            }
        }
        if (!done)
            return;
        WaitForSingleObject(done->hThread.Get(), INFINITE);
        delete done; // closes the thread handle
    }
}

DWORD WINAPI CFileServer::ConnectionThread(LPVOID p)
{
    Connection* c = static_cast<Connection*>(p);
    c->pServer->Serve(c->s);
    closesocket(c->s);
    CScopedLock lock(c->pServer->m_cs);
    c->bDone = true;
    return 0;
}

void CFileServer::Serve(SOCKET s)
{
    wirelatch::FrameReader reader(s, &m_lStop);
    std::vector<char> msg;
    Upload up;
    DWORD dwConnBytes = 0; // file bytes through this connection, for the drop fault
    bool bOpen = true;
    while (bOpen && !m_lStop && reader.Read(msg))
    {
        if (msg.size() < 2)
            continue;
        uint16_t wcmd;
        memcpy(&wcmd, msg.data(), 2);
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
    up.Close();
}

bool CFileServer::DropNow(DWORD dwConnBytes)
{
    CScopedLock lock(m_cs);
    if (!m_faults.dwDropAfterBytes || dwConnBytes < m_faults.dwDropAfterBytes)
        return false;
    m_faults.dwDropAfterBytes = 0;
    ++m_stats.nDrops;
    return true;
}

FileSendResult CFileServer::StartUpload(const FileTransferRequest& req, Upload& up)
{
    FileSendResult reply = {CMD_FILE_STOC_REQSEND_RESULT, FILE_PROTOCOL_VERSION, req.wFileNo, 0};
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
        reply.wFileNo = (uint16_t)(req.wFileNo + 1);
    }
    if (reply.wResult != 0 || reply.wFileNo != req.wFileNo)
        return reply;
    up.strPath = GetStoredPath(req.ConfiD, req.szFileId, req.wFileNo);
    char szPart[32];
    snprintf(szPart, sizeof(szPart), ".%u.part", req.dwFileSize);
    up.strPart = up.strPath + szPart;
    up.wFileNo = req.wFileNo;
    up.dwSize = req.dwFileSize;
    up.nGeneration = ++m_generations[up.strPath];
    CreateDirectoryA(up.strPath.substr(0, up.strPath.rfind('\\')).c_str(), NULL);
    bool exists;
    DWORD held = FileSizeOf(up.strPart, &exists);
    // Resume from what is held, but never beyond what the client says it will send from.
    up.dwPos = held < req.dwOffset ? held : req.dwOffset;
    if (up.dwPos > up.dwSize)
        up.dwPos = 0;
    up.hFile.Reset(CreateFileA(up.strPart.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, NULL));
    if (!up.hFile)
        reply.wResult = 3;
    else
    {
        if (SeekTo(up.hFile.Get(), up.dwPos) && SetEndOfFile(up.hFile.Get()))
            up.bActive = true;
        else
        {
            up.hFile.Reset();
            reply.wResult = 3;
        }
    }
    return reply;
}

bool CFileServer::OnUploadRequest(SOCKET s, const FileTransferRequest& req, Upload& up)
{
    up.Close();
    FileSendResult reply;
    {
        CScopedLock lock(m_cs);
        reply = StartUpload(req, up);
    }
    if (up.bActive)
    {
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
    if (!up.bActive)
        return true;
    if (head.wLength + sizeof(FileDataHead) != msg.size() || head.wLength > up.dwSize - up.dwPos)
    {
        up.Close();
        return false; // a broken stream: the client reconnects and resumes
    }
    bool current;
    DWORD written = 0;
    {
        CScopedLock lock(m_cs);
        current = m_generations[up.strPath] == up.nGeneration;
        if (current)
            WriteFile(up.hFile.Get(), msg.data() + sizeof(FileDataHead), head.wLength, &written, NULL);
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
    if (up.dwPos == up.dwSize)
    {
        bool ok;
        {
            CScopedLock lock(m_cs);
            up.Close();
            ok = m_generations[up.strPath] == up.nGeneration &&
                 MoveFileExA(up.strPart.c_str(), up.strPath.c_str(), MOVEFILE_REPLACE_EXISTING);
        }
        if (!ok)
            return false;
        FileEofMsg eof = {CMD_FILE_TRANS_FILEEOF, up.wFileNo, up.dwSize};
        bOpen = SendStruct(s, &eof, sizeof(eof));
    }
    else if (before / kStatusInterval != up.dwPos / kStatusInterval)
    {
        FileSendStatus st = {CMD_FILE_STOC_SENDSTATU, up.wFileNo, up.dwPos};
        bOpen = SendStruct(s, &st, sizeof(st));
    }
    return !DropNow(dwConnBytes) && bOpen;
}

FileRecResult CFileServer::StartDownload(const std::vector<char>& msg, uint16_t wcmd, CScopedHandle& hFile,
                                         DWORD& dwSize, int& nChunk)
{
    FileTransferRequest req;
    memcpy(&req, msg.data(), sizeof(req));
    FileRecResult reply = {wcmd == CMD_FILE_CTOS_REQREC_EX ? CMD_FILE_STOC_REQREC_EX_RESULT
                                                           : CMD_FILE_STOC_REQREC_RESULT,
                           FILE_PROTOCOL_VERSION, 0, req.wFileNo, 0};
    std::string path = GetStoredPath(req.ConfiD, req.szFileId, req.wFileNo);
    ++m_stats.nDownloadRequests;
    m_stats.dwLastDownloadOffset = req.dwOffset;
    if (wcmd == CMD_FILE_CTOS_REQREC_EX)
    {
        ++m_stats.nExtendedDownloadRequests;
        memcpy(&m_stats.wLastExtra, msg.data() + sizeof(FileTransferRequest), 2);
    }
    bool exists;
    dwSize = FileSizeOf(path, &exists);
    bool bFaults = RequestFaultsApply();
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
        hFile.Reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL));
        if (!hFile)
            reply.wResult = 1;
        reply.dwFileSize = dwSize;
    }
    nChunk = m_nChunk;
    return reply;
}

bool CFileServer::OnDownloadRequest(SOCKET s, const std::vector<char>& msg, uint16_t wcmd, Upload& up,
                                    DWORD& dwConnBytes)
{
    up.Close();
    CScopedHandle hFile;
    DWORD dwSize = 0;
    int nChunk = 0;
    FileRecResult reply;
    {
        CScopedLock lock(m_cs);
        reply = StartDownload(msg, wcmd, hFile, dwSize, nChunk);
    }
    bool bOpen = SendStruct(s, &reply, sizeof(reply));
    FileTransferRequest req;
    memcpy(&req, msg.data(), sizeof(req));
    if (hFile && reply.wFileNo == req.wFileNo && req.dwOffset < dwSize)
        bOpen = bOpen && SendFileData(s, hFile.Get(), req.dwOffset, dwSize, nChunk, dwConnBytes);
    return bOpen;
}

bool CFileServer::SendFileData(SOCKET s, HANDLE hFile, DWORD dwPos, DWORD dwSize, int nChunk,
                               DWORD& dwConnBytes)
{
    if (!SeekTo(hFile, dwPos))
        return false;
    std::vector<char> out(sizeof(FileDataHead) + nChunk);
    while (dwPos < dwSize && !m_lStop)
    {
        DWORD want = dwSize - dwPos < (DWORD)nChunk ? dwSize - dwPos : (DWORD)nChunk;
        DWORD got = 0;
        if (!ReadFile(hFile, out.data() + sizeof(FileDataHead), want, &got, NULL) || got == 0)
            return false;
        FileDataHead head = {CMD_FILE_TRANS_DATA, (uint16_t)got};
        memcpy(out.data(), &head, sizeof(head));
        if (!SendStruct(s, out.data(), sizeof(FileDataHead) + got))
            return false;
        dwPos += got;
        dwConnBytes += got;
        if (DropNow(dwConnBytes))
            return false;
    }
    return true;
}
