// CConfObject: the conference object behind IConference, over a network or a scripted link.
#include "ConfObject.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "MoothubMd5.h"
#include "MoothubWire.h"

namespace
{
// Lets a null C string be formatted with %s or passed on as text: null becomes an empty string,
// any other pointer is returned unchanged.
const char* Str(const char* psz)
{
    return psz ? psz : "";
}

// Renders n bytes as lowercase hex, two digits per byte, high nibble first. For example, bytes
// 0x1f 0xa0 give "1fa0". Zero bytes give "-", so a recorded line always has a visible value after
// "data=".
std::string Hex(const void* p, size_t n)
{
    static const char kHex[] = "0123456789abcdef";
    std::string s;
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
    {
        s += kHex[b[i] >> 4];
        s += kHex[b[i] & 15];
    }
    return n ? s : "-";
}

// Copies wLen bytes into a wire buffer. A null pointer or a zero length gives an empty buffer, so
// callers that zeroed wLen for null data send no payload.
WireBytes BytesOf(const void* p, uint16_t wLen)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return p && wLen ? WireBytes(b, b + wLen) : WireBytes();
}

// Hands out the records of a list reply: the server's result when it refused, nMalformed when the reply
// is malformed, 0 on success (v holds the records, *ppOut points at them).
template <class Reply, class T>
int TakeList(const std::vector<uint8_t>& bytes, int nMalformed, std::vector<T>& v, T** ppOut, int* pnCount)
{
    // The caller's vector takes the decoded records by swap. Its earlier contents end up in the
    // local reply and are destroyed with it. The returned pointer stays valid until that vector is
    // next cleared or refilled. An empty list gives a null pointer and a count of 0.
    Reply reply;
    if (!MwDecode(bytes, reply))
        return nMalformed;
    if (reply.nResult != 0)
        return reply.nResult;
    v.swap(reply.records);
    if (ppOut)
        *ppOut = v.empty() ? nullptr : v.data();
    if (pnCount)
        *pnCount = int(v.size());
    return 0;
}
} // namespace

// bLinkUp is the starting value of the flag that lets Poll pump the link. m_csLink guards the
// link, the queue and the link flags, because Poll and the request methods can run on different
// threads. The login and option blocks start zeroed until a login succeeds.
CConfObject::CConfObject(CConfLink* pLink, bool bLinkUp) : m_pLink(pLink), m_bLinkUp(bLinkUp)
{
    InitializeCriticalSection(&m_csLink);
    memset(&m_login, 0, sizeof(m_login));
    memset(&m_options, 0, sizeof(m_options));
}

CConfObject::~CConfObject()
{
    // The object owns the link it was given and frees it here.
    delete m_pLink;
    DeleteCriticalSection(&m_csLink);
}

void CConfObject::Release()
{
    // Poll raises m_nPollDepth around Dispatch, so a nonzero depth means a sink callback is
    // calling Release. Deleting now would free the object while Poll still uses its members.
    // Instead, the sinks are cleared so that later handlers notify nobody, the link is closed, and
    // pending messages are dropped. Poll deletes the object once the depth returns to zero.
    if (m_nPollDepth > 0)
    {
        // Called from a sink: stop talking to the server now, free the object when Poll unwinds.
        m_bReleasePending = true;
        m_pSink = nullptr;
        m_users.SetUserSink(nullptr);
        EnterCriticalSection(&m_csLink);
        m_pLink->Close();
        m_queue.clear();
        LeaveCriticalSection(&m_csLink);
        return;
    }
    delete this;
}

void CConfObject::Record(const char* pszFormat, ...)
{
    // Lines longer than the buffer are truncated by vsnprintf, not overflowed. The link decides
    // what to do with the line: the script keeps it, the network link ignores it.
    char szLine[1024];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(szLine, sizeof(szLine), pszFormat, args);
    va_end(args);
    m_pLink->Record(szLine);
}

int CConfObject::EnsureServer(const char* pszAddress, int nPort)
{
    EnterCriticalSection(&m_csLink);
    int rc = 0;
    // A null or empty address, or a port of 0 or less, means "whatever is open now". Suppose the
    // link is open to address A, port 5000. Calling with ("", 0) or (A, 5000) keeps the link.
    // Calling with (A, 6000) reopens it.
    bool bSame = m_pLink->IsOpen() && (!pszAddress || !*pszAddress || m_strAddress == pszAddress) &&
                 (nPort <= 0 || nPort == m_nPort);
    if (!bSame)
    {
        // Messages from the previous server do not belong to the new connection, so they are
        // dropped before reopening.
        m_queue.clear();
        rc = m_pLink->Open(Str(pszAddress), nPort);
        // A failed open leaves m_bLinkUp false, so Poll stops pumping. The remembered address and
        // port keep their old values, so a later login can still retry the server last reached.
        m_bLinkUp = rc == 0;
        m_bLost = false;
        if (rc == 0)
        {
            m_strAddress = Str(pszAddress);
            m_nPort = nPort;
        }
    }
    LeaveCriticalSection(&m_csLink);
    return rc;
}

