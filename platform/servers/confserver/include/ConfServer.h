// CConfServer: the stand-in conference server: rooms, users, chair rules and the relay of data messages.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdio.h>
#include <map>
#include <string>
#include <vector>
#include "ConfServerConfig.h"
#include "MoothubWire.h"
#include "ScopedGuards.h"

// Clients connect over loopback TCP and speak the Moothub protocol (MoothubWire.h).  kWorkers threads share
// the connections (any number; a new one goes to the thread with the fewest): each polls its own, reads and
// writes them without holding the lock, and hands each message, under the one server lock, to its handler
// through one table (one small function per message type).  A thread with nothing to do sleeps in its poll
// until data comes or another thread wakes it (queued output, a closed connection, a new one, a drop
// request, Stop).  Sockets never block: each connection has its own outgoing queue, written as the peer
// reads, and a connection whose queue passes kMaxQueued (a client that stopped reading) is dropped, so it
// cannot hold up anyone else.  The room rules:
// - Data messages: target 0 goes to everyone in the room but the sender, 1 to every chair and the presenter
//   (not the sender), any other target to the user that owns that id (a media id reaches its user).  The
//   sender id attached is the one the server gave the sending connection, whatever the client claims.
// - Conference parameters are kept per room for later arrivals; with the notify flag every member, the
//   setter included, gets the change.
// - Chair actions (award speech or presenter, lock, kick) are refused with a chair error unless the
//   requester is a chair.  Speech and the presenter role are granted at once in free mode and to a chair,
//   otherwise the user waits for the chair.
// - A kicked user's name may not enter that room again for the minutes given.
// - A member whose connection was lost may log in again to the room while it is locked.
// - A second login of the same user replaces the first connection, which is told (a kicked event with no
//   time and a reason); a dismissed room tells every other member the same way.
// - Two guests cannot share one name in a room.
class CConfServer
{
public:
    CConfServer();
    ~CConfServer();

    // Listens on 127.0.0.1:wPort (0: a free port) and starts serving; false when it cannot listen.
    bool Start(const CConfServerConfig& config, uint16_t wPort);
    uint16_t GetPort() const { return m_wPort; }
    // Closes every connection and stops the thread.
    void Stop();
    // Where the server writes its log lines (stdout by default, null for none).
    void SetLog(FILE* pLog) { m_pLog = pLog; }
    // For reconnection tests: closes the connection of every client logged in under that name, as if the
    // network had failed (the member may come back to a locked room).  Any thread; acts within 50 ms.
    void DropClient(const std::string& strName);
    // For tests of a burst: the next data message the client logged in under that name sends is relayed
    // nTimes times over (a message repeated by the network or by a faulty client). Any thread.
    void RepeatNextData(const std::string& strName, int nTimes);

    // Socket calls the worker threads made since Start, for the benchmark (read while serving: close enough).
    struct CallCounts
    {
        long long nRounds = 0, nPolls = 0, nReads = 0, nWrites = 0, nWakes = 0;
    };
    CallCounts GetCallCounts() const;

