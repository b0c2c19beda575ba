// CConfServer's conference rules: rooms, logins, the chair, speaking and the relay of data messages.
#include "ConfServer.h"

#include <string.h>
#include <algorithm>
#include <cctype>

namespace
{
// How long a member whose connection was lost may come back into a locked room.
const DWORD kRejoinMs = 10 * 60 * 1000;

// Reasons given with a kicked event that no chair sent.
const char kReplacedReason[] = "logged in again from another place";
const char kDismissedReason[] = "the conference was dismissed";

std::string Lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values,
    // which the C library does not allow.
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Digests are compared without case; an empty configured digest never matches.
bool DigestMatches(const std::string& strConfigured, const std::string& strGiven)
{
    // Only the given digest is lowered; configured digests are already stored lowercase by
    // PasswordDigest.
    return !strConfigured.empty() && strConfigured == Lower(strGiven);
}

// A random access number, never 0: the system's random source, or (without it) the tick and a counter mixed.
uint32_t RandomAccess()
{
    typedef BOOLEAN(WINAPI * PFN_GenRandom)(PVOID, ULONG);
    // Looked up once, at the first call, as a function-local static. If the lookup fails the
    // pointer is null and every call uses the fallback below.
    static PFN_GenRandom s_pfnGen = reinterpret_cast<PFN_GenRandom>(
        reinterpret_cast<void (*)()>(GetProcAddress(LoadLibraryA("advapi32.dll"), "SystemFunction036")));
    static volatile LONG s_lCounter = 0;
    uint32_t dw = 0;
    if (s_pfnGen == NULL || !s_pfnGen(&dw, sizeof(dw)))
    {
        // The interlocked counter makes two calls within the same tick differ. The shifts and the
        // multiply then spread those differences over all 32 bits.
        dw = GetTickCount() ^ (uint32_t(InterlockedIncrement(&s_lCounter)) * 2654435761u);
        dw ^= dw >> 15;
        dw *= 0x2C1B3C6Du;
        dw ^= dw >> 12;
    }
    // A result of 0 is mapped to 1.
    return dw != 0 ? dw : 1;
}
} // namespace


void CConfServer::FillRoomInfo(int nRoom, RoomInfo& info) const
{
    // The member count is taken by scanning every session for this room index. The address is the
    // configured one, but the port is the port actually listened on, which can differ from the
    // configured port when Start was given 0.
    const RoomState& room = m_rooms[size_t(nRoom)];
    memset(&info, 0, sizeof(info));
    info.ConfID = room.config.dwID;
    MwCopyText(info.szConfName, sizeof(info.szConfName), room.config.strName);
    info.wMaxUser = room.config.wMaxUser;
    uint16_t n = 0;
    for (Session* p : m_sessions)
        if (p->nRoom == nRoom)
            ++n;
    info.wCurCount = n;
    info.wConfStatus = room.bLocked ? 1 : 0;
    MwCopyText(info.szServerAddr, sizeof(info.szServerAddr), m_config.m_strAddress);
    info.wServerPort = m_wPort;
    // 1 tells the client that the room asks for no password.
    info.bNoPassword = room.config.strPasswordDigest.empty() ? 1 : 0;
}

uint16_t CConfServer::NewGuestID()
{
    // Guests get ids from 0x4000 up, multiples of 8, never one in use.
    for (int tries = 0; tries < 0x1800; ++tries)
    {
        // m_wNextGuest persists between calls, so ids rotate: after 0x4008 the next call tries
        // 0x4010. From 0xFFF8, and on the first call from 0, it goes back to 0x4000. The 0x1800
        // tries equal the 6144 multiples of 8 from 0x4000 to 0xFFF8, so each candidate is tried
        // once. 0 means all are taken, and OnLogin reports that as a full room.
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
    // Rooms configured as chair or free never change mode. An auto room is chair-controlled while
    // any member is a chair.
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
        // The event goes out only when the mode really changes.
        SendRoom(nRoom, MwEncode(MwConfMode{nMode}));
        // Requests that waited for a chair who is gone are settled as a free room settles them.
        if (nMode == 0)
            GrantWaiting(nRoom);
    }
}

void CConfServer::SetSpeak(Session* t, uint8_t bState)
{
    uint8_t bOld = t->info.bSpeakState;
    // Repeating the current state does nothing, so no duplicate events are sent. States run 0
    // none, 1 waiting for the chair, 2 speaking.
    if (bOld == bState)
        return;
    t->info.bSpeakState = bState;
    // A speaker's audio stream is its user id. The event carries 0 for any other state.
    int32_t nStream = bState == 2 ? t->info.wUserID : 0;
    if (bState == 2)
        t->info.nAudioStream = nStream;
    SendRoom(t->nRoom, MwEncode(MwSpeakState{t->info.wUserID, bState, bOld, nStream}));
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
    SendRoom(t->nRoom, MwEncode(MwUserLead{t->info.wUserID, bState, bOld}));
}