bool CConfObject::Request(const char* pszOperation, const std::vector<uint8_t>& msg, uint16_t wReplyType,
                          std::vector<uint8_t>& reply)
{
    EnterCriticalSection(&m_csLink);
    // The lock is held for the whole round trip, so Poll cannot pump while a reply is awaited.
    // Messages of other types that arrive meanwhile are queued in m_queue, where Poll later
    // dispatches them.
    bool bOk = m_pLink->IsOpen() && m_pLink->Request(pszOperation, msg, wReplyType, reply, m_queue);
    LeaveCriticalSection(&m_csLink);
    return bOk;
}

int CConfObject::Command(const std::vector<uint8_t>& msg)
{
    EnterCriticalSection(&m_csLink);
    // This is a one-way send with no reply awaited. It returns 0 when sent, and -1 when the link
    // is closed or the send fails.
    bool bOk = m_pLink->IsOpen() && m_pLink->Send(msg);
    LeaveCriticalSection(&m_csLink);
    return bOk ? 0 : -1;
}

OrgNode* CConfObject::GetOrgList(int* pnCount)
{
    // The pointer refers to m_orgs, which the next successful login replaces by swap. Callers must
    // not keep it across a login.
    if (pnCount)
        *pnCount = int(m_orgs.size());
    return m_orgs.empty() ? nullptr : m_orgs.data();
}

int CConfObject::ConnectServer(const char* pszAddress, int nPort, const char* pszClientVersion,
                               char* pszServerVersion, int* pnReserved)
{
    // Outputs are cleared first, so a caller sees an empty version and reserved value on any
    // failure. Return codes: -1 when the server cannot be reached, -2 when no reply or an
    // undecodable reply arrives, otherwise the server's own result.
    Record("ConnectServer address=%s port=%d version=%s", Str(pszAddress), nPort, Str(pszClientVersion));
    if (pnReserved)
        *pnReserved = 0;
    if (pszServerVersion)
        pszServerVersion[0] = 0;
    if (EnsureServer(pszAddress, nPort) != 0)
        return -1;
    std::vector<uint8_t> bytes;
    MwHelloReply reply;
    if (!Request("ConnectServer", MwEncode(MwHello{Str(pszClientVersion)}), MW_S_HELLO_REPLY, bytes) ||
        !MwDecode(bytes, reply))
        return -2;
    // The server's version text is copied with a limit of 12 into the caller's buffer.
    if (pszServerVersion)
        MwCopyText(pszServerVersion, 12, reply.strVersion);
    return reply.nResult;
}

int CConfObject::SelectBestServer(const ServerAddr* pServers, int nCount, const char* pszClientVersion,
                                  char* pszServerVersion, int* pnChosen)
{
    int rc = -1;
    // Servers are tried in order, and the first with a result of 0 or more wins. For example, if
    // server 0 cannot be opened (-1) and server 1 answers 0, *pnChosen becomes 1 and 0 is
    // returned. An empty or null list returns -1 with *pnChosen set to 0.
    for (int i = 0; pServers && i < nCount; ++i)
    {
        // The 16-byte address field may be full with no terminator, so it is copied into 17 bytes
        // and terminated by hand.
        char szAddress[17];
        memcpy(szAddress, pServers[i].szAddress, 16);
        szAddress[16] = 0;
        rc = ConnectServer(szAddress, pServers[i].wPort, pszClientVersion, pszServerVersion, nullptr);
        if (rc >= 0)
        {
            if (pnChosen)
                *pnChosen = i;
            return rc;
        }
    }
    if (pnChosen)
        *pnChosen = 0;
    return rc;
}

int CConfObject::Upgrade(const char* pszOperation, UpgradeInfo* pInfo, uint32_t dwGuid0, uint32_t dwGuid1,
                         uint32_t dwGuid2, uint32_t dwGuid3, const char* pszClientVersion)
{
    // pInfo is zeroed first, so a failed request leaves no stale data. -1 means no reply or a
    // malformed one; otherwise the server's result is returned and pInfo holds the server's
    // upgrade record.
    if (pInfo)
        memset(pInfo, 0, sizeof(*pInfo));
    MwUpgrade request{{dwGuid0, dwGuid1, dwGuid2, dwGuid3}, Str(pszClientVersion)};
    std::vector<uint8_t> bytes;
    MwUpgradeReply reply;
    if (!Request(pszOperation, MwEncode(request), MW_S_UPGRADE_REPLY, bytes) || !MwDecode(bytes, reply))
        return -1;
    if (pInfo)
        *pInfo = reply.info;
    return reply.nResult;
}