    // Bytes a connection may have waiting to be sent before it is dropped.
    static const size_t kMaxQueued = 4u << 20;
    // Threads that read and write the connections.  Socket calls are slow under Wine (each asks the wine
    // server), so several threads keep them going side by side.
    static const int kWorkers = 4;

private:
    // The lock guards everything but the fields marked as the owning thread's.
    struct Session
    {
        CScopedSocket sock;
        int nWorker = 0;             // the thread that reads and writes it, and deletes it
        std::vector<uint8_t> in;     // owning thread's: bytes read, not yet a whole message
        std::vector<uint8_t> out;    // framed messages queued by the handlers, not yet taken to send
        std::vector<uint8_t> sending; // owning thread's: taken from out, sent from sendPos
        size_t sendPos = 0;           // owning thread's
        size_t nSendingLeft = 0;      // sending's unsent bytes when the owner last held the lock
        bool bFailed = false;         // owning thread's: a socket call failed, closed at the next round
        bool bBlocked = false;        // owning thread's: the socket took no more, waiting to be writable
        int nRoom = -1;      // index into m_rooms while in a room
        int nUser = -1;      // index into the configured users, -1 for a guest
        std::string strName; // name in the room
        std::string strLoginDigest;
        ConfUserInfo info;
        // This login's own screen and media access numbers (random, never 0): a viewer of the user's screen
        // or media needs the number the user hands out.
        uint32_t dwScreenAccess = 0;
        uint32_t dwMediaAccess = 0;
        bool bClose = false;
    };
    struct RoomState
    {
        ConfServerRoom config;
        bool bLocked = false;
        int nMode = 0; // effective: 1 chair-controlled, 0 free
        uint8_t abyParams[CP_BLOCK_SIZE];
        std::map<std::string, DWORD> bans; // name -> tick count when the ban ends
        std::vector<std::string> membersSeen; // every name that entered since the last dismissal
        std::map<std::string, DWORD> lost;    // name -> tick count when its connection was lost
    };
    // One entry of the dispatch table: a client message's handler, and whether the message acts in the
    // sender's room (and is ignored outside one).
    struct Handler
    {
        TMwHandler<CConfServer, Session*> handler;
        bool bInRoom;
    };
    static const Handler s_handlers[];

    // One thread's share of the connections, and how other threads wake it from its poll.
    struct Worker
    {
        CConfServer* pServer = nullptr;
        int nIndex = 0;
        CScopedHandle hThread;
        CScopedSocket wake;           // polled with the sessions; wakeWriter is its loopback peer
        CScopedSocket wakeWriter;
        std::vector<Session*> sessions;
        bool bSleeping = false;       // polling with nothing left to do: needs a wake byte
        CallCounts calls;             // owning thread's
    };

    static DWORD WINAPI ThreadProc(LPVOID pParam);
    void Run(Worker& w);
    // Takes every waiting connection (worker 0) and gives each to the thread with the fewest.
    void Accept();
    // Reads what the socket holds into the session's input; the owning thread, without the lock.
    void ReadSession(Session* pSession);
    // Handles the whole messages of the session's input; under the lock.
    void HandleInput(Session* pSession);
    // Writes what the socket takes of the session's taken output; the owning thread, without the lock.
    // Returns the send calls made.
    int Flush(Session* pSession);
    void DropRequested();
    // Removes the thread's sessions marked closed; a lost member's name may rejoin its locked room.
    void Reap(Worker& w);
    // The session needs its thread (output queued, closed): wakes that thread if it sleeps.
    void Touch(Session* pSession);
    void Wake(Worker& w);
    void Handle(Session* pSession, const std::vector<uint8_t>& msg);
    void Log(const char* pszFormat, ...);

    void Send(Session* pSession, const std::vector<uint8_t>& msg);
    // Sends to every member of the room, but pExcept.
    void SendRoom(int nRoom, const std::vector<uint8_t>& msg, Session* pExcept = nullptr);
    std::vector<Session*> Members(int nRoom);
    Session* FindMember(int nRoom, uint16_t wUserID);
    int FindRoom(uint32_t dwID) const;
    int FindUser(const std::string& strName) const;
    void FillRoomInfo(int nRoom, RoomInfo& info) const;
    uint16_t NewGuestID();
    RoomState& RoomOf(const Session* pSession) { return m_rooms[size_t(pSession->nRoom)]; }

