// Test doubles of the file window: the recording host and the scripted file transfer library.
#include "FileTransferFakes.h"

#include <stdio.h>
#include "Ferrymoor.h"

// Clears the low three bits of the peer id before the lookup, so any id from 24 to 31 finds bob
// (27 & ~7 = 24); an id with no user, such as 48, returns false and leaves szName untouched.
bool CFakeFileHost::GetPeerName(uint16_t wPeer, char (&szName)[64])
{
    auto it = m_users.find((uint16_t)(wPeer & ~7));
    if (it == m_users.end())
        return false;
    // lstrcpynA copies at most 63 characters and always ends the name with a terminator.
    lstrcpynA(szName, it->second.c_str(), sizeof(szName));
    return true;
}

// Each offer becomes one line in m_sent, which the tests join and compare; kind 0 carries the name
// and size, any other kind only the recipient, id and kind, e.g. "offer 32 <id> 2".
BOOL CFakeFileHost::SendFileOffer(uint16_t wTo, const char* pszFileID, const char* pszName, uint32_t dwSize,
                                  uint8_t bKind)
{
    // Offline, nothing is recorded and FALSE is returned, which is how the tests make a notice
    // fail to go out.
    if (m_bOffline)
        return FALSE;
    // snprintf cuts a longer line at 511 characters rather than overrun the buffer.
    char sz[512];
    if (bKind == 0)
        snprintf(sz, sizeof(sz), "offer %u %s 0 %s %u", wTo, pszFileID, pszName, (unsigned)dwSize);
    else
        snprintf(sz, sizeof(sz), "offer %u %s %u", wTo, pszFileID, bKind);
    m_sent.push_back(sz);
    return TRUE;
}

// Recorded like an offer; returns 1 when recorded and 0 when offline.
int CFakeFileHost::SendFileAnswer(uint16_t wTo, const char* pszFileID, uint8_t bKind)
{
    if (m_bOffline)
        return 0;
    char sz[128];
    snprintf(sz, sizeof(sz), "answer %u %s %u", wTo, pszFileID, bKind);
    m_sent.push_back(sz);
    return 1;
}

bool CFakeFileHost::GetFileServer(char (&szAddress)[16], uint16_t* pwPort)
{
    lstrcpynA(szAddress, "127.0.0.1", sizeof(szAddress));
    *pwPort = 9000;
    return true;
}

// Every user except id 16 (the local "me") is listed, in ascending id order because std::map keeps
// its keys sorted.
std::vector<ReceiverItem> CFakeFileHost::GetReceivers()
{
    std::vector<ReceiverItem> users;
    for (const auto& u : m_users)
        if (u.first != 16)
        {
            ReceiverItem item = {};
            item.wUserID = u.first;
            lstrcpynA(item.szName, u.second.c_str(), sizeof(item.szName));
            users.push_back(item);
        }
    return users;
}

// The call is logged before the refusal check, so a refused SendFile or RecFile still shows in
// Calls(); accepted calls get ids 100, 101 and on, each starting as running at 1 percent.
int CScriptedLibrary::NewTask(const std::string& strCall)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back(strCall);
    // A refusal does not advance m_nNext, so the next accepted call still gets the id that would
    // have gone to this one.
    if (m_bRefuse)
        return 0;
    const int nTask = m_nNext++;
    m_tasks[nTask] = Task{FILE_TASK_RUNNING, 1};
    return nTask;
}

// The GUID is ignored and the access number is logged only as "set" or "0", so expected lines do
// not depend on its value.
int CScriptedLibrary::SendFile(const GUID&, uint32_t dwAccess, const char* pszPath, const char* pszServer,
                               uint16_t wPort)
{
    char sz[512];
    snprintf(sz, sizeof(sz), "SendFile %s %s:%u access=%s", pszPath, pszServer, wPort,
             dwAccess != 0 ? "set" : "0");
    return NewTask(sz);
}

int CScriptedLibrary::RecFile(const GUID&, uint32_t dwAccess, const char* pszPath, const char* pszServer,
                              uint16_t wPort, uint16_t wExtra)
{
    char sz[512];
    snprintf(sz, sizeof(sz), "RecFile %s %s:%u extra=%u access=%s", pszPath, pszServer, wPort, wExtra,
             dwAccess != 0 ? "set" : "0");
    return NewTask(sz);
}

// Stopping erases the task, so later polls of that id get status 0, the same as a task that
// vanished.
void CScriptedLibrary::StopSend(int nTaskId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back("StopSend " + std::to_string(nTaskId));
    m_tasks.erase(nTaskId);
}

void CScriptedLibrary::StopRec(int nTaskId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_calls.push_back("StopRec " + std::to_string(nTaskId));
    m_tasks.erase(nTaskId);
}

// Creates the entry if it is missing, so scripting an id never issued also makes it report.
void CScriptedLibrary::Script(int nTaskId, DWORD dwStatus, int nPercent)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_tasks[nTaskId] = Task{dwStatus, nPercent};
}

// Returns a copy taken under the lock, so the test thread can read while the window's progress
// threads poll.
std::vector<std::string> CScriptedLibrary::Calls()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_calls;
}

// With no task issued yet this gives 99.
int CScriptedLibrary::LastTask()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nNext - 1;
}

// An unknown or stopped task returns 0 and leaves *pnPercent as the caller set it.
DWORD CScriptedLibrary::Progress(int nTaskId, int* pnPercent)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_tasks.find(nTaskId);
    if (it == m_tasks.end())
        return 0;
    *pnPercent = it->second.nPercent;
    return it->second.dwStatus;
}
