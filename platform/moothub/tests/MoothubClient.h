// Test helpers: Moothub.dll loaded by ordinal, and a client whose sinks record every event as a text line.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "Moothub.h"

// The library's exports, resolved by ordinal as the client binds them.
struct MoothubApi
{
    HMODULE hModule = NULL;
    PFN_ConfInit pfnConfInit = nullptr;
    PFN_ConfRelease pfnConfRelease = nullptr;
    PFN_ConfInitScripted pfnConfInitScripted = nullptr;
    PFN_ConfGetScript pfnConfGetScript = nullptr;
    PFN_ConfSetScripted pfnConfSetScripted = nullptr;
    // Loads Moothub.dll once per process; null when it or an ordinal is missing.
    static MoothubApi* Get();
};

// One conference object with recording sinks.
class CTestClient : public IConfEvent, public IUserEvent
{
public:
    explicit CTestClient(bool bScripted = false);
    ~CTestClient() override;

    IConference* Conf() const { return m_pConf; }
    IConfScript* Script() const;
    // Connects to 127.0.0.1:nPort and logs in to the room; the login result.
    int Join(int nPort, uint32_t dwRoom, const char* pszUser, const char* pszPassword, uint8_t bKind = 0);
    uint16_t Id() const { return m_pConf->GetLoginInfo()->wUserID; }
    // Polls until the predicate holds (true) or 10 s pass (false).
    bool PollUntil(const std::function<bool()>& done, DWORD dwTimeout = 10000);
    // Polls until an event line starting with the prefix was recorded.
    bool WaitEvent(const std::string& strPrefix, DWORD dwTimeout = 10000);
    bool HasEvent(const std::string& strPrefix) const;
    // Polls until Poll returns below 0; false when it does not within the time.
    bool WaitLost(DWORD dwTimeout = 10000);
    bool InList(uint16_t wUserID);
    ConfUserInfo User(uint16_t wUserID);

    std::vector<std::string> m_events;
    int m_nLastPoll = 0;
    // Called at the end of OnKicked (to release the object from inside a sink).
    std::function<void()> m_onKicked;

    // IConfEvent
    void OnLockConf(int nLocked) override;
    void OnKicked(uint16_t wLeftTime, const char* pszReason) override;
    void OnConfData(uint16_t wTarget, uint16_t wSender, uint16_t wCode, const uint8_t* pData,
                    uint16_t wLen) override;
    void OnVideoResult(uint16_t wMediaID, int nResult, int nStream) override;
    void OnBroadcastVideo(uint16_t wMediaID, int nResult, uint8_t bOn, int nStream) override;
    void OnSpeakState(uint16_t wUserID, uint8_t bNew, uint8_t bOld, int nAudioStream) override;
    void OnChairError() override;
    void OnConfMode(int nMode) override;
    void OnConfParam(uint16_t wParamID, uint16_t wLen, const uint8_t* pData) override;
    void OnConfNotice(int n1, int n2, int n3, int n4) override;
    void OnDisconnect() override;
    void OnPasswordChanged(int nResult) override;
    // IUserEvent
    void OnUserLogin(ConfUserInfo* pUser) override;
    void OnUserLogout(uint16_t wUserID, int nReserved) override;
    void OnUserUpdate(ConfUserInfo* pUser) override;
    void OnUserLeadState(uint16_t wUserID, uint8_t bNew, uint8_t bOld) override;
    void OnUserType(uint16_t wUserID, uint8_t bType) override;

    IConference* m_pConf = nullptr;

private:
    void Add(const char* pszFormat, ...);
};

std::string Md5Of(const char* pszText);
std::string HexOf(const void* p, size_t n);