int CConfObject::GetUpgradeInfo(UpgradeInfo* pInfo, const char* pszServer, uint16_t wPort, uint32_t dwGuid0,
                                uint32_t dwGuid1, uint32_t dwGuid2, uint32_t dwGuid3,
                                const char* pszClientVersion)
{
    Record("GetUpgradeInfo server=%s port=%u version=%s", Str(pszServer), wPort, Str(pszClientVersion));
    // Unlike QueryUpgrade, this first makes sure the named server is the open one. A failure to
    // reach it returns -1 with pInfo zeroed.
    if (EnsureServer(pszServer, wPort) != 0)
    {
        if (pInfo)
            memset(pInfo, 0, sizeof(*pInfo));
        return -1;
    }
    return Upgrade("GetUpgradeInfo", pInfo, dwGuid0, dwGuid1, dwGuid2, dwGuid3, pszClientVersion);
}

int CConfObject::QueryUpgrade(UpgradeInfo* pInfo, uint32_t dwGuid0, uint32_t dwGuid1, uint32_t dwGuid2,
                              uint32_t dwGuid3, const char* pszClientVersion)
{
    Record("QueryUpgrade version=%s", Str(pszClientVersion));
    // Uses whichever server is already open; no connection is made here.
    return Upgrade("QueryUpgrade", pInfo, dwGuid0, dwGuid1, dwGuid2, dwGuid3, pszClientVersion);
}

int CConfObject::ListRoomsCommon(const char* pszOperation, uint8_t bMode, const char* pszServer, int nPort,
                                 const char* pszUser, const char* pszDigest, int nConfID,
                                 const char* pszConfPassword, std::vector<RoomInfo>& rooms,
                                 RoomInfo** ppRooms, int* pnCount)
{
    // The room password is left out of the recorded line; only the user's digest appears. The
    // outputs and the target list are emptied before anything can fail.
    Record("%s server=%s port=%d user=%s digest=%s conf=%d", pszOperation, Str(pszServer), nPort,
           Str(pszUser), Str(pszDigest), nConfID);
    rooms.clear();
    if (ppRooms)
        *ppRooms = nullptr;
    if (pnCount)
        *pnCount = 0;
    if (EnsureServer(pszServer, nPort) != 0)
        return -1;
    // The room password arrives as typed; only its digest travels.
    char szConfDigest[33] = "";
    if (pszConfPassword && *pszConfPassword && !MoothubMd5Hex(pszConfPassword, szConfDigest))
        return -2;
    MwListRooms request{bMode, Str(pszUser), Str(pszDigest), uint32_t(nConfID), szConfDigest};
    std::vector<uint8_t> reply;
    if (!Request(pszOperation, MwEncode(request), MW_S_LIST_ROOMS_REPLY, reply))
        return -2;
    return TakeList<MwListRoomsReply>(reply, -2, rooms, ppRooms, pnCount);
}

int CConfObject::ListRooms(const char* pszServer, int nPort, const char* pszUser, const char* pszDigest,
                           RoomInfo** ppRooms, int* pnCount, int nConfID, const char* pszConfPassword)
{
    // Mode 0; the list goes to m_rooms and stays valid until FreeRoomList or the next room
    // listing.
    return ListRoomsCommon("ListRooms", 0, pszServer, nPort, pszUser, pszDigest, nConfID, pszConfPassword,
                           m_rooms, ppRooms, pnCount);
}

int CConfObject::ListRoomsAlt(const char* pszServer, int nPort, const char* pszUser, const char* pszDigest,
                              RoomInfo** ppRooms, int* pnCount, int nConfID, const char* pszConfPassword)
{
    // Same request in mode 1, filling the same m_rooms list as ListRooms, so each call replaces
    // the other's result.
    return ListRoomsCommon("ListRoomsAlt", 1, pszServer, nPort, pszUser, pszDigest, nConfID, pszConfPassword,
                           m_rooms, ppRooms, pnCount);
}

int CConfObject::ListServerRooms(const char* pszServer, int nPort, int nValue, RoomInfo** ppRooms,
                                 int* pnCount)
{
    (void)nValue;
    // Mode 2 with no user, digest, conference or password; nValue is not sent. The result is kept
    // apart in m_serverRooms, so it does not replace the list from ListRooms.
    return ListRoomsCommon("ListServerRooms", 2, pszServer, nPort, "", "", 0, "", m_serverRooms, ppRooms,
                           pnCount);
}

void CConfObject::FreeRoomList()
{
    Record("FreeRoomList");
    // Invalidates the pointer handed out by ListRooms or ListRoomsAlt.
    m_rooms.clear();
}

void CConfObject::FreeServerRoomList()
{
    Record("FreeServerRoomList");
    m_serverRooms.clear();
}