void CConfServer::SetUserType(Session* t, uint8_t bType)
{
    // Types are 0 chair, 1 registered attendee and 2 guest. The type event goes out before any
    // mode change that UpdateMode announces.
    if (t->info.bUserType == bType)
        return;
    t->info.bUserType = bType;
    SendRoom(t->nRoom, MwEncode(MwUserType{t->info.wUserID, bType}));
    UpdateMode(t->nRoom);
}

void CConfServer::LeaveRoom(Session* p, bool bNotify)
{
    int nRoom = p->nRoom;
    if (nRoom < 0)
        return;
    // nRoom is cleared before the events go out and before the parameters and mode are handled, so
    // the leaver is already out of the room. For example, UpdateMode counts only the chairs who
    // remain. With bNotify false only the logout event is skipped.
    p->nRoom = -1;
    Log("room %u: %s (%u) left", m_rooms[size_t(nRoom)].config.dwID, p->strName.c_str(), p->info.wUserID);
    if (bNotify)
        SendRoom(nRoom, MwEncode(MwUserLogout{p->info.wUserID}));
    ClearOwnedParams(nRoom, p->info.wUserID);
    UpdateMode(nRoom);
}

void CConfServer::ClearOwnedParams(int nRoom, uint16_t wUserID)
{
    // Both blocks start with the owner's user id; a block left behind would show a share nobody sends.
    static const struct
    {
        uint16_t wID;
        uint16_t wSize;
    } owned[] = {{CP_SCREEN_BROADCAST, 6}, {CP_MEDIA_SHARE, 7}};
    RoomState& room = m_rooms[size_t(nRoom)];
    for (const auto& param : owned)
    {
        uint8_t* pBlock = room.abyParams + param.wID;
        // The owner id is stored little-endian in the first two bytes. It is compared with the low
        // three bits masked, so a block owned by a media id such as 0x4003 counts for user 0x4000.
        // Blocks with owner 0 are left alone.
        uint16_t wOwner = uint16_t(pBlock[0] | (pBlock[1] << 8));
        if (wOwner == 0 || (wOwner & ~7) != (wUserID & ~7))
            continue;
        memset(pBlock, 0, param.wSize);
        Log("room %u: parameter %u of %u cleared", room.config.dwID, param.wID, wUserID);
        // The zeroed block is broadcast so that members drop the share.
        SendRoom(nRoom, MwEncode(MwConfParam{param.wID, WireBytes(param.wSize, 0)}));
    }
}

void CConfServer::GrantWaiting(int nRoom)
{
    // The current speakers and any presenter are counted before members are walked in order. With
    // wMaxSpeakers 4, three speaking and two waiting, the first waiting member speaks and the
    // second keeps waiting. A limit of 0 means no limit.
    uint16_t wMax = m_rooms[size_t(nRoom)].config.options.wMaxSpeakers;
    std::vector<Session*> members = Members(nRoom);
    int nSpeakers = 0;
    bool bPresenter = false;
    for (Session* p : members)
    {
        nSpeakers += p->info.bSpeakState == 2 ? 1 : 0;
        bPresenter = bPresenter || p->info.bLeadState == 2;
    }
    for (Session* p : members)
    {
        if (p->info.bSpeakState == 1 && (wMax == 0 || nSpeakers < wMax))
        {
            SetSpeak(p, 2);
            ++nSpeakers;
        }
        // One presenter: the first waiting request is granted, the others are answered with no role.
        if (p->info.bLeadState == 1)
        {
            SetLead(p, bPresenter ? 0 : 2);
            bPresenter = true;
        }
    }
}

// Handle picks the first entry whose message type matches. The second field marks commands
// accepted only from a connection in a room; Dismiss and Attendance do their own room check.
const CConfServer::Handler CConfServer::s_handlers[] = {
    {MwHandler<&CConfServer::OnHello>(), false},
    {MwHandler<&CConfServer::OnListRooms>(), false},
    {MwHandler<&CConfServer::OnRoomServers>(), false},
    {MwHandler<&CConfServer::OnLogin>(), false},
    {MwHandler<&CConfServer::OnChangePassword>(), false},
    {MwHandler<&CConfServer::OnUpgrade>(), false},
    {MwHandler<&CConfServer::OnDismiss>(), false},    // refused outside a room
    {MwHandler<&CConfServer::OnAttendance>(), false}, // refused outside a room
    {MwHandler<&CConfServer::OnLogout>(), true},
    {MwHandler<&CConfServer::OnUpdateDevice>(), true},
    {MwHandler<&CConfServer::OnObtainLeading>(), true},
    {MwHandler<&CConfServer::OnAbandonLeading>(), true},
    {MwHandler<&CConfServer::OnAwardLeading>(), true},
    {MwHandler<&CConfServer::OnObtainChair>(), true},
    {MwHandler<&CConfServer::OnAbandonChair>(), true},
    {MwHandler<&CConfServer::OnLock>(), true},
    {MwHandler<&CConfServer::OnKick>(), true},
    {MwHandler<&CConfServer::OnSendData>(), true},
    {MwHandler<&CConfServer::OnRecvVideo>(), true},
    {MwHandler<&CConfServer::OnBroadcastVideo>(), true},
    {MwHandler<&CConfServer::OnRequestSpeak>(), true},
    {MwHandler<&CConfServer::OnAwardSpeak>(), true},
    {MwHandler<&CConfServer::OnSetParam>(), true},
    {MwHandler<&CConfServer::OnSetUserData>(), true},
};

