// CConfSession's login: the conference login and what it takes (options, users, skin, the own record, the
// relogin's copy), its log record, and the logout.
#include "ConfSession.h"

#include <stdio.h>
#include <string.h>
#include <vector>
#include "DataMessage.h"
#include "MD5.h"
#include "SkinConfig.h"
#include "TraceLog.h"

int CConfSession::Login(uint32_t dwConfID, const char* pszUser, const char* pszPassword, uint16_t* pwLeftTime,
                        uint8_t bKind)
{
    // Another caller's login during a relogin finds no object.
    IConference* pConf = GetConference();
    if (!pConf)
        return MH_ERR_NOT_CONNECTED;
    if (!pszUser)
        pszUser = "";
    if (!pszPassword)
        pszPassword = "";
    char szDigest[33];
    strncpy(szDigest, MD5String(pszPassword), 32);
    szDigest[32] = 0;

    const BOOL bNat = !g_strConfigIni.IsEmpty() && GetPrivateProfileIntA("appinfo", "natmode", 0, g_strConfigIni) == 1;
    int nResult = bNat ? pConf->LoginNat(dwConfID, pszUser, szDigest, bKind)
                       : pConf->Login(dwConfID, pszUser, szDigest, bKind);
    if (nResult == 0)
    {
        ForgetLogin();
        m_pConfOptions = pConf->GetOptions();
        m_pLoginInfo = pConf->GetLoginInfo();
        m_pConfParams = m_pLoginInfo ? m_pLoginInfo->byParams : nullptr;
        LoginTakeUsers(pConf);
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
        uint16_t wLeft = pConf->GetKickLeftTime();
        if (pwLeftTime)
            *pwLeftTime = wLeft;
        TraceLog("user kicked! Lefttime = %d\n", wLeft);
    }
    else
        TraceLog("user Login false nRet = %x\n", nResult);
    SecureZeroMemory(szDigest, sizeof(szDigest));
    return nResult;
}

void CConfSession::LoginTakeUsers(IConference* pConf)
{
    m_pUserList = pConf->GetUserList();
    if (!m_pUserList)
        return;
    // The cycle keeps the list beyond the login: it gets the view through the gate.
    StartVideoCycle(&m_gatedUsers, m_nCycleInterval * 1000);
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
    // Past the relogin gate: the teardown of a lost conference and the exit log out while it is closed.
    if (m_pConference)
        m_pConference->LogOutConf();
    TraceLog("LogOutConf end\n");
}