int CConfObject::RoomServers(int nConfID, RoomServerInfo** ppServers, int* pnCount)
{
    // "ConnectRoomServer" is the operation name recorded with the request in the script's results.
    // Both no reply and a malformed reply give -2.
    m_roomServers.clear();
    std::vector<uint8_t> reply;
    if (!Request("ConnectRoomServer", MwEncode(MwRoomServers{uint32_t(nConfID)}), MW_S_ROOM_SERVERS_REPLY,
                 reply))
        return -2;
    return TakeList<MwRoomServersReply>(reply, -2, m_roomServers, ppServers, pnCount);
}

int CConfObject::ConnectRoomServer(const char* pszAddress, int nPort, RoomServerInfo** ppServers,
                                   int* pnCount, int nConfID, const char* pszUser, const char* pszPassword,
                                   uint8_t bKind)
{
    // pszPassword is not recorded and not sent; only the conference ID reaches the server in the
    // request.
    Record("ConnectRoomServer address=%s port=%d conf=%d user=%s kind=%u", Str(pszAddress), nPort, nConfID,
           Str(pszUser), bKind);
    (void)pszPassword;
    if (ppServers)
        *ppServers = nullptr;
    if (pnCount)
        *pnCount = 0;
    if (EnsureServer(pszAddress, nPort) != 0)
        return -1;
    return RoomServers(nConfID, ppServers, pnCount);
}

int CConfObject::ConnectBestRoomServer(const ServerAddr* pServers, int nCount, int* pnChosen,
                                       RoomServerInfo** ppServers, int* pnCount, int nConfID,
                                       const char* pszUser, const char* pszPassword, uint8_t bKind)
{
    // Unlike SelectBestServer, only a result of exactly 0 counts as success here. Each failed
    // attempt clears the outputs again, so after a full failure they are empty, *pnChosen is 0,
    // and the last attempt's code is returned.
    int rc = -1;
    if (pnChosen)
        *pnChosen = 0;
    for (int i = 0; pServers && i < nCount; ++i)
    {
        char szAddress[17];
        memcpy(szAddress, pServers[i].szAddress, 16);
        szAddress[16] = 0;
        rc = ConnectRoomServer(szAddress, pServers[i].wPort, ppServers, pnCount, nConfID, pszUser,
                               pszPassword, bKind);
        if (rc == 0)
        {
            if (pnChosen)
                *pnChosen = i;
            break;
        }
    }
    return rc;
}

int CConfObject::UseRoomServer(const RoomServerInfo* pServer)
{
    if (!pServer)
        return -1;
    // The 64-byte address field is copied and terminated, as it may fill the whole field.
    char szAddress[65];
    memcpy(szAddress, pServer->szAddress, 64);
    szAddress[64] = 0;
    Record("UseRoomServer address=%s port=%u", szAddress, pServer->wPort);
    // A server record without a port names the server already in use.
    if (pServer->wPort == 0)
        return m_pLink->IsOpen() ? 0 : -1;
    return EnsureServer(szAddress, pServer->wPort);
}

int CConfObject::DismissConf(const char* pszUser, const char* pszDigest)
{
    // No reply and a malformed reply both return 0 here. Otherwise the server's own result is
    // passed back.
    Record("DismissConf user=%s digest=%s", Str(pszUser), Str(pszDigest));
    std::vector<uint8_t> bytes;
    MwDismissReply reply;
    if (!Request("DismissConf", MwEncode(MwDismiss{Str(pszUser), Str(pszDigest)}), MW_S_DISMISS_REPLY,
                 bytes) ||
        !MwDecode(bytes, reply))
        return 0;
    return reply.nResult;
}

int CConfObject::LoginCommon(const char* pszOperation, uint32_t dwConfID, const char* pszUser,
                             const char* pszDigest, uint8_t bKind)
{
    Record("%s conf=%u user=%s digest=%s kind=%u", pszOperation, dwConfID, Str(pszUser), Str(pszDigest),
           bKind);
    // Cleared first, so the left time reads 0 unless this login is refused as kicked.
    m_wKickLeftTime = 0;
    // After a lost connection the login reconnects to the server it last used.
    if (!m_pLink->IsOpen() && EnsureServer(m_strAddress.c_str(), m_nPort) != 0)
        return MH_ERR_NOT_CONNECTED;
    EnterCriticalSection(&m_csLink);
    // The queue is cleared before the request, not after, because events that arrive while the
    // login reply is awaited are queued by Request and belong to the new session.
    m_queue.clear(); // events of an earlier session no longer apply
    LeaveCriticalSection(&m_csLink);
    std::vector<uint8_t> bytes;
    MwLoginReply reply;
    if (!Request("Login", MwEncode(MwLogin{dwConfID, Str(pszUser), Str(pszDigest), bKind}), MW_S_LOGIN_REPLY,
                 bytes) ||
        !MwDecode(bytes, reply))
        return MH_ERR_NOT_CONNECTED;
    if (reply.nResult == MH_ERR_KICKED)
        m_wKickLeftTime = reply.wLeftTime;
    if (reply.nResult != 0)
        return reply.nResult;
    // Only a successful login replaces the login block, options, organisation list and user
    // roster. A refused login leaves the previous session's data in place.
    m_login = reply.login;
    m_options = reply.options;
    m_orgs.swap(reply.orgs);
    m_users.Replace(reply.users);
    EnterCriticalSection(&m_csLink);
    // Setting m_bLinkUp lets Poll pump again after a loss, and clearing m_bLost stops Poll from
    // reporting -1.
    m_bLinkUp = true;
    m_bLost = false;
    LeaveCriticalSection(&m_csLink);
    return 0;
}

