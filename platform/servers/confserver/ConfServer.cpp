// CConfServer: the stand-in conference server: rooms, users, chair rules and the relay of data messages.
#include "ConfServer.h"

#include <stdarg.h>
#include <string.h>
#include <algorithm>
#include <cctype>

namespace
{
void CopyText(char* pszDest, size_t nSize, const std::string& s)
{
    size_t n = s.size() < nSize - 1 ? s.size() : nSize - 1;
    memcpy(pszDest, s.data(), n);
    pszDest[n] = 0;
}

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Digests are compared without case; an empty configured digest never matches.
bool DigestMatches(const std::string& strConfigured, const std::string& strGiven)
{
    return !strConfigured.empty() && strConfigured == Lower(strGiven);
}
} // namespace

CConfServer::CConfServer() {}

CConfServer::~CConfServer()
{
    Stop();
}

void CConfServer::Log(const char* pszFormat, ...)
{
    if (!m_pLog)
        return;
    char szLine[1024];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    fprintf(m_pLog, "confserver: %s\n", szLine);
    fflush(m_pLog);
}

bool CConfServer::Start(const CConfServerConfig& config, uint16_t wPort)
{
    Stop();
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return false;
    m_bWsa = true;
    m_config = config;
    m_rooms.clear();
    for (const ConfServerRoom& room : m_config.m_rooms)
    {
        RoomState state;
        state.config = room;
        state.bLocked = room.bLocked;
        state.nMode = room.nMode == CONF_MODE_CHAIR ? 1 : 0;
        memset(state.abyParams, 0, sizeof(state.abyParams));
        m_rooms.push_back(state);
    }
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listen == INVALID_SOCKET)
    {
        Stop();
        return false;
    }
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(wPort);
    int len = sizeof(addr);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        listen(m_listen, SOMAXCONN) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
    {
        Log("cannot listen on port %u (error %d)", wPort, WSAGetLastError());
        Stop();
        return false;
    }
    m_wPort = ntohs(addr.sin_port);
    InterlockedExchange(&m_bStop, 0);
    m_hThread = CreateThread(NULL, 0, ThreadProc, this, 0, NULL);
    if (!m_hThread)
    {
        Stop();
        return false;
    }
    Log("listening on 127.0.0.1:%u with %u rooms and %u users", m_wPort, unsigned(m_rooms.size()),
        unsigned(m_config.m_users.size()));
    return true;
}

void CConfServer::Stop()
{
    if (m_hThread)
    {
        InterlockedExchange(&m_bStop, 1);
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = NULL;
    }
    for (Session* p : m_sessions)
    {
        closesocket(p->sock);
        delete p;
    }
    m_sessions.clear();
    if (m_listen != INVALID_SOCKET)
    {
        closesocket(m_listen);
        m_listen = INVALID_SOCKET;
    }
    if (m_bWsa)
    {
        WSACleanup();
        m_bWsa = false;
    }
}

DWORD WINAPI CConfServer::ThreadProc(LPVOID pParam)
{
    static_cast<CConfServer*>(pParam)->Run();
    return 0;
}

void CConfServer::Run()
{
    while (!InterlockedCompareExchange(&m_bStop, 0, 0))
    {
        fd_set rd;
        FD_ZERO(&rd);
        FD_SET(m_listen, &rd);
        // Winsock's fd_set holds 64 sockets: serve the first 63 connections in this round.
        for (size_t i = 0; i < m_sessions.size() && rd.fd_count < FD_SETSIZE; ++i)
            FD_SET(m_sessions[i]->sock, &rd);
        timeval tv = {0, 100000};
        int rc = select(0, &rd, NULL, NULL, &tv);
        if (rc < 0)
        {
            Sleep(10);
            continue;
        }
        if (FD_ISSET(m_listen, &rd))
            Accept();
        std::vector<Session*> ready;
        for (Session* p : m_sessions)
            if (FD_ISSET(p->sock, &rd))
                ready.push_back(p);
        for (Session* p : ready)
            if (!p->bClose)
                ReadSession(p);
        // Drop the connections that closed or failed.
        for (size_t i = 0; i < m_sessions.size();)
        {
            Session* p = m_sessions[i];
            if (!p->bClose)
            {
                ++i;
                continue;
            }
            LeaveRoom(p, true);
            closesocket(p->sock);
            m_sessions.erase(m_sessions.begin() + long(i));
            delete p;
        }
    }
}