void CConfServer::Handle(Session* p, const std::vector<uint8_t>& msg)
{
    uint16_t wType = MwTypeOf(msg);
    for (const Handler& h : s_handlers)
    {
        if (h.handler.wType != wType)
            continue;
        // Such a command is dropped without a reply.
        if (h.bInRoom && p->nRoom < 0)
            return; // a room's command from outside any room
        h.handler.pfnCall(*this, p, msg);
        return;
    }
    // Unknown types are logged only for connections in a room.
    if (p->nRoom >= 0)
        Log("unknown message type %u from %s", wType, p->strName.c_str());
}

// Returns whether the caller may act. Callers put it last in their condition, so a malformed
// request or a missing target is dropped without a chair error.
bool CConfServer::ChairOnly(Session* p)
{
    if (IsChair(p))
        return true;
    Log("room %u: %s is not a chair: refused", RoomOf(p).config.dwID, p->strName.c_str());
    Send(p, MwEncode(MwChairError()));
    return false;
}

void CConfServer::OnHello(Session* p, const MwHello& m, bool)
{
    MwHelloReply reply;
    // With no ClientVersion configured, the client's own version is echoed back.
    reply.strVersion = m_config.m_strClientVersion.empty() ? m.strVersion : m_config.m_strClientVersion;
    Send(p, MwEncode(reply));
}

void CConfServer::OnListRooms(Session* p, const MwListRooms& m, bool bOk)
{
    MwListRoomsReply reply;
    int nUser = FindUser(m.strUser);
    bool bUser = nUser >= 0 && DigestMatches(m_config.m_users[size_t(nUser)].strDigest, m.strDigest);
    if (!bOk)
    {
        // The user lookup runs before this, but a request that failed to decode gets -2 and
        // nothing else.
        reply.nResult = -2;
        Send(p, MwEncode(reply));
        return;
    }
    // Not a user: a guest who gives a room's password (the login of kind 2) sees the rooms it opens.
    bool bRoomGuest = false;
    // A guest must use a name that no registered user has, so a registered name with a wrong
    // password can never pass as a room guest.
    if (m.bMode == 0 && !bUser && nUser < 0)
        for (const RoomState& room : m_rooms)
            if (room.config.bAllowGuests && DigestMatches(room.config.strPasswordDigest, m.strDigest))
                bRoomGuest = true;
    // Only mode 0 demands credentials. Other modes list the rooms that admit guests, or every room
    // for a matching user.
    if (m.bMode == 0 && !bUser && !bRoomGuest)
    {
        Log("room list refused: unknown user or wrong password for '%s'", m.strUser.c_str());
        reply.nResult = MH_ERR_LIST_BAD_USER;
        Send(p, MwEncode(reply));
        return;
    }
    for (size_t i = 0; i < m_rooms.size(); ++i)
    {
        const RoomState& room = m_rooms[i];
        // A nonzero dwConfID restricts the list to that one room.
        if (m.dwConfID && room.config.dwID != m.dwConfID)
            continue;
        if (!bUser && !room.config.bAllowGuests)
            continue;
        if (bRoomGuest && !DigestMatches(room.config.strPasswordDigest, m.strDigest))
            continue;
        // A wrong room password fails the whole request, while an empty one skips this check.
        if (m.dwConfID && !room.config.strPasswordDigest.empty() && !m.strConfDigest.empty() &&
            !DigestMatches(room.config.strPasswordDigest, m.strConfDigest))
        {
            reply.nResult = MH_ERR_LIST_ROOM_PASSWORD;
            Send(p, MwEncode(reply));
            return;
        }
        RoomInfo info;
        FillRoomInfo(int(i), info);
        reply.records.push_back(info);
    }
    Send(p, MwEncode(reply));
}

void CConfServer::OnRoomServers(Session* p, const MwRoomServers& m, bool)
{
    int nRoom = FindRoom(m.dwConfID);
    MwRoomServersReply reply;
    if (nRoom < 0)
    {
        reply.nResult = MH_ERR_NO_ROOM;
        Send(p, MwEncode(reply));
        return;
    }
    const ConfServerRoom& room = m_rooms[size_t(nRoom)].config;
    std::vector<ConfServerRoomServer> servers = room.servers;
    // A room without configured servers gets one record: the room name, the conference address and
    // the listening port.
    if (servers.empty())
        servers.push_back(ConfServerRoomServer{room.strName, m_config.m_strAddress, 0});
    for (const ConfServerRoomServer& s : servers)
    {
        RoomServerInfo info;
        memset(&info, 0, sizeof(info));
        MwCopyText(info.szName, sizeof(info.szName), s.strName);
        MwCopyText(info.szAddress, sizeof(info.szAddress), s.strAddress);
        // A port of 0 is replaced by the server's listening port.
        info.wPort = s.wPort ? s.wPort : m_wPort;
        info.dwConfID = room.dwID;
        reply.records.push_back(info);
    }
    Send(p, MwEncode(reply));
}