int CConfObject::Login(uint32_t dwConfID, const char* pszUser, const char* pszDigest, uint8_t bKind)
{
    return LoginCommon("Login", dwConfID, pszUser, pszDigest, bKind);
}

int CConfObject::LoginNat(uint32_t dwConfID, const char* pszUser, const char* pszDigest, uint8_t bKind)
{
    return LoginCommon("LoginNat", dwConfID, pszUser, pszDigest, bKind);
}

int CConfObject::UpdateDevice(uint8_t bHasAudio, uint8_t bVideoMask, uint8_t bVideoCount, uint8_t bVideoIndex,
                              uint8_t bAudioCount, uint8_t bAudioIndex)
{
    Record("UpdateDevice audio=%u video=%u videocount=%u videoindex=%u audiocount=%u audioindex=%u",
           bHasAudio, bVideoMask, bVideoCount, bVideoIndex, bAudioCount, bAudioIndex);
    return Command(
        MwEncode(MwUpdateDevice{bHasAudio, bVideoMask, bVideoCount, bVideoIndex, bAudioCount, bAudioIndex}));
}

int CConfObject::ObtainLeading()
{
    Record("ObtainLeading");
    return Command(MwEncode(MwObtainLeading()));
}

int CConfObject::AbandonLeading()
{
    Record("AbandonLeading");
    return Command(MwEncode(MwAbandonLeading()));
}

int CConfObject::AwardLeading(uint16_t wUserID, uint8_t bStatus)
{
    Record("AwardLeading user=%u status=%u", wUserID, bStatus);
    return Command(MwEncode(MwAwardLeading{wUserID, bStatus}));
}

int CConfObject::ObtainChair(const char* pszPassword)
{
    // Only the digest travels.
    char szDigest[33];
    // The digest is also what gets recorded, so the typed password never reaches the record. A
    // null password is hashed as an empty string.
    if (!MoothubMd5Hex(Str(pszPassword), szDigest))
        return -1;
    Record("ObtainChair digest=%s", szDigest);
    return Command(MwEncode(MwObtainChair{szDigest}));
}

int CConfObject::AbandonChair()
{
    Record("AbandonChair");
    return Command(MwEncode(MwAbandonChair()));
}

int CConfObject::LockConf(uint8_t bLock)
{
    Record("LockConf lock=%u", bLock);
    return Command(MwEncode(MwLock{bLock}));
}

int CConfObject::KickUser(uint16_t wUserID, uint16_t wLeftTime, const char* pszReason)
{
    Record("KickUser user=%u lefttime=%u reason=%s", wUserID, wLeftTime, Str(pszReason));
    return Command(MwEncode(MwKick{wUserID, wLeftTime, Str(pszReason)}));
}

int CConfObject::SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen)
{
    // With no data, the length is forced to 0 so nothing is read through a null pointer.
    if (!pData)
        wLen = 0;
    Record("SendData target=%u code=%u data=%s", wTarget, wCode, Hex(pData, wLen).c_str());
    // This returns 1 when sent and 0 on failure, the reverse of the other commands' 0 and -1.
    return Command(MwEncode(MwSendData{wTarget, wCode, BytesOf(pData, wLen)})) == 0 ? 1 : 0;
}

int CConfObject::RecvVideo(uint16_t wMediaID)
{
    Record("RecvVideo media=%u", wMediaID);
    return Command(MwEncode(MwRecvVideo{wMediaID}));
}

int CConfObject::BroadcastVideo(uint16_t wMediaID, uint8_t bOn)
{
    Record("BroadcastVideo media=%u on=%u", wMediaID, bOn);
    return Command(MwEncode(MwBroadcastVideo{wMediaID, bOn}));
}

int CConfObject::RequestSpeak(uint8_t bApply)
{
    Record("RequestSpeak apply=%u", bApply);
    return Command(MwEncode(MwRequestSpeak{bApply}));
}

