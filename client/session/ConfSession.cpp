// CConfSession: settings, server choice, room lists, login and logout, and the commands to the conference.
#include "ConfSession.h"

#include "AutoLock.h"
#include "DataMessage.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "LangText.h"
#include "MD5.h"
#include "PromptDlg.h"
#include "SkinConfig.h"
#include "TraceLog.h"
#include "Utility.h"

CString g_strClientIni;

namespace
{
// Moothub.dll, bound by ordinal once per process.
struct MoothubBinding
{
    PFN_ConfInit pfnInit = nullptr;
    PFN_ConfRelease pfnRelease = nullptr;
};

const MoothubBinding& Moothub()
{
    static MoothubBinding binding = [] {
        MoothubBinding b;
        HMODULE h = LoadLibraryA("Moothub.dll");
        if (h)
        {
            b.pfnInit = reinterpret_cast<PFN_ConfInit>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(MOOTHUB_ORD_CONFINIT))));
            b.pfnRelease = reinterpret_cast<PFN_ConfRelease>(reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCEA(MOOTHUB_ORD_CONFRELEASE))));
        }
        return b;
    }();
    return binding;
}

// The pieces of a ";"-separated server list, empty pieces dropped.
std::vector<CString> SplitServers(const CString& strServers)
{
    std::vector<CString> pieces;
    CString strRest = strServers;
    while (!strRest.IsEmpty())
    {
        int n = strRest.Find(';');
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
        if (strAddress.GetLength() >= (int)sizeof(((ServerAddr*)nullptr)->szAddress))
        {
            TraceLog("server address too long, left out: %s\n", (LPCSTR)strAddress);
            continue;
        }
        ServerAddr addr;
        memset(&addr, 0, sizeof(addr));
        memcpy(addr.szAddress, (LPCSTR)strAddress, (size_t)strAddress.GetLength());
        addr.wPort = (uint16_t)nPort;
        servers.push_back(addr);
        pAddresses->push_back(strAddress);
    }
    return servers;
}

// Drive and directory of a path, with the trailing backslash.
CString DirectoryOf(const CString& strPath)
{
    char szDrive[_MAX_DRIVE], szDir[_MAX_DIR];
    _splitpath(strPath, szDrive, szDir, NULL, NULL);
    CString str;
    str.Format("%s%s", szDrive, szDir);
    return str;
}

CString ReadIniText(LPCSTR pszSection, LPCSTR pszKey, LPCSTR pszDefault, DWORD dwSize, LPCSTR pszIni)
{
    std::vector<char> buffer(dwSize + 1, 0);
    GetPrivateProfileStringA(pszSection, pszKey, pszDefault, buffer.data(), dwSize, pszIni);
    return CString(buffer.data());
}

void CreateFolder(const CString& strPath)
{
    if (GetFileAttributesA(strPath) == INVALID_FILE_ATTRIBUTES)
        CreateDirectoryA(strPath, NULL); // a failure is not fatal
}
} // namespace

CConfSession::CConfSession(LPCSTR pszClientIni)
    : m_nMainDisplay(0), m_bHideChat(FALSE), m_bUseTcp(FALSE), m_nCycleInterval(6), m_bUseFileSend(FALSE),
      m_bUseMp(FALSE), m_bUseCall(FALSE), m_bShowPopDlg(TRUE), m_bShowSound(TRUE), m_pRecvMedia(nullptr),
      m_pAudioEngine(nullptr), m_pVideoEngine(nullptr), m_bAVCLogin(FALSE), m_bAVSLogin(FALSE),
      m_pConfOptions(nullptr), m_pLoginInfo(nullptr), m_pUserList(nullptr), m_pConference(nullptr),
      m_pConfParams(nullptr), m_pOwnPrivateSpeak(nullptr), m_nServerPort(8875), m_nConfigPort(8875),
      m_pOwnUser(nullptr), m_bIsChair(FALSE), m_wRequestCounter(0)
{
    for (ISonoveilMedia*& p : m_pMedia)
        p = nullptr;
    memset(&m_guidClient, 0, sizeof(m_guidClient));
    memset(m_szServerVersion, 0, sizeof(m_szServerVersion));
    memset(m_szClientVersion, 0, sizeof(m_szClientVersion));
    InitializeCriticalSection(&m_csTV);
    LoadSettings(pszClientIni);
    ConfInit();
}

