// Wirelatch: whole-message TCP client sockets with a u32 length prefix per message.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <stdint.h>
#include <string.h>
#include <vector>

#define WIRELATCH_BUILD
#include "Wirelatch.h"
#include "WirelatchFrame.h"

namespace
{

// How often a waiting receive or connect looks at the closed flag, in case a shutdown does not wake it.
const DWORD kWakeSliceMs = 200;
// Longest wait for a connection to be established.
const DWORD kConnectTimeoutMs = 10000;

struct WlSocket
{
    SOCKET s;
    volatile LONG closed;
    CRITICAL_SECTION sendLock;
    CRITICAL_SECTION recvLock;
    std::vector<char> sendBuf;
    // Bytes received beyond the message last returned; a message cut by a time-out stays here.
    std::vector<char> recvBuf;
    size_t recvBegin;
    size_t recvEnd;
};

LONG g_initCount = 0;

WlSocket* FromHandle(WLSOCKET h)
{
    return static_cast<WlSocket*>(h);
}

// Waits until the socket is readable, the deadline passes (returns 0) or it was closed (returns -1).
int WaitReadable(WlSocket* ws, DWORD startTick, DWORD timeoutMs)
{
    for (;;)
    {
        if (ws->closed)
            return -1;
        DWORD slice = kWakeSliceMs;
        bool last = false;
        if (timeoutMs != INFINITE)
        {
            DWORD elapsed = GetTickCount() - startTick;
            if (elapsed >= timeoutMs)
            {
                slice = 0;
                last = true;
            }
            else if (timeoutMs - elapsed < slice)
                slice = timeoutMs - elapsed;
        }
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(ws->s, &rd);
        timeval tv = {(long)(slice / 1000), (long)((slice % 1000) * 1000)};
        int r = select(0, &rd, NULL, NULL, &tv);
        if (r < 0)
            return -1;
        if (r > 0)
            return 1;
        if (last)
            return 0;
    }
}

// Receives one whole message; timeoutMs INFINITE blocks. Returns its length, 0 on time-out, -1 on failure.
int ReceiveFramed(WlSocket* ws, void* buffer, int capacity, DWORD timeoutMs)
{
    if (!ws || !buffer || capacity <= 0)
        return -1;
    DWORD start = GetTickCount();
    EnterCriticalSection(&ws->recvLock);
    int result = -1;
    for (;;)
    {
        size_t have = ws->recvEnd - ws->recvBegin;
        if (have >= 4)
        {
            const unsigned char* p = (const unsigned char*)&ws->recvBuf[ws->recvBegin];
            uint32_t length = p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
            if (length > (uint32_t)capacity || length > wirelatch::kMaxFrame)
            {
                // The stream cannot be followed past a message the caller cannot take: fail the connection.
                ws->closed = 1;
                shutdown(ws->s, SD_BOTH);
                result = -1;
                break;
            }
            if (have >= 4 + (size_t)length)
            {
                memcpy(buffer, &ws->recvBuf[ws->recvBegin + 4], length);
                ws->recvBegin += 4 + length;
                if (ws->recvBegin == ws->recvEnd)
                    ws->recvBegin = ws->recvEnd = 0;
                result = (int)length;
                break;
            }
            if (ws->recvBuf.size() < 4 + (size_t)length)
                ws->recvBuf.resize(4 + (size_t)length);
        }
        if (ws->recvBegin > 0)
        {
            memmove(&ws->recvBuf[0], &ws->recvBuf[ws->recvBegin], have);
            ws->recvBegin = 0;
            ws->recvEnd = have;
        }
        if (ws->closed)
        {
            result = -1;
            break;
        }
        // Wait in select slices rather than in recv: a shutdown from another thread does not wake a blocked
        // recv everywhere, while the slices notice the closed flag.
        int w = WaitReadable(ws, start, timeoutMs);
        if (w <= 0)
        {
            result = w;
            break;
        }
        int n = recv(ws->s, &ws->recvBuf[ws->recvEnd], (int)(ws->recvBuf.size() - ws->recvEnd), 0);
        if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
            continue;
        if (n <= 0)
        {
            result = -1;
            break;
        }
        ws->recvEnd += n;
    }
    LeaveCriticalSection(&ws->recvLock);
    return result;
}

// Sends every byte on the non-blocking socket, waiting for room in slices so that a close from another
// thread ends a send the peer does not drain. Returns 0 or the socket error.
int SendAllClosable(WlSocket* ws, const char* data, int length)
{
    while (length > 0)
    {
        if (ws->closed)
            return WSAENOTCONN;
        int n = send(ws->s, data, length, 0);
        if (n > 0)
        {
            data += n;
            length -= n;
            continue;
        }
        int error = WSAGetLastError();
        if (n == 0 || error != WSAEWOULDBLOCK)
            return error ? error : WSAECONNRESET;
        fd_set wr;
        FD_ZERO(&wr);
        FD_SET(ws->s, &wr);
        timeval tv = {0, (long)kWakeSliceMs * 1000};
        if (select(0, NULL, &wr, NULL, &tv) < 0)
            return WSAGetLastError();
    }
    return 0;
}

int SendFramed(WlSocket* ws, const void* data, int length, int* lastError)
{
    if (lastError)
        *lastError = 0;
    if (!ws || !data || length <= 0)
    {
        if (lastError)
            *lastError = WSAEINVAL;
        return -1;
    }
    EnterCriticalSection(&ws->sendLock);
    ws->sendBuf.resize(4 + (size_t)length);
    char* p = ws->sendBuf.data();
    p[0] = (char)(length & 0xFF);
    p[1] = (char)((length >> 8) & 0xFF);
    p[2] = (char)((length >> 16) & 0xFF);
    p[3] = (char)((length >> 24) & 0xFF);
    memcpy(p + 4, data, length);
    int error = 0;
    if (ws->closed)
        error = WSAENOTCONN;
    else
        error = SendAllClosable(ws, p, length + 4);
    LeaveCriticalSection(&ws->sendLock);
    if (error)
    {
        if (lastError)
            *lastError = error;
        return -1;
    }
    return length;
}

bool ResolveAddress(const char* address, unsigned short port, sockaddr_in* out)
{
    memset(out, 0, sizeof(*out));
    out->sin_family = AF_INET;
    out->sin_port = htons(port);
    if (inet_pton(AF_INET, address, &out->sin_addr) == 1)
        return true;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = NULL;
    if (getaddrinfo(address, NULL, &hints, &found) != 0 || !found)
        return false;
    out->sin_addr = ((sockaddr_in*)found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

} // namespace

WIRELATCH_API int __cdecl WirelatchInit(void)
{
    if (InterlockedIncrement(&g_initCount) == 1)
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    return 1;
}

WIRELATCH_API int __cdecl WirelatchCleanup(void)
{
    if (InterlockedDecrement(&g_initCount) == 0)
        WSACleanup();
    return 1;
}

WIRELATCH_API WLSOCKET __cdecl WirelatchCreate(void)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET)
        return NULL;
    WlSocket* ws = new WlSocket;
    ws->s = s;
    ws->closed = 0;
    InitializeCriticalSection(&ws->sendLock);
    InitializeCriticalSection(&ws->recvLock);
    ws->recvBuf.resize(64 * 1024);
    ws->recvBegin = ws->recvEnd = 0;
    return ws;
}

