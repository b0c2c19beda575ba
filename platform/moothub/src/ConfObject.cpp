// CConfObject: the conference object behind IConference, over a network or a scripted link.
#include "ConfObject.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "MoothubMd5.h"
#include "MoothubWire.h"

namespace
{
const char* Str(const char* psz)
{
    return psz ? psz : "";
}

void CopyText(char* pszDest, size_t nSize, const std::string& s)
{
    size_t n = s.size() < nSize - 1 ? s.size() : nSize - 1;
    memcpy(pszDest, s.data(), n);
    pszDest[n] = 0;
}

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

// Reads "u32 n, n records" into v; false when the message is short.
template <class T> bool ReadRecords(CWireReader& r, std::vector<T>& v)
{
    uint32_t n = r.U32();
    if (!r.Ok() || n > r.Left() / sizeof(T))
        return false;
    v.resize(n);
    for (uint32_t i = 0; i < n; ++i)
        r.Record(v[i]);
    return r.Ok();
}

// Reads a list reply "u16, i32 result, u32 n, n records" into v and hands the records out; the result
// code when the server refused, -2 when the reply is malformed, 0 on success.
template <class T> int ReadListReply(const std::vector<uint8_t>& reply, std::vector<T>& v, T** ppOut, int* pnCount)
{
    CWireReader r(reply);
    r.U16();
    int nResult = r.I32();
    if (!r.Ok())
        return -2;
    if (nResult != 0)
        return nResult;
    if (!ReadRecords(r, v))
    {
        v.clear();
        return -2;
    }
    if (ppOut)
        *ppOut = v.empty() ? nullptr : v.data();
    if (pnCount)
        *pnCount = int(v.size());
    return 0;
}
} // namespace

CConfObject::CConfObject(CConfLink* pLink, bool bLinkUp) : m_pLink(pLink), m_bLinkUp(bLinkUp)
{
    InitializeCriticalSection(&m_csLink);
    memset(&m_login, 0, sizeof(m_login));
    memset(&m_options, 0, sizeof(m_options));
}

CConfObject::~CConfObject()
{
    delete m_pLink;
    DeleteCriticalSection(&m_csLink);
}