int CConfObject::AwardSpeak(uint16_t wUserID, uint8_t bStatus)
{
    Record("AwardSpeak user=%u status=%u", wUserID, bStatus);
    return Command(MwEncode(MwAwardSpeak{wUserID, bStatus}));
}

int CConfObject::SetConfParam(uint16_t wParamID, uint16_t wLen, const void* pData, uint8_t bNotify)
{
    if (!pData)
        wLen = 0;
    Record("SetConfParam id=%u notify=%u data=%s", wParamID, bNotify, Hex(pData, wLen).c_str());
    // The sum is done in 32 bits so it cannot wrap in 16. For example, if wParamID is
    // CP_BLOCK_SIZE - 2 and wLen is 4, the request is refused with -1. The call has already been
    // recorded at this point.
    if (uint32_t(wParamID) + wLen > CP_BLOCK_SIZE)
        return -1;
    // The local copy of the parameter is updated before sending, whether or not the send succeeds.
    if (wLen)
        memcpy(m_login.byParams + wParamID, pData, wLen);
    return Command(MwEncode(MwSetParam{wParamID, bNotify, BytesOf(pData, wLen)}));
}

int CConfObject::SetUserData(uint16_t wUserID, uint16_t wOffset, uint16_t wLen, const void* pData,
                             uint8_t bNotify)
{
    if (!pData)
        wLen = 0;
    Record("SetUserData user=%u offset=%u notify=%u data=%s", wUserID, wOffset, bNotify,
           Hex(pData, wLen).c_str());
    // The range check happens before the roster is locked. For an unknown user the local copy is
    // skipped, but the command is still sent.
    if (uint32_t(wOffset) + wLen > sizeof(ConfUserInfo::abyUserData))
        return -1;
    m_users.Lock();
    if (ConfUserInfo* p = m_users.FindUser(wUserID))
        if (wLen)
            memcpy(p->abyUserData + wOffset, pData, wLen);
    m_users.Unlock();
    return Command(MwEncode(MwSetUserData{wUserID, wOffset, bNotify, BytesOf(pData, wLen)}));
}

int CConfObject::LogOutConf()
{
    Record("LogOutConf");
    // The logout is sent first; events still queued are then dropped so Poll does not deliver them
    // after logout.
    int rc = Command(MwEncode(MwLogout()));
    EnterCriticalSection(&m_csLink);
    m_queue.clear();
    LeaveCriticalSection(&m_csLink);
    return rc;
}

int CConfObject::ChangePassword(const char* pszUser, const char* pszOld, const char* pszNew,
                                const char* pszRepeat)
{
    Record("ChangePassword user=%s", Str(pszUser));
    // Only the user name is recorded. The passwords are sent as given, not as digests; the
    // server's answer comes later through OnPasswordChanged.
    return Command(MwEncode(MwChangePassword{Str(pszUser), Str(pszOld), Str(pszNew), Str(pszRepeat)}));
}

int CConfObject::GetAttendance(const char* pszUser, const char* pszDigest, uint32_t dwConfID,
                               AttendanceRecord** ppRecords, int* pnCount)
{
    Record("GetAttendance user=%s conf=%u", Str(pszUser), dwConfID);
    if (ppRecords)
        *ppRecords = nullptr;
    if (pnCount)
        *pnCount = 0;
    // No reply and a malformed reply both give -1 here, unlike the room lists' -2.
    m_attendance.clear();
    std::vector<uint8_t> reply;
    if (!Request("GetAttendance", MwEncode(MwAttendance{Str(pszUser), Str(pszDigest), dwConfID}),
                 MW_S_ATTENDANCE_REPLY, reply))
        return -1;
    return TakeList<MwAttendanceReply>(reply, -1, m_attendance, ppRecords, pnCount);
}

int CConfObject::Poll()
{
    // Poll records no command, so it is noted separately with the calling thread.
    m_pLink->NoteCall("Poll");
    std::vector<uint8_t> msg;
    EnterCriticalSection(&m_csLink);
    // A pump failure marks the link lost once and queues a locally built disconnect message. The
    // sink then hears OnDisconnect through the same dispatch path as server events. Later polls
    // skip pumping because m_bLinkUp is now false.
    if (m_bLinkUp && !m_pLink->Pump(m_queue))
    {
        m_bLinkUp = false;
        m_bLost = true;
        m_queue.push_back(MwEncode(MwDisconnect()));
    }
    // Each call takes one message at most, so callers loop until Poll stops returning 1.
    bool bHave = !m_queue.empty();
    if (bHave)
    {
        msg = std::move(m_queue.front());
        m_queue.pop_front();
    }
    bool bLost = m_bLost;
    LeaveCriticalSection(&m_csLink);
    // The return code is 1 when a message was dispatched. It is 0 when nothing was pending, and -1
    // when nothing was pending and the link has been lost.
    if (!bHave)
        return bLost ? -1 : 0;

    // Dispatch runs outside the lock, so sink callbacks can call request methods. The depth count
    // lets Release, called from a sink, defer deletion until here.
    ++m_nPollDepth;
    Dispatch(msg);
    --m_nPollDepth;
    if (m_bReleasePending && m_nPollDepth == 0)
    {
        // No member may be touched after this delete, hence the immediate return.
        delete this;
        return 0;
    }
    return 1;
}