CConfSession::~CConfSession()
{
    ConfRelease();
    DeleteCriticalSection(&m_csTV);
}

void CConfSession::LoadSettings(LPCSTR pszClientIni)
{
    if (pszClientIni && *pszClientIni)
        g_strClientIni = pszClientIni;
    else
    {
        char szModule[MAX_PATH] = {0};
        GetModuleFileNameA(NULL, szModule, MAX_PATH);
        char* pDot = strrchr(szModule, '.');
        char* pSlash = strrchr(szModule, '\\');
        if (pDot && (!pSlash || pDot > pSlash))
            *pDot = 0;
        g_strClientIni = CString(szModule) + ".ini";
    }
    LPCSTR ini = g_strClientIni;
    const CString strDir = DirectoryOf(g_strClientIni);

    CString strVersion = ReadIniText("appinfo", "Version", "", VERSION_SIZE, ini);
    strncpy(m_szClientVersion, strVersion, VERSION_SIZE - 1);
    m_szClientVersion[VERSION_SIZE - 1] = 0;

    CString strGuid = ReadIniText("appinfo", "clientguid", "", 37, ini);
    memset(&m_guidClient, 0, sizeof(m_guidClient));
    if (strGuid.GetLength() == 36)
    {
        char szGuid[37];
        memcpy(szGuid, (LPCSTR)strGuid, 37);
        if (!StringToGuid(szGuid, &m_guidClient))
            memset(&m_guidClient, 0, sizeof(m_guidClient));
    }

    m_nConfigPort = m_nServerPort = (int)GetPrivateProfileIntA("appinfo", "DsSvrPort", 8875, ini);
    m_nMainDisplay = (int)GetPrivateProfileIntA("appinfo", "maindisplay", 0, ini);
    m_bHideChat = GetPrivateProfileIntA("appinfo", "hidechat", 0, ini);
    m_bUseTcp = GetPrivateProfileIntA("VideoParam", "UseTCP", 0, ini);
    m_nCycleInterval = (int)GetPrivateProfileIntA("appinfo", "cycleinterval", 6, ini);
    m_bUseFileSend = GetPrivateProfileIntA("appinfo", "usefilesend", 0, ini);
    m_bUseMp = GetPrivateProfileIntA("appinfo", "usemp", 0, ini);
    m_bUseCall = GetPrivateProfileIntA("appinfo", "usecall", 0, ini);
    m_bShowPopDlg = GetPrivateProfileIntA("appinfo", "showpopdlg", 1, ini);
    m_bShowSound = GetPrivateProfileIntA("appinfo", "showsound", 1, ini);
    m_strClientVersionShown = ReadIniText("appinfo", "clientversion", "2.0.0.1", 20, ini);
    m_strClientName = ReadIniText("appinfo", "clientname", GetLangString("IDS_TOLVANE"), 64, ini);

    m_strRecordPath = ReadIniText("appinfo", "recordpath", "", MAX_PATH, ini);
    if (m_strRecordPath.IsEmpty())
        m_strRecordPath = strDir + "sRec";
    CreateFolder(m_strRecordPath);
    m_strReceivePath = ReadIniText("appinfo", "rfilepath", "", MAX_PATH, ini);
    if (m_strReceivePath.IsEmpty())
        m_strReceivePath = strDir + "receivefile";
    CreateFolder(m_strReceivePath);
    m_strSoundFile = ReadIniText("appinfo", "soundfilepath", "", MAX_PATH, ini);
    if (m_strSoundFile.IsEmpty())
        m_strSoundFile = strDir + "toy.wav";

    // The snapshot folder: the client INI's (where the local settings store it), else the configuration INI's.
    m_strPhotoPath = ReadIniText("appinfo", "photopath", "", MAX_PATH, ini);
    if (m_strPhotoPath.IsEmpty() && !g_strConfigIni.IsEmpty())
        m_strPhotoPath = ReadIniText("appinfo", "photopath", "", MAX_PATH, g_strConfigIni);
    m_strVotePath = strDir + "voteProject";
    m_strClapSound = strDir + "clapping.wav";
}

IConference* CConfSession::ConfInit()
{
    const MoothubBinding& mh = Moothub();
    m_pConference = mh.pfnInit ? mh.pfnInit() : nullptr;
    TraceLog("ConfInit %s\n", m_pConference ? "success" : "failed");
    return m_pConference;
}

