// Test helpers: Moothub.dll loaded by ordinal, and a client whose sinks record every event as a text line.
#include "MoothubClient.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include "MoothubMd5.h"

// Resolves the exports only on the first call, because bTried stays set even when the load fails,
// so a missing library is not retried. The null check below runs on every call, so a partly
// resolved table keeps returning null.
MoothubApi* MoothubApi::Get()
{
    static MoothubApi api;
    static bool bTried = false;
    if (!bTried)
    {
        bTried = true;
        api.hModule = LoadLibraryA("Moothub.dll");
        if (api.hModule)
        {
            // MAKEINTRESOURCEA turns the number into an ordinal name, so GetProcAddress looks the
            // export up by ordinal rather than by a string name; a missing ordinal yields null.
            auto Ord = [&](int n) {
                return reinterpret_cast<void*>(GetProcAddress(api.hModule, MAKEINTRESOURCEA(n)));
            };
            api.pfnConfInit = reinterpret_cast<PFN_ConfInit>(Ord(1));
            api.pfnConfRelease = reinterpret_cast<PFN_ConfRelease>(Ord(2));
            api.pfnConfInitScripted = reinterpret_cast<PFN_ConfInitScripted>(Ord(3));
            api.pfnConfGetScript = reinterpret_cast<PFN_ConfGetScript>(Ord(4));
            api.pfnConfSetScripted = reinterpret_cast<PFN_ConfSetScripted>(Ord(5));
        }
    }
    if (!api.pfnConfInit || !api.pfnConfRelease || !api.pfnConfInitScripted || !api.pfnConfGetScript ||
        !api.pfnConfSetScripted)
        return nullptr;
    return &api;
}

std::string Md5Of(const char* pszText)
{
    char sz[33];
    // The digest is 16 bytes, written as 32 hex digits plus the terminator, which is why the
    // buffer is 33 bytes.
    MoothubMd5Hex(pszText, sz);
    return sz;
}

std::string HexOf(const void* p, size_t n)
{
    std::string s;
    char sz[3];
    for (size_t i = 0; i < n; ++i)
    {
        // Writes each byte as two lowercase hex digits into a 3-byte buffer, so bytes {0x0a, 0xff}
        // give "0aff". When n is 0 the result is the empty string.
        snprintf(sz, sizeof(sz), "%02x", static_cast<const uint8_t*>(p)[i]);
        s += sz;
    }
    return s;
}

CTestClient::CTestClient(bool bScripted)
{
    MoothubApi* api = MoothubApi::Get();
    if (!api)
        return;
    // If the library or the object is unavailable, m_pConf stays null and no sinks are set.
    // Otherwise the client registers itself as both sinks, so every callback ends in Add.
    m_pConf = bScripted ? api->pfnConfInitScripted() : api->pfnConfInit();
    if (m_pConf)
    {
        m_pConf->SetEventSink(this);
        m_pConf->GetUserList()->SetUserSink(this);
    }
}

CTestClient::~CTestClient()
{
    if (m_pConf)
        MoothubApi::Get()->pfnConfRelease(m_pConf);
}

IConfScript* CTestClient::Script() const
{
    return MoothubApi::Get()->pfnConfGetScript(m_pConf);
}

int CTestClient::Join(int nPort, uint32_t dwRoom, const char* pszUser, const char* pszPassword, uint8_t bKind)
{
    char szVersion[12];
    // A failed connect returns its code before any login is tried. On success, szVersion receives
    // the server's version text, which is not used here.
    int rc = m_pConf->ConnectServer("127.0.0.1", nPort, "1.0", szVersion, nullptr);
    if (rc != 0)
        return rc;
    // The password goes to Login as its MD5 hex digest, not as the plain text.
    return m_pConf->Login(dwRoom, pszUser, Md5Of(pszPassword).c_str(), bKind);
}

bool CTestClient::PollUntil(const std::function<bool()>& done, DWORD dwTimeout)
{
    DWORD dwStart = GetTickCount();
    for (;;)
    {
        // Drains Poll while it reports positive work, keeping the last value so WaitLost can see a
        // negative one. The predicate is checked only after draining.
        while (m_pConf && (m_nLastPoll = m_pConf->Poll()) > 0)
        {
        }
        if (done())
            return true;
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap. The
        // predicate is tested before the deadline, so a condition met at the deadline still counts
        // as success.
        if (GetTickCount() - dwStart > dwTimeout || !m_pConf)
            return false;
        Sleep(5);
    }
}

