// CWBServer: accepts loopback connections, one thread each, and serves the whiteboard protocol.
#include "WBServer.h"

#include <stdio.h>
#include <string.h>

#include "WirelatchFrame.h"

namespace
{

// Largest history kept for one meeting.
const size_t kMaxHistory = 64 * 1024 * 1024;
// A send to a client that stops reading gives up after this long and cuts that connection.
const DWORD kSendTimeoutMs = 5000;

// The length is explicit, so zero bytes inside an id are kept in the key.
std::string Key(const uint8_t* id)
{
    return std::string(reinterpret_cast<const char*>(id), WB_ID_SIZE);
}

// The root: IsFolderOrRoot accepts it without a store entry, and uploads whose parent is not a
// folder are filed under it.
const uint8_t kRootId[WB_ID_SIZE] = {};

LoopbackServerOptions WBServerOptions()
{
    LoopbackServerOptions options;
    options.pszLogName = "wbserver";
    options.dwPollMs = 100;
    options.bNoDelay = true;
    options.dwSendTimeoutMs = kSendTimeoutMs;
    options.bReuseAddress = true;
    options.bCloseListenerFirst = true;
    return options;
}

} // namespace

// Heartbeats go every 20000 ms, list chunks are 8000 bytes and relays start in the plain format.
CWBServer::CWBServer()
    : CLoopbackServer(WBServerOptions()), m_dwHeartbeatMs(20000), m_nListChunk(8000), m_bExRelay(false),
      m_dwIdCounter(0), m_dwAccessSeed(0x2545F491)
{
}

CWBServer::~CWBServer()
{
    Stop();
}

void CWBServer::SetFaults(const WBServerFaults& faults)
{
    // Fault counters are decremented as the handlers use them, so both sides take the lock.
    CScopedLock lock(m_cs);
    m_faults = faults;
}

WBServerStats CWBServer::GetStats()
{
    CScopedLock lock(m_cs);
    return m_stats;
}

void CWBServer::SetListChunk(size_t nBytes)
{
    // Clamped to 1 through 0xFFFF minus the chunk head, so head plus data always fit the 16-bit
    // length.
    if (nBytes < 1)
        nBytes = 1;
    if (nBytes > 0xFFFF - sizeof(WBListChunk))
        nBytes = 0xFFFF - sizeof(WBListChunk);
    m_nListChunk = nBytes;
}

int CWBServer::CountLoggedIn(uint32_t dwMeetingId)
{
    CScopedLock lock(m_cs);
    int n = 0;
    // Only open, logged-in connections of that meeting count.
    for (Connection* c : Connections())
        if (!c->bDone && c->bLoggedIn && c->dwMeetingId == dwMeetingId)
            ++n;
    return n;
}

size_t CWBServer::HistorySize(uint32_t dwMeetingId)
{
    CScopedLock lock(m_cs);
    auto it = m_meetings.find(dwMeetingId);
    return it == m_meetings.end() ? 0 : it->second.history.size();
}

CLoopbackServer::Connection* CWBServer::Accept(SOCKET s)
{
    ++m_stats.nConnections;
    return new Connection(s);
}

void CWBServer::SendHeartbeats()
{
    // The heartbeat is a bare header. Unsigned subtraction survives GetTickCount wrapping.
    // Example: last 0xFFFFFF00 and now 0x100 give 0x200, which is 512 ms.
    uint8_t packet[WB_HEADER_SIZE];
    size_t size = WBEncodeHeartbeat(packet, sizeof(packet));
    DWORD dwNow = GetTickCount();
    CScopedLock lock(m_cs);
    for (Connection* c : Connections())
    {
        // Each connection is paced from its own login or last heartbeat, and connections that
        // aren't logged in get none.
        if (c->bDone || !c->bLoggedIn || dwNow - c->dwLastHeartbeat < m_dwHeartbeatMs)
            continue;
        c->dwLastHeartbeat = dwNow;
        Send(c, packet, size);
    }
}

