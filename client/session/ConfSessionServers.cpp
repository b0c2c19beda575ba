// CConfSession's servers: the best conference server chosen and its version checked, the room servers, a
// conference dismissed, the room lists and the upgrade queries.
#include "ConfSession.h"

#include <string.h>
#include <vector>
#include "LangText.h"
#include "MD5.h"
#include "TraceLog.h"
#include "Utility.h"

namespace
{
// The pieces of a ";"-separated server list, empty pieces dropped.
std::vector<CString> SplitServers(const CString& strServers)
{
    // SplitServers walks the text piece by piece and keeps only non-empty pieces. For example,
    // "a;;b;" gives {"a", "b"}, and an empty or all-";" text gives an empty vector.
    std::vector<CString> pieces;
    CString strRest = strServers;
    while (!strRest.IsEmpty())
    {
        int n = strRest.Find(';');
        // When no ';' is left, the rest is the last piece, and the emptied rest ends the loop.
        CString strPiece = n < 0 ? strRest : strRest.Left(n);
        strRest = n < 0 ? CString() : strRest.Mid(n + 1);
        if (!strPiece.IsEmpty())
            pieces.push_back(strPiece);
    }
    return pieces;
}

// A dotted address unchanged; a name resolved to its address, or unchanged when that fails.
CString ResolveServer(const CString& strEntry)
{
    if (IsDottedNumber(strEntry))
        return strEntry;
    // The zeroed buffer keeps szAddress[0] at 0 if the resolver writes nothing. Then, just as when
    // ResolveHostName fails, the entry is returned as given, and the connection attempt uses the
    // name itself.
    char szAddress[128] = {0};
    if (ResolveHostName(strEntry, szAddress) && szAddress[0])
        return szAddress;
    return strEntry;
}

// ServerAddr entries for the pieces; a piece whose address does not fit the record is left out.
std::vector<ServerAddr> ServerArray(const std::vector<CString>& pieces, int nPort,
                                    std::vector<CString>* pAddresses)
{
    std::vector<ServerAddr> servers;
    for (const CString& strPiece : pieces)
    {
        CString strAddress = ResolveServer(strPiece);
        // The length must leave room for the terminating zero, so a 16-byte field takes at most 15
        // characters. A longer address is logged and skipped, not cut.
        if (strAddress.GetLength() >= (int)sizeof(((ServerAddr*)nullptr)->szAddress))
        {
            TraceLog("server address too long, left out: %s\n", (LPCSTR)strAddress);
            continue;
        }
        ServerAddr addr;
        // Zeroing the whole record supplies the terminator and clears the bytes past the copied
        // text.
        memset(&addr, 0, sizeof(addr));
        memcpy(addr.szAddress, (LPCSTR)strAddress, (size_t)strAddress.GetLength());
        addr.wPort = (uint16_t)nPort;
        servers.push_back(addr);
        // Both vectors are pushed together, so index i in the result and in *pAddresses name the
        // same server. ConnectBestServer relies on this to map the library's chosen index back to
        // an address text.
        pAddresses->push_back(strAddress);
    }
    return servers;
}
} // namespace

bool CConfSession::VersionMatches() const
{
    if (strcmp(m_szServerVersion, m_szClientVersion) == 0)
        return true;
    // The library returns at most 11 characters: a server text that filled them is the cut form of a
    // longer version, so only that much of the own one is compared.
    const size_t nLibraryText = 11;
    // Example: a server text of exactly 11 characters matches a longer client version that starts
    // with those 11. A client version of exactly 11 characters must match in full through strcmp.
    return strlen(m_szServerVersion) == nLibraryText && strlen(m_szClientVersion) > nLibraryText &&
           strncmp(m_szServerVersion, m_szClientVersion, nLibraryText) == 0;
}