// Returns 0 to admit, otherwise an error code with pszWhy set. wLeft is set only for a ban.
// Credentials are checked first, then bans, then the lock.
int CConfServer::CheckLogin(const MwLogin& m, int nRoom, int nUser, uint16_t& wLeft, const char*& pszWhy)
{
    RoomState& room = m_rooms[size_t(nRoom)];
    const std::string& strRoomDigest = room.config.strPasswordDigest;
    auto Refuse = [&](int nCode, const char* psz) {
        pszWhy = psz;
        return nCode;
    };
    // Guests need the room password only when the room has one, and may not use a registered name.
    bool bGuest = m.bKind == MH_KIND_GUEST || m.bKind == MH_KIND_GUEST_ROOM_PASSWORD;
    if (bGuest)
    {
        if (!room.config.bAllowGuests)
            return Refuse(MH_ERR_NO_GUESTS, "the room admits no guests");
        if (nUser >= 0)
            return Refuse(MH_ERR_BAD_USER, "a guest may not take a user's name");
        if (!strRoomDigest.empty() && !DigestMatches(strRoomDigest, m.strDigest))
            return Refuse(MH_ERR_ROOM_PASSWORD, "wrong room password");
    }
    else if (m.bKind == MH_KIND_USER_ROOM_PASSWORD)
    {
        if (nUser < 0)
            return Refuse(MH_ERR_BAD_USER, "unknown user");
        // With this kind the room password stands in for the user's own password, unless the room
        // has none.
        const std::string& strCheck =
            strRoomDigest.empty() ? m_config.m_users[size_t(nUser)].strDigest : strRoomDigest;
        if (!DigestMatches(strCheck, m.strDigest))
            return Refuse(strRoomDigest.empty() ? MH_ERR_BAD_USER : MH_ERR_ROOM_PASSWORD, "wrong password");
    }
    else if (nUser < 0 || !DigestMatches(m_config.m_users[size_t(nUser)].strDigest, m.strDigest))
        return Refuse(MH_ERR_BAD_USER, "unknown user or wrong password");

    auto ban = room.bans.find(m.strUser);
    if (ban != room.bans.end())
    {
        // The signed difference stays right when the tick count wraps. The remaining time is
        // rounded up to whole seconds, so 61,500 ms left reports 62, with 65535 as the cap.
        LONG nLeft = LONG(ban->second - GetTickCount());
        if (nLeft > 0)
        {
            wLeft = uint16_t(std::min<LONG>((nLeft + 999) / 1000, 0xFFFF));
            return Refuse(MH_ERR_KICKED, "removed earlier");
        }
        // An expired ban is removed on the first login that finds it.
        room.bans.erase(ban);
    }
    if (room.bLocked)
    {
        // A member whose connection was lost in the last ten minutes comes back into the locked room.
        auto lost = room.lost.find(m.strUser);
        // The unsigned tick subtraction stays correct across the counter's wrap.
        if (lost == room.lost.end() || GetTickCount() - lost->second > kRejoinMs)
            return Refuse(MH_ERR_ROOM_LOCKED, "room locked");
    }
    return 0;
}

void CConfServer::Seat(Session* p, const MwLogin& m, int nRoom, int nUser, uint16_t wUserID)
{
    RoomState& room = m_rooms[size_t(nRoom)];
    // Seat runs only after every check has passed; it overwrites the whole info record.
    p->nUser = nUser;
    p->strName = m.strUser;
    p->strLoginDigest = Lower(m.strDigest);
    memset(&p->info, 0, sizeof(p->info));
    p->info.wUserID = wUserID;
    MwCopyText(p->info.szUserName, sizeof(p->info.szUserName), m.strUser);
    p->info.bUserType = nUser >= 0 ? (m_config.m_users[size_t(nUser)].bChair ? 0 : 1) : 2;
    p->info.nGroupID = nUser >= 0 ? m_config.m_users[size_t(nUser)].nGroupID
                                  : (m_config.m_orgs.empty() ? 0 : m_config.m_orgs[0].nGroupID);
    // Users sort by their place in the configuration and guests after them. Guest 0x4008 (16392)
    // gets 10000 + 2049 = 12049.
    p->info.nOrder = nUser >= 0 ? nUser : 10000 + int32_t(wUserID / 8);
    p->nRoom = nRoom;
    // Each login draws fresh screen and media access numbers.
    p->dwScreenAccess = RandomAccess();
    p->dwMediaAccess = RandomAccess();
    room.lost.erase(m.strUser);
    // Each name is recorded once, for the attendance list.
    if (std::find(room.membersSeen.begin(), room.membersSeen.end(), m.strUser) == room.membersSeen.end())
        room.membersSeen.push_back(m.strUser);
}