void CWBServer::Serve(CLoopbackServer::Connection& conn)
{
    Connection* c = static_cast<Connection*>(&conn);
    wirelatch::FrameReader reader(c->s, &StopFlag());
    std::vector<char> msg;
    while (!Stopping() && reader.Read(msg))
        Handle(c, reinterpret_cast<const uint8_t*>(msg.data()), msg.size());
}

bool CWBServer::Send(Connection* c, const void* packet, size_t size)
{
    // A size of 0 means the encoder failed, so nothing is sent.
    if (!size || c->bDone)
        return false;
    if (wirelatch::SendFrame(c->s, packet, (uint32_t)size))
        return true;
    shutdown(c->s, SD_BOTH); // a half-sent packet would break the stream: end this connection
    return false;
}

void CWBServer::SendToMeeting(uint32_t dwMeetingId, const void* packet, size_t size, Connection* pSkip)
{
    // The caller holds m_cs. pSkip leaves out the source, and NULL includes the requester. A
    // failed send cuts only that connection, and the loop goes on.
    for (Connection* c : Connections())
        if (c != pSkip && !c->bDone && c->bLoggedIn && c->dwMeetingId == dwMeetingId)
            Send(c, packet, size);
}

void CWBServer::Handle(Connection* c, const uint8_t* packet, size_t size)
{
    WBPacketHeader h;
    // Logins are accepted at any time and heartbeats are counted from anyone. Any other command
    // before login is ignored without being counted as dropped.
    if (!WBParseHeader(packet, size, &h))
    {
        CScopedLock lock(m_cs);
        ++m_stats.nDropped;
        return;
    }
    if (h.wCmd == CMD_CTOS_LOGININ)
    {
        OnLogin(c, h, packet);
        return;
    }
    if (h.wCmd == CMD_HEARTBEAT)
    {
        CScopedLock lock(m_cs);
        ++m_stats.nHeartbeats;
        return;
    }
    {
        CScopedLock lock(m_cs);
        if (!c->bLoggedIn)
            return;
    }
    switch (h.wCmd)
    {
    case CMD_CTOS_WBDATA:
        OnWBData(c, h, packet);
        break;
    case CMD_CTOS_UPLOADREQ:
        OnUploadReq(c, h, packet);
        break;
    case CMD_CTOS_UPLOADRESULT:
        OnUploadResult(c, h, packet);
        break;
    case CMD_CTOS_RENAMEFILE:
        OnRename(c, h, packet);
        break;
    case CMD_CTOS_DELFILE:
        OnDelete(c, h, packet);
        break;
    case CMD_CTOS_MOVEFILE:
        OnMove(c, h, packet);
        break;
    case CMD_CTOS_NEWFOLDER:
        OnNewFolder(c, h, packet);
        break;
    case CMD_CTOS_REFRESHLIST:
        OnRefreshList(c);
        break;
    default: {
        CScopedLock lock(m_cs);
        ++m_stats.nDropped;
        break;
    }
    }
}

void CWBServer::OnLogin(Connection* c, const WBPacketHeader& h, const uint8_t* packet)
{
    // Every attempt is counted, even a malformed one. Result 1 comes from an injected refusal and
    // 2 from meeting 0. Both are answered and leave the connection's state unchanged.
    WBLoginIn login;
    CScopedLock lock(m_cs);
    ++m_stats.nLogins;
    if (!WBDecodeLogin(h, packet, &login))
    {
        ++m_stats.nDropped;
        return;
    }
    uint16_t wResult = 0;
    if (m_faults.nRefuseLogins > 0)
    {
        --m_faults.nRefuseLogins;
        wResult = 1;
    }
    else if (login.dwMeetingId == 0)
        wResult = 2;
    uint8_t reply[WB_HEADER_SIZE];
    size_t size = WBEncodeLoginResult(reply, sizeof(reply), wResult);
    if (wResult)
    {
        Send(c, reply, size);
        return;
    }
    // State is set before the reply, and history follows it. If the reply cannot be sent, there is
    // no replay.
    c->bLoggedIn = true;
    c->dwMeetingId = login.dwMeetingId;
    c->dwUserId = login.dwUserId;
    c->dwLastHeartbeat = GetTickCount();
    if (!Send(c, reply, size))
        return;
    ReplayHistory(c, login.dwMeetingId);
}