int CConfSession::ConnectBestServer(const CString& strServers, CString& strError, int nPort)
{
    const std::vector<CString> pieces = SplitServers(strServers);
    // A port of 0 means the configured port. The chosen port stays in m_nServerPort for the
    // room-list calls, and a failed connection sets it back to m_nConfigPort.
    m_nServerPort = nPort ? nPort : m_nConfigPort;
    if (pieces.empty())
    {
        strError = GetLangString("IDS_NO_USABLE_SERVER");
        TraceLog("ConnectBestServer: %s\n", (LPCSTR)strError);
        return -1;
    }
    // GetConference is the gated getter. During a relogin it gives null on any thread without a
    // pass, so the call fails with IDS_MES56 before anything is reset.
    IConference* pConf = GetConference();
    if (!pConf)
    {
        strError = GetLangString("IDS_MES56");
        return -1;
    }

    // The buffer is as large as the version field; the library writes at most 12 bytes of it.
    memset(m_szServerVersion, 0, sizeof(m_szServerVersion));
    // The library writes into this local buffer, not into m_szServerVersion. The member is set
    // only after a successful connection, so after a failed one it stays all zero.
    char szServerVersion[VERSION_SIZE] = {0};
    int nResult;
    if (pieces.size() == 1)
    {
        CString strAddress = ResolveServer(pieces[0]);
        int nReserved = 0;
        // The current server is set before connecting so that the failure log names the address
        // that was tried.
        m_strCurrentServer = strAddress;
        nResult = pConf->ConnectServer(strAddress, m_nServerPort, m_szClientVersion, szServerVersion,
                                               &nReserved);
    }
    else
    {
        std::vector<CString> addresses;
        std::vector<ServerAddr> servers = ServerArray(pieces, m_nServerPort, &addresses);
        if (servers.empty())
        {
            strError = GetLangString("IDS_NO_USABLE_SERVER");
            TraceLog("ConnectBestServer: %s\n", (LPCSTR)strError);
            return -1;
        }
        int nChosen = -1;
        nResult = pConf->SelectBestServer(servers.data(), (int)servers.size(), m_szClientVersion,
                                                  szServerVersion, &nChosen);
        // An index outside the address list, including the initial -1 that the library may leave,
        // leaves the current server empty.
        m_strCurrentServer = (nChosen >= 0 && nChosen < (int)addresses.size()) ? addresses[(size_t)nChosen]
                                                                               : CString();
    }
    // Forces a terminator whatever the library wrote, so the copy and the comparisons below end
    // inside the buffer.
    szServerVersion[VERSION_SIZE - 1] = 0;

    if (nResult < 0)
    {
        // Failures -1 and -2 each map to their own text, and any other negative result maps to
        // IDS_MES58.
        strError = GetLangString(nResult == -1 ? "IDS_MES56" : nResult == -2 ? "IDS_MES57" : "IDS_MES58");
        TraceLog("ConnectBestServer %s: %s (%d)\n", (LPCSTR)m_strCurrentServer, (LPCSTR)strError, nResult);
        m_nServerPort = m_nConfigPort;
        return nResult;
    }
    memcpy(m_szServerVersion, szServerVersion, sizeof(m_szServerVersion));
    // A version mismatch returns -4 even though the connection succeeded. The message is also kept
    // in m_strMessage, and the port is not reset.
    if (!VersionMatches())
    {
        m_strMessage = GetLangString("IDS_MES55");
        strError = m_strMessage;
        TraceLog("%s (server %s, client %s)\n", (LPCSTR)m_strMessage, m_szServerVersion, m_szClientVersion);
        return -4;
    }
    return 0;
}

int CConfSession::DoConnectRoomServer(const CString& strServers, int nPort, RoomServerInfo** ppServers,
                                    int* pnCount, int nConfID, const char* pszUser, const char* pszPassword,
                                    uint8_t bKind)
{
    if (!m_pConference)
        return 0;
    const std::vector<CString> pieces = SplitServers(strServers);
    int nResult;
    // With zero or one piece, the text is handed to ResolveServer as given. With two or more
    // pieces, the library picks among the resolved servers.
    if (pieces.size() < 2)
    {
        CString strAddress = ResolveServer(strServers);
        nResult = m_pConference->ConnectRoomServer(strAddress, nPort, ppServers, pnCount, nConfID, pszUser,
                                                   pszPassword, bKind);
    }
    else
    {
        std::vector<CString> addresses;
        std::vector<ServerAddr> servers = ServerArray(pieces, nPort, &addresses);
        int nChosen = 0;
        // If every address was too long for the record, this gives -1 without calling the library.
        nResult = servers.empty() ? -1
                                  : m_pConference->ConnectBestRoomServer(servers.data(), (int)servers.size(),
                                                                         &nChosen, ppServers, pnCount, nConfID,
                                                                         pszUser, pszPassword, bKind);
    }
    // Library success (0) becomes 1 and anything else becomes 0, so a 0 covers a library failure,
    // a missing object and a command held back by the relogin gate.
    return nResult == 0 ? 1 : 0;
}

int CConfSession::DoUseRoomServer(const RoomServerInfo* pServer)
{
    // Returns 0 whether or not the object was there.
    if (m_pConference)
        m_pConference->UseRoomServer(pServer);
    return 0;
}

int CConfSession::DoDismissConf(const char* pszUser, const char* pszDigest)
{
    return m_pConference ? m_pConference->DismissConf(pszUser, pszDigest) : 0;
}

BOOL CConfSession::GetRoomList(const char* pszServer, const char* pszUser, const char* pszPassword,
                               RoomInfo** ppRooms, int* pnCount, int nValue1, const char* pszValue2)
{
    // GetRoomList and GetRoomListAlt differ only in which IConference member ListRoomsCommon calls
    // through the pointer.
    return ListRoomsCommon(&IConference::ListRooms, pszServer, pszUser, pszPassword, ppRooms, pnCount, nValue1,
                           pszValue2);
}

BOOL CConfSession::GetRoomListAlt(const char* pszServer, const char* pszUser, const char* pszPassword,
                                  RoomInfo** ppRooms, int* pnCount, int nValue1, const char* pszValue2)
{
    return ListRoomsCommon(&IConference::ListRoomsAlt, pszServer, pszUser, pszPassword, ppRooms, pnCount,
                           nValue1, pszValue2);
}

