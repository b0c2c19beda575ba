// Test helpers of the session: a session whose main-frame services and sinks record what reaches them.
#pragma once

#include <windows.h>
#include <functional>
#include <string>
#include <vector>
#include "ConfSession.h"
#include "EnglishTexts.h"
#include "TempDir.h"
#include "TestFiles.h"

std::string Md5Hex(const char* pszText);

// A session that is its own conference and user-event sink: PollUntil registers it, and each
// callback appends one formatted line to m_events.
class CTestSession : public CConfSession
{
public:
    explicit CTestSession(LPCSTR pszClientIni) : CConfSession(pszClientIni) {}

    // Polls the conference object until the predicate holds or the time passes.
    bool PollUntil(const std::function<bool()>& done, DWORD dwTimeout = 10000);
    // Waits for an event starting with the prefix, using PollUntil with its 10-second default.
    bool WaitEvent(const std::string& strPrefix, DWORD dwTimeout = 10000);
    bool HasEvent(const std::string& strPrefix) const;

    // One line per event callback, in arrival order, in the formats of SessionFixture.cpp, such as
    // "lock 1".
    std::vector<std::string> m_events;
    // The texts passed to ShowPrompt, in order.
    std::vector<std::string> m_prompts;
    // One line per main-frame service call, in the same formats.
    std::vector<std::string> m_services;
    // The user list the login gave the video cycle.
    IConfUserList* m_pCycleList = nullptr;
    // The listed commands whose own relogin gate answered, in order.
    std::vector<std::string> m_heldBack;
    // Returned unchanged by GetSpeakerCount; tests set it directly.
    int m_nSpeakers = 0;
    int m_nSkin = 0;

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
    // Notices are ignored and leave no event.
    void OnConfNotice(int, int, int, int) override {}
    void OnDisconnect() override;
    void OnPasswordChanged(int nResult) override;
    // IUserEvent
    void OnUserLogin(ConfUserInfo* pUser) override;
    void OnUserLogout(uint16_t wUserID, int) override;
    void OnUserUpdate(ConfUserInfo* pUser) override;
    void OnUserLeadState(uint16_t wUserID, uint8_t bNew, uint8_t bOld) override;
    // User-type changes record nothing; tests read bUserType from the user entry instead.
    void OnUserType(uint16_t, uint8_t) override {}
    // IMediaEvent
    void OnSetTimer(uint16_t, uint16_t) override {}

protected:
    void ShowPrompt(const CString& strText) override { m_prompts.push_back((LPCSTR)strText); }
    int GetSpeakerCount() override { return m_nSpeakers; }
    int GetSkinIndex() override { return m_nSkin; }
    void SetSkinIndex(int nSkin) override;
    void SetSkinLock(uint8_t bLock) override;
    void SetDefaultLayout(uint8_t bLayout) override;
    void SetWebStartAddress(const char* pAddress128) override;
    void StartVideoCycle(IConfUserList* pList, int nIntervalMs) override;
    void AddCycleUser(const ConfUserInfo& user) override;
    void CommandHeldBack(const char* pszCommand) override { m_heldBack.push_back(pszCommand); }

private:
    // Appends one printf-formatted line to the given record.
    void Add(std::vector<std::string>& v, const char* pszFormat, ...);
};

std::string HexOf(const void* p, size_t n);