void CConfServer::Accept()
{
    SOCKET s = accept(m_listen, NULL, NULL);
    if (s == INVALID_SOCKET)
        return;
    BOOL bNoDelay = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&bNoDelay), sizeof(bNoDelay));
    DWORD dwTimeout = 5000; // a client that stops reading is dropped rather than stalling the room
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&dwTimeout), sizeof(dwTimeout));
    Session* p = new Session;
    p->sock = s;
    memset(&p->info, 0, sizeof(p->info));
    m_sessions.push_back(p);
}

void CConfServer::ReadSession(Session* p)
{
    char buf[16384];
    int got = recv(p->sock, buf, sizeof(buf), 0);
    if (got <= 0)
    {
        p->bClose = true;
        return;
    }
    p->in.insert(p->in.end(), buf, buf + got);
    size_t pos = 0;
    while (!p->bClose && p->in.size() - pos >= 4)
    {
        uint32_t n = uint32_t(p->in[pos]) | (uint32_t(p->in[pos + 1]) << 8) |
                     (uint32_t(p->in[pos + 2]) << 16) | (uint32_t(p->in[pos + 3]) << 24);
        if (n < 2 || n > MW_MAX_MESSAGE)
        {
            Log("malformed message length %u from %s: connection closed", n, p->strName.c_str());
            p->bClose = true;
            break;
        }
        if (p->in.size() - pos - 4 < n)
            break;
        std::vector<uint8_t> msg(p->in.begin() + long(pos) + 4, p->in.begin() + long(pos) + 4 + long(n));
        pos += 4 + n;
        Handle(p, msg);
    }
    p->in.erase(p->in.begin(), p->in.begin() + long(pos));
}

void CConfServer::Send(Session* p, const std::vector<uint8_t>& msg)
{
    if (p->bClose)
        return;
    std::vector<uint8_t> frame;
    uint32_t n = uint32_t(msg.size());
    for (int i = 0; i < 4; ++i)
        frame.push_back(uint8_t(n >> (8 * i)));
    frame.insert(frame.end(), msg.begin(), msg.end());
    size_t sent = 0;
    while (sent < frame.size())
    {
        int rc =
            send(p->sock, reinterpret_cast<const char*>(frame.data() + sent), int(frame.size() - sent), 0);
        if (rc <= 0)
        {
            p->bClose = true;
            return;
        }
        sent += size_t(rc);
    }
}

std::vector<CConfServer::Session*> CConfServer::Members(int nRoom)
{
    std::vector<Session*> v;
    for (Session* p : m_sessions)
        if (p->nRoom == nRoom && nRoom >= 0)
            v.push_back(p);
    return v;
}

void CConfServer::SendRoom(int nRoom, const std::vector<uint8_t>& msg, Session* pExcept)
{
    for (Session* p : Members(nRoom))
        if (p != pExcept)
            Send(p, msg);
}

CConfServer::Session* CConfServer::FindMember(int nRoom, uint16_t wUserID)
{
    for (Session* p : Members(nRoom))
        if (p->info.wUserID == wUserID)
            return p;
    return nullptr;
}

int CConfServer::FindRoom(uint32_t dwID) const
{
    for (size_t i = 0; i < m_rooms.size(); ++i)
        if (m_rooms[i].config.dwID == dwID)
            return int(i);
    return -1;
}

int CConfServer::FindUser(const std::string& strName) const
{
    for (size_t i = 0; i < m_config.m_users.size(); ++i)
        if (m_config.m_users[i].strName == strName)
            return int(i);
    return -1;
}

void CConfServer::FillRoomInfo(int nRoom, RoomInfo& info) const
{
    const RoomState& room = m_rooms[size_t(nRoom)];
    memset(&info, 0, sizeof(info));
    info.ConfID = room.config.dwID;
    CopyText(info.szConfName, sizeof(info.szConfName), room.config.strName);
    info.wMaxUser = room.config.wMaxUser;
    uint16_t n = 0;
    for (Session* p : m_sessions)
        if (p->nRoom == nRoom)
            ++n;
    info.wCurCount = n;
    info.wConfStatus = room.bLocked ? 1 : 0;
    CopyText(info.szServerAddr, sizeof(info.szServerAddr), m_config.m_strAddress);
    info.wServerPort = m_wPort;
    info.bNoPassword = room.config.strPasswordDigest.empty() ? 1 : 0;
}

