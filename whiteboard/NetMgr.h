// CNetMgr: the whiteboard's connection to its server: connect with retry, then a thread receiving whole
// packets.
#pragma once

#include <windows.h>

#include "BufferPool.h"
#include "ThreadBase.h"
#include "Wirelatch.h"

class CNetMgr : public CThreadBase
{
public:
    CNetMgr();
    virtual ~CNetMgr();

    // Copies the address and port and starts the thread (connect, then receive). FALSE for a NULL address,
    // port 0 or a thread that cannot start.
    BOOL Start(const char* pszServer, WORD wPort);
    // One connection attempt on a new socket; TRUE when connected.
    BOOL OpenConnect();
    // Ends the connection and the thread (waiting for it) and frees the socket. Returns 1.
    int CloseConnect();
    // Sends one whole packet; TRUE when the transport took it.
    BOOL SendData(const void* pData, DWORD dwSize);
    virtual DWORD ThreadProc();

    BOOL IsConnected() const { return m_bStart != 0; }
    // Received packets: ready buffers hold one packet each; a ready buffer of length 0 marks a lost server.
    CBufferPool* GetReceivePool() { return &m_pool; }

    // Wait between connection attempts, and the number of attempts before the thread gives up.
    DWORD m_dwRetryInterval;
    DWORD m_dwMaxAttempts;

private:
    enum : DWORD
    {
        POOL_BUFFERS = 8,
        POOL_BUFFER_SIZE = 65536,
    };

    BOOL ConnectServer();
    BOOL IsStopSet() const;

    CBufferPool m_pool;
    WLSOCKET m_hSocket;
    char m_szServer[260];
    WORD m_wPort;
    HANDLE m_hStop;
    HANDLE m_hWake;
    volatile LONG m_bStart;
    // Guards the socket handle: sends and closes hold it shared, replacing or freeing the socket exclusive,
    // so no send runs on a freed socket.
    SRWLOCK m_lockSocket;
};