void CConfSession::ConfRelease()
{
    if (!m_pConference)
        return;
    TraceLog("ConfRelease 1\n");
    ForgetLogin();
    if (Moothub().pfnRelease)
        Moothub().pfnRelease(m_pConference);
    m_pConference = nullptr;
    TraceLog("ConfRelease 2\n");
}

void CConfSession::ForgetLogin()
{
    m_pUserList = nullptr;
    m_pLoginInfo = nullptr;
    m_pConfOptions = nullptr;
    m_pConfParams = nullptr;
    m_pOwnUser = nullptr;
    m_pOwnPrivateSpeak = nullptr;
    m_bIsChair = FALSE;
}

bool CConfSession::VersionMatches() const
{
    if (strcmp(m_szServerVersion, m_szClientVersion) == 0)
        return true;
    // The library returns at most 11 characters: a server text that filled them is the cut form of a
    // longer version, so only that much of the own one is compared.
    const size_t nLibraryText = 11;
    return strlen(m_szServerVersion) == nLibraryText && strlen(m_szClientVersion) > nLibraryText &&
           strncmp(m_szServerVersion, m_szClientVersion, nLibraryText) == 0;
}

int CConfSession::ConnectBestServer(const CString& strServers, CString& strError, int nPort)
{
    const std::vector<CString> pieces = SplitServers(strServers);
    m_nServerPort = nPort ? nPort : m_nConfigPort;
    if (pieces.empty())
    {
        strError = GetLangString("IDS_NO_USABLE_SERVER");
        TraceLog("ConnectBestServer: %s\n", (LPCSTR)strError);
        return -1;
    }
    if (!m_pConference)
    {
        strError = GetLangString("IDS_MES56");
        return -1;
    }

    // The buffer is as large as the version field; the library writes at most 12 bytes of it.
    memset(m_szServerVersion, 0, sizeof(m_szServerVersion));
    char szServerVersion[VERSION_SIZE] = {0};
    int nResult;
    if (pieces.size() == 1)
    {
        CString strAddress = ResolveServer(pieces[0]);
        int nReserved = 0;
        m_strCurrentServer = strAddress;
        nResult = m_pConference->ConnectServer(strAddress, m_nServerPort, m_szClientVersion, szServerVersion,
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
        nResult = m_pConference->SelectBestServer(servers.data(), (int)servers.size(), m_szClientVersion,
                                                  szServerVersion, &nChosen);
        m_strCurrentServer = (nChosen >= 0 && nChosen < (int)addresses.size()) ? addresses[(size_t)nChosen]
                                                                               : CString();
    }
    szServerVersion[VERSION_SIZE - 1] = 0;

    if (nResult < 0)
    {
        strError = GetLangString(nResult == -1 ? "IDS_MES56" : nResult == -2 ? "IDS_MES57" : "IDS_MES58");
        TraceLog("ConnectBestServer %s: %s (%d)\n", (LPCSTR)m_strCurrentServer, (LPCSTR)strError, nResult);
        m_nServerPort = m_nConfigPort;
        return nResult;
    }
    memcpy(m_szServerVersion, szServerVersion, sizeof(m_szServerVersion));
    if (!VersionMatches())
    {
        m_strMessage = GetLangString("IDS_MES55");
        strError = m_strMessage;
        TraceLog("%s (server %s, client %s)\n", (LPCSTR)m_strMessage, m_szServerVersion, m_szClientVersion);
        return -4;
    }
    return 0;
}

int CConfSession::ConnectRoomServer(const CString& strServers, int nPort, RoomServerInfo** ppServers,
                                    int* pnCount, int nConfID, const char* pszUser, const char* pszPassword,
                                    uint8_t bKind)
{
    if (!m_pConference)
        return 0;
    const std::vector<CString> pieces = SplitServers(strServers);
    int nResult;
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
        nResult = servers.empty() ? -1
                                  : m_pConference->ConnectBestRoomServer(servers.data(), (int)servers.size(),
                                                                         &nChosen, ppServers, pnCount, nConfID,
                                                                         pszUser, pszPassword, bKind);
    }
    return nResult == 0 ? 1 : 0;
}

int CConfSession::UseRoomServer(const RoomServerInfo* pServer)
{
    if (m_pConference)
        m_pConference->UseRoomServer(pServer);
    return 0;
}

int CConfSession::DismissConf(const char* pszUser, const char* pszDigest)
{
    return m_pConference ? m_pConference->DismissConf(pszUser, pszDigest) : 0;
}