ConfLoginInfo CConfServer::LoginInfoOf(const Session* p) const
{
    const RoomState& room = m_rooms[size_t(p->nRoom)];
    ConfLoginInfo login;
    memset(&login, 0, sizeof(login));
    login.dwConfeID = room.config.dwID;
    MwCopyText(login.szConfName, sizeof(login.szConfName), room.config.strName);
    // The newcomer learns the room's current mode and lock state from this record.
    login.bConfMode = uint8_t(room.nMode);
    login.bLocked = room.bLocked ? 1 : 0;
    login.dwUserNumber = p->info.wUserID;
    login.wUserID = p->info.wUserID;
    login.bUserType = p->info.bUserType;
    login.bLeadState = 0;
    struct Endpoint
    {
        const ConfServerEndpoint& from;
        char* pszAddress;
        uint16_t* pwPort;
        uint32_t* pdwPassword; // null: the record has no password for it
    };
    const Endpoint endpoints[] = {
        {m_config.m_av, login.szAVServerIP, &login.wAVServerPort, &login.dwAVPassword},
        {m_config.m_wb, login.szWBServerIP, &login.wWBServerPort, &login.dwWBPassword},
        {m_config.m_ftp, login.szFTPServerIP, &login.wFTPServerPort, nullptr},
        {m_config.m_screen, login.szScreenServerIP, &login.szScreenServerPort, &login.dwScreenPassword},
        {m_config.m_media, login.szMediaServerIP, &login.wMediaServerPort, &login.dwMediaPassword},
    };
    for (const Endpoint& e : endpoints)
    {
        // The configured addresses are at most 15 characters, so they fit these 16-byte fields.
        MwCopyText(e.pszAddress, 16, e.from.strAddress);
        *e.pwPort = e.from.wPort;
        if (e.pdwPassword)
            *e.pdwPassword = e.from.dwPassword;
    }
    // These overwrite the configured screen and media passwords with this session's own access
    // numbers.
    login.dwScreenPassword = p->dwScreenAccess;
    login.dwMediaPassword = p->dwMediaAccess;
    MwCopyText(login.szFTPUserName, sizeof(login.szFTPUserName), m_config.m_strFTPUser);
    MwCopyText(login.szFTPPassword, sizeof(login.szFTPPassword), m_config.m_strFTPPassword);
    // The stored parameter block gives the newcomer the parameters set before it came.
    memcpy(login.byParams, room.abyParams, CP_BLOCK_SIZE);
    return login;
}

void CConfServer::OnLogin(Session* p, const MwLogin& m, bool bOk)
{
    auto Refuse = [&](int nCode, uint16_t wLeft, const char* pszWhy) {
        Log("login of '%s' to room %u refused: %s (0x%X)", m.strUser.c_str(), m.dwConfID, pszWhy, nCode);
        MwLoginReply reply;
        reply.nResult = nCode;
        reply.wLeftTime = wLeft;
        Send(p, MwEncode(reply));
    };
    if (!bOk || m.strUser.empty() || m.strUser.size() >= 64)
        return Refuse(MH_ERR_BAD_USER, 0, "bad request");
    int nRoom = FindRoom(m.dwConfID);
    if (nRoom < 0)
        return Refuse(MH_ERR_NO_ROOM, 0, "no such room");
    RoomState& room = m_rooms[size_t(nRoom)];
    int nUser = FindUser(m.strUser);
    uint16_t wLeft = 0;
    const char* pszWhy = "";
    if (int nCode = CheckLogin(m, nRoom, nUser, wLeft, pszWhy))
        return Refuse(nCode, wLeft, pszWhy);

    // A guest name already in use in the room is refused. A registered name instead replaces the
    // earlier connection below.
    if (nUser < 0)
        for (Session* other : Members(nRoom))
            if (other != p && other->strName == m.strUser)
                return Refuse(MH_ERR_BAD_USER, 0, "a guest of that name is in the room");
    // The same registered user logging in again replaces the earlier connection in the room, which is told.
    LeaveRoom(p, true);
    if (nUser >= 0)
        for (Session* other : Members(nRoom))
            if (other->nUser == nUser)
            {
                Log("room %u: %s logged in again: the earlier connection is replaced", room.config.dwID,
                    m.strUser.c_str());
                // The kicked event goes out before LeaveRoom, so the replaced connection hears the
                // reason while the others get a logout.
                Send(other, MwEncode(MwKicked{0, kReplacedReason}));
                LeaveRoom(other, true);
            }
    // The size is checked after the replacement, so a user coming back does not count twice. A
    // MaxUsers of 0 admits nobody.
    if (Members(nRoom).size() >= room.config.wMaxUser)
        return Refuse(MH_ERR_ROOM_FULL, 0, "room full");
    uint16_t wUserID = nUser >= 0 ? m_config.m_users[size_t(nUser)].wUserID : NewGuestID();
    if (!wUserID)
        return Refuse(MH_ERR_ROOM_FULL, 0, "no user id left");
    Seat(p, m, nRoom, nUser, wUserID);
    // The newcomer learns the mode from the login record, the others from an event.
    int nOldMode = room.nMode;
    // The mode is set directly rather than through UpdateMode, which would send the event to the
    // newcomer too. Only an auto room changes here.
    if (room.config.nMode == CONF_MODE_AUTO && IsChair(p))
        room.nMode = 1;

    MwLoginReply reply;
    reply.login = LoginInfoOf(p);
    reply.options = room.config.options;
    reply.orgs = m_config.m_orgs;
    // The newcomer is already seated, so the user list includes it.
    for (Session* member : Members(nRoom))
        reply.users.push_back(member->info);
    Send(p, MwEncode(reply));
    SendRoom(nRoom, MwEncode(MwUserLogin{p->info}), p);
    if (room.nMode != nOldMode)
        SendRoom(nRoom, MwEncode(MwConfMode{room.nMode}), p);
    Log("room %u: %s (%u) joined as %s", room.config.dwID, m.strUser.c_str(), wUserID,
        p->info.bUserType == 0 ? "chair" : (nUser >= 0 ? "attendee" : "guest"));
}

