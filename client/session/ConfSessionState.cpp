// CConfSession: the own user's state, conference parameters, private speech and the TV-wall terminals.
#include "ConfSession.h"

#include <string.h>
#include "AutoLock.h"
#include "DataMessage.h"
#include "MD5.h"

uint8_t CConfSession::GetOwnSpeakState()
{
    // Goes through GetLoginInfo and FindUser. Without login info, or when the own id is not in the
    // user list, the result is 0. GetOwnLeadState works the same way.
    const ConfLoginInfo* pInfo = GetLoginInfo();
    ConfUserInfo* pOwn = pInfo ? FindUser(pInfo->wUserID) : nullptr;
    return pOwn ? pOwn->bSpeakState : 0;
}

uint8_t CConfSession::GetOwnLeadState()
{
    const ConfLoginInfo* pInfo = GetLoginInfo();
    ConfUserInfo* pOwn = pInfo ? FindUser(pInfo->wUserID) : nullptr;
    return pOwn ? pOwn->bLeadState : 0;
}

uint8_t CConfSession::GetOwnUserType() const
{
    const ConfLoginInfo* pInfo = GetLoginInfo();
    // Without login info this gives USER_TYPE_NONE rather than 0, because Login treats type 0 as
    // the chair.
    return pInfo ? pInfo->bUserType : (uint8_t)USER_TYPE_NONE;
}

uint16_t CConfSession::GetOwnUserId() const
{
    const ConfLoginInfo* pInfo = GetLoginInfo();
    return pInfo ? pInfo->wUserID : 0;
}

uint8_t CConfSession::IsConfLocked() const
{
    const ConfLoginInfo* pInfo = GetLoginInfo();
    return pInfo ? pInfo->bLocked : 0;
}

ConfUserInfo* CConfSession::FindUser(uint16_t wUserID)
{
    IConfUserList* pList = GetUserList();
    return pList ? pList->FindUser(wUserID) : nullptr;
}

PrivateSpeakBlock* CConfSession::GetUserPrivateSpeak(uint16_t wUserID)
{
    ConfUserInfo* pUser = FindUser(wUserID);
    // The private-speech block lies at the start of the record's user data bytes and points into
    // the live record.
    return pUser ? reinterpret_cast<PrivateSpeakBlock*>(pUser->abyUserData) : nullptr;
}

BOOL CConfSession::IsInPrivateSpeak() const
{
    const PrivateSpeakBlock* pOwn = GetOwnPrivateSpeak();
    if (!pOwn)
        return FALSE;
    int32_t nGroup;
    // The group id is read through memcpy because the block sits in a byte array and may not be
    // aligned for a direct 32-bit read.
    memcpy(&nGroup, &pOwn->dwGroupID, sizeof(nGroup));
    return nGroup != 0;
}

int CConfSession::DoSetUserPrivateSpeak(uint16_t wUserID, const PrivateSpeakBlock* pBlock)
{
    if (!m_pConference || !pBlock)
        return 0;
    // pBlock may point into a live user record, as GetUserPrivateSpeak returns. The library gets
    // this local copy instead.
    PrivateSpeakBlock block;
    memcpy(&block, pBlock, sizeof(block));
    return m_pConference->SetUserData(wUserID, 0, sizeof(block), &block, 1);
}

int CConfSession::DoClearOwnUserData()
{
    if (!m_pConference)
        return 0;
    const uint8_t abyZero[32] = {0};
    // Writes 32 zero bytes at offset 0 of the own user data, the offset where
    // DoSetUserPrivateSpeak writes the block.
    return m_pConference->SetUserData(GetOwnUserId(), 0, sizeof(abyZero), abyZero, 1);
}

BOOL CConfSession::IsRecordAllowed() const
{
    const uint8_t* pParams = GetConfParams();
    return pParams && pParams[CP_RECORD_ALLOWED] == 1;
}

uint8_t CConfSession::GetChatMode() const
{
    const uint8_t* pParams = GetConfParams();
    return pParams ? pParams[CP_CHAT_MODE] : 0;
}

int CConfSession::SetParam(uint16_t wParamID, uint16_t wLen, const void* pData, uint8_t bNotify)
{
    IConference* pConf = GetConference();
    // Through the gated getter, a caller without a pass gets 0 during a relogin. Every parameter
    // setter here goes through this.
    return pConf ? pConf->SetConfParam(wParamID, wLen, pData, bNotify) : 0;
}

int CConfSession::DoSetRecordAllowed(uint8_t bAllowed)
{
    return SetParam(CP_RECORD_ALLOWED, 1, &bAllowed, 1);
}

int CConfSession::DoSetChatMode(uint8_t bMode)
{
    return SetParam(CP_CHAT_MODE, 1, &bMode, 1);
}

void CConfSession::InitConfParams()
{
    // Goes through the public setters, not the Do bodies, so the relogin gate applies to these
    // writes.
    SetRecordAllowed(1);
    SetChatMode(3);
}

int CConfSession::DoSetSkinParam(uint8_t bSkin)
{
    // The skin and skin-lock parameters are written with bNotify 0, while record, chat and marquee
    // pass 1.
    return SetParam(CP_SKIN, 1, &bSkin, 0);
}