void CWBServer::ReplayHistory(Connection* c, uint32_t dwMeetingId)
{
    // As few packets as whole records allow. A record that fits no packet is left out, never the ones
    // after it.
    const std::vector<uint8_t>& history = m_meetings[dwMeetingId].history;
    // Example: if WB_MAX_RUN were 1000, records of 300, 500 and 400 bytes would go as a packet of
    // 800 bytes and then one of 400.
    std::vector<uint8_t> out(WB_MAX_PACKET);
    size_t pos = 0;
    while (pos < history.size())
    {
        size_t n = 0;
        size_t rec = 0;
        while (pos + n < history.size())
        {
            rec = WBRecordSize(&history[pos + n], history.size() - pos - n);
            if (!rec || n + rec > WB_MAX_RUN)
                break;
            n += rec;
        }
        // Nothing gathered means the next record is unreadable (rec 0) or larger than WB_MAX_RUN
        // on its own.
        if (!n)
        {
            if (!rec)
            {
                // Only whole, known records are kept: the rest cannot be followed.
                Log("meeting %u: history unreadable at byte %u of %u; the replay ends there", dwMeetingId,
                    (unsigned)pos, (unsigned)history.size());
                return;
            }
            Log("meeting %u: a record of %u bytes fits no packet and is left out of the replay", dwMeetingId,
                (unsigned)rec);
            pos += rec;
            continue;
        }
        // Replay always uses the plain format, whatever m_bExRelay says.
        size_t packetSize = WBEncodeServerWBData(out.data(), out.size(), &history[pos], n, false);
        if (!Send(c, out.data(), packetSize))
            return;
        pos += n;
    }
}

void CWBServer::OnWBData(Connection* c, const WBPacketHeader& h, const uint8_t* packet)
{
    const uint8_t* run = NULL;
    size_t n = 0;
    CScopedLock lock(m_cs);
    if (!WBDecodeRun(h, packet, &run, &n))
    {
        ++m_stats.nDropped;
        return;
    }
    if (n > WB_MAX_RUN)
    {
        // Relayed, it would be larger than the packets clients receive; kept, it would reach every later
        // joiner the same way.
        ++m_stats.nRefusedRuns;
        Log("meeting %u, user %u: a run of %u record bytes refused (at most %u)", c->dwMeetingId, c->dwUserId,
            (unsigned)n, (unsigned)WB_MAX_RUN);
        return;
    }
    // Only the leading whole records are kept and relayed, and the rest is discarded. Example: in
    // 40 bytes whose third record is unknown at byte 28, 28 bytes remain.
    n = WBValidRunPrefix(run, n);
    if (!n)
    {
        ++m_stats.nDropped;
        return;
    }
    ++m_stats.nRuns;
    std::vector<uint8_t>& history = m_meetings[c->dwMeetingId].history;
    // A run that would push the history past kMaxHistory is not stored but is still relayed, so
    // later joiners miss it. Stored history is never trimmed.
    if (history.size() + n <= kMaxHistory)
        history.insert(history.end(), run, run + n);
    std::vector<uint8_t> out(WB_MAX_PACKET);
    // Goes to the rest of the meeting, not the sender, in the format m_bExRelay selects.
    size_t size = WBEncodeServerWBData(out.data(), out.size(), run, n, m_bExRelay);
    SendToMeeting(c->dwMeetingId, out.data(), size, c);
}

void CWBServer::NewId(uint32_t dwMeetingId, uint8_t* id)
{
    // 'W' 'B' first: a receiver reads an id whose first byte is 0 as "no file", whatever the meeting id.
    ++m_dwIdCounter;
    // The counter's low 16 bits share the first word with the two letters. The meeting id, the
    // full counter and the tick count follow, and WB_ID_SIZE bytes of these words form the id.
    uint32_t parts[4] = {0x4257u | ((m_dwIdCounter & 0xFFFF) << 16), dwMeetingId, m_dwIdCounter,
                         GetTickCount()};
    memcpy(id, parts, WB_ID_SIZE);
}