uint16_t CConfServer::NewGuestID()
{
    // Guests get ids from 0x4000 up, multiples of 8, never one in use.
    for (int tries = 0; tries < 0x1800; ++tries)
    {
        m_wNextGuest = uint16_t(m_wNextGuest < 0x4000 || m_wNextGuest >= 0xFFF8 ? 0x4000 : m_wNextGuest + 8);
        bool bUsed = false;
        for (Session* p : m_sessions)
            if (p->nRoom >= 0 && p->info.wUserID == m_wNextGuest)
                bUsed = true;
        if (!bUsed)
            return m_wNextGuest;
    }
    return 0;
}

void CConfServer::UpdateMode(int nRoom)
{
    RoomState& room = m_rooms[size_t(nRoom)];
    if (room.config.nMode != CONF_MODE_AUTO)
        return;
    int nMode = 0;
    for (Session* p : Members(nRoom))
        if (IsChair(p))
            nMode = 1;
    if (nMode != room.nMode)
    {
        room.nMode = nMode;
        Log("room %u: mode %s", room.config.dwID, nMode ? "chair-controlled" : "free");
        SendRoom(nRoom, CWireWriter(MW_S_CONF_MODE).I32(nMode).Data());
    }
}

void CConfServer::SetSpeak(Session* t, uint8_t bState)
{
    uint8_t bOld = t->info.bSpeakState;
    if (bOld == bState)
        return;
    t->info.bSpeakState = bState;
    int32_t nStream = bState == 2 ? t->info.wUserID : 0;
    if (bState == 2)
        t->info.nAudioStream = nStream;
    SendRoom(t->nRoom,
             CWireWriter(MW_S_SPEAK_STATE).U16(t->info.wUserID).U8(bState).U8(bOld).I32(nStream).Data());
}

void CConfServer::SetLead(Session* t, uint8_t bState)
{
    if (bState == 2)
    {
        // One presenter per room: the current one steps down.
        for (Session* p : Members(t->nRoom))
            if (p != t && p->info.bLeadState == 2)
                SetLead(p, 0);
    }
    uint8_t bOld = t->info.bLeadState;
    if (bOld == bState)
        return;
    t->info.bLeadState = bState;
    SendRoom(t->nRoom, CWireWriter(MW_S_USER_LEAD).U16(t->info.wUserID).U8(bState).U8(bOld).Data());
}

void CConfServer::SetUserType(Session* t, uint8_t bType)
{
    if (t->info.bUserType == bType)
        return;
    t->info.bUserType = bType;
    SendRoom(t->nRoom, CWireWriter(MW_S_USER_TYPE).U16(t->info.wUserID).U8(bType).Data());
    UpdateMode(t->nRoom);
}

void CConfServer::LeaveRoom(Session* p, bool bNotify)
{
    int nRoom = p->nRoom;
    if (nRoom < 0)
        return;
    p->nRoom = -1;
    Log("room %u: %s (%u) left", m_rooms[size_t(nRoom)].config.dwID, p->strName.c_str(), p->info.wUserID);
    if (bNotify)
        SendRoom(nRoom, CWireWriter(MW_S_USER_LOGOUT).U16(p->info.wUserID).Data());
    UpdateMode(nRoom);
}

void CConfServer::OnListRooms(Session* p, CWireReader& r)
{
    uint8_t bMode = r.U8();
    std::string strUser = r.Text();
    std::string strDigest = r.Text();
    uint32_t dwConfID = r.U32();
    std::string strConfDigest = r.Text();
    CWireWriter reply(MW_S_LIST_ROOMS_REPLY);
    int nUser = FindUser(strUser);
    bool bUser = nUser >= 0 && DigestMatches(m_config.m_users[size_t(nUser)].strDigest, strDigest);
    if (!r.Ok())
    {
        reply.I32(-2);
        Send(p, reply.Data());
        return;
    }
    if (bMode == 0 && !bUser)
    {
        Log("room list refused: unknown user or wrong password for '%s'", strUser.c_str());
        reply.I32(MH_ERR_LIST_BAD_USER);
        Send(p, reply.Data());
        return;
    }
    std::vector<RoomInfo> rooms;
    for (size_t i = 0; i < m_rooms.size(); ++i)
    {
        const RoomState& room = m_rooms[i];
        if (dwConfID && room.config.dwID != dwConfID)
            continue;
        if (!bUser && !room.config.bAllowGuests)
            continue;
        if (dwConfID && !room.config.strPasswordDigest.empty() && !strConfDigest.empty() &&
            !DigestMatches(room.config.strPasswordDigest, strConfDigest))
        {
            reply.I32(MH_ERR_LIST_ROOM_PASSWORD);
            Send(p, reply.Data());
            return;
        }
        RoomInfo info;
        FillRoomInfo(int(i), info);
        rooms.push_back(info);
    }
    reply.I32(0).U32(uint32_t(rooms.size()));
    for (const RoomInfo& info : rooms)
        reply.Record(info);
    Send(p, reply.Data());
}

