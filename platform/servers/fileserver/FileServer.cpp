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

// An upload in progress on one connection.
struct Upload
{
    bool bActive = false;
    std::string strPath;
    std::string strPart;
    uint16_t wFileNo = 0;
    uint32_t dwSize = 0;
    uint32_t dwPos = 0;
    unsigned nGeneration = 0;
    HANDLE hFile = INVALID_HANDLE_VALUE;

    void Close()
    {
        if (hFile != INVALID_HANDLE_VALUE)
            CloseHandle(hFile);
        hFile = INVALID_HANDLE_VALUE;
        bActive = false;
    }
};

// Position reports go out every this many received bytes (and at each request).
const uint32_t kStatusInterval = 256 * 1024;

} // namespace

CFileServer::CFileServer()
    : m_listen(INVALID_SOCKET), m_wPort(0), m_lStop(0), m_hAccept(NULL), m_nChunk(FILE_MAX_DOWNLOAD_CHUNK),
      m_nRequestsSinceFaults(0)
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

    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = htons((unsigned short)nPort);
    int len = sizeof(sa);
    if (m_listen == INVALID_SOCKET || bind(m_listen, (sockaddr*)&sa, sizeof(sa)) != 0 ||
        listen(m_listen, SOMAXCONN) != 0 || getsockname(m_listen, (sockaddr*)&sa, &len) != 0)
    {
        if (m_listen != INVALID_SOCKET)
            closesocket(m_listen);
        m_listen = INVALID_SOCKET;
        WSACleanup();
        return FALSE;
    }
    m_wPort = ntohs(sa.sin_port);
    m_lStop = 0;
    m_hAccept = CreateThread(NULL, 0, AcceptThread, this, 0, NULL);
    if (!m_hAccept)
    {
        closesocket(m_listen);
        m_listen = INVALID_SOCKET;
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
    WaitForSingleObject(m_hAccept, INFINITE);
    CloseHandle(m_hAccept);
    m_hAccept = NULL;
    closesocket(m_listen);
    m_listen = INVALID_SOCKET;
    EnterCriticalSection(&m_cs);
    for (Connection* c : m_connections)
        shutdown(c->s, SD_BOTH);
    LeaveCriticalSection(&m_cs);
    ReapFinished(true);
    m_wPort = 0;
    WSACleanup();
}

void CFileServer::SetFaults(const FileServerFaults& faults)
{
    EnterCriticalSection(&m_cs);
    m_faults = faults;
    m_nRequestsSinceFaults = 0;
    LeaveCriticalSection(&m_cs);
}

FileServerStats CFileServer::GetStats()
{
    EnterCriticalSection(&m_cs);
    FileServerStats s = m_stats;
    LeaveCriticalSection(&m_cs);
    return s;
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
        FD_SET(m_listen, &rd);
        timeval tv = {0, 200 * 1000};
        int r = select(0, &rd, NULL, NULL, &tv);
        ReapFinished(false);
        if (r <= 0)
            continue;
        SOCKET s = accept(m_listen, NULL, NULL);
        if (s == INVALID_SOCKET)
            continue;
        BOOL noDelay = TRUE;
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, (const char*)&noDelay, sizeof(noDelay));
        Connection* c = new Connection{this, s, NULL, false};
        EnterCriticalSection(&m_cs);
        ++m_stats.nConnections;
        m_connections.push_back(c);
        c->hThread = CreateThread(NULL, 0, ConnectionThread, c, 0, NULL);
        if (!c->hThread)
        {
            m_connections.pop_back();
            closesocket(s);
            delete c;
        }
        LeaveCriticalSection(&m_cs);
    }
}

// Joins the connection threads that have ended (all of them when bAll).
void CFileServer::ReapFinished(bool bAll)
{
    for (;;)
    {
        Connection* done = NULL;
        EnterCriticalSection(&m_cs);
        for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        {
            if (bAll || (*it)->bDone)
            {
                done = *it;
                m_connections.erase(it);
                break;
            }
        }
        LeaveCriticalSection(&m_cs);
        if (!done)
            return;
        WaitForSingleObject(done->hThread, INFINITE);
        CloseHandle(done->hThread);
        delete done;
    }
}

DWORD WINAPI CFileServer::ConnectionThread(LPVOID p)
{
    Connection* c = static_cast<Connection*>(p);
    c->pServer->Serve(c->s);
    closesocket(c->s);
    EnterCriticalSection(&c->pServer->m_cs);
    c->bDone = true;
    LeaveCriticalSection(&c->pServer->m_cs);
    return 0;
}