WIRELATCH_API int __cdecl WirelatchConnect(WLSOCKET h, const char* address, unsigned short port)
{
    WlSocket* ws = FromHandle(h);
    if (!ws || !address || ws->closed)
        return 0;
    sockaddr_in sa;
    if (!ResolveAddress(address, port, &sa))
        return 0;
    // Connect without blocking so that a close from another thread or the time-out ends the attempt.
    u_long nonBlocking = 1;
    ioctlsocket(ws->s, FIONBIO, &nonBlocking);
    int ok = 0;
    if (connect(ws->s, (sockaddr*)&sa, sizeof(sa)) == 0)
        ok = 1;
    else if (WSAGetLastError() == WSAEWOULDBLOCK)
    {
        DWORD start = GetTickCount();
        while (!ws->closed && GetTickCount() - start < kConnectTimeoutMs)
        {
            fd_set wr, ex;
            FD_ZERO(&wr);
            FD_ZERO(&ex);
            FD_SET(ws->s, &wr);
            FD_SET(ws->s, &ex);
            timeval tv = {0, (long)kWakeSliceMs * 1000};
            int r = select(0, NULL, &wr, &ex, &tv);
            if (r < 0 || FD_ISSET(ws->s, &ex))
                break;
            if (r > 0 && FD_ISSET(ws->s, &wr))
            {
                int err = 0;
                int len = sizeof(err);
                getsockopt(ws->s, SOL_SOCKET, SO_ERROR, (char*)&err, &len);
                ok = err == 0;
                break;
            }
        }
    }
    // The socket stays non-blocking: receives wait in select first, sends wait for room in slices.
    if (ok && ws->closed)
        ok = 0;
    if (ok)
    {
        // Requests and replies are small: do not let them wait for the acknowledgement of earlier data.
        BOOL noDelay = TRUE;
        setsockopt(ws->s, IPPROTO_TCP, TCP_NODELAY, (const char*)&noDelay, sizeof(noDelay));
    }
    return ok;
}

WIRELATCH_API int __cdecl WirelatchSend(WLSOCKET h, const void* data, int length)
{
    int error = 0;
    int r = SendFramed(FromHandle(h), data, length, &error);
    return r > 0 ? r : (error ? -error : -1);
}

WIRELATCH_API int __cdecl WirelatchSendEx(WLSOCKET h, const void* data, int length, int* lastError)
{
    return SendFramed(FromHandle(h), data, length, lastError);
}

WIRELATCH_API int __cdecl WirelatchRecv(WLSOCKET h, void* buffer, int capacity)
{
    return ReceiveFramed(FromHandle(h), buffer, capacity, INFINITE);
}

WIRELATCH_API int __cdecl WirelatchRecvTimeout(WLSOCKET h, void* buffer, int capacity, int timeoutSeconds)
{
    DWORD ms = timeoutSeconds > 0 ? (DWORD)timeoutSeconds * 1000 : 0;
    return ReceiveFramed(FromHandle(h), buffer, capacity, ms);
}

WIRELATCH_API int __cdecl WirelatchRecvEx(WLSOCKET h, void* buffer, int capacity, int /*reserved*/,
                                          int timeoutMs)
{
    return ReceiveFramed(FromHandle(h), buffer, capacity, timeoutMs > 0 ? (DWORD)timeoutMs : 0);
}

WIRELATCH_API int __cdecl WirelatchClose(WLSOCKET h)
{
    WlSocket* ws = FromHandle(h);
    if (!ws)
        return 0;
    InterlockedExchange(&ws->closed, 1);
    shutdown(ws->s, SD_BOTH);
    return 1;
}

WIRELATCH_API int __cdecl WirelatchFree(WLSOCKET* ph)
{
    if (!ph || !*ph)
        return 0;
    WlSocket* ws = FromHandle(*ph);
    *ph = NULL;
    closesocket(ws->s);
    DeleteCriticalSection(&ws->sendLock);
    DeleteCriticalSection(&ws->recvLock);
    delete ws;
    return 1;
}
