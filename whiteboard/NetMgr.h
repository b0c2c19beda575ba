// CNetMgr: the whiteboard's connection to its server: connect with retry, then a thread receiving whole
// packets.
#pragma once

#include <windows.h>

#include "BufferPool.h"
#include "ThreadBase.h"
#include "WBProtocol.h"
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
    // Sends one whole packet; TRUE when the transport took it. A send that finds no room for
    // m_dwSendDeadline ms ends the connection, which then counts as lost (FALSE).
    BOOL SendData(const void* pData, DWORD dwSize);
    virtual DWORD ThreadProc();

    BOOL IsConnected() const { return m_bStart != 0; }
    // Received packets: ready buffers hold one packet each; a ready buffer of length 0 marks a lost server.
    CBufferPool* GetReceivePool() { return &m_pool; }

    // Wait between connection attempts, and the number of attempts before the thread gives up.
    DWORD m_dwRetryInterval;
    DWORD m_dwMaxAttempts;
    // Longest time a send may wait for room before the connection counts as lost, and how often the
    // receive thread looks at the running send meanwhile.
    DWORD m_dwSendDeadline;
    DWORD m_dwWatchInterval;

private:
    enum : DWORD
    {
        POOL_BUFFERS = 8,
        // The largest packet a header can announce (10 + 65,535 bytes), so that the largest legal one, an
        // extended board data packet with a full run (65,544 bytes), is never taken for a lost server.
        POOL_BUFFER_SIZE = (DWORD)WB_MAX_PACKET,
    };

    BOOL ConnectServer();
    BOOL IsStopSet() const;
    // Receives one packet, cutting the connection meanwhile when a send overruns its deadline.
    int ReceivePacket(WLSOCKET hSocket, CBuffer* pBuffer);
    void CheckSendDeadline(WLSOCKET hSocket);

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
    // One send at a time reaches the transport, so the running one is the one the deadline watches.
    CRITICAL_SECTION m_csSend;
    volatile LONG m_bSending;
    volatile DWORD m_dwSendStart;
    volatile LONG m_bSendCut; // the connection was ended for a send past its deadline
};
