// The connection's dial, locked send and end.
#include "StandInConnection.h"

#include <string.h>

#include "WirelatchFrame.h"

namespace standin
{
SOCKET DialServer(const std::string& strServer, uint16_t wPort)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(wPort);
    // inet_addr takes a dotted IPv4 address; anything else gives INADDR_NONE and falls through to
    // a host-name lookup.
    addr.sin_addr.s_addr = inet_addr(strServer.c_str());
    if (addr.sin_addr.s_addr == INADDR_NONE)
    {
        hostent* pHost = gethostbyname(strServer.c_str());
        // Only a 4-byte IPv4 address is taken; a failed lookup leaves INADDR_NONE, so connect
        // fails and the socket is closed.
        if (pHost != NULL && pHost->h_length == 4)
            memcpy(&addr.sin_addr, pHost->h_addr_list[0], 4);
    }
    if (s != INVALID_SOCKET && connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0)
        return s;
    if (s != INVALID_SOCKET)
        closesocket(s);
    return INVALID_SOCKET;
}

bool SendFrameLocked(CRITICAL_SECTION& lock, const SOCKET& s, const void* pData, size_t nLength)
{
    EnterCriticalSection(&lock);
    // The socket is read under the lock, so a send never uses one that EndConnection is closing.
    const bool bOk = s != INVALID_SOCKET && wirelatch::SendFrame(s, pData, (uint32_t)nLength);
    LeaveCriticalSection(&lock);
    return bOk;
}

void EndConnection(volatile long& lStop, HANDLE hStopEvent, CRITICAL_SECTION& lock, SOCKET& s, HANDLE& hThread)
{
    InterlockedExchange(&lStop, 1);
    if (hStopEvent != NULL)
        SetEvent(hStopEvent);
    // Shuts the socket down rather than closing it, so a read blocked in the thread returns while
    // the handle is still valid.
    EnterCriticalSection(&lock);
    if (s != INVALID_SOCKET)
        shutdown(s, SD_BOTH);
    LeaveCriticalSection(&lock);
    if (hThread != NULL)
    {
        WaitForSingleObject(hThread, INFINITE);
        CloseHandle(hThread);
        hThread = NULL;
    }
    // The socket is closed only after the thread has exited, so the reader never touches a closed
    // socket.
    EnterCriticalSection(&lock);
    if (s != INVALID_SOCKET)
        closesocket(s);
    s = INVALID_SOCKET;
    LeaveCriticalSection(&lock);
}
} // namespace standin