void CConfServer::OnLogin(Session* p, CWireReader& r)
{
    uint32_t dwConfID = r.U32();
    std::string strUser = r.Text();
    std::string strDigest = r.Text();
    uint8_t bKind = r.U8();
    auto Refuse = [&](int nCode, uint16_t wLeft, const char* pszWhy) {
        Log("login of '%s' to room %u refused: %s (0x%X)", strUser.c_str(), dwConfID, pszWhy, nCode);
        Send(p, CWireWriter(MW_S_LOGIN_REPLY).I32(nCode).U16(wLeft).Data());
    };
    if (!r.Ok() || strUser.empty() || strUser.size() >= 64)
        return Refuse(MH_ERR_BAD_USER, 0, "bad request");
    int nRoom = FindRoom(dwConfID);
    if (nRoom < 0)
        return Refuse(MH_ERR_NO_ROOM, 0, "no such room");
    RoomState& room = m_rooms[size_t(nRoom)];
    const std::string& strRoomDigest = room.config.strPasswordDigest;
    int nUser = FindUser(strUser);
    bool bGuest = bKind == MH_KIND_GUEST || bKind == MH_KIND_GUEST_ROOM_PASSWORD;
    if (bGuest)
    {
        if (!room.config.bAllowGuests)
            return Refuse(MH_ERR_NO_GUESTS, 0, "the room admits no guests");
        if (nUser >= 0)
            return Refuse(MH_ERR_BAD_USER, 0, "a guest may not take a user's name");
        if (!strRoomDigest.empty() && !DigestMatches(strRoomDigest, strDigest))
            return Refuse(MH_ERR_ROOM_PASSWORD, 0, "wrong room password");
    }
    else if (bKind == MH_KIND_USER_ROOM_PASSWORD)
    {
        if (nUser < 0)
            return Refuse(MH_ERR_BAD_USER, 0, "unknown user");
        const std::string& strCheck =
            strRoomDigest.empty() ? m_config.m_users[size_t(nUser)].strDigest : strRoomDigest;
        if (!DigestMatches(strCheck, strDigest))
            return Refuse(strRoomDigest.empty() ? MH_ERR_BAD_USER : MH_ERR_ROOM_PASSWORD, 0,
                          "wrong password");
    }
    else if (nUser < 0 || !DigestMatches(m_config.m_users[size_t(nUser)].strDigest, strDigest))
        return Refuse(MH_ERR_BAD_USER, 0, "unknown user or wrong password");

    auto ban = room.bans.find(strUser);
    if (ban != room.bans.end())
    {
        LONG nLeft = LONG(ban->second - GetTickCount());
        if (nLeft > 0)
            return Refuse(MH_ERR_KICKED, uint16_t(std::min<LONG>((nLeft + 999) / 1000, 0xFFFF)),
                          "removed earlier");
        room.bans.erase(ban);
    }
    if (room.bLocked)
        return Refuse(MH_ERR_ROOM_LOCKED, 0, "room locked");

    // The same registered user logging in again replaces the earlier connection in the room.
    LeaveRoom(p, true);
    if (nUser >= 0)
        for (Session* other : Members(nRoom))
            if (other->nUser == nUser)
                LeaveRoom(other, true);
    if (Members(nRoom).size() >= room.config.wMaxUser)
        return Refuse(MH_ERR_ROOM_FULL, 0, "room full");
    uint16_t wUserID = nUser >= 0 ? m_config.m_users[size_t(nUser)].wUserID : NewGuestID();
    if (!wUserID)
        return Refuse(MH_ERR_ROOM_FULL, 0, "no user id left");

    p->nUser = nUser;
    p->strName = strUser;
    p->strLoginDigest = Lower(strDigest);
    memset(&p->info, 0, sizeof(p->info));
    p->info.wUserID = wUserID;
    CopyText(p->info.szUserName, sizeof(p->info.szUserName), strUser);
    p->info.bUserType = nUser >= 0 ? (m_config.m_users[size_t(nUser)].bChair ? 0 : 1) : 2;
    p->info.nGroupID = nUser >= 0 ? m_config.m_users[size_t(nUser)].nGroupID
                                  : (m_config.m_orgs.empty() ? 0 : m_config.m_orgs[0].nGroupID);
    p->info.nOrder = nUser >= 0 ? nUser : 10000 + int32_t(wUserID / 8);
    p->nRoom = nRoom;
    if (nUser < 0 &&
        std::find(room.guestsSeen.begin(), room.guestsSeen.end(), strUser) == room.guestsSeen.end())
        room.guestsSeen.push_back(strUser);
    // The newcomer learns the mode from the login record, the others from an event.
    int nOldMode = room.nMode;
    if (room.config.nMode == CONF_MODE_AUTO && IsChair(p))
        room.nMode = 1;

    ConfLoginInfo login;
    memset(&login, 0, sizeof(login));
    login.dwConfeID = room.config.dwID;
    CopyText(login.szConfName, sizeof(login.szConfName), room.config.strName);
    login.bConfMode = uint8_t(room.nMode);
    login.bLocked = room.bLocked ? 1 : 0;
    login.dwUserNumber = wUserID;
    login.wUserID = wUserID;
    login.bUserType = p->info.bUserType;
    login.bLeadState = 0;
    CopyText(login.szAVServerIP, 16, m_config.m_av.strAddress);
    login.wAVServerPort = m_config.m_av.wPort;
    login.dwAVPassword = m_config.m_av.dwPassword;
    CopyText(login.szWBServerIP, 16, m_config.m_wb.strAddress);
    login.wWBServerPort = m_config.m_wb.wPort;
    login.dwWBPassword = m_config.m_wb.dwPassword;
    CopyText(login.szFTPServerIP, 16, m_config.m_ftp.strAddress);
    login.wFTPServerPort = m_config.m_ftp.wPort;
    CopyText(login.szFTPUserName, sizeof(login.szFTPUserName), m_config.m_strFTPUser);
    CopyText(login.szFTPPassword, sizeof(login.szFTPPassword), m_config.m_strFTPPassword);
    CopyText(login.szScreenServerIP, 16, m_config.m_screen.strAddress);
    login.szScreenServerPort = m_config.m_screen.wPort;
    login.dwScreenPassword = m_config.m_screen.dwPassword;
    CopyText(login.szMediaServerIP, 16, m_config.m_media.strAddress);
    login.wMediaServerPort = m_config.m_media.wPort;
    login.dwMediaPassword = m_config.m_media.dwPassword;
    memcpy(login.byParams, room.abyParams, CP_BLOCK_SIZE);

    CWireWriter reply(MW_S_LOGIN_REPLY);
    reply.I32(0).U16(0).Record(login).Record(room.config.options).U32(uint32_t(m_config.m_orgs.size()));
    for (const OrgNode& org : m_config.m_orgs)
        reply.Record(org);
    std::vector<Session*> members = Members(nRoom);
    reply.U32(uint32_t(members.size()));
    for (Session* m : members)
        reply.Record(m->info);
    Send(p, reply.Data());
    SendRoom(nRoom, CWireWriter(MW_S_USER_LOGIN).Record(p->info).Data(), p);
    if (room.nMode != nOldMode)
        SendRoom(nRoom, CWireWriter(MW_S_CONF_MODE).I32(room.nMode).Data(), p);
    Log("room %u: %s (%u) joined as %s", room.config.dwID, strUser.c_str(), wUserID,
        p->info.bUserType == 0 ? "chair" : (nUser >= 0 ? "attendee" : "guest"));
}

