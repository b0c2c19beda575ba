// CWBServer: the loopback stand-in whiteboard server: login, board record relay and history, uploads, file
// store.
#pragma once

#include <winsock2.h>
#include <windows.h>
#include <stdint.h>
#include <stdio.h>
#include <map>
#include <string>
#include <vector>

#include "LoopbackServer.h"
#include "WBProtocol.h"

// Choices this server makes where the protocol leaves them open:
// - Login: every CMD_CTOS_LOGININ is answered with CMD_STOC_LOGININ without data. A MeetingId of 0 is
//   refused with result 2; otherwise the login is accepted (the server checks no credential: the client
//   sends none). A connection may log in again; the new values replace the old. Everything but a login and
//   a heartbeat is ignored before the first accepted login.
// - History: each meeting keeps every board record a client sent, in arrival order, for the server's
//   lifetime (up to 64 MiB a meeting; beyond that records are still relayed but no longer kept). After
//   every accepted login the login reply goes out first, then the whole history as CMD_STOC_WBDATA packets
//   packed with as many whole records as fit (at most 65,524 record bytes a packet); a record that could
//   not fit one is left out with a log line, and the records after it are still replayed.
// - Relay: each CMD_CTOS_WBDATA run is cut to its leading whole, known records and sent to every other
//   logged-in connection of the same meeting, never back to its sender, as CMD_STOC_WBDATA (or as
//   CMD_STOC_WBDATA_EX with 8 zero bytes when SetExtendedRelay is on). A run of more than 65,524 record
//   bytes (more than a client sends, and more than a relayed packet of either form may carry) is refused
//   with a log line: neither relayed nor kept.
// - Uploads: a request with a file count of 0 or a page size of 0 is refused with result 1 (as are the
//   refusals a test asks for); otherwise it is granted with a new file id (16 bytes: the marker bytes 'W'
//   'B' and a running number, the meeting id, the running number and the tick; the first byte is never 0,
//   which receivers read as "no file"), an access value drawn from a running pseudo-random sequence (never 0)
//   and the server path "wb\<meeting>\<file id as 32 hex digits>". A granted upload that is not silent adds a
//   document (kind 2) to the meeting's file store under the requested folder (the root when that folder
//   does not exist), keeping the page size the request gave and a compress flag of 0 (the whiteboard sends
//   its pages uncompressed); CMD_CTOS_UPLOADRESULT with result 0 removes it again.
// - File store: one tree per meeting; the root is the id of 16 zero bytes. Rename, delete (a folder with
//   everything below it), move (not below itself, old parent must match) and new folder (under the root or
//   a folder, name 1 to 255 bytes) that succeed are answered to every logged-in connection of the meeting,
//   so every tree follows; a refused one is answered to the requester alone, with result 1 and the
//   request's own data. Folder ids are made like file ids.
// - List: CMD_CTOS_REFRESHLIST is answered with the meeting's whole store as DocListEntry records, parents
//   before children, in chunks of at most SetListChunk bytes (8,000 by default), positions ascending; an
//   empty store gives one chunk of TotalSize 0 and Datalen 0. A document's entry carries its page width and
//   height as the attribute words 1 and 2 and its compress flag as the attribute byte (0 for folders).
// - Heartbeats: a client's CMD_HEARTBEAT is accepted and not answered; the server sends CMD_HEARTBEAT to
//   every logged-in connection every heartbeat interval (20 s by default).
// - Malformed packets (size not wLen + 10, fields or texts beyond the data) and unknown commands are dropped.
// - Log: lines "wbserver: ..." go to stdout (SetLog changes the file, NULL silences it); every control
//   character of a line, whoever supplied it, is written as \xNN, so no line can be split or forged.

// Faults and replies a test asks for; each count applies to that many next requests.
struct WBServerFaults
{
    int nRefuseLogins = 0;  // login replies with result 1
    int nRefuseUploads = 0; // upload replies with result 1
};

// What the server saw, for tests.
struct WBServerStats
{
    int nConnections = 0;
    int nLogins = 0; // login packets received
    int nHeartbeats = 0;
    int nRuns = 0; // board data packets relayed
    int nUploadResults = 0;
    uint16_t wLastUploadResult = 0;
    int nDropped = 0;     // malformed or unknown packets
    int nRefusedRuns = 0; // board data runs too large to relay
};

class CWBServer : protected CLoopbackServer
{
public:
    CWBServer();
    ~CWBServer();