bool CWBServer::IsFolderOrRoot(Meeting& m, const uint8_t* id)
{
    // Kind 1 is what OnNewFolder stores; OnUploadReq stores kind 2.
    if (memcmp(id, kRootId, WB_ID_SIZE) == 0)
        return true;
    auto it = m.store.find(Key(id));
    return it != m.store.end() && it->second.bKind == 1;
}

bool CWBServer::IsBelow(Meeting& m, const std::string& strId, const std::string& strAncestor)
{
    std::string cur = strId;
    // Walks parent links upward, and an id counts as below itself. The walk ends false at an id
    // missing from the store. After 10000 steps it answers true.
    for (int guard = 0; guard < 10000; ++guard)
    {
        if (cur == strAncestor)
            return true;
        auto it = m.store.find(cur);
        if (it == m.store.end())
            return false;
        cur = Key(it->second.parentId);
    }
    return true;
}

void CWBServer::RemoveSubtree(Meeting& m, const std::string& strId)
{
    // Ids are collected before any erase, because IsBelow needs the parents still stored. The
    // rebuilt order keeps the survivors in their relative order.
    std::vector<std::string> doomed;
    for (const std::string& id : m.storeOrder)
        if (IsBelow(m, id, strId))
            doomed.push_back(id);
    for (const std::string& id : doomed)
        m.store.erase(id);
    std::vector<std::string> order;
    for (const std::string& id : m.storeOrder)
        if (m.store.count(id))
            order.push_back(id);
    m.storeOrder.swap(order);
}

void CWBServer::OnUploadReq(Connection* c, const WBPacketHeader& h, const uint8_t* packet)
{
    WBUploadReq req;
    WBTextView title;
    CScopedLock lock(m_cs);
    if (!WBDecodeUploadReq(h, packet, &req, &title))
    {
        ++m_stats.nDropped;
        return;
    }
    uint8_t reply[WB_HEADER_SIZE + sizeof(WBUploadReqResult) + WB_MAX_TEXT];
    // Zero pages, width or height are refused with result 1 and no id.
    bool bRefuse = req.wFileCount == 0 || req.wWidth == 0 || req.wHeight == 0;
    if (!bRefuse && m_faults.nRefuseUploads > 0)
    {
        --m_faults.nRefuseUploads;
        bRefuse = true;
    }
    if (bRefuse)
    {
        size_t size = WBEncodeUploadReqResult(reply, sizeof(reply), 1, req.wRequest, NULL, 0, NULL, 0);
        Send(c, reply, size);
        return;
    }
    uint8_t fileId[WB_ID_SIZE];
    NewId(c->dwMeetingId, fileId);
    // xorshift: a value a client cannot guess from the previous one's neighbours, never 0.
    uint32_t x = m_dwAccessSeed;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    m_dwAccessSeed = x;
    uint32_t dwAccess = x ? x : 1;
    // Example: meeting 42 with a 16-byte id gives "wb\42\" followed by 32 hex digits, 38
    // characters in all.
    char szPath[80];
    int n = snprintf(szPath, sizeof(szPath), "wb\\%u\\", c->dwMeetingId);
    for (size_t i = 0; i < WB_ID_SIZE; ++i)
        n += snprintf(szPath + n, sizeof(szPath) - n, "%02x", fileId[i]);
    // Silent uploads get an id, an access number and a path, but no store entry, so they never
    // appear in the list.
    if (!req.bSilent)
    {
        Meeting& m = m_meetings[c->dwMeetingId];
        StoreItem item = {};
        memcpy(item.parentId, IsFolderOrRoot(m, req.parentId) ? req.parentId : kRootId, WB_ID_SIZE);
        item.bKind = 2;
        item.wPageCount = req.wFileCount;
        item.wWidth = req.wWidth;
        item.wHeight = req.wHeight;
        item.dwAccess = dwAccess;
        item.strName.assign(title.p, title.len);
        item.strPath = szPath;
        m.store[Key(fileId)] = item;
        m.storeOrder.push_back(Key(fileId));
    }
    size_t size = WBEncodeUploadReqResult(reply, sizeof(reply), 0, req.wRequest, fileId, dwAccess, szPath,
                                          strlen(szPath));
    Send(c, reply, size);
}