void CConfServer::Handle(Session* p, const std::vector<uint8_t>& msg)
{
    CWireReader r(msg);
    uint16_t wType = r.U16();
    switch (wType)
    {
    case MW_C_HELLO: {
        std::string strVersion = r.Text();
        const std::string& strExpected =
            m_config.m_strClientVersion.empty() ? strVersion : m_config.m_strClientVersion;
        Send(p, CWireWriter(MW_S_HELLO_REPLY).I32(0).Text(strExpected.c_str()).Data());
        return;
    }
    case MW_C_LIST_ROOMS:
        OnListRooms(p, r);
        return;
    case MW_C_ROOM_SERVERS: {
        int nRoom = FindRoom(r.U32());
        CWireWriter reply(MW_S_ROOM_SERVERS_REPLY);
        if (nRoom < 0)
        {
            Send(p, reply.I32(MH_ERR_NO_ROOM).Data());
            return;
        }
        std::vector<ConfServerRoomServer> servers = m_rooms[size_t(nRoom)].config.servers;
        if (servers.empty())
            servers.push_back(
                ConfServerRoomServer{m_rooms[size_t(nRoom)].config.strName, m_config.m_strAddress, 0});
        reply.I32(0).U32(uint32_t(servers.size()));
        for (const ConfServerRoomServer& s : servers)
        {
            RoomServerInfo info;
            memset(&info, 0, sizeof(info));
            CopyText(info.szName, sizeof(info.szName), s.strName);
            CopyText(info.szAddress, sizeof(info.szAddress), s.strAddress);
            info.wPort = s.wPort ? s.wPort : m_wPort;
            info.dwConfID = m_rooms[size_t(nRoom)].config.dwID;
            reply.Record(info);
        }
        Send(p, reply.Data());
        return;
    }
    case MW_C_LOGIN:
        OnLogin(p, r);
        return;
    case MW_C_CHANGE_PASSWORD: {
        std::string strUser = r.Text(), strOld = r.Text(), strNew = r.Text(), strRepeat = r.Text();
        int nResult = -1;
        int nUser = FindUser(strUser);
        // Only the user logged in on this connection changes his own password.
        if (r.Ok() && nUser >= 0 && p->nUser == nUser)
        {
            ConfServerUser& user = m_config.m_users[size_t(nUser)];
            if (!DigestMatches(user.strDigest, strOld))
                nResult = MH_ERR_OLD_PASSWORD;
            else if (Lower(strNew) != Lower(strRepeat) || strNew.size() != 32)
                nResult = MH_ERR_PASSWORD_MISMATCH;
            else
            {
                user.strDigest = Lower(strNew);
                nResult = 0;
            }
        }
        Log("password change of '%s': %d", strUser.c_str(), nResult);
        Send(p, CWireWriter(MW_S_PASSWORD_CHANGED).I32(nResult).Data());
        return;
    }
    case MW_C_UPGRADE: {
        const UpgradeInfo& info = m_config.m_upgrade;
        Send(p, CWireWriter(MW_S_UPGRADE_REPLY).I32(info.bOffered ? 1 : 0).Record(info).Data());
        return;
    }
    default:
        break;
    }

    // Everything else acts in the room the connection is in.
    int nRoom = p->nRoom;
    if (nRoom < 0)
    {
        if (wType == MW_C_DISMISS)
            Send(p, CWireWriter(MW_S_DISMISS_REPLY).I32(0).Data());
        else if (wType == MW_C_ATTENDANCE)
            Send(p, CWireWriter(MW_S_ATTENDANCE_REPLY).I32(-1).Data());
        return;
    }
    RoomState& room = m_rooms[size_t(nRoom)];
    auto ChairOnly = [&]() {
        if (IsChair(p))
            return true;
        Log("room %u: %s is not a chair: refused", room.config.dwID, p->strName.c_str());
        Send(p, CWireWriter(MW_S_CHAIR_ERROR).Data());
        return false;
    };
    switch (wType)
    {
    case MW_C_LOGOUT:
        LeaveRoom(p, true);
        break;
    case MW_C_UPDATE_DEVICE: {
        uint8_t b[6];
        if (!r.Bytes(b, 6))
            break;
        p->info.bAudio = b[0];
        p->info.bVideoMask = b[1];
        p->info.bVideoCount = b[2];
        p->info.bDevice = b[3];
        SendRoom(nRoom, CWireWriter(MW_S_USER_UPDATE).Record(p->info).Data());
        break;
    }
    case MW_C_OBTAIN_LEADING:
        if (p->info.bLeadState != 2)
            SetLead(p, IsFree(nRoom) || IsChair(p) ? 2 : 1);
        break;
    case MW_C_ABANDON_LEADING:
        SetLead(p, 0);
        break;
    case MW_C_AWARD_LEADING: {
        uint16_t wUser = r.U16();
        uint8_t bStatus = r.U8();
        Session* t = FindMember(nRoom, wUser);
        if (r.Ok() && t && ChairOnly())
            SetLead(t, bStatus ? 2 : 0);
        break;
    }
    case MW_C_OBTAIN_CHAIR: {
        std::string strDigest = r.Text();
        if (r.Ok() && DigestMatches(room.config.strChairDigest, strDigest))
            SetUserType(p, 0);
        else
        {
            Log("room %u: chair refused to %s", room.config.dwID, p->strName.c_str());
            Send(p, CWireWriter(MW_S_CHAIR_ERROR).Data());
        }
        break;
    }
    case MW_C_ABANDON_CHAIR:
        if (IsChair(p))
            SetUserType(p, p->nUser >= 0 ? 1 : 2);
        break;
    case MW_C_LOCK: {
        uint8_t bLock = r.U8();
        if (!r.Ok() || !ChairOnly())
            break;
        room.bLocked = bLock != 0;
        Log("room %u %s by %s", room.config.dwID, bLock ? "locked" : "unlocked", p->strName.c_str());
        SendRoom(nRoom, CWireWriter(MW_S_LOCK).U8(bLock ? 1 : 0).Data());
        break;
    }
    case MW_C_KICK: {
        uint16_t wUser = r.U16();
        uint16_t wMinutes = r.U16();
        std::string strReason = r.Text();
        Session* t = FindMember(nRoom, wUser);
        if (!r.Ok() || !t || t == p || !ChairOnly())
            break;
        Log("room %u: %s removed %s for %u minutes", room.config.dwID, p->strName.c_str(), t->strName.c_str(),
            wMinutes);
        if (wMinutes)
            room.bans[t->strName] = GetTickCount() + DWORD(wMinutes) * 60000u;
        Send(t, CWireWriter(MW_S_KICKED).U16(wMinutes).Text(strReason.c_str()).Data());
        LeaveRoom(t, true);
        break;
    }
    case MW_C_SEND_DATA: {
        uint16_t wTarget = r.U16();
        uint16_t wCode = r.U16();
        if (!r.Ok() || r.Left() > 0xFFFF)
            break;
        CWireWriter out(MW_S_DATA);
        out.U16(wTarget).U16(p->info.wUserID).U16(wCode).Bytes(r.Here(), r.Left());
        for (Session* m : Members(nRoom))
        {
            if (m == p)
                continue; // never back to the sender
            bool bTo = wTarget == 0 || (wTarget == 1 && (IsChair(m) || m->info.bLeadState == 2)) ||
                       (wTarget > 1 && m->info.wUserID == (wTarget & ~7));
            if (bTo)
                Send(m, out.Data());
        }
        break;
    }
    case MW_C_RECV_VIDEO: {
        uint16_t wMedia = r.U16();
        if (!r.Ok())
            break;
        Session* owner = FindMember(nRoom, uint16_t(wMedia & ~7));
        uint8_t bBit = uint8_t(1u << (wMedia & 7));
        int nResult = 0;
        if (!owner || !(owner->info.bVideoMask & bBit))
            nResult = MH_ERR_NO_VIDEO;
        else if (!IsFree(nRoom) && !IsChair(p) && p->info.bLeadState != 2 &&
                 !(owner->info.bBroadcastMask & bBit))
            nResult = MH_ERR_NOT_ALLOWED;
        Send(p, CWireWriter(MW_S_VIDEO_RESULT).U16(wMedia).I32(nResult).I32(nResult ? 0 : wMedia).Data());
        break;
    }
    case MW_C_BROADCAST_VIDEO: {
        uint16_t wMedia = r.U16();
        uint8_t bOn = r.U8();
        if (!r.Ok())
            break;
        Session* owner = FindMember(nRoom, uint16_t(wMedia & ~7));
        uint8_t bBit = uint8_t(1u << (wMedia & 7));
        int nResult = 0;
        if (!IsFree(nRoom) && !IsChair(p) && p->info.bLeadState != 2)
            nResult = MH_ERR_NOT_ALLOWED;
        else if (!owner || (bOn && !(owner->info.bVideoMask & bBit)))
            nResult = MH_ERR_NO_VIDEO;
        if (nResult)
        {
            Send(p, CWireWriter(MW_S_BROADCAST_VIDEO).U16(wMedia).I32(nResult).U8(bOn).I32(0).Data());
            break;
        }
        owner->info.bBroadcastMask =
            bOn ? uint8_t(owner->info.bBroadcastMask | bBit) : uint8_t(owner->info.bBroadcastMask & ~bBit);
        SendRoom(nRoom,
                 CWireWriter(MW_S_BROADCAST_VIDEO).U16(wMedia).I32(0).U8(bOn).I32(bOn ? wMedia : 0).Data());
        break;
    }
    case MW_C_REQUEST_SPEAK: {
        uint8_t bApply = r.U8();
        if (!r.Ok())
            break;
        if (!bApply)
        {
            SetSpeak(p, 0);
            break;
        }
        if (p->info.bSpeakState == 2)
            break;
        int nSpeakers = 0;
        for (Session* m : Members(nRoom))
            if (m->info.bSpeakState == 2)
                ++nSpeakers;
        uint16_t wMax = room.config.options.wMaxSpeakers;
        bool bRoom = wMax == 0 || nSpeakers < wMax;
        SetSpeak(p, (IsFree(nRoom) || IsChair(p)) && bRoom ? 2 : 1);
        break;
    }
    case MW_C_AWARD_SPEAK: {
        uint16_t wUser = r.U16();
        uint8_t bStatus = r.U8();
        Session* t = FindMember(nRoom, wUser);
        if (r.Ok() && t && ChairOnly())
            SetSpeak(t, bStatus > 2 ? 2 : bStatus);
        break;
    }
    case MW_C_SET_PARAM: {
        uint16_t wID = r.U16();
        uint8_t bNotify = r.U8();
        size_t n = r.Left();
        if (!r.Ok() || wID + n > CP_BLOCK_SIZE)
            break;
        memcpy(room.abyParams + wID, r.Here(), n);
        if (bNotify)
            SendRoom(nRoom, CWireWriter(MW_S_CONF_PARAM).U16(wID).Bytes(r.Here(), n).Data());
        break;
    }
    case MW_C_SET_USER_DATA: {
        uint16_t wUser = r.U16();
        uint16_t wOffset = r.U16();
        uint8_t bNotify = r.U8();
        size_t n = r.Left();
        Session* t = FindMember(nRoom, wUser);
        if (!r.Ok() || !t || wOffset + n > sizeof(t->info.abyUserData))
            break;
        memcpy(t->info.abyUserData + wOffset, r.Here(), n);
        if (bNotify)
            SendRoom(nRoom, CWireWriter(MW_S_USER_UPDATE).Record(t->info).Data());
        break;
    }
    case MW_C_DISMISS: {
        std::string strUser = r.Text(), strDigest = r.Text();
        bool bOk = r.Ok() && IsChair(p) && strUser == p->strName && Lower(strDigest) == p->strLoginDigest;
        if (bOk)
        {
            Log("room %u dismissed by %s", room.config.dwID, p->strName.c_str());
            // The members were told by a data message; they leave without further events.
            for (Session* m : Members(nRoom))
                m->nRoom = -1;
            room.bLocked = room.config.bLocked;
            room.nMode = room.config.nMode == CONF_MODE_CHAIR ? 1 : 0;
            memset(room.abyParams, 0, sizeof(room.abyParams));
        }
        Send(p, CWireWriter(MW_S_DISMISS_REPLY).I32(bOk ? 1 : 0).Data());
        break;
    }
    case MW_C_ATTENDANCE: {
        std::string strUser = r.Text(), strDigest = r.Text();
        uint32_t dwConfID = r.U32();
        CWireWriter reply(MW_S_ATTENDANCE_REPLY);
        if (!r.Ok() || dwConfID != room.config.dwID || strUser != p->strName ||
            Lower(strDigest) != p->strLoginDigest)
        {
            Send(p, reply.I32(-1).Data());
            break;
        }
        std::vector<AttendanceRecord> records;
        auto Add = [&](uint32_t dwID, const std::string& strName, uint8_t bRole) {
            AttendanceRecord rec;
            memset(&rec, 0, sizeof(rec));
            rec.dwUserID = dwID;
            CopyText(rec.szName, sizeof(rec.szName), strName);
            rec.bRole = bRole;
            for (Session* m : Members(nRoom))
                if (m->strName == strName)
                {
                    rec.bPresent = 1;
                    rec.bRole = IsChair(m) ? 0 : bRole;
                }
            records.push_back(rec);
        };
        for (const ConfServerUser& u : m_config.m_users)
            Add(u.wUserID, u.strName, u.bChair ? 0 : 1);
        for (const std::string& guest : room.guestsSeen)
        {
            uint32_t dwID = 0;
            for (Session* m : Members(nRoom))
                if (m->strName == guest)
                    dwID = m->info.wUserID;
            Add(dwID, guest, 2);
        }
        reply.I32(0).U32(uint32_t(records.size()));
        for (const AttendanceRecord& rec : records)
            reply.Record(rec);
        Send(p, reply.Data());
        break;
    }
    default:
        Log("unknown message type %u from %s", wType, p->strName.c_str());
        break;
    }
}