bool CTestClient::HasEvent(const std::string& strPrefix) const
{
    // This is a prefix match, so "join 5" matches "join 5 alice type=0" but also "join 52 bob
    // type=0".
    for (const std::string& e : m_events)
        if (e.compare(0, strPrefix.size(), strPrefix) == 0)
            return true;
    return false;
}

bool CTestClient::WaitEvent(const std::string& strPrefix, DWORD dwTimeout)
{
    return PollUntil([&] { return HasEvent(strPrefix); }, dwTimeout);
}

bool CTestClient::WaitLost(DWORD dwTimeout)
{
    return PollUntil([&] { return m_nLastPoll < 0; }, dwTimeout);
}

bool CTestClient::InList(uint16_t wUserID)
{
    // Unlike User, this lookup does not take the list lock.
    return m_pConf->GetUserList()->FindUser(wUserID) != nullptr;
}

ConfUserInfo CTestClient::User(uint16_t wUserID)
{
    ConfUserInfo u;
    // Zeroed first, so an absent user comes back as an all-zero record. The copy is made under the
    // list lock so the record cannot change during the copy.
    memset(&u, 0, sizeof(u));
    IConfUserList* pList = m_pConf->GetUserList();
    pList->Lock();
    if (ConfUserInfo* p = pList->FindUser(wUserID))
        u = *p;
    pList->Unlock();
    return u;
}

void CTestClient::Add(const char* pszFormat, ...)
{
    char sz[2048];
    va_list args;
    va_start(args, pszFormat);
    // Output longer than 2047 characters is cut off by vsnprintf.
    vsnprintf(sz, sizeof(sz), pszFormat, args);
    va_end(args);
    m_events.push_back(sz);
}

void CTestClient::OnLockConf(int nLocked)
{
    Add("lock %d", nLocked);
}

void CTestClient::OnKicked(uint16_t wLeftTime, const char* pszReason)
{
    Add("kicked %u %s", wLeftTime, pszReason);
    // Runs last, after the line is recorded, so the handler may release the conference without
    // losing the event.
    if (m_onKicked)
        m_onKicked();
}

void CTestClient::OnConfData(uint16_t wTarget, uint16_t wSender, uint16_t wCode, const uint8_t* pData,
                             uint16_t wLen)
{
    Add("data target=%u sender=%u code=%u %s", wTarget, wSender, wCode, HexOf(pData, wLen).c_str());
}

void CTestClient::OnVideoResult(uint16_t wMediaID, int nResult, int nStream)
{
    // Results are written in hex, so test prefixes must use the 0x form.
    Add("video %u 0x%x %d", wMediaID, nResult, nStream);
}

void CTestClient::OnBroadcastVideo(uint16_t wMediaID, int nResult, uint8_t bOn, int nStream)
{
    Add("broadcast %u 0x%x %u %d", wMediaID, nResult, bOn, nStream);
}

void CTestClient::OnSpeakState(uint16_t wUserID, uint8_t bNew, uint8_t bOld, int nAudioStream)
{
    Add("speak %u %u %u %d", wUserID, bNew, bOld, nAudioStream);
}

void CTestClient::OnChairError()
{
    Add("chairerror");
}

void CTestClient::OnConfMode(int nMode)
{
    Add("mode %d", nMode);
}

void CTestClient::OnConfParam(uint16_t wParamID, uint16_t wLen, const uint8_t* pData)
{
    Add("param %u %s", wParamID, HexOf(pData, wLen).c_str());
}

void CTestClient::OnConfNotice(int n1, int n2, int n3, int n4)
{
    Add("notice %d %d %d %d", n1, n2, n3, n4);
}

void CTestClient::OnDisconnect()
{
    Add("disconnect");
}

void CTestClient::OnPasswordChanged(int nResult)
{
    Add("password 0x%x", nResult);
}

void CTestClient::OnUserLogin(ConfUserInfo* pUser)
{
    Add("join %u %s type=%u", pUser->wUserID, pUser->szUserName, pUser->bUserType);
}

void CTestClient::OnUserLogout(uint16_t wUserID, int)
{
    Add("leave %u", wUserID);
}

void CTestClient::OnUserUpdate(ConfUserInfo* pUser)
{
    // Only the first 9 bytes of abyUserData are printed.
    Add("update %u audio=%u video=%u data=%s", pUser->wUserID, pUser->bAudio, pUser->bVideoMask,
        HexOf(pUser->abyUserData, 9).c_str());
}

void CTestClient::OnUserLeadState(uint16_t wUserID, uint8_t bNew, uint8_t bOld)
{
    Add("lead %u %u %u", wUserID, bNew, bOld);
}

void CTestClient::OnUserType(uint16_t wUserID, uint8_t bType)
{
    Add("usertype %u %u", wUserID, bType);
}