void CWBServer::OnUploadResult(Connection* c, const WBPacketHeader& h, const uint8_t* packet)
{
    WBUploadResult result;
    CScopedLock lock(m_cs);
    if (!WBDecodeUploadResult(h, packet, &result))
    {
        ++m_stats.nDropped;
        return;
    }
    // Every decoded result is counted. Result 0 removes the matching file and anything below it;
    // other results leave the store alone.
    ++m_stats.nUploadResults;
    m_stats.wLastUploadResult = result.wResult;
    if (result.wResult == 0)
    {
        Meeting& m = m_meetings[c->dwMeetingId];
        auto it = m.store.find(Key(result.fileId));
        if (it != m.store.end() && it->second.bKind == 2)
            RemoveSubtree(m, Key(result.fileId));
    }
}

void CWBServer::OnRename(Connection* c, const WBPacketHeader& h, const uint8_t* packet)
{
    const uint8_t* id = NULL;
    WBTextView name;
    CScopedLock lock(m_cs);
    if (!WBDecodeIdName(h, packet, &id, &name))
    {
        ++m_stats.nDropped;
        return;
    }
    Meeting& m = m_meetings[c->dwMeetingId];
    auto it = m.store.find(Key(id));
    uint8_t reply[WB_HEADER_SIZE + sizeof(WBIdName) + WB_MAX_TEXT];
    // An empty name is refused. The reply carries the requested name either way; failure goes only
    // to the requester and success to the whole meeting.
    bool bOk = it != m.store.end() && name.len > 0;
    size_t size = WBEncodeRenameResult(reply, sizeof(reply), bOk ? 0 : 1, id, name.p, name.len);
    if (!bOk)
    {
        Send(c, reply, size);
        return;
    }
    it->second.strName.assign(name.p, name.len);
    SendToMeeting(c->dwMeetingId, reply, size, NULL);
}

void CWBServer::OnDelete(Connection* c, const WBPacketHeader& h, const uint8_t* packet)
{
    const uint8_t* id = NULL;
    CScopedLock lock(m_cs);
    if (!WBDecodeId(h, packet, &id))
    {
        ++m_stats.nDropped;
        return;
    }
    Meeting& m = m_meetings[c->dwMeetingId];
    // Folders are deleted too, and RemoveSubtree takes everything below them.
    bool bOk = m.store.count(Key(id)) != 0;
    uint8_t reply[WB_HEADER_SIZE + WB_ID_SIZE];
    size_t size = WBEncodeDelResult(reply, sizeof(reply), bOk ? 0 : 1, id);
    if (!bOk)
    {
        Send(c, reply, size);
        return;
    }
    RemoveSubtree(m, Key(id));
    SendToMeeting(c->dwMeetingId, reply, size, NULL);
}

void CWBServer::OnMove(Connection* c, const WBPacketHeader& h, const uint8_t* packet)
{
    WBMoveFile move;
    CScopedLock lock(m_cs);
    if (!WBDecodeMove(h, packet, &move))
    {
        ++m_stats.nDropped;
        return;
    }
    Meeting& m = m_meetings[c->dwMeetingId];
    auto it = m.store.find(Key(move.id));
    // The old parent must match the stored one, so stale moves fail. Example: moving folder A into
    // its child B fails because B is below A.
    bool bOk = it != m.store.end() && memcmp(it->second.parentId, move.oldParentId, WB_ID_SIZE) == 0 &&
               IsFolderOrRoot(m, move.newParentId) && !IsBelow(m, Key(move.newParentId), Key(move.id));
    uint8_t reply[WB_HEADER_SIZE + sizeof(WBMoveFile)];
    size_t size =
        WBEncodeMoveResult(reply, sizeof(reply), bOk ? 0 : 1, move.id, move.oldParentId, move.newParentId);
    if (!bOk)
    {
        Send(c, reply, size);
        return;
    }
    memcpy(it->second.parentId, move.newParentId, WB_ID_SIZE);
    // Parents must come before their children in the list: move the item and what is below it last.
    std::vector<std::string> below, rest;
    // The partition keeps the relative order within each group.
    for (const std::string& sid : m.storeOrder)
        (IsBelow(m, sid, Key(move.id)) ? below : rest).push_back(sid);
    rest.insert(rest.end(), below.begin(), below.end());
    m.storeOrder.swap(rest);
    SendToMeeting(c->dwMeetingId, reply, size, NULL);
}