// Dispatch searches this table in order and calls the first entry whose wType equals the message's
// type.
const TMwHandler<CConfObject, IConfEvent*> CConfObject::s_events[] = {
    MwHandler<&CConfObject::OnLockEvent>(),
    MwHandler<&CConfObject::OnKicked>(),
    MwHandler<&CConfObject::OnData>(),
    MwHandler<&CConfObject::OnVideoResult>(),
    MwHandler<&CConfObject::OnBroadcastEvent>(),
    MwHandler<&CConfObject::OnSpeakState>(),
    MwHandler<&CConfObject::OnChairError>(),
    MwHandler<&CConfObject::OnConfMode>(),
    MwHandler<&CConfObject::OnConfParam>(),
    MwHandler<&CConfObject::OnConfNotice>(),
    MwHandler<&CConfObject::OnPasswordChanged>(),
    MwHandler<&CConfObject::OnUserLogin>(),
    MwHandler<&CConfObject::OnUserUpdate>(),
    MwHandler<&CConfObject::OnUserLogout>(),
    MwHandler<&CConfObject::OnUserLead>(),
    MwHandler<&CConfObject::OnUserType>(),
    MwHandler<&CConfObject::OnDisconnect>(),
};

void CConfObject::Dispatch(const std::vector<uint8_t>& msg)
{
    uint16_t wType = MwTypeOf(msg);
    for (const auto& entry : s_events)
        if (entry.wType == wType)
        {
            // m_pSink is null after Release, and the handlers then skip their conference
            // callbacks.
            entry.pfnCall(*this, m_pSink, msg);
            return;
        }
    // Replies that nobody waited for, and types of a newer server, are dropped.
}

// Most handlers return at once when bOk is false. OnChairError and OnDisconnect notify the sink
// regardless.
void CConfObject::OnLockEvent(IConfEvent* pSink, const MwLockEvent& m, bool bOk)
{
    if (!bOk)
        return;
    m_login.bLocked = m.bLocked;
    if (pSink)
        pSink->OnLockConf(m.bLocked);
}

void CConfObject::OnKicked(IConfEvent* pSink, const MwKicked& m, bool bOk)
{
    if (bOk && pSink)
        pSink->OnKicked(m.wLeftTime, m.strReason.c_str());
}

void CConfObject::OnData(IConfEvent* pSink, const MwData& m, bool bOk)
{
    if (!bOk || !pSink)
        return;
    std::vector<uint8_t> data(m.data.begin(), m.data.end());
    // The length is capped at 0xFFFF to fit the sink's 16-bit length. The extra zero byte added
    // next is not counted in that length.
    uint16_t wLen = uint16_t(data.size() > 0xFFFF ? 0xFFFF : data.size());
    data.push_back(0); // a text payload without its terminator stays in bounds
    pSink->OnConfData(m.wTarget, m.wSender, m.wCode, data.data(), wLen);
}

void CConfObject::OnVideoResult(IConfEvent* pSink, const MwVideoResult& m, bool bOk)
{
    if (bOk && pSink)
        pSink->OnVideoResult(m.wMediaID, m.nResult, m.nStream);
}

void CConfObject::OnBroadcastEvent(IConfEvent* pSink, const MwBroadcastEvent& m, bool bOk)
{
    if (!bOk)
        return;
    if (m.nResult == 0)
    {
        // The low three bits of the media ID select a bit in the broadcast mask; the rest is the
        // user ID. For example, media ID 0x0103 updates user 0x0100 with bit 0x08. The roster
        // changes only on success, but the sink hears every result.
        uint8_t bBit = uint8_t(1u << (m.wMediaID & 7));
        m_users.Lock();
        if (ConfUserInfo* p = m_users.FindUser(uint16_t(m.wMediaID & ~7)))
            p->bBroadcastMask =
                m.bOn ? uint8_t(p->bBroadcastMask | bBit) : uint8_t(p->bBroadcastMask & ~bBit);
        m_users.Unlock();
    }
    if (pSink)
        pSink->OnBroadcastVideo(m.wMediaID, m.nResult, m.bOn, m.nStream);
}

void CConfObject::OnSpeakState(IConfEvent* pSink, const MwSpeakState& m, bool bOk)
{
    if (!bOk)
        return;
    m_users.Lock();
    if (ConfUserInfo* p = m_users.FindUser(m.wUserID))
    {
        p->bSpeakState = m.bNew;
        // The stream is stored only for state 2; other states leave nAudioStream as it was.
        if (m.bNew == 2)
            p->nAudioStream = m.nStream;
    }
    m_users.Unlock();
    if (pSink)
        pSink->OnSpeakState(m.wUserID, m.bNew, m.bOld, m.nStream);
}