void CConfServer::OnChangePassword(Session* p, const MwChangePassword& m, bool bOk)
{
    MwPasswordChanged reply;
    reply.nResult = -1;
    int nUser = FindUser(m.strUser);
    // Only the user logged in on this connection changes his own password.
    if (bOk && nUser >= 0 && p->nUser == nUser)
    {
        ConfServerUser& user = m_config.m_users[size_t(nUser)];
        if (!DigestMatches(user.strDigest, m.strOld))
            reply.nResult = MH_ERR_OLD_PASSWORD;
        else if (Lower(m.strNew) != Lower(m.strRepeat) || m.strNew.size() != 32)
            reply.nResult = MH_ERR_PASSWORD_MISMATCH;
        else
        {
            user.strDigest = Lower(m.strNew);
            reply.nResult = 0;
        }
    }
    Log("password change of '%s': %d", m.strUser.c_str(), reply.nResult);
    Send(p, MwEncode(reply));
}

void CConfServer::OnUpgrade(Session* p, const MwUpgrade&, bool)
{
    MwUpgradeReply reply;
    reply.info = m_config.m_upgrade;
    // The result is 1 only when the configuration offers an upgrade.
    reply.nResult = reply.info.bOffered ? 1 : 0;
    Send(p, MwEncode(reply));
}

void CConfServer::OnDismiss(Session* p, const MwDismiss& m, bool bOk)
{
    // Needs a chair whose name and digest match the ones given at its login.
    bool bDismiss = bOk && p->nRoom >= 0 && IsChair(p) && m.strUser == p->strName &&
                    Lower(m.strDigest) == p->strLoginDigest;
    if (bDismiss)
    {
        RoomState& room = RoomOf(p);
        Log("room %u dismissed by %s", room.config.dwID, p->strName.c_str());
        // Every other member is told by a kicked event without a ban; the chair gets the reply.
        for (Session* member : Members(p->nRoom))
        {
            if (member != p)
                Send(member, MwEncode(MwKicked{0, kDismissedReason}));
            // nRoom is cleared directly, without LeaveRoom, so no logout events, parameter
            // clearing or mode events follow.
            member->nRoom = -1;
        }
        // The room returns to its configured lock and mode, with chair giving 1 and free or auto
        // giving 0, and its parameters and lists are emptied. Bans stay.
        room.bLocked = room.config.bLocked;
        room.nMode = room.config.nMode == CONF_MODE_CHAIR ? 1 : 0;
        memset(room.abyParams, 0, sizeof(room.abyParams));
        room.membersSeen.clear();
        room.lost.clear();
    }
    Send(p, MwEncode(MwDismissReply{bDismiss ? 1 : 0}));
}

void CConfServer::OnAttendance(Session* p, const MwAttendance& m, bool bOk)
{
    MwAttendanceReply reply;
    // The same identity check as a dismissal, but no chair is needed.
    if (!bOk || p->nRoom < 0 || m.dwConfID != RoomOf(p).config.dwID || m.strUser != p->strName ||
        Lower(m.strDigest) != p->strLoginDigest)
    {
        reply.nResult = -1;
        Send(p, MwEncode(reply));
        return;
    }
    int nRoom = p->nRoom;
    auto Add = [&](uint32_t dwID, const std::string& strName, uint8_t bRole) {
        AttendanceRecord rec;
        memset(&rec, 0, sizeof(rec));
        rec.dwUserID = dwID;
        MwCopyText(rec.szName, sizeof(rec.szName), strName);
        rec.bRole = bRole;
        for (Session* member : Members(nRoom))
            if (member->strName == strName)
            {
                rec.bPresent = 1;
                // A member present now is shown as chair if it holds the chair, whatever its
                // configured role.
                rec.bRole = IsChair(member) ? 0 : bRole;
            }
        reply.records.push_back(rec);
    };
    // The room's members: everyone who entered it, present or gone; not the users who never came.
    for (const std::string& strName : RoomOf(p).membersSeen)
    {
        int nUser = FindUser(strName);
        if (nUser >= 0)
        {
            const ConfServerUser& u = m_config.m_users[size_t(nUser)];
            // Registered users are listed with their configured id and role: 0 chair, 1 attendee.
            Add(u.wUserID, u.strName, u.bChair ? 0 : 1);
            continue;
        }
        uint32_t dwID = 0;
        for (Session* member : Members(nRoom))
            if (member->strName == strName)
                dwID = member->info.wUserID;
        // A guest who has left is listed with id 0.
        Add(dwID, strName, 2);
    }
    Send(p, MwEncode(reply));
}