BOOL CConfSession::GetRoomList(const char* pszServer, const char* pszUser, const char* pszPassword,
                               RoomInfo** ppRooms, int* pnCount, int nValue1, const char* pszValue2)
{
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
    if (!m_pConference)
        return FALSE;
    char szDigest[33];
    strncpy(szDigest, MD5String(pszPassword ? pszPassword : ""), 32);
    szDigest[32] = 0;
    RoomInfo* pLibRooms = nullptr;
    int nLibCount = 0;
    int nResult = (m_pConference->*pfn)(pszServer, m_nServerPort, pszUser, szDigest, &pLibRooms, &nLibCount,
                                        nValue1, pszValue2);
    return TakeRoomList(nResult, pLibRooms, nLibCount, false, ppRooms, pnCount);
}

BOOL CConfSession::GetServerRoomList(const char* pszServer, int nValue, RoomInfo** ppRooms, int* pnCount)
{
    *ppRooms = nullptr;
    *pnCount = 0;
    if (!m_pConference)
        return FALSE;
    RoomInfo* pLibRooms = nullptr;
    int nLibCount = 0;
    int nResult = m_pConference->ListServerRooms(pszServer, m_nServerPort, nValue, &pLibRooms, &nLibCount);
    return TakeRoomList(nResult, pLibRooms, nLibCount, true, ppRooms, pnCount);
}