void CWBServer::OnNewFolder(Connection* c, const WBPacketHeader& h, const uint8_t* packet)
{
    const uint8_t* parent = NULL;
    WBTextView name;
    CScopedLock lock(m_cs);
    if (!WBDecodeIdName(h, packet, &parent, &name))
    {
        ++m_stats.nDropped;
        return;
    }
    Meeting& m = m_meetings[c->dwMeetingId];
    uint8_t reply[WB_HEADER_SIZE + sizeof(WBNewFolderResult) + WB_MAX_TEXT];
    // The parent must be a folder or the root, and the name must be nonempty. A failure reply
    // carries a zero id.
    if (!IsFolderOrRoot(m, parent) || name.len == 0)
    {
        size_t size = WBEncodeNewFolderResult(reply, sizeof(reply), 1, NULL, parent, name.p, name.len);
        Send(c, reply, size);
        return;
    }
    uint8_t id[WB_ID_SIZE];
    NewId(c->dwMeetingId, id);
    StoreItem item = {};
    memcpy(item.parentId, parent, WB_ID_SIZE);
    item.bKind = 1;
    item.strName.assign(name.p, name.len);
    m.store[Key(id)] = item;
    m.storeOrder.push_back(Key(id));
    size_t size = WBEncodeNewFolderResult(reply, sizeof(reply), 0, id, parent, name.p, name.len);
    SendToMeeting(c->dwMeetingId, reply, size, NULL);
}

void CWBServer::OnRefreshList(Connection* c)
{
    CScopedLock lock(m_cs);
    Meeting& m = m_meetings[c->dwMeetingId];
    std::vector<uint8_t> list;
    // Sized for the largest entry. An entry whose encoding fails gives n 0 and adds nothing to the
    // list.
    std::vector<uint8_t> entry(sizeof(DocListEntry) + 2 * WB_MAX_TEXT);
    for (const std::string& sid : m.storeOrder)
    {
        // Every id in storeOrder is also in the store, so this lookup creates nothing.
        const StoreItem& item = m.store[sid];
        DocListEntry head = {};
        memcpy(head.id, sid.data(), WB_ID_SIZE);
        head.bKind = item.bKind;
        head.wPageCount = item.wPageCount;
        memcpy(head.parentId, item.parentId, WB_ID_SIZE);
        head.bAttr = item.bCompress;
        head.wAttr1 = item.wWidth;
        head.wAttr2 = item.wHeight;
        head.dwAccess = item.dwAccess;
        size_t n = WBEncodeDocListEntry(entry.data(), entry.size(), head, item.strName.data(),
                                        item.strName.size(), item.strPath.data(), item.strPath.size());
        list.insert(list.end(), entry.begin(), entry.begin() + n);
    }
    std::vector<uint8_t> out(WB_MAX_PACKET);
    size_t pos = 0;
    // At least one chunk is sent, so an empty list is still answered with total 0. Example: 20000
    // bytes with 8000-byte chunks go at positions 0, 8000 and 16000, carrying 8000, 8000 and 4000
    // bytes.
    do
    {
        size_t n = list.size() - pos < m_nListChunk ? list.size() - pos : m_nListChunk;
        size_t size = WBEncodeListChunk(out.data(), out.size(), 0, (uint32_t)list.size(), (uint32_t)pos,
                                        n ? &list[pos] : NULL, n);
        if (!Send(c, out.data(), size))
            return;
        pos += n;
    } while (pos < list.size());
}