    // Requests answered in or out of a room.
    void OnHello(Session* pSession, const MwHello& m, bool bOk);
    void OnListRooms(Session* pSession, const MwListRooms& m, bool bOk);
    void OnRoomServers(Session* pSession, const MwRoomServers& m, bool bOk);
    void OnLogin(Session* pSession, const MwLogin& m, bool bOk);
    void OnChangePassword(Session* pSession, const MwChangePassword& m, bool bOk);
    void OnUpgrade(Session* pSession, const MwUpgrade& m, bool bOk);
    void OnDismiss(Session* pSession, const MwDismiss& m, bool bOk);
    void OnAttendance(Session* pSession, const MwAttendance& m, bool bOk);
    // Commands of a member of a room.
    void OnLogout(Session* pSession, const MwLogout& m, bool bOk);
    void OnUpdateDevice(Session* pSession, const MwUpdateDevice& m, bool bOk);
    void OnObtainLeading(Session* pSession, const MwObtainLeading& m, bool bOk);
    void OnAbandonLeading(Session* pSession, const MwAbandonLeading& m, bool bOk);
    void OnAwardLeading(Session* pSession, const MwAwardLeading& m, bool bOk);
    void OnObtainChair(Session* pSession, const MwObtainChair& m, bool bOk);
    void OnAbandonChair(Session* pSession, const MwAbandonChair& m, bool bOk);
    void OnLock(Session* pSession, const MwLock& m, bool bOk);
    void OnKick(Session* pSession, const MwKick& m, bool bOk);
    void OnSendData(Session* pSession, const MwSendData& m, bool bOk);
    void OnRecvVideo(Session* pSession, const MwRecvVideo& m, bool bOk);
    void OnBroadcastVideo(Session* pSession, const MwBroadcastVideo& m, bool bOk);
    void OnRequestSpeak(Session* pSession, const MwRequestSpeak& m, bool bOk);
    void OnAwardSpeak(Session* pSession, const MwAwardSpeak& m, bool bOk);
    void OnSetParam(Session* pSession, const MwSetParam& m, bool bOk);
    void OnSetUserData(Session* pSession, const MwSetUserData& m, bool bOk);

    // The steps of a login: check the request (0, or the refusal code with its reason), take the seat in
    // the room, and the login record the newcomer receives.
    int CheckLogin(const MwLogin& m, int nRoom, int nUser, uint16_t& wLeft, const char*& pszWhy);
    void Seat(Session* pSession, const MwLogin& m, int nRoom, int nUser, uint16_t wUserID);
    ConfLoginInfo LoginInfoOf(const Session* pSession) const;
    // True for a chair; otherwise logs the refusal and sends the chair error.
    bool ChairOnly(Session* pSession);
    void LeaveRoom(Session* pSession, bool bNotify);
    // Clears the screen-broadcast and media-share parameters the leaving user owned.
    void ClearOwnedParams(int nRoom, uint16_t wUserID);
    // Grants the waiting speech and presenter requests a free room can grant.
    void GrantWaiting(int nRoom);
    void SetSpeak(Session* pTarget, uint8_t bState);
    void SetLead(Session* pTarget, uint8_t bState);
    void SetUserType(Session* pTarget, uint8_t bType);
    void UpdateMode(int nRoom);
    bool IsChair(const Session* pSession) const { return pSession->info.bUserType == 0; }
    // True while a member of the room holds the presenter role.
    bool HasPresenter(int nRoom);
    bool IsFree(int nRoom) const { return m_rooms[size_t(nRoom)].nMode == 0; }

    CConfServerConfig m_config;
    std::vector<RoomState> m_rooms;
    std::vector<Session*> m_sessions;
    CScopedSocket m_listen;
    uint16_t m_wPort = 0;
    Worker m_workers[kWorkers];
    bool m_bRunning = false;
    volatile LONG m_bStop = 0;
    bool m_bWsa = false;
    uint16_t m_wNextGuest = 0;
    FILE* m_pLog = stdout;
    CRITICAL_SECTION m_cs;               // the server lock
    std::vector<Worker*> m_toWake;       // threads to wake once the lock is left (the caller's list)
    std::vector<std::string> m_drops;    // DropClient's names, taken by worker 0
    std::map<std::string, int> m_repeats; // RepeatNextData's names and counts, taken by the next data message
};