BOOL CConfSession::TakeRoomList(int nResult, RoomInfo* pLibRooms, int nLibCount, bool bServerList,
                                RoomInfo** ppRooms, int* pnCount)
{
    if (nResult == 0)
    {
        int nCount = (pLibRooms && nLibCount > 0) ? nLibCount : 0;
        if (nCount > 0)
        {
            *ppRooms = new RoomInfo[(size_t)nCount];
            memcpy(*ppRooms, pLibRooms, sizeof(RoomInfo) * (size_t)nCount);
        }
        *pnCount = nCount;
        if (bServerList)
            m_pConference->FreeServerRoomList();
        else
            m_pConference->FreeRoomList();
        TraceLog("获取会议室列表成功!ConfCount = %d\n", nCount);
        TraceLog("ConfID  szConfName   wMaxUser  wCurCount\t wConfStatus\n");
        for (int i = 0; i < nCount; ++i)
        {
            const RoomInfo& room = (*ppRooms)[i];
            char szName[sizeof(room.szConfName) + 1] = {0};
            memcpy(szName, room.szConfName, sizeof(room.szConfName));
            TraceLog("%d    %s\t\t%d\t\t%d\t\t%d \n", (int)room.ConfID, szName, room.wMaxUser, room.wCurCount,
                     room.wConfStatus);
        }
    }
    else
    {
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
    if (*pnCount == 0)
    {
        ShowPrompt("无可用会议室");
        return FALSE;
    }
    return TRUE;
}

int CConfSession::GetUpgradeInfo(UpgradeInfo* pInfo, const char* pszServer, uint16_t wPort)
{
    if (!m_pConference)
        return 0;
    const uint32_t* pGuid = reinterpret_cast<const uint32_t*>(&m_guidClient);
    return m_pConference->GetUpgradeInfo(pInfo, pszServer, wPort, pGuid[0], pGuid[1], pGuid[2], pGuid[3],
                                         m_szClientVersion);
}

int CConfSession::QueryUpgrade(UpgradeInfo* pInfo)
{
    if (!m_pConference)
        return 0;
    const uint32_t* pGuid = reinterpret_cast<const uint32_t*>(&m_guidClient);
    return m_pConference->QueryUpgrade(pInfo, pGuid[0], pGuid[1], pGuid[2], pGuid[3], m_szClientVersion);
}

int CConfSession::Login(uint32_t dwConfID, const char* pszUser, const char* pszPassword, uint16_t* pwLeftTime,
                        uint8_t bKind)
{
    if (!m_pConference)
        return MH_ERR_NOT_CONNECTED;
    if (!pszUser)
        pszUser = "";
    if (!pszPassword)
        pszPassword = "";
    char szDigest[33];
    strncpy(szDigest, MD5String(pszPassword), 32);
    szDigest[32] = 0;

    const BOOL bNat = !g_strConfigIni.IsEmpty() && GetPrivateProfileIntA("appinfo", "natmode", 0, g_strConfigIni) == 1;
    int nResult = bNat ? m_pConference->LoginNat(dwConfID, pszUser, szDigest, bKind)
                       : m_pConference->Login(dwConfID, pszUser, szDigest, bKind);
    if (nResult == 0)
    {
        ForgetLogin();
        m_pConfOptions = m_pConference->GetOptions();
        m_pLoginInfo = m_pConference->GetLoginInfo();
        m_pConfParams = m_pLoginInfo ? m_pLoginInfo->byParams : nullptr;
        LoginTakeUsers();
        if (m_pConfOptions)
            SetDefaultLayout(m_pConfOptions->bLayout);
        if (m_pConfParams)
            SetSkinLock(m_pConfParams[CP_SKIN_LOCK]);
        LoginApplySkin();

        if (m_pConfParams)
            SetWebStartAddress(reinterpret_cast<const char*>(m_pConfParams + CP_COBROWSE_URL));
        ClearOwnUserData();
        m_pOwnUser = m_pLoginInfo ? FindUser(m_pLoginInfo->wUserID) : nullptr;
        m_pOwnPrivateSpeak = m_pOwnUser ? reinterpret_cast<PrivateSpeakBlock*>(m_pOwnUser->abyUserData) : nullptr;
        m_bIsChair = m_pOwnUser && m_pOwnUser->bUserType == 0;

        LoginLogRecord();
        // A screen broadcast of the own id left over from an earlier login is cleared.
        if (m_pConfParams && m_pLoginInfo)
        {
            uint16_t wBroadcaster;
            memcpy(&wBroadcaster, m_pConfParams + CP_SCREEN_BROADCAST, 2);
            if (wBroadcaster == m_pLoginInfo->wUserID)
            {
                const uint8_t abyZero[6] = {0};
                SetParam(CP_SCREEN_BROADCAST, sizeof(abyZero), abyZero, 0);
            }
        }

        // Kept apart from the digest, with the kind, so that a relogin repeats this very login.
        m_relogin.bValid = TRUE;
        m_relogin.dwConfID = dwConfID;
        m_relogin.strUser = pszUser;
        m_relogin.strPassword = pszPassword;
        m_relogin.strDigest = szDigest;
        m_relogin.bKind = bKind;
    }
    else if (nResult == MH_ERR_KICKED)
    {
        uint16_t wLeft = m_pConference->GetKickLeftTime();
        if (pwLeftTime)
            *pwLeftTime = wLeft;
        TraceLog("user kicked! Lefttime = %d\n", wLeft);
    }
    else
        TraceLog("user Login false nRet = %x\n", nResult);
    SecureZeroMemory(szDigest, sizeof(szDigest));
    return nResult;
}

void CConfSession::LoginTakeUsers()
{
    m_pUserList = m_pConference->GetUserList();
    if (!m_pUserList)
        return;
    StartVideoCycle(m_pUserList, m_nCycleInterval * 1000);
    std::vector<ConfUserInfo> users;
    m_pUserList->Lock();
    int nCount = m_pUserList->GetCount();
    if (nCount > 0)
    {
        users.resize((size_t)nCount);
        nCount = m_pUserList->CopyUsers(users.data(), nCount);
        users.resize(nCount > 0 ? (size_t)nCount : 0);
    }
    m_pUserList->Unlock();
    if (users.size() == 1)
        InitConfParams(); // alone in the room: the first member sets the room's defaults
    for (const ConfUserInfo& user : users)
        AddCycleUser(user);
}

void CConfSession::LoginApplySkin()
{
    if (g_strConfigIni.IsEmpty() || !m_pConfParams ||
        GetPrivateProfileIntA("OEMVersion", "GLVer", 0, g_strConfigIni) != 1)
        return;
    const BOOL bLeader = GetPrivateProfileIntA("OEMVersion", "bLeader", 0, g_strConfigIni) == 1;
    if (bLeader && m_pConfParams[CP_SKIN_LOCK] == 0)
    {
        int nSkin = GetSkinIndex();
        SetSkinParam((uint8_t)nSkin);
        SetSkinIndex(nSkin);
        char szSkin[16];
        snprintf(szSkin, sizeof(szSkin), "%d", nSkin);
        SendData(0, DM_SKIN_CHANGE, szSkin, 1);
    }
    else if (m_pConfParams[CP_SKIN] != 0)
        SetSkinIndex(m_pConfParams[CP_SKIN]);
}

void CConfSession::LoginLogRecord()
{
    const ConfLoginInfo* p = m_pLoginInfo;
    if (!p)
        return;
    // Texts of fixed fields may fill them: copy before printing.  Passwords and access numbers are masked.
    auto text = [](const char* pField, size_t n) {
        CString s(pField, (int)strnlen(pField, n));
        return s;
    };
    TraceLog("dwConfeID=%d, szConfName = %s, bConfMode=%d, wUserID=%d bUserType=%d\n", (int)p->dwConfeID,
             (LPCSTR)text(p->szConfName, sizeof(p->szConfName)), p->bConfMode, p->wUserID, p->bUserType);
    TraceLog("szAVServerIP=%s, wAVServerPort = %d, dwAVPassword=***\n",
             (LPCSTR)text(p->szAVServerIP, sizeof(p->szAVServerIP)), p->wAVServerPort);
    TraceLog("szWBServerIP=%s, wWBServerPort = %d, dwWBPassword=***\n",
             (LPCSTR)text(p->szWBServerIP, sizeof(p->szWBServerIP)), p->wWBServerPort);
    TraceLog("szFTPServerIP=%s, wFTPServerPort = %d, szFTPUserName=%s , szFTPPassword=***\n",
             (LPCSTR)text(p->szFTPServerIP, sizeof(p->szFTPServerIP)), p->wFTPServerPort,
             (LPCSTR)text(p->szFTPUserName, sizeof(p->szFTPUserName)));
    TraceLog("szScreenServerIP=%s, szScreenServerPort = %d, dwScreenPassword=***\n",
             (LPCSTR)text(p->szScreenServerIP, sizeof(p->szScreenServerIP)), p->szScreenServerPort);
    TraceLog("szMediaServerIP=%s, wMediaServerPort = %d,dwMediaPassword=***\n",
             (LPCSTR)text(p->szMediaServerIP, sizeof(p->szMediaServerIP)), p->wMediaServerPort);
}

void CConfSession::LogOutConf()
{
    TraceLog("LogOutConf begin\n");
    if (m_pConference)
        m_pConference->LogOutConf();
    TraceLog("LogOutConf end\n");
}

void CConfSession::ShowPrompt(const CString& strText)
{
    CPromptDlg dlg(GetLangString("IDS_TOLVANE"), strText, 0, PROMPT_OK, NULL, CString());
    dlg.DoModal();
}

int CConfSession::GetSkinIndex()
{
    return g_nSkinIndex;
}

// ---------------------------------------------------------------------------------------------------------
// Commands

int CConfSession::RequestSpeek()
{
    if (!m_pConference)
        return 0;
    ConfUserInfo own;
    memset(&own, 0, sizeof(own));
    GetOwnUserInfo(&own);
    if (own.bSpeakState == 0)
    {
        const int nMax = m_pConfOptions ? m_pConfOptions->wMaxSpeakers : 0;
        if (GetSpeakerCount() >= nMax)
        {
            // A text that asks for more than the one number is shown as it is.
            CString strText = GetLangString("IDS_MAX_SPEAK_AUDIOS");
            if (IsIntegerFormat(strText, 1))
            {
                const CString strFormat = strText;
                strText.Format(strFormat, nMax);
            }
            ShowPrompt(strText);
            return 0;
        }
        int nResult = m_pConference->RequestSpeak(1);
        TraceLog("RequestSpeek \n");
        return nResult;
    }
    int nResult = m_pConference->RequestSpeak(0);
    TraceLog("AbandonSpeek \n");
    return nResult;
}

int CConfSession::AwardSpeek(uint16_t wUserID, uint8_t bStatus)
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->AwardSpeak(wUserID, bStatus);
    TraceLog("AwardSpeek  UserID= %d Status=%d\n", wUserID, bStatus);
    return nResult;
}

