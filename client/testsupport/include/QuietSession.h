// CQuietSession: a conference session for tests that ignores every conference, user and media event and
// records the prompts it would show.
#pragma once

#include <string>
#include <vector>
#include "ConfSession.h"

class CQuietSession : public CConfSession
{
public:
    explicit CQuietSession(LPCSTR pszClientIni) : CConfSession(pszClientIni) {}

    // The texts of the prompts, in order.
    std::vector<std::string> m_prompts;

    // IConfEvent
    void OnLockConf(int) override {}
    void OnKicked(uint16_t, const char*) override {}
    void OnConfData(uint16_t, uint16_t, uint16_t, const uint8_t*, uint16_t) override {}
    void OnVideoResult(uint16_t, int, int) override {}
    void OnBroadcastVideo(uint16_t, int, uint8_t, int) override {}
    void OnSpeakState(uint16_t, uint8_t, uint8_t, int) override {}
    void OnChairError() override {}
    void OnConfMode(int) override {}
    void OnConfParam(uint16_t, uint16_t, const uint8_t*) override {}
    void OnConfNotice(int, int, int, int) override {}
    void OnDisconnect() override {}
    void OnPasswordChanged(int) override {}
    // IUserEvent
    void OnUserLogin(ConfUserInfo*) override {}
    void OnUserLogout(uint16_t, int) override {}
    void OnUserUpdate(ConfUserInfo*) override {}
    void OnUserLeadState(uint16_t, uint8_t, uint8_t) override {}
    void OnUserType(uint16_t, uint8_t) override {}
    // IMediaEvent
    void OnSetTimer(uint16_t, uint16_t) override {}

protected:
    void ShowPrompt(const CString& strText) override { m_prompts.push_back((LPCSTR)strText); }
};