    // Listens on 127.0.0.1:nPort (0 picks a free port).
    BOOL Start(int nPort) { return Listen(nPort); }
    using CLoopbackServer::GetPort;
    // Cuts every connection and joins every thread. The meetings (history and file store) are kept.
    using CLoopbackServer::Stop;

    void SetFaults(const WBServerFaults& faults);
    WBServerStats GetStats();
    void SetHeartbeatInterval(DWORD dwMs) { m_dwHeartbeatMs = dwMs; }
    void SetListChunk(size_t nBytes);
    void SetExtendedRelay(bool bEx) { m_bExRelay = bEx; }
    using CLoopbackServer::SetLog;
    // Logged-in connections of a meeting.
    int CountLoggedIn(uint32_t dwMeetingId);
    // Bytes of board records kept for a meeting.
    size_t HistorySize(uint32_t dwMeetingId);

private:
    struct Connection : CLoopbackServer::Connection
    {
        explicit Connection(SOCKET sock) : CLoopbackServer::Connection(sock) {}
        bool bLoggedIn = false;
        uint32_t dwMeetingId = 0;
        uint32_t dwUserId = 0;
        DWORD dwLastHeartbeat = GetTickCount();
    };
    struct StoreItem
    {
        uint8_t parentId[16];
        uint8_t bKind;
        uint16_t wPageCount;
        uint16_t wWidth;  // page size of a document, as its upload asked
        uint16_t wHeight;
        uint8_t bCompress; // whiteboard uploads are sent uncompressed: 0
        uint32_t dwAccess;
        std::string strName;
        std::string strPath;
    };
    struct Meeting
    {
        std::vector<uint8_t> history;
        std::map<std::string, StoreItem> store; // by the 16 id bytes
        std::vector<std::string> storeOrder;    // ids in insertion order
    };

    // Every connection as this server's record. Under m_cs.
    TConnections<Connection> Connections() const { return ConnectionsAs<Connection>(); }
    CLoopbackServer::Connection* Accept(SOCKET s) override;
    void Serve(CLoopbackServer::Connection& c) override;
    // Heartbeats go out from the accept thread's rounds.
    void OnPoll() override { SendHeartbeats(); }
    // Sends the meeting's history to a connection that just logged in. Called under m_cs.
    void ReplayHistory(Connection* c, uint32_t dwMeetingId);
    void SendHeartbeats();

    // Every send happens under m_cs, so packets to one connection never interleave and history replay
    // and relays keep their order. Sends time out, so a client that stops reading cannot hold the lock.
    bool Send(Connection* c, const void* packet, size_t size);
    // Sends a packet to every logged-in connection of a meeting (but pSkip). Called under m_cs.
    void SendToMeeting(uint32_t dwMeetingId, const void* packet, size_t size, Connection* pSkip);
    void Handle(Connection* c, const uint8_t* packet, size_t size);
    void OnLogin(Connection* c, const WBPacketHeader& h, const uint8_t* packet);
    void OnWBData(Connection* c, const WBPacketHeader& h, const uint8_t* packet);
    void OnUploadReq(Connection* c, const WBPacketHeader& h, const uint8_t* packet);
    void OnUploadResult(Connection* c, const WBPacketHeader& h, const uint8_t* packet);
    void OnRename(Connection* c, const WBPacketHeader& h, const uint8_t* packet);
    void OnDelete(Connection* c, const WBPacketHeader& h, const uint8_t* packet);
    void OnMove(Connection* c, const WBPacketHeader& h, const uint8_t* packet);
    void OnNewFolder(Connection* c, const WBPacketHeader& h, const uint8_t* packet);
    void OnRefreshList(Connection* c);
    // Store helpers, called under m_cs.
    void NewId(uint32_t dwMeetingId, uint8_t* id);
    bool IsFolderOrRoot(Meeting& m, const uint8_t* id);
    bool IsBelow(Meeting& m, const std::string& strId, const std::string& strAncestor);
    void RemoveSubtree(Meeting& m, const std::string& strId);

    // Under m_cs, besides the connections: meetings, faults, stats.
    std::map<uint32_t, Meeting> m_meetings;
    WBServerFaults m_faults;
    WBServerStats m_stats;
    DWORD m_dwHeartbeatMs;
    size_t m_nListChunk;
    bool m_bExRelay;
    uint32_t m_dwIdCounter;
    uint32_t m_dwAccessSeed;
};
