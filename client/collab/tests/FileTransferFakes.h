// Test doubles of the file window: a host over a small room that records the file messages, and a file
// transfer library whose tasks report what the test scripts.
#pragma once

#include <afxwin.h>
#include <map>
#include <mutex>
#include <string>
#include <vector>
#include "FileTransferHost.h"
#include "FileTransferLibrary.h"

// me (16), bob (24), carol (32), dave (40); the messages as "offer <to> <id> <kind> [<name> <size>]" and
// "answer <to> <id> <kind>"; offline, nothing goes out and the senders say so.
class CFakeFileHost : public IFileTransferHost
{
public:
    bool GetPeerName(uint16_t wPeer, char (&szName)[64]) override;
    BOOL SendFileOffer(uint16_t wTo, const char* pszFileID, const char* pszName, uint32_t dwSize,
                       uint8_t bKind) override;
    int SendFileAnswer(uint16_t wTo, const char* pszFileID, uint8_t bKind) override;
    bool GetFileServer(char (&szAddress)[16], uint16_t* pwPort) override;
    CString GetReceiveFolder() override { return m_strFolder; }
    std::vector<ReceiverItem> GetReceivers() override;

    std::map<uint16_t, std::string> m_users = {{16, "me"}, {24, "bob"}, {32, "carol"}, {40, "dave"}};
    CString m_strFolder;
    std::vector<std::string> m_sent;
    bool m_bOffline = false;
};

// Task ids count from 100; each task reports its scripted status and percent until the test changes them.
class CScriptedLibrary : public IFileTransferLibrary
{
public:
    int SendFile(const GUID& id, uint32_t dwAccess, const char* pszPath, const char* pszServer,
                 uint16_t wPort) override;
    int RecFile(const GUID& id, uint32_t dwAccess, const char* pszPath, const char* pszServer, uint16_t wPort,
                uint16_t wExtra) override;
    void StopSend(int nTaskId) override;
    void StopRec(int nTaskId) override;
    DWORD GetSendProgress(int nTaskId, int* pnPercent) override { return Progress(nTaskId, pnPercent); }
    DWORD GetRecProgress(int nTaskId, int* pnPercent) override { return Progress(nTaskId, pnPercent); }

    // What a task reports from now on.
    void Script(int nTaskId, DWORD dwStatus, int nPercent);
    std::vector<std::string> Calls();
    int LastTask();
    bool m_bRefuse = false; // SendFile and RecFile give 0

private:
    DWORD Progress(int nTaskId, int* pnPercent);
    int NewTask(const std::string& strCall);

    std::mutex m_lock;
    struct Task
    {
        DWORD dwStatus;
        int nPercent;
    };
    std::map<int, Task> m_tasks;
    std::vector<std::string> m_calls;
    int m_nNext = 100;
};