int CConfSession::DoSetSkinLockParam(uint8_t bLock)
{
    return SetParam(CP_SKIN_LOCK, 1, &bLock, 0);
}

int CConfSession::DoSetMarquee(const char* pszText, int nOn)
{
    if (nOn == 0)
    {
        const uint8_t bZero = 0;
        // Turning the marquee off writes a single length byte of 0.
        return SetParam(CP_MARQUEE, 1, &bZero, 1);
    }
    if (!pszText)
        return 0;
    uint8_t abyMarquee[1 + MARQUEE_MAX];
    size_t nLen = strnlen(pszText, MARQUEE_MAX);
    abyMarquee[0] = (uint8_t)nLen;
    memcpy(abyMarquee + 1, pszText, nLen);
    // The block is a length byte followed by the text, cut at MARQUEE_MAX. For example, "Hi" is
    // sent as 3 bytes: 2, 'H', 'i'.
    return SetParam(CP_MARQUEE, (uint16_t)(nLen + 1), abyMarquee, 1);
}

int CConfSession::GetMarquee(char* pBuffer, int nMax) const
{
    const uint8_t* pParams = GetConfParams();
    if (!pParams || !pBuffer || nMax <= 0)
        return 0;
    // Reads the length byte that DoSetMarquee writes, then caps it twice. The copied text is not
    // zero-terminated. For example, a length byte of 40 with nMax 16 copies and returns 16.
    int nLen = pParams[CP_MARQUEE];
    if (nLen > MARQUEE_MAX)
        nLen = MARQUEE_MAX; // the block holds no more, whatever the length byte says
    if (nLen > nMax)
        nLen = nMax;
    memcpy(pBuffer, pParams + CP_MARQUEE + 1, (size_t)nLen);
    return nLen;
}

uint32_t CConfSession::NextRequestId()
{
    ++m_wRequestCounter; // wraps at 16 bits
    // The own user id goes in the high half, and the counter plus 0x8000 (mod 65536) in the low
    // half. For example, id 5 with counter 1 gives 0x00058001, and counter 0x8000 gives a low half
    // of 0.
    return ((uint32_t)GetOwnUserId() << 16) | (uint16_t)(0x8000 + m_wRequestCounter);
}

int CConfSession::DoChangePassword(const char* pszOld, const char* pszNew, const char* pszRepeat)
{
    if (!m_pConference)
        return 0;
    ConfUserInfo own;
    memset(&own, 0, sizeof(own));
    // If there is no own record, the buffer keeps its zeroing, the name stays empty, and the call
    // returns 0 without reaching the library.
    GetOwnUserInfo(&own);
    // Terminates a name that fills the field.
    own.szUserName[sizeof(own.szUserName) - 1] = 0;
    if (own.szUserName[0] == 0)
        return 0;
    // MD5String answers in one shared buffer: each digest is copied before the next is made.
    char szOld[33], szNew[33], szRepeat[33];
    const char* apszIn[3] = {pszOld, pszNew, pszRepeat};
    char* apszOut[3] = {szOld, szNew, szRepeat};
    for (int i = 0; i < 3; ++i)
    {
        strncpy(apszOut[i], MD5String(apszIn[i] ? apszIn[i] : ""), 32);
        apszOut[i][32] = 0;
    }
    int nResult = m_pConference->ChangePassword(own.szUserName, szOld, szNew, szRepeat);
    SecureZeroMemory(szOld, sizeof(szOld));
    SecureZeroMemory(szNew, sizeof(szNew));
    SecureZeroMemory(szRepeat, sizeof(szRepeat));
    return nResult;
}

// ---------------------------------------------------------------------------------------------------------
// TV-wall terminals

int CConfSession::DoRequestTVWallConfig(uint16_t wTerminal)
{
    // Sends the query with no payload to the given terminal.
    return SendData(wTerminal, DM_TVWALL_QUERY, nullptr, 0);
}

void CConfSession::AddTVUser(uint16_t wUserID)
{
    CAutoLock lock(&m_csTV);
    // A user is added only once, and the list keeps the order of first addition, which
    // GetFirstTVUser reads.
    for (uint16_t w : m_tvUsers)
        if (w == wUserID)
            return;
    m_tvUsers.push_back(wUserID);
}

BOOL CConfSession::HasTVUser(uint16_t wUserID)
{
    CAutoLock lock(&m_csTV);
    for (uint16_t w : m_tvUsers)
        if (w == wUserID)
            return TRUE;
    return FALSE;
}

int CConfSession::GetTVUserCount()
{
    CAutoLock lock(&m_csTV);
    return (int)m_tvUsers.size();
}

void CConfSession::CopyTVUsers(uint16_t* pIds)
{
    CAutoLock lock(&m_csTV);
    // pIds must hold as many ids as the list has at this moment. GetTVUserCount takes m_csTV in a
    // call of its own.
    if (pIds && !m_tvUsers.empty())
        memcpy(pIds, m_tvUsers.data(), m_tvUsers.size() * sizeof(uint16_t));
}

uint16_t CConfSession::GetFirstTVUser()
{
    CAutoLock lock(&m_csTV);
    // Returns 0 for an empty list, the same value an id of 0 would give.
    return m_tvUsers.empty() ? 0 : m_tvUsers.front();
}