void CConfServer::OnLogout(Session* p, const MwLogout&, bool)
{
    LeaveRoom(p, true);
}

void CConfServer::OnUpdateDevice(Session* p, const MwUpdateDevice& m, bool bOk)
{
    if (!bOk)
        return;
    p->info.bAudio = m.bAudio;
    p->info.bVideoMask = m.bVideoMask;
    p->info.bVideoCount = m.bVideoCount;
    // The client's video index is kept in bDevice.
    p->info.bDevice = m.bVideoIndex;
    // The update goes to the whole room, the sender included.
    SendRoom(p->nRoom, MwEncode(MwUserUpdate{p->info}));
}

void CConfServer::OnObtainLeading(Session* p, const MwObtainLeading&, bool)
{
    // Granted at once in a free room or to a chair; otherwise the member waits (1) for the chair.
    if (p->info.bLeadState != 2)
        SetLead(p, IsFree(p->nRoom) || IsChair(p) ? 2 : 1);
}

void CConfServer::OnAbandonLeading(Session* p, const MwAbandonLeading&, bool)
{
    SetLead(p, 0);
}

void CConfServer::OnAwardLeading(Session* p, const MwAwardLeading& m, bool bOk)
{
    Session* t = FindMember(p->nRoom, m.wUserID);
    if (bOk && t && ChairOnly(p))
        SetLead(t, m.bStatus ? 2 : 0);
}

void CConfServer::OnObtainChair(Session* p, const MwObtainChair& m, bool bOk)
{
    RoomState& room = RoomOf(p);
    // A room without a chair password never grants the chair, because an empty digest never
    // matches. A grant can turn an auto room chair-controlled.
    if (bOk && DigestMatches(room.config.strChairDigest, m.strDigest))
    {
        SetUserType(p, 0);
        return;
    }
    Log("room %u: chair refused to %s", room.config.dwID, p->strName.c_str());
    Send(p, MwEncode(MwChairError()));
}

void CConfServer::OnAbandonChair(Session* p, const MwAbandonChair&, bool)
{
    // The former chair becomes an attendee or a guest, depending on whether it is a registered
    // user.
    if (IsChair(p))
        SetUserType(p, p->nUser >= 0 ? 1 : 2);
}

void CConfServer::OnLock(Session* p, const MwLock& m, bool bOk)
{
    if (!bOk || !ChairOnly(p))
        return;
    RoomState& room = RoomOf(p);
    room.bLocked = m.bLock != 0;
    Log("room %u %s by %s", room.config.dwID, m.bLock ? "locked" : "unlocked", p->strName.c_str());
    // The lock event reaches every member, the chair who sent it included.
    SendRoom(p->nRoom, MwEncode(MwLockEvent{uint8_t(m.bLock ? 1 : 0)}));
}

void CConfServer::OnKick(Session* p, const MwKick& m, bool bOk)
{
    Session* t = FindMember(p->nRoom, m.wUserID);
    // A chair cannot kick itself.
    if (!bOk || !t || t == p || !ChairOnly(p))
        return;
    RoomState& room = RoomOf(p);
    Log("room %u: %s removed %s for %u minutes", room.config.dwID, p->strName.c_str(), t->strName.c_str(),
        m.wMinutes);
    if (m.wMinutes)
        room.bans[t->strName] = GetTickCount() + DWORD(m.wMinutes) * 60000u;
    Send(t, MwEncode(MwKicked{m.wMinutes, m.strReason}));
    LeaveRoom(t, true);
}

void CConfServer::OnSendData(Session* p, const MwSendData& m, bool bOk)
{
    if (!bOk || m.data.size() > 0xFFFF)
        return;
    // The message is encoded once with the server-given sender id and reused for every recipient.
    std::vector<uint8_t> out = MwEncode(MwData{m.wTarget, p->info.wUserID, m.wCode, m.data});
    int nTimes = 1;
    // A count stored under the sender's name applies once: the next data message from that name is
    // sent that many times to each recipient, and the entry is removed. A count of 0 sends
    // nothing.
    const auto repeat = m_repeats.find(p->strName);
    if (repeat != m_repeats.end())
    {
        nTimes = repeat->second;
        m_repeats.erase(repeat);
        Log("room %u: %s's data message %u relayed %d times", RoomOf(p).config.dwID, p->strName.c_str(),
            m.wCode, nTimes);
    }
    for (Session* member : Members(p->nRoom))
    {
        if (member == p)
            continue; // never back to the sender
        bool bTo = m.wTarget == 0 || (m.wTarget == 1 && (IsChair(member) || member->info.bLeadState == 2)) ||
                   (m.wTarget > 1 && member->info.wUserID == (m.wTarget & ~7));
        for (int i = 0; bTo && i < nTimes; ++i)
            Send(member, out);
    }
}

bool CConfServer::HasPresenter(int nRoom)
{
    // Answers whether any member of the room holds the presenter role.
    for (Session* member : Members(nRoom))
        if (member->info.bLeadState == 2)
            return true;
    return false;
}