void CFileServer::Serve(SOCKET s)
{
    wirelatch::FrameReader reader(s, &m_lStop);
    std::vector<char> msg;
    Upload up;
    DWORD dwConnBytes = 0; // file bytes through this connection, for the drop fault
    bool bOpen = true;

    // True when the drop fault fires now: the connection is then cut.
    auto dropNow = [&]() {
        bool drop = false;
        EnterCriticalSection(&m_cs);
        if (m_faults.dwDropAfterBytes && dwConnBytes >= m_faults.dwDropAfterBytes)
        {
            m_faults.dwDropAfterBytes = 0;
            ++m_stats.nDrops;
            drop = true;
        }
        LeaveCriticalSection(&m_cs);
        return drop;
    };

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
            up.Close();
            FileSendResult reply = {CMD_FILE_STOC_REQSEND_RESULT, FILE_PROTOCOL_VERSION, req.wFileNo, 0};
            EnterCriticalSection(&m_cs);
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
            if (reply.wResult == 0 && reply.wFileNo == req.wFileNo)
            {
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
                up.hFile = CreateFileA(up.strPart.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, NULL);
                if (up.hFile == INVALID_HANDLE_VALUE)
                    reply.wResult = 3;
                else
                {
                    SetFilePointer(up.hFile, (LONG)up.dwPos, NULL, FILE_BEGIN);
                    SetEndOfFile(up.hFile);
                    up.bActive = true;
                }
            }
            LeaveCriticalSection(&m_cs);
            if (up.bActive)
            {
                FileSendStatus st = {CMD_FILE_STOC_SENDSTATU, up.wFileNo, up.dwPos};
                bOpen = SendStruct(s, &st, sizeof(st));
            }
            bOpen = bOpen && SendStruct(s, &reply, sizeof(reply));
        }
        else if (wcmd == CMD_FILE_TRANS_DATA && msg.size() >= sizeof(FileDataHead))
        {
            FileDataHead head;
            memcpy(&head, msg.data(), sizeof(head));
            if (!up.bActive)
                continue;
            if (head.wLength + sizeof(FileDataHead) != msg.size() || up.dwPos + head.wLength > up.dwSize)
            {
                up.Close();
                break; // a broken stream: the client reconnects and resumes
            }
            bool current;
            DWORD written = 0;
            EnterCriticalSection(&m_cs);
            current = m_generations[up.strPath] == up.nGeneration;
            if (current)
                WriteFile(up.hFile, msg.data() + sizeof(FileDataHead), head.wLength, &written, NULL);
            LeaveCriticalSection(&m_cs);
            if (!current || written != head.wLength)
            {
                up.Close();
                break;
            }
            uint32_t before = up.dwPos;
            up.dwPos += head.wLength;
            dwConnBytes += head.wLength;
            if (up.dwPos == up.dwSize)
            {
                EnterCriticalSection(&m_cs);
                up.Close();
                bool ok = m_generations[up.strPath] == up.nGeneration &&
                          MoveFileExA(up.strPart.c_str(), up.strPath.c_str(), MOVEFILE_REPLACE_EXISTING);
                LeaveCriticalSection(&m_cs);
                if (!ok)
                    break;
                FileEofMsg eof = {CMD_FILE_TRANS_FILEEOF, up.wFileNo, up.dwSize};
                bOpen = SendStruct(s, &eof, sizeof(eof));
            }
            else if (before / kStatusInterval != up.dwPos / kStatusInterval)
            {
                FileSendStatus st = {CMD_FILE_STOC_SENDSTATU, up.wFileNo, up.dwPos};
                bOpen = SendStruct(s, &st, sizeof(st));
            }
            if (dropNow())
                break;
        }
        else if ((wcmd == CMD_FILE_CTOS_REQREC && msg.size() >= sizeof(FileTransferRequest)) ||
                 (wcmd == CMD_FILE_CTOS_REQREC_EX && msg.size() >= sizeof(FileTransferRequestEx)))
        {
            up.Close();
            FileTransferRequest req;
            memcpy(&req, msg.data(), sizeof(req));
            FileRecResult reply = {wcmd == CMD_FILE_CTOS_REQREC_EX ? CMD_FILE_STOC_REQREC_EX_RESULT : CMD_FILE_STOC_REQREC_RESULT, FILE_PROTOCOL_VERSION, 0, req.wFileNo,
                               0};
            std::string path = GetStoredPath(req.ConfiD, req.szFileId, req.wFileNo);
            EnterCriticalSection(&m_cs);
            ++m_stats.nDownloadRequests;
            m_stats.dwLastDownloadOffset = req.dwOffset;
            if (wcmd == CMD_FILE_CTOS_REQREC_EX)
            {
                ++m_stats.nExtendedDownloadRequests;
                memcpy(&m_stats.wLastExtra, msg.data() + sizeof(FileTransferRequest), 2);
            }
            bool exists;
            DWORD size = FileSizeOf(path, &exists);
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
            HANDLE h = INVALID_HANDLE_VALUE;
            if (reply.wResult == 0)
            {
                h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
                if (h == INVALID_HANDLE_VALUE)
                    reply.wResult = 1;
                reply.dwFileSize = size;
            }
            int nChunk = m_nChunk;
            LeaveCriticalSection(&m_cs);
            bOpen = SendStruct(s, &reply, sizeof(reply));
            if (h == INVALID_HANDLE_VALUE)
                continue;
            if (reply.wFileNo == req.wFileNo && req.dwOffset < size)
            {
                SetFilePointer(h, (LONG)req.dwOffset, NULL, FILE_BEGIN);
                std::vector<char> out(sizeof(FileDataHead) + nChunk);
                DWORD pos = req.dwOffset;
                while (bOpen && pos < size && !m_lStop)
                {
                    DWORD want = size - pos < (DWORD)nChunk ? size - pos : (DWORD)nChunk;
                    DWORD got = 0;
                    if (!ReadFile(h, out.data() + sizeof(FileDataHead), want, &got, NULL) || got == 0)
                    {
                        bOpen = false;
                        break;
                    }
                    FileDataHead head = {CMD_FILE_TRANS_DATA, (uint16_t)got};
                    memcpy(out.data(), &head, sizeof(head));
                    bOpen = SendStruct(s, out.data(), sizeof(FileDataHead) + got);
                    pos += got;
                    dwConnBytes += got;
                    if (dropNow())
                        bOpen = false;
                }
            }
            CloseHandle(h);
        }
        else if (wcmd == CMD_FILE_TRANS_FILEEOF)
        {
            EnterCriticalSection(&m_cs);
            ++m_stats.nEofFromClients;
            LeaveCriticalSection(&m_cs);
        }
    }
    up.Close();
}
