// CFileServer: the loopback stand-in file server: stores uploaded files under a folder and serves downloads.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdint.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "LoopbackServer.h"

struct FileTransferRequest;
struct FileSendResult;
struct FileRecResult;

// Faults a test asks for; each count applies to that many next requests, the drop to the next transfer.
struct FileServerFaults
{
    int nRefuseUploads = 0;        // upload replies with result 1
    int nRefuseDownloads = 0;      // download replies with result 1
    int nWrongNumberUploads = 0;   // upload replies naming another file number
    int nWrongNumberDownloads = 0; // download replies naming another file number
    DWORD dwDropAfterBytes = 0;    // the connection is cut once this many file bytes went through (0: never)
    int nFaultsAfterRequests = 0;  // the reply faults above start after this many requests were served
    // A slow disk: each write of upload data waits until this event is set (NULL: no wait), after setting
    // hWriteWaiting (when given) to tell the test that a write waits.
    HANDLE hWriteGate = NULL;
    HANDLE hWriteWaiting = NULL;
    // A slow line: each data message of a download waits until this event is set (NULL: no wait), but those
    // of the file number wReadGatePasses (0: none), which a test may name while the line is held.
    HANDLE hReadGate = NULL;
    uint16_t wReadGatePasses = 0;
};

// What the server saw, for tests.
struct FileServerStats
{
    int nConnections = 0;
    int nUploadRequests = 0;
    int nDownloadRequests = 0;
    int nExtendedDownloadRequests = 0; // of them, the form with the extra value
    int nEofFromClients = 0;
    int nDrops = 0; // connections cut by the drop fault
    int nRefusedConnections = 0; // closed at once because the connection limit was reached
    int nIdleCuts = 0;           // connections closed after the idle time-out
    DWORD dwLastUploadOffset = 0;
    DWORD dwLastDownloadOffset = 0;
    WORD wLastExtra = 0;
};

class CFileServer : protected CLoopbackServer
{
public:
    CFileServer();
    ~CFileServer();

    // Listens on 127.0.0.1:nPort (0 picks a free port) and stores files under pszFolder (created if missing).
    BOOL Start(int nPort, const char* pszFolder);
    using CLoopbackServer::GetPort;
    // Cuts every connection and joins every thread.
    using CLoopbackServer::Stop;

    void SetFaults(const FileServerFaults& faults);
    FileServerStats GetStats();
    // Bytes of file data per download message (at most 8,188, what the client accepts).
    void SetDownloadChunk(int nBytes);
    // A connection that sends nothing for dwIdleMs is closed (0: never); connections beyond
    // nMaxConnections are closed as soon as they are accepted (0: no limit).
    void SetLimits(DWORD dwIdleMs, int nMaxConnections);

    // Where the file number nFileNo of a conference's file identity is stored.
    std::string GetStoredPath(uint32_t dwConfId, const unsigned char szFileId[16], uint16_t wFileNo) const;

private:
    struct Upload;     // an upload in progress on one connection
    struct StoredFile; // one stored path: its lock, its upload generation and its open part file

    // Counts the connection, or refuses it beyond the connection limit.
    Connection* Accept(SOCKET s) override;
    // Serves one connection until it closes; each message is one step below, which returns false when
    // the connection is to be cut.
    void Serve(Connection& c) override;
    bool OnUploadRequest(SOCKET s, const FileTransferRequest& req, Upload& up);
    bool OnUploadData(SOCKET s, const std::vector<char>& msg, Upload& up, DWORD& dwConnBytes);
    bool OnDownloadRequest(SOCKET s, const std::vector<char>& msg, uint16_t wcmd, Upload& up,
                           DWORD& dwConnBytes);
    // Counts an upload request and, when it is accepted, opens its part file; the reply to send.
    FileSendResult StartUpload(const FileTransferRequest& req, Upload& up);
    // Under m_cs: the record of a stored path, made on first use.
    std::shared_ptr<StoredFile> StoredFileOf(const std::string& strPath);
    // Waits at the slow-disk gate, if a test set one.
    void PassWriteGate();
    // Waits at the slow-line gate of downloads of that file number, if a test set one and holds that number.
    void PassReadGate(uint16_t wFileNo);
    // Under m_cs: counts a download request and opens the stored file (hFile empty when it cannot be served).
    FileRecResult StartDownload(const std::vector<char>& msg, uint16_t wcmd, CScopedHandle& hFile,
                                DWORD& dwSize, int& nChunk);
    // Sends the stored file from dwPos to dwSize in data messages (a file still being uploaded as its bytes come);
    // false when the connection is to be cut.
    bool SendFileData(SOCKET s, HANDLE hFile, uint16_t wFileNo, DWORD dwPos, DWORD dwSize, int nChunk,
                      DWORD& dwConnBytes);
    // True when the drop fault fires now, after dwConnBytes bytes through this connection.
    bool DropNow(DWORD dwConnBytes);
    // Counts a request; true when the reply faults apply to it. Called under m_cs.
    bool RequestFaultsApply();

    std::string m_strFolder;
    // Under m_cs, besides the connections: faults, stats, settings and the map of stored paths. File reads
    // and writes never run under it: each stored path has its own lock, so uploads of different files go on
    // side by side.
    FileServerFaults m_faults;
    FileServerStats m_stats;
    int m_nChunk;
    int m_nRequestsSinceFaults;
    DWORD m_dwIdleMs;
    int m_nMaxConnections;
    std::map<std::string, std::shared_ptr<StoredFile>> m_stored;
};