void CConfServer::OnRecvVideo(Session* p, const MwRecvVideo& m, bool bOk)
{
    if (!bOk)
        return;
    // A media id is its owner's user id plus a camera index in the low three bits. For 0x4002 the
    // owner is 0x4000 and the bit is 0x04 of bVideoMask.
    Session* owner = FindMember(p->nRoom, uint16_t(m.wMediaID & ~7));
    uint8_t bBit = uint8_t(1u << (m.wMediaID & 7));
    int32_t nResult = 0;
    // Chair-controlled, an attendee receives the broadcast videos, and while the room has a presenter also
    // those the presenter's layout shows: the server never sees which those are (a client stops a video
    // without asking it), so then any video of the room may be received.
    if (!owner || !(owner->info.bVideoMask & bBit))
        nResult = MH_ERR_NO_VIDEO;
    else if (!IsFree(p->nRoom) && !IsChair(p) && p->info.bLeadState != 2 && !HasPresenter(p->nRoom) &&
             !(owner->info.bBroadcastMask & bBit))
        nResult = MH_ERR_NOT_ALLOWED;
    // The media id comes back as the stream only when allowed, otherwise 0.
    Send(p, MwEncode(MwVideoResult{m.wMediaID, nResult, nResult ? 0 : m.wMediaID}));
}

void CConfServer::OnBroadcastVideo(Session* p, const MwBroadcastVideo& m, bool bOk)
{
    if (!bOk)
        return;
    Session* owner = FindMember(p->nRoom, uint16_t(m.wMediaID & ~7));
    uint8_t bBit = uint8_t(1u << (m.wMediaID & 7));
    int32_t nResult = 0;
    // Only a free room, a chair or the presenter may switch broadcasts.
    if (!IsFree(p->nRoom) && !IsChair(p) && p->info.bLeadState != 2)
        nResult = MH_ERR_NOT_ALLOWED;
    else if (!owner || (m.bOn && !(owner->info.bVideoMask & bBit)))
        nResult = MH_ERR_NO_VIDEO;
    if (nResult)
    {
        // A refusal goes only to the requester, while success is announced to the whole room.
        Send(p, MwEncode(MwBroadcastEvent{m.wMediaID, nResult, m.bOn, 0}));
        return;
    }
    owner->info.bBroadcastMask =
        m.bOn ? uint8_t(owner->info.bBroadcastMask | bBit) : uint8_t(owner->info.bBroadcastMask & ~bBit);
    SendRoom(p->nRoom, MwEncode(MwBroadcastEvent{m.wMediaID, 0, m.bOn, m.bOn ? m.wMediaID : 0}));
}

void CConfServer::OnRequestSpeak(Session* p, const MwRequestSpeak& m, bool bOk)
{
    if (!bOk)
        return;
    // bApply 0 ends speaking or withdraws a waiting request.
    if (!m.bApply)
    {
        SetSpeak(p, 0);
        return;
    }
    if (p->info.bSpeakState == 2)
        return;
    int nSpeakers = 0;
    for (Session* member : Members(p->nRoom))
        if (member->info.bSpeakState == 2)
            ++nSpeakers;
    uint16_t wMax = RoomOf(p).config.options.wMaxSpeakers;
    bool bRoom = wMax == 0 || nSpeakers < wMax;
    // Even a chair waits when the speaker limit is reached. GrantWaiting later promotes waiting
    // members if the room turns free.
    SetSpeak(p, (IsFree(p->nRoom) || IsChair(p)) && bRoom ? 2 : 1);
}

void CConfServer::OnAwardSpeak(Session* p, const MwAwardSpeak& m, bool bOk)
{
    Session* t = FindMember(p->nRoom, m.wUserID);
    if (bOk && t && ChairOnly(p))
        SetSpeak(t, m.bStatus > 2 ? 2 : m.bStatus);
}

void CConfServer::OnSetParam(Session* p, const MwSetParam& m, bool bOk)
{
    // The range check keeps the write inside the block: wID plus the data size may not exceed
    // CP_BLOCK_SIZE.
    if (!bOk || m.wID + m.data.size() > CP_BLOCK_SIZE)
        return;
    RoomState& room = RoomOf(p);
    // The stored bytes reach later arrivals through the login record. Empty data with the notify
    // flag sends an event without changing the block.
    if (!m.data.empty())
        memcpy(room.abyParams + m.wID, m.data.data(), m.data.size());
    if (m.bNotify)
        SendRoom(p->nRoom, MwEncode(MwConfParam{m.wID, m.data}));
}

void CConfServer::OnSetUserData(Session* p, const MwSetUserData& m, bool bOk)
{
    Session* t = FindMember(p->nRoom, m.wUserID);
    // The target is any member of the sender's room. The offset plus the data size must fit inside
    // abyUserData.
    if (!bOk || !t || m.wOffset + m.data.size() > sizeof(t->info.abyUserData))
        return;
    if (!m.data.empty())
        memcpy(t->info.abyUserData + m.wOffset, m.data.data(), m.data.size());
    if (m.bNotify)
        SendRoom(p->nRoom, MwEncode(MwUserUpdate{t->info}));
}