int CConfSession::ObtainLeading()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->ObtainLeading();
    TraceLog("ObtainLeading \n");
    return nResult;
}

int CConfSession::AbandonLeading()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->AbandonLeading();
    TraceLog("Abandonleading \n");
    return nResult;
}

int CConfSession::AwardLeading(uint16_t wUserID, uint8_t bStatus)
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->AwardLeading(wUserID, bStatus);
    TraceLog("AwardLeading  UserID= %d Status=%d\n", wUserID, bStatus);
    return nResult;
}

int CConfSession::BroadcastVideo(uint16_t wMediaID, uint8_t bStatus)
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->BroadcastVideo(wMediaID, bStatus);
    TraceLog("BroadcastVideo UserID= %d, Status=%d\n", wMediaID, bStatus);
    return nResult;
}

int CConfSession::RecvVideo(uint16_t wMediaID, uint8_t bOn)
{
    if (wMediaID == 0)
        return 0;
    if (bOn == 0)
    {
        OnVideoResult(wMediaID, 0, 0); // stops the reception locally
        return 0;
    }
    const uint16_t wOwn = GetOwnUserId();
    if (m_pLoginInfo && wMediaID >= wOwn && wMediaID <= wOwn + 7)
    {
        OnVideoResult(wMediaID, 0, OWN_VIDEO_STREAM); // an own camera needs no server
        return 0;
    }
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->RecvVideo(wMediaID);
    TraceLog("RecvVideo = %d \n", wMediaID);
    return nResult;
}