void CConfObject::Release()
{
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
    bool bSame = m_pLink->IsOpen() && (!pszAddress || !*pszAddress || m_strAddress == pszAddress) &&
                 (nPort <= 0 || nPort == m_nPort);
    if (!bSame)
    {
        m_queue.clear();
        rc = m_pLink->Open(Str(pszAddress), nPort);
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
    bool bOk = m_pLink->IsOpen() && m_pLink->Request(pszOperation, msg, wReplyType, reply, m_queue);
    LeaveCriticalSection(&m_csLink);
    return bOk;
}

int CConfObject::Command(const std::vector<uint8_t>& msg)
{
    EnterCriticalSection(&m_csLink);
    bool bOk = m_pLink->IsOpen() && m_pLink->Send(msg);
    LeaveCriticalSection(&m_csLink);
    return bOk ? 0 : -1;
}

OrgNode* CConfObject::GetOrgList(int* pnCount)
{
    if (pnCount)
        *pnCount = int(m_orgs.size());
    return m_orgs.empty() ? nullptr : m_orgs.data();
}

int CConfObject::ConnectServer(const char* pszAddress, int nPort, const char* pszClientVersion,
                               char* pszServerVersion, int* pnReserved)
{
    Record("ConnectServer address=%s port=%d version=%s", Str(pszAddress), nPort, Str(pszClientVersion));
    if (pnReserved)
        *pnReserved = 0;
    if (pszServerVersion)
        pszServerVersion[0] = 0;
    if (EnsureServer(pszAddress, nPort) != 0)
        return -1;
    std::vector<uint8_t> reply;
    if (!Request("ConnectServer", CWireWriter(MW_C_HELLO).Text(pszClientVersion).Data(), MW_S_HELLO_REPLY,
                 reply))
        return -2;
    CWireReader r(reply);
    r.U16();
    int nResult = r.I32();
    std::string strVersion = r.Text();
    if (!r.Ok())
        return -2;
    if (pszServerVersion)
        CopyText(pszServerVersion, 12, strVersion);
    return nResult;
}

int CConfObject::SelectBestServer(const ServerAddr* pServers, int nCount, const char* pszClientVersion,
                                  char* pszServerVersion, int* pnChosen)
{
    int rc = -1;
    for (int i = 0; pServers && i < nCount; ++i)
    {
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
    if (pInfo)
        memset(pInfo, 0, sizeof(*pInfo));
    CWireWriter w(MW_C_UPGRADE);
    w.U32(dwGuid0).U32(dwGuid1).U32(dwGuid2).U32(dwGuid3).Text(pszClientVersion);
    std::vector<uint8_t> reply;
    if (!Request(pszOperation, w.Data(), MW_S_UPGRADE_REPLY, reply))
        return -1;
    CWireReader r(reply);
    r.U16();
    int nResult = r.I32();
    UpgradeInfo info;
    r.Record(info);
    if (!r.Ok())
        return -1;
    if (pInfo)
        *pInfo = info;
    return nResult;
}

int CConfObject::GetUpgradeInfo(UpgradeInfo* pInfo, const char* pszServer, uint16_t wPort, uint32_t dwGuid0,
                                uint32_t dwGuid1, uint32_t dwGuid2, uint32_t dwGuid3,
                                const char* pszClientVersion)
{
    Record("GetUpgradeInfo server=%s port=%u version=%s", Str(pszServer), wPort, Str(pszClientVersion));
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
    return Upgrade("QueryUpgrade", pInfo, dwGuid0, dwGuid1, dwGuid2, dwGuid3, pszClientVersion);
}

int CConfObject::ListRoomsCommon(const char* pszOperation, uint8_t bMode, const char* pszServer, int nPort,
                                 const char* pszUser, const char* pszDigest, int nConfID,
                                 const char* pszConfPassword, std::vector<RoomInfo>& rooms,
                                 RoomInfo** ppRooms, int* pnCount)
{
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
    CWireWriter w(MW_C_LIST_ROOMS);
    w.U8(bMode).Text(pszUser).Text(pszDigest).U32(uint32_t(nConfID)).Text(szConfDigest);
    std::vector<uint8_t> reply;
    if (!Request(pszOperation, w.Data(), MW_S_LIST_ROOMS_REPLY, reply))
        return -2;
    return ReadListReply(reply, rooms, ppRooms, pnCount);
}

int CConfObject::ListRooms(const char* pszServer, int nPort, const char* pszUser, const char* pszDigest,
                           RoomInfo** ppRooms, int* pnCount, int nConfID, const char* pszConfPassword)
{
    return ListRoomsCommon("ListRooms", 0, pszServer, nPort, pszUser, pszDigest, nConfID, pszConfPassword,
                           m_rooms, ppRooms, pnCount);
}

int CConfObject::ListRoomsAlt(const char* pszServer, int nPort, const char* pszUser, const char* pszDigest,
                              RoomInfo** ppRooms, int* pnCount, int nConfID, const char* pszConfPassword)
{
    return ListRoomsCommon("ListRoomsAlt", 1, pszServer, nPort, pszUser, pszDigest, nConfID, pszConfPassword,
                           m_rooms, ppRooms, pnCount);
}

int CConfObject::ListServerRooms(const char* pszServer, int nPort, int nValue, RoomInfo** ppRooms,
                                 int* pnCount)
{
    (void)nValue;
    return ListRoomsCommon("ListServerRooms", 2, pszServer, nPort, "", "", 0, "", m_serverRooms, ppRooms,
                           pnCount);
}

void CConfObject::FreeRoomList()
{
    Record("FreeRoomList");
    m_rooms.clear();
}

void CConfObject::FreeServerRoomList()
{
    Record("FreeServerRoomList");
    m_serverRooms.clear();
}

int CConfObject::RoomServers(int nConfID, RoomServerInfo** ppServers, int* pnCount)
{
    m_roomServers.clear();
    std::vector<uint8_t> reply;
    if (!Request("ConnectRoomServer", CWireWriter(MW_C_ROOM_SERVERS).U32(uint32_t(nConfID)).Data(),
                 MW_S_ROOM_SERVERS_REPLY, reply))
        return -2;
    return ReadListReply(reply, m_roomServers, ppServers, pnCount);
}

int CConfObject::ConnectRoomServer(const char* pszAddress, int nPort, RoomServerInfo** ppServers,
                                   int* pnCount, int nConfID, const char* pszUser, const char* pszPassword,
                                   uint8_t bKind)
{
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
    Record("DismissConf user=%s digest=%s", Str(pszUser), Str(pszDigest));
    std::vector<uint8_t> reply;
    if (!Request("DismissConf", CWireWriter(MW_C_DISMISS).Text(pszUser).Text(pszDigest).Data(),
                 MW_S_DISMISS_REPLY, reply))
        return 0;
    CWireReader r(reply);
    r.U16();
    int nResult = r.I32();
    return r.Ok() ? nResult : 0;
}

int CConfObject::LoginCommon(const char* pszOperation, uint32_t dwConfID, const char* pszUser,
                             const char* pszDigest, uint8_t bKind)
{
    Record("%s conf=%u user=%s digest=%s kind=%u", pszOperation, dwConfID, Str(pszUser), Str(pszDigest),
           bKind);
    m_wKickLeftTime = 0;
    // After a lost connection the login reconnects to the server it last used.
    if (!m_pLink->IsOpen() && EnsureServer(m_strAddress.c_str(), m_nPort) != 0)
        return MH_ERR_NOT_CONNECTED;
    EnterCriticalSection(&m_csLink);
    m_queue.clear(); // events of an earlier session no longer apply
    LeaveCriticalSection(&m_csLink);
    CWireWriter w(MW_C_LOGIN);
    w.U32(dwConfID).Text(pszUser).Text(pszDigest).U8(bKind);
    std::vector<uint8_t> reply;
    if (!Request("Login", w.Data(), MW_S_LOGIN_REPLY, reply))
        return MH_ERR_NOT_CONNECTED;
    CWireReader r(reply);
    r.U16();
    int nResult = r.I32();
    uint16_t wLeft = r.U16();
    if (!r.Ok())
        return MH_ERR_NOT_CONNECTED;
    if (nResult == MH_ERR_KICKED)
        m_wKickLeftTime = wLeft;
    if (nResult != 0)
        return nResult;
    ConfLoginInfo login;
    ConfOptions options;
    std::vector<OrgNode> orgs;
    std::vector<ConfUserInfo> users;
    r.Record(login);
    r.Record(options);
    if (!r.Ok() || !ReadRecords(r, orgs) || !ReadRecords(r, users))
        return MH_ERR_NOT_CONNECTED;
    m_login = login;
    m_options = options;
    m_orgs = orgs;
    m_users.Replace(users);
    EnterCriticalSection(&m_csLink);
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
    CWireWriter w(MW_C_UPDATE_DEVICE);
    w.U8(bHasAudio).U8(bVideoMask).U8(bVideoCount).U8(bVideoIndex).U8(bAudioCount).U8(bAudioIndex);
    return Command(w.Data());
}

int CConfObject::ObtainLeading()
{
    Record("ObtainLeading");
    return Command(CWireWriter(MW_C_OBTAIN_LEADING).Data());
}

int CConfObject::AbandonLeading()
{
    Record("AbandonLeading");
    return Command(CWireWriter(MW_C_ABANDON_LEADING).Data());
}

int CConfObject::AwardLeading(uint16_t wUserID, uint8_t bStatus)
{
    Record("AwardLeading user=%u status=%u", wUserID, bStatus);
    return Command(CWireWriter(MW_C_AWARD_LEADING).U16(wUserID).U8(bStatus).Data());
}

int CConfObject::ObtainChair(const char* pszPassword)
{
    // Only the digest travels.
    char szDigest[33];
    if (!MoothubMd5Hex(Str(pszPassword), szDigest))
        return -1;
    Record("ObtainChair digest=%s", szDigest);
    return Command(CWireWriter(MW_C_OBTAIN_CHAIR).Text(szDigest).Data());
}

int CConfObject::AbandonChair()
{
    Record("AbandonChair");
    return Command(CWireWriter(MW_C_ABANDON_CHAIR).Data());
}

int CConfObject::LockConf(uint8_t bLock)
{
    Record("LockConf lock=%u", bLock);
    return Command(CWireWriter(MW_C_LOCK).U8(bLock).Data());
}

int CConfObject::KickUser(uint16_t wUserID, uint16_t wLeftTime, const char* pszReason)
{
    Record("KickUser user=%u lefttime=%u reason=%s", wUserID, wLeftTime, Str(pszReason));
    return Command(CWireWriter(MW_C_KICK).U16(wUserID).U16(wLeftTime).Text(pszReason).Data());
}

int CConfObject::SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen)
{
    if (!pData)
        wLen = 0;
    Record("SendData target=%u code=%u data=%s", wTarget, wCode, Hex(pData, wLen).c_str());
    CWireWriter w(MW_C_SEND_DATA);
    w.U16(wTarget).U16(wCode).Bytes(pData, wLen);
    return Command(w.Data()) == 0 ? 1 : 0;
}

int CConfObject::RecvVideo(uint16_t wMediaID)
{
    Record("RecvVideo media=%u", wMediaID);
    return Command(CWireWriter(MW_C_RECV_VIDEO).U16(wMediaID).Data());
}

int CConfObject::BroadcastVideo(uint16_t wMediaID, uint8_t bOn)
{
    Record("BroadcastVideo media=%u on=%u", wMediaID, bOn);
    return Command(CWireWriter(MW_C_BROADCAST_VIDEO).U16(wMediaID).U8(bOn).Data());
}

int CConfObject::RequestSpeak(uint8_t bApply)
{
    Record("RequestSpeak apply=%u", bApply);
    return Command(CWireWriter(MW_C_REQUEST_SPEAK).U8(bApply).Data());
}

int CConfObject::AwardSpeak(uint16_t wUserID, uint8_t bStatus)
{
    Record("AwardSpeak user=%u status=%u", wUserID, bStatus);
    return Command(CWireWriter(MW_C_AWARD_SPEAK).U16(wUserID).U8(bStatus).Data());
}

int CConfObject::SetConfParam(uint16_t wParamID, uint16_t wLen, const void* pData, uint8_t bNotify)
{
    if (!pData)
        wLen = 0;
    Record("SetConfParam id=%u notify=%u data=%s", wParamID, bNotify, Hex(pData, wLen).c_str());
    if (uint32_t(wParamID) + wLen > CP_BLOCK_SIZE)
        return -1;
    if (wLen)
        memcpy(m_login.byParams + wParamID, pData, wLen);
    CWireWriter w(MW_C_SET_PARAM);
    w.U16(wParamID).U8(bNotify).Bytes(pData, wLen);
    return Command(w.Data());
}

int CConfObject::SetUserData(uint16_t wUserID, uint16_t wOffset, uint16_t wLen, const void* pData,
                             uint8_t bNotify)
{
    if (!pData)
        wLen = 0;
    Record("SetUserData user=%u offset=%u notify=%u data=%s", wUserID, wOffset, bNotify,
           Hex(pData, wLen).c_str());
    if (uint32_t(wOffset) + wLen > sizeof(ConfUserInfo::abyUserData))
        return -1;
    m_users.Lock();
    if (ConfUserInfo* p = m_users.FindUser(wUserID))
        if (wLen)
            memcpy(p->abyUserData + wOffset, pData, wLen);
    m_users.Unlock();
    CWireWriter w(MW_C_SET_USER_DATA);
    w.U16(wUserID).U16(wOffset).U8(bNotify).Bytes(pData, wLen);
    return Command(w.Data());
}

int CConfObject::LogOutConf()
{
    Record("LogOutConf");
    int rc = Command(CWireWriter(MW_C_LOGOUT).Data());
    EnterCriticalSection(&m_csLink);
    m_queue.clear();
    LeaveCriticalSection(&m_csLink);
    return rc;
}

int CConfObject::ChangePassword(const char* pszUser, const char* pszOld, const char* pszNew,
                                const char* pszRepeat)
{
    Record("ChangePassword user=%s", Str(pszUser));
    CWireWriter w(MW_C_CHANGE_PASSWORD);
    w.Text(pszUser).Text(pszOld).Text(pszNew).Text(pszRepeat);
    return Command(w.Data());
}

int CConfObject::GetAttendance(const char* pszUser, const char* pszDigest, uint32_t dwConfID,
                               AttendanceRecord** ppRecords, int* pnCount)
{
    Record("GetAttendance user=%s conf=%u", Str(pszUser), dwConfID);
    if (ppRecords)
        *ppRecords = nullptr;
    if (pnCount)
        *pnCount = 0;
    m_attendance.clear();
    std::vector<uint8_t> reply;
    CWireWriter w(MW_C_ATTENDANCE);
    w.Text(pszUser).Text(pszDigest).U32(dwConfID);
    if (!Request("GetAttendance", w.Data(), MW_S_ATTENDANCE_REPLY, reply))
        return -1;
    CWireReader r(reply);
    r.U16();
    int nResult = r.I32();
    if (!r.Ok())
        return -1;
    if (nResult != 0)
        return nResult;
    if (!ReadRecords(r, m_attendance))
    {
        m_attendance.clear();
        return -1;
    }
    if (ppRecords)
        *ppRecords = m_attendance.empty() ? nullptr : m_attendance.data();
    if (pnCount)
        *pnCount = int(m_attendance.size());
    return 0;
}

int CConfObject::Poll()
{
    std::vector<uint8_t> msg;
    EnterCriticalSection(&m_csLink);
    if (m_bLinkUp && !m_pLink->Pump(m_queue))
    {
        m_bLinkUp = false;
        m_bLost = true;
        m_queue.push_back(CWireWriter(MW_S_DISCONNECT).Data());
    }
    bool bHave = !m_queue.empty();
    if (bHave)
    {
        msg = std::move(m_queue.front());
        m_queue.pop_front();
    }
    bool bLost = m_bLost;
    LeaveCriticalSection(&m_csLink);
    if (!bHave)
        return bLost ? -1 : 0;

    ++m_nPollDepth;
    Dispatch(msg);
    --m_nPollDepth;
    if (m_bReleasePending && m_nPollDepth == 0)
    {
        delete this;
        return 0;
    }
    return 1;
}

void CConfObject::Dispatch(const std::vector<uint8_t>& msg)
{
    CWireReader r(msg);
    uint16_t wType = r.U16();
    IConfEvent* pSink = m_pSink;
    IUserEvent* pUserSink = m_users.GetSink();
    switch (wType)
    {
    case MW_S_LOCK: {
        uint8_t bLocked = r.U8();
        m_login.bLocked = bLocked;
        if (pSink)
            pSink->OnLockConf(bLocked);
        break;
    }
    case MW_S_KICKED: {
        uint16_t wLeft = r.U16();
        std::string strReason = r.Text();
        if (pSink)
            pSink->OnKicked(wLeft, strReason.c_str());
        break;
    }
    case MW_S_DATA: {
        uint16_t wTarget = r.U16();
        uint16_t wSender = r.U16();
        uint16_t wCode = r.U16();
        std::vector<uint8_t> data = r.Rest();
        uint16_t wLen = uint16_t(data.size() > 0xFFFF ? 0xFFFF : data.size());
        data.push_back(0); // a text payload without its terminator stays in bounds
        if (r.Ok() && pSink)
            pSink->OnConfData(wTarget, wSender, wCode, data.data(), wLen);
        break;
    }
    case MW_S_VIDEO_RESULT: {
        uint16_t wMedia = r.U16();
        int nResult = r.I32();
        int nStream = r.I32();
        if (r.Ok() && pSink)
            pSink->OnVideoResult(wMedia, nResult, nStream);
        break;
    }
    case MW_S_BROADCAST_VIDEO: {
        uint16_t wMedia = r.U16();
        int nResult = r.I32();
        uint8_t bOn = r.U8();
        int nStream = r.I32();
        if (!r.Ok())
            break;
        if (nResult == 0)
        {
            uint8_t bBit = uint8_t(1u << (wMedia & 7));
            m_users.Lock();
            if (ConfUserInfo* p = m_users.FindUser(uint16_t(wMedia & ~7)))
                p->bBroadcastMask =
                    bOn ? uint8_t(p->bBroadcastMask | bBit) : uint8_t(p->bBroadcastMask & ~bBit);
            m_users.Unlock();
        }
        if (pSink)
            pSink->OnBroadcastVideo(wMedia, nResult, bOn, nStream);
        break;
    }
    case MW_S_SPEAK_STATE: {
        uint16_t wUser = r.U16();
        uint8_t bNew = r.U8();
        uint8_t bOld = r.U8();
        int nStream = r.I32();
        if (!r.Ok())
            break;
        m_users.Lock();
        if (ConfUserInfo* p = m_users.FindUser(wUser))
        {
            p->bSpeakState = bNew;
            if (bNew == 2)
                p->nAudioStream = nStream;
        }
        m_users.Unlock();
        if (pSink)
            pSink->OnSpeakState(wUser, bNew, bOld, nStream);
        break;
    }
    case MW_S_CHAIR_ERROR:
        if (pSink)
            pSink->OnChairError();
        break;
    case MW_S_CONF_MODE: {
        int nMode = r.I32();
        m_login.bConfMode = uint8_t(nMode);
        if (r.Ok() && pSink)
            pSink->OnConfMode(nMode);
        break;
    }
    case MW_S_CONF_PARAM: {
        uint16_t wID = r.U16();
        std::vector<uint8_t> data = r.Rest();
        if (!r.Ok() || uint32_t(wID) + data.size() > CP_BLOCK_SIZE)
            break;
        if (!data.empty())
            memcpy(m_login.byParams + wID, data.data(), data.size());
        uint16_t wLen = uint16_t(data.size());
        data.push_back(0);
        if (pSink)
            pSink->OnConfParam(wID, wLen, data.data());
        break;
    }
    case MW_S_CONF_NOTICE: {
        int a = r.I32(), b = r.I32(), c = r.I32(), d = r.I32();
        if (r.Ok() && pSink)
            pSink->OnConfNotice(a, b, c, d);
        break;
    }
    case MW_S_PASSWORD_CHANGED: {
        int nResult = r.I32();
        if (r.Ok() && pSink)
            pSink->OnPasswordChanged(nResult);
        break;
    }
    case MW_S_USER_LOGIN:
    case MW_S_USER_UPDATE: {
        ConfUserInfo user;
        if (!r.Record(user))
            break;
        m_users.Put(user);
        if (user.wUserID == m_login.wUserID)
        {
            m_login.bUserType = user.bUserType;
            m_login.bLeadState = user.bLeadState;
        }
        if (pUserSink)
        {
            if (wType == MW_S_USER_LOGIN)
                pUserSink->OnUserLogin(&user);
            else
                pUserSink->OnUserUpdate(&user);
        }
        break;
    }
    case MW_S_USER_LOGOUT: {
        uint16_t wUser = r.U16();
        if (!r.Ok())
            break;
        m_users.Remove(wUser);
        if (pUserSink)
            pUserSink->OnUserLogout(wUser, 0);
        break;
    }
    case MW_S_USER_LEAD: {
        uint16_t wUser = r.U16();
        uint8_t bNew = r.U8();
        uint8_t bOld = r.U8();
        if (!r.Ok())
            break;
        m_users.Lock();
        if (ConfUserInfo* p = m_users.FindUser(wUser))
            p->bLeadState = bNew;
        m_users.Unlock();
        if (wUser == m_login.wUserID)
            m_login.bLeadState = bNew;
        if (pUserSink)
            pUserSink->OnUserLeadState(wUser, bNew, bOld);
        break;
    }
    case MW_S_USER_TYPE: {
        uint16_t wUser = r.U16();
        uint8_t bType = r.U8();
        if (!r.Ok())
            break;
        m_users.Lock();
        if (ConfUserInfo* p = m_users.FindUser(wUser))
            p->bUserType = bType;
        m_users.Unlock();
        if (wUser == m_login.wUserID)
            m_login.bUserType = bType;
        if (pUserSink)
            pUserSink->OnUserType(wUser, bType);
        break;
    }
    case MW_S_DISCONNECT:
        if (pSink)
            pSink->OnDisconnect();
        break;
    default:
        break; // replies that nobody waited for, and types of a newer server
    }
}