BOOL CConfSession::ListRoomsCommon(ListRoomsFn pfn, const char* pszServer, const char* pszUser,
                                   const char* pszPassword, RoomInfo** ppRooms, int* pnCount, int nValue1,
                                   const char* pszValue2)
{
    *ppRooms = nullptr;
    *pnCount = 0;
    IConference* pConf = GetConference();
    if (!pConf)
        return FALSE;
    char szDigest[33];
    // The library gets the password's MD5 digest, with a null password hashed as the empty text.
    strncpy(szDigest, MD5String(pszPassword ? pszPassword : ""), 32);
    szDigest[32] = 0;
    RoomInfo* pLibRooms = nullptr;
    int nLibCount = 0;
    // Uses the port that the last ConnectBestServer left in m_nServerPort.
    int nResult = (pConf->*pfn)(pszServer, m_nServerPort, pszUser, szDigest, &pLibRooms, &nLibCount,
                                        nValue1, pszValue2);
    return TakeRoomList(nResult, pLibRooms, nLibCount, false, ppRooms, pnCount);
}

BOOL CConfSession::GetServerRoomList(const char* pszServer, int nValue, RoomInfo** ppRooms, int* pnCount)
{
    *ppRooms = nullptr;
    *pnCount = 0;
    IConference* pConf = GetConference();
    if (!pConf)
        return FALSE;
    RoomInfo* pLibRooms = nullptr;
    int nLibCount = 0;
    int nResult = pConf->ListServerRooms(pszServer, m_nServerPort, nValue, &pLibRooms, &nLibCount);
    return TakeRoomList(nResult, pLibRooms, nLibCount, true, ppRooms, pnCount);
}

// On success the caller owns a new array (free it with delete[]), copied before the library's list
// is released. *ppRooms stays null when the count is 0.
BOOL CConfSession::TakeRoomList(int nResult, RoomInfo* pLibRooms, int nLibCount, bool bServerList,
                                RoomInfo** ppRooms, int* pnCount)
{
    if (nResult == 0)
    {
        // A null list or a count of 0 or below counts as an empty list.
        int nCount = (pLibRooms && nLibCount > 0) ? nLibCount : 0;
        if (nCount > 0)
        {
            *ppRooms = new RoomInfo[(size_t)nCount];
            memcpy(*ppRooms, pLibRooms, sizeof(RoomInfo) * (size_t)nCount);
        }
        *pnCount = nCount;
        // The copy is made before this call, so the caller's array stays valid after the library
        // frees its own list.
        if (bServerList)
            m_pConference->FreeServerRoomList();
        else
            m_pConference->FreeRoomList();
        TraceLog("获取会议室列表成功!ConfCount = %d\n", nCount);
        TraceLog("ConfID  szConfName   wMaxUser  wCurCount\t wConfStatus\n");
        for (int i = 0; i < nCount; ++i)
        {
            const RoomInfo& room = (*ppRooms)[i];
            // One byte longer than the field, so a name that fills the field is still printed with
            // a terminator.
            char szName[sizeof(room.szConfName) + 1] = {0};
            memcpy(szName, room.szConfName, sizeof(room.szConfName));
            TraceLog("%d    %s\t\t%d\t\t%d\t\t%d \n", (int)room.ConfID, szName, room.wMaxUser, room.wCurCount,
                     room.wConfStatus);
        }
    }
    else
    {
        // Codes not listed below fall back to IDS_MES14.
        const char* pszKey = "IDS_MES14";
        switch (nResult)
        {
        case -1: pszKey = "IDS_MES8"; break;
        case -2: pszKey = "IDS_MES9"; break;
        case -4: pszKey = "IDS_MES10"; break;
        case 0x8003: pszKey = "IDS_MES11"; break;
        case 0x8005: pszKey = "IDS_MES12"; break;
        case 0x8007: pszKey = "IDS_MES85"; break;
        }
        CString strText = GetLangString(pszKey);
        TraceLog("room list failed (%x): %s\n", nResult, (LPCSTR)strText);
        ShowPrompt(strText);
    }
    // An empty result returns FALSE, after a successful query as well as a failed one. After a
    // failure the caller sees two prompts.
    if (*pnCount == 0)
    {
        ShowPrompt("无可用会议室");
        return FALSE;
    }
    return TRUE;
}

int CConfSession::DoGetUpgradeInfo(UpgradeInfo* pInfo, const char* pszServer, uint16_t wPort)
{
    if (!m_pConference)
        return 0;
    // The first 16 bytes of m_guidClient are passed as four 32-bit words in memory order.
    // DoQueryUpgrade passes them the same way.
    const uint32_t* pGuid = reinterpret_cast<const uint32_t*>(&m_guidClient);
    return m_pConference->GetUpgradeInfo(pInfo, pszServer, wPort, pGuid[0], pGuid[1], pGuid[2], pGuid[3],
                                         m_szClientVersion);
}

int CConfSession::DoQueryUpgrade(UpgradeInfo* pInfo)
{
    if (!m_pConference)
        return 0;
    const uint32_t* pGuid = reinterpret_cast<const uint32_t*>(&m_guidClient);
    return m_pConference->QueryUpgrade(pInfo, pGuid[0], pGuid[1], pGuid[2], pGuid[3], m_szClientVersion);
}