int CConfSession::UpdateDevice(uint8_t bHasVideo, uint8_t bHasAudio, uint8_t bVideoDevicesCount,
                               uint8_t bVideoDeviceIndex, uint8_t bAudioDevicesCount, uint8_t bAudioDeviceIndex)
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->UpdateDevice(bHasAudio, bHasVideo, bVideoDevicesCount, bVideoDeviceIndex,
                                              bAudioDevicesCount, bAudioDeviceIndex);
    TraceLog("UpdateDevice bHasAudio= %d bHasVideo= %d bVideoDevicesCount= %d bVideoDeviceIndex= %d "
             "bAudioDevicesCount= %d bAudioDeviceIndex= %d\n",
             bHasAudio, bHasVideo, bVideoDevicesCount, bVideoDeviceIndex, bAudioDevicesCount, bAudioDeviceIndex);
    return nResult;
}

int CConfSession::ObtainChair(const char* pszConfPassword)
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->ObtainChair(pszConfPassword ? pszConfPassword : "");
    TraceLog("ObtainChair  ConfPWS= *** \n"); // the chair password never reaches the log
    return nResult;
}

int CConfSession::AbandonChair()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->AbandonChair();
    TraceLog("AbandonChair \n");
    return nResult;
}

int CConfSession::KickUser(uint16_t wUserID, uint16_t wLeftTime, const char* pszReason)
{
    if (!m_pConference)
        return 0;
    if (!pszReason)
        pszReason = "";
    int nResult = m_pConference->KickUser(wUserID, wLeftTime, pszReason);
    TraceLog("KickUser  UserID= %d LeftTime=%d,reason:%s\n", wUserID, wLeftTime, pszReason);
    return nResult;
}

int CConfSession::LockConf()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->LockConf(1);
    TraceLog("LockConf\n");
    return nResult;
}

int CConfSession::UnlockConf()
{
    if (!m_pConference)
        return 0;
    int nResult = m_pConference->LockConf(0);
    TraceLog("UnlockConf\n");
    return nResult;
}

int CConfSession::SendData(uint16_t wTarget, uint16_t wCode, const void* pData, uint16_t wLen)
{
    return m_pConference ? m_pConference->SendData(wTarget, wCode, pData, wLen) : 0;
}

int CConfSession::CopyUserList(ConfUserInfo** ppUsers)
{
    *ppUsers = nullptr;
    if (!m_pUserList)
        return 0;
    m_pUserList->Lock();
    int nCount = m_pUserList->GetCount();
    if (nCount > 0)
    {
        *ppUsers = new ConfUserInfo[(size_t)nCount];
        nCount = m_pUserList->CopyUsers(*ppUsers, nCount);
    }
    m_pUserList->Unlock();
    if (nCount <= 0)
    {
        delete[] *ppUsers;
        *ppUsers = nullptr;
        return 0;
    }
    return nCount;
}

int CConfSession::GetOwnUserInfo(ConfUserInfo* pInfo)
{
    if (!m_pUserList || !m_pLoginInfo || !pInfo)
        return 0;
    ConfUserInfo* pUsers = nullptr;
    int nCount = CopyUserList(&pUsers);
    int bFound = 0;
    for (int i = 0; i < nCount; ++i)
    {
        if (pUsers[i].wUserID == m_pLoginInfo->wUserID)
        {
            memcpy(pInfo, &pUsers[i], sizeof(ConfUserInfo));
            bFound = 1;
            break;
        }
    }
    delete[] pUsers;
    return bFound;
}
