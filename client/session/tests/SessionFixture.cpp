// Test helpers of the session: recording sinks and services, the scripted switch.
#include "SessionFixture.h"

#include <stdarg.h>
#include <stdio.h>
#include "MD5.h"

std::string Md5Hex(const char* pszText)
{
    return MD5String(pszText);
}

// Lowercase hex, two digits per byte; sz has room for two digits plus the terminator. For example,
// bytes 0x0a 0x0b give "0a0b", and n == 0 gives "".
std::string HexOf(const void* p, size_t n)
{
    std::string s;
    char sz[3];
    for (size_t i = 0; i < n; ++i)
    {
        snprintf(sz, sizeof(sz), "%02x", static_cast<const uint8_t*>(p)[i]);
        s += sz;
    }
    return s;
}

// The sinks are set again on each call because the conference and user-list objects may appear
// only after login. Returns false on timeout or when no conference object exists.
bool CTestSession::PollUntil(const std::function<bool()>& done, DWORD dwTimeout)
{
    // The main frame registers its sinks after login; so does the test, before it pumps.
    if (GetConference())
        GetConference()->SetEventSink(this);
    if (GetUserList())
        GetUserList()->SetUserSink(this);
    DWORD dwStart = GetTickCount();
    while (!done())
    {
        // Unsigned subtraction keeps the elapsed time correct across a tick-count wrap. With a
        // timeout of 0 the first check is 0 > 0, so Poll still runs at least once.
        if (GetTickCount() - dwStart > dwTimeout || !GetConference())
            return false;
        // A result of zero or less is treated as nothing processed, and the loop sleeps 5 ms
        // instead of spinning.
        if (GetConference()->Poll() <= 0)
            Sleep(5);
    }
    return true;
}

// Matches by prefix against every event recorded so far, not only those since the last wait.
bool CTestSession::HasEvent(const std::string& strPrefix) const
{
    for (const std::string& e : m_events)
        if (e.compare(0, strPrefix.size(), strPrefix) == 0)
            return true;
    return false;
}

bool CTestSession::WaitEvent(const std::string& strPrefix, DWORD dwTimeout)
{
    return PollUntil([&] { return HasEvent(strPrefix); }, dwTimeout);
}

void CTestSession::Add(std::vector<std::string>& v, const char* pszFormat, ...)
{
    // Lines longer than 2047 characters are cut short by vsnprintf instead of overflowing.
    char sz[2048];
    va_list args;
    va_start(args, pszFormat);
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    v.push_back(sz);
}

void CTestSession::OnLockConf(int nLocked) { Add(m_events, "lock %d", nLocked); }
void CTestSession::OnKicked(uint16_t wLeftTime, const char* pszReason)
{
    // A null reason is recorded as an empty text.
    Add(m_events, "kicked %u %s", wLeftTime, pszReason ? pszReason : "");
}
void CTestSession::OnConfData(uint16_t wTarget, uint16_t wSender, uint16_t wCode, const uint8_t* pData, uint16_t wLen)
{
    Add(m_events, "data target=%u sender=%u code=%u %s", wTarget, wSender, wCode, HexOf(pData, wLen).c_str());
}
void CTestSession::OnVideoResult(uint16_t wMediaID, int nResult, int nStream)
{
    Add(m_events, "video %u %d %d", wMediaID, nResult, nStream);
}
void CTestSession::OnBroadcastVideo(uint16_t wMediaID, int nResult, uint8_t bOn, int nStream)
{
    Add(m_events, "broadcast %u %d %u %d", wMediaID, nResult, bOn, nStream);
}
void CTestSession::OnSpeakState(uint16_t wUserID, uint8_t bNew, uint8_t bOld, int nAudioStream)
{
    Add(m_events, "speak %u %u %u %d", wUserID, bNew, bOld, nAudioStream);
}
void CTestSession::OnChairError() { Add(m_events, "chairerror"); }
void CTestSession::OnConfMode(int nMode) { Add(m_events, "mode %d", nMode); }
void CTestSession::OnConfParam(uint16_t wParamID, uint16_t wLen, const uint8_t* pData)
{
    Add(m_events, "param %u %s", wParamID, HexOf(pData, wLen).c_str());
}
void CTestSession::OnDisconnect() { Add(m_events, "disconnect"); }
void CTestSession::OnPasswordChanged(int nResult) { Add(m_events, "password %d", nResult); }
void CTestSession::OnUserLogin(ConfUserInfo* pUser) { Add(m_events, "join %u %s", pUser->wUserID, pUser->szUserName); }
void CTestSession::OnUserUpdate(ConfUserInfo* pUser)
{
    // Exactly nine bytes of abyUserData are recorded, whatever the block's contents.
    Add(m_events, "update %u data=%s", pUser->wUserID, HexOf(pUser->abyUserData, 9).c_str());
}
void CTestSession::OnUserLogout(uint16_t wUserID, int) { Add(m_events, "leave %u", wUserID); }
void CTestSession::OnUserLeadState(uint16_t wUserID, uint8_t bNew, uint8_t bOld)
{
    Add(m_events, "lead %u %u %u", wUserID, bNew, bOld);
}

void CTestSession::SetSkinIndex(int nSkin) { Add(m_services, "SetSkinIndex %d", nSkin); }
void CTestSession::SetSkinLock(uint8_t bLock) { Add(m_services, "SetSkinLock %u", bLock); }
void CTestSession::SetDefaultLayout(uint8_t bLayout) { Add(m_services, "SetDefaultLayout %u", bLayout); }
void CTestSession::SetWebStartAddress(const char* pAddress128)
{
    // The precision reads at most 128 characters, so the address needs no terminator within that
    // span.
    Add(m_services, "SetWebStartAddress %.128s", pAddress128);
}
void CTestSession::StartVideoCycle(IConfUserList* pList, int nIntervalMs)
{
    // The pointer is kept, not copied, and it stays owned by the session.
    m_pCycleList = pList;
    Add(m_services, "StartVideoCycle %s %d", pList ? "list" : "null", nIntervalMs);
}
void CTestSession::AddCycleUser(const ConfUserInfo& user)
{
    Add(m_services, "AddCycleUser %u mask=%u", user.wUserID, user.bVideoMask);
}