void CConfObject::OnChairError(IConfEvent* pSink, const MwChairError&, bool)
{
    if (pSink)
        pSink->OnChairError();
}

void CConfObject::OnConfMode(IConfEvent* pSink, const MwConfMode& m, bool bOk)
{
    if (!bOk)
        return;
    m_login.bConfMode = uint8_t(m.nMode);
    if (pSink)
        pSink->OnConfMode(m.nMode);
}

void CConfObject::OnConfParam(IConfEvent* pSink, const MwConfParam& m, bool bOk)
{
    // The same 32-bit range check as SetConfParam applies. An out-of-range parameter is dropped
    // without telling the sink, and the stored block keeps its bytes.
    if (!bOk || uint32_t(m.wID) + m.data.size() > CP_BLOCK_SIZE)
        return;
    if (!m.data.empty())
        memcpy(m_login.byParams + m.wID, m.data.data(), m.data.size());
    std::vector<uint8_t> data(m.data.begin(), m.data.end());
    uint16_t wLen = uint16_t(data.size());
    data.push_back(0);
    if (pSink)
        pSink->OnConfParam(m.wID, wLen, data.data());
}

void CConfObject::OnConfNotice(IConfEvent* pSink, const MwConfNotice& m, bool bOk)
{
    if (bOk && pSink)
        pSink->OnConfNotice(m.an[0], m.an[1], m.an[2], m.an[3]);
}

void CConfObject::OnPasswordChanged(IConfEvent* pSink, const MwPasswordChanged& m, bool bOk)
{
    if (bOk && pSink)
        pSink->OnPasswordChanged(m.nResult);
}

// Keeps the user type and lead state in m_login in step when the roster entry is this client's
// own.
void CConfObject::PutUser(const ConfUserInfo& user)
{
    m_users.Put(user);
    if (user.wUserID == m_login.wUserID)
    {
        m_login.bUserType = user.bUserType;
        m_login.bLeadState = user.bLeadState;
    }
}

void CConfObject::OnUserLogin(IConfEvent*, const MwUserLogin& m, bool bOk)
{
    if (!bOk)
        return;
    PutUser(m.user);
    // The sink gets a copy, so its changes never reach the stored roster.
    ConfUserInfo user = m.user; // the sink may change its copy
    if (IUserEvent* pUserSink = m_users.GetSink())
        pUserSink->OnUserLogin(&user);
}

void CConfObject::OnUserUpdate(IConfEvent*, const MwUserUpdate& m, bool bOk)
{
    if (!bOk)
        return;
    PutUser(m.user);
    ConfUserInfo user = m.user;
    if (IUserEvent* pUserSink = m_users.GetSink())
        pUserSink->OnUserUpdate(&user);
}

void CConfObject::OnUserLogout(IConfEvent*, const MwUserLogout& m, bool bOk)
{
    if (!bOk)
        return;
    m_users.Remove(m.wUserID);
    // The roster entry is removed before the sink hears of it; the second argument is always 0.
    if (IUserEvent* pUserSink = m_users.GetSink())
        pUserSink->OnUserLogout(m.wUserID, 0);
}

void CConfObject::OnUserLead(IConfEvent*, const MwUserLead& m, bool bOk)
{
    if (!bOk)
        return;
    m_users.Lock();
    if (ConfUserInfo* p = m_users.FindUser(m.wUserID))
        p->bLeadState = m.bNew;
    m_users.Unlock();
    // Own lead state is mirrored into m_login even when the roster has no such user.
    if (m.wUserID == m_login.wUserID)
        m_login.bLeadState = m.bNew;
    if (IUserEvent* pUserSink = m_users.GetSink())
        pUserSink->OnUserLeadState(m.wUserID, m.bNew, m.bOld);
}

void CConfObject::OnUserType(IConfEvent*, const MwUserType& m, bool bOk)
{
    if (!bOk)
        return;
    m_users.Lock();
    if (ConfUserInfo* p = m_users.FindUser(m.wUserID))
        p->bUserType = m.bType;
    m_users.Unlock();
    // As with the lead state, the type is mirrored into m_login for this client's own ID.
    if (m.wUserID == m_login.wUserID)
        m_login.bUserType = m.bType;
    if (IUserEvent* pUserSink = m_users.GetSink())
        pUserSink->OnUserType(m.wUserID, m.bType);
}

// This also receives the disconnect message that Poll builds itself when the link is lost.
void CConfObject::OnDisconnect(IConfEvent* pSink, const MwDisconnect&, bool)
{
    if (pSink)
        pSink->OnDisconnect();
}
