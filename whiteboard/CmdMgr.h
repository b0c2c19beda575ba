// CCmdMgr: the whiteboard's command channel: login, heartbeat, reconnection, sends and dispatch of server
// packets.
#pragma once

#include <windows.h>

#include "BufferPool.h"
#include "ListAssembly.h"
#include "ThreadBase.h"

class CNetMgr;
class ICmdFrame;
class ICmdFileTrs;
class IDocDbEvent;
struct WBPacketHeader;

// Posted to the frame window when the server accepted a login (wParam and lParam 0).
const UINT WM_WB_LOGIN_OK = 10922;
// Posted to the frame window each time a run (or a login marker) enters the record queue, so the frame takes
// it at once instead of polling the queue.
const UINT WM_WB_RECORDS_QUEUED = WM_APP + 0x2AB;

class CCmdMgr : public CThreadBase
{
public:
    CCmdMgr();
    virtual ~CCmdMgr();

    // Stops a running channel and starts a new one to the server; FALSE for a NULL address or port 0 (a
    // running channel is then left alone).
    BOOL Connect(const char* pszServer, WORD wPort);
    // Stores the login values and asks the command thread to log in once connected. Returns 1.
    int SetLoginInfo(DWORD dwMeetingId, DWORD dwUserId, DWORD dwExtra);
    // Stops the command thread and closes the connection. Returns 1.
    int Logout();

    void SetFrame(ICmdFrame* pFrame);
    void SetFileTrsMgr(ICmdFileTrs* pFileTrs);
    void SetStatusSink(IDocDbEvent* pSink);

    // Sends and their packets. Each is FALSE when an argument is missing, a text is longer than 255 bytes,
    // there is no connection, or the transport fails.
    BOOL SendWBData(const void* pRecords, DWORD dwLen);
    BOOL SendUploadReq(WORD wRequest, const BYTE* pParentId, BYTE bKind, WORD wFileCount, BYTE bSilent,
                       BYTE bZero, WORD wWidth, WORD wHeight, const char* pszTitle);
    BOOL SendUploadResult(const BYTE* pFileId, WORD wResult);
    BOOL SendRename(const BYTE* pId, const char* pszName);
    BOOL SendDelete(const BYTE* pId);
    BOOL SendMove(const BYTE* pId, const BYTE* pOldParent, const BYTE* pNewParent);
    BOOL SendNewFolder(const BYTE* pParentId, const char* pszName);
    BOOL SendRefreshList();
    BOOL SendLogin();
    BOOL SendHeartbeat();

    // Handles one received packet (on the command thread).
    void OnServerCommand(const BYTE* pData, DWORD dwLen);

    // Received board-record runs waiting for the frame: ready buffers hold one run each (an empty one marks
    // an accepted login, for a frame that takes login markers); the frame returns each buffer to the free
    // list. At most 10 runs wait; the command thread waits for the frame beyond.
    CBufferPool* GetRecordQueue() { return &m_queue; }

    virtual DWORD ThreadProc();

    // Intervals in milliseconds. Status reports while no connection exists come after attempt count ×
    // m_dwStatusStep, at most m_dwStatusMax, since the last; the net manager retries its connect every
    // m_dwConnectRetry; heartbeats go out every m_dwHeartbeat; a lost-server marker is acted on unless the
    // channel stops within m_dwLossGrace; a send that finds no room for m_dwSendDeadline ends the
    // connection, which then counts as lost.
    DWORD m_dwConnectRetry;
    DWORD m_dwSendDeadline;
    DWORD m_dwStatusStep;
    DWORD m_dwStatusMax;
    DWORD m_dwHeartbeat;
    DWORD m_dwLossGrace;

private:
    enum : DWORD
    {
        QUEUE_BUFFERS = 10,
        QUEUE_BUFFER_SIZE = 10240,
        IDLE_WAIT_MS = 20, // the command thread's wait for a packet when none came
    };
    typedef void (CCmdMgr::*Handler)(const WBPacketHeader& h, const BYTE* pPacket);
    struct HandlerEntry
    {
        WORD wCmd;
        Handler pfn;
    };
    static const HandlerEntry s_handlers[];

    CCmdMgr(const CCmdMgr&) = delete;
    CCmdMgr& operator=(const CCmdMgr&) = delete;

    // Sends a packet through the current net manager, which cannot be replaced meanwhile.
    BOOL SendPacket(const void* pPacket, size_t nSize);
    BOOL HasNetMgr();
    // Replaces the net manager by a new one started on the kept address (NULL when that fails).
    void ReplaceNetMgr(BOOL bStartNew);
    void InternalReConnect();
    void StopCommandThread();
    // Cancels the record queue (a command thread waiting for a free buffer returns), or re-arms it empty.
    void CancelQueue();
    void RearmQueue();
    void Report(int nEvent, int nParam);
    void QueueRecords(const BYTE* pRecords, size_t n);
    void NotifyFrameOfRecords();
    // The empty run that marks an accepted login in the record stream (for frames that take markers).
    void QueueLoginMarker();
    // The steps of one pass of the command thread.
    void OnReconnectSignalled();
    void OnLoginSignalled();
    // Hands the received packets to OnServerCommand, waiting up to dwFirstWait for the first and 1 ms for
    // each further one; FALSE when there is no net manager to wait on.
    BOOL DrainReceived(DWORD dwFirstWait);
    void SendHeartbeatIfDue();
    BOOL IsConnected();
    // A connection-status report is due dwSteps status steps (at most the longest wait) after the last.
    BOOL StatusReportDue(DWORD dwNow, DWORD dwSteps);

    void OnWBData(const WBPacketHeader& h, const BYTE* pPacket);
    void OnLoginResult(const WBPacketHeader& h, const BYTE* pPacket);
    void OnUploadReqResult(const WBPacketHeader& h, const BYTE* pPacket);
    void OnHeartbeat(const WBPacketHeader& h, const BYTE* pPacket);
    void OnRenameResult(const WBPacketHeader& h, const BYTE* pPacket);
    void OnDelResult(const WBPacketHeader& h, const BYTE* pPacket);
    void OnMoveResult(const WBPacketHeader& h, const BYTE* pPacket);
    void OnNewFolderResult(const WBPacketHeader& h, const BYTE* pPacket);
    void OnRefreshListResult(const WBPacketHeader& h, const BYTE* pPacket);

    ICmdFrame* GetFrame();
    ICmdFileTrs* GetFileTrs();
    IDocDbEvent* GetSink();

    CBufferPool m_queue;
    DWORD m_dwMeetingId;
    DWORD m_dwUserId;
    DWORD m_dwExtra;
    char m_szServer[260];
    WORD m_wPort;
    BYTE* m_pSendBuffer; // one packet: the header and up to 65,526 data bytes
    CRITICAL_SECTION m_csSend;
    HANDLE m_hStop;
    HANDLE m_hReconnect;
    HANDLE m_hLogin;
    volatile LONG m_bRelogin;
    volatile DWORD m_dwLastAttempt;
    volatile LONG m_nAttempts;
    DWORD m_dwLastHeartbeat;
    CListAssembly m_list;
    CRITICAL_SECTION m_csLinks;
    ICmdFrame* m_pFrame;
    ICmdFileTrs* m_pFileTrs;
    IDocDbEvent* m_pSink;
    // The net manager; sends hold m_lockNet shared, its replacement exclusive, so no send reaches a net
    // manager being deleted (the command thread replaces it while the user-interface thread sends).
    CNetMgr* m_pNetMgr;
    SRWLOCK m_lockNet;
};
